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
    // Where the program keeps its data: the shipped data folder while the program may write
    // there (a build, or a copy in the user's own folder); otherwise `userFolder`, seeded with the
    // shipped templates and sample project the first time, so an installed program works for
    // every user.
    static DataFolders choose(const QString& shippedFolder, bool shippedWritable,
                              const QString& userFolder);
    // choose() for the running program and the user's data folder.
    static DataFolders ofUser();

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

// The folder with what the program ships (templates, sample project, help page): beside the
// executable in a build, <prefix>/share/kestrova once installed.
QString ShippedDataFolder();
// The bundled help page.
QString HelpPagePath();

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
