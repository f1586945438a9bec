#pragma once

#include <QString>
#include <QStringList>

namespace kestrova {

// The data-file name rule: a name with a leading colon names a file in the program folder itself
// (every colon is dropped); any other name lies in the "sites" folder. Returns the resolved name,
// relative to the program folder, and writes it back into `name`.
QString ResolveDataPath(QString& name);

// The program folder's places.
class DataFolders final {
public:
    explicit DataFolders(QString programFolder);
    // The folder that holds the running executable.
    static DataFolders ofApplication();

    const QString& programFolder() const { return m_programFolder; }
    // The full path of a data-file name, resolved as ResolveDataPath does.
    QString dataFilePath(QString name) const;
    QString sitesFolder() const;
    QString templatesFolder() const;
    QString templateFile(const QString& templateName) const;
    // A path as the user's files name it: a relative path is taken inside the program folder, so a
    // project that ships with the program can name its picture wherever the program is installed.
    QString userFilePath(const QString& path) const;
    // The page the editor uses while a page has no name, and the wizard's preview file.
    QString temporaryPage() const;

private:
    QString m_programFolder;
};

// What a drop-down list of data files shows: the names of the files directly in a folder of the
// program folder whose names end with `extension` (compared without regard to case), with that
// ending cut off, in name order.
struct FolderEntries {
    bool folderExists = false;
    QStringList names;
};
FolderEntries ListDataFolder(const DataFolders& folders, const QString& folder,
                             const QString& extension);
// The notice for a data folder that does not exist.
QString MissingFolderMessage(const QString& folder);

} // namespace kestrova
