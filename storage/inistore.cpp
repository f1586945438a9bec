/*
 * Wraps single reads and writes: each INI call loads the whole document from the file, and a write
 * then sets one value and saves it all back. Whole text files are read with QFile and written
 * through the atomic writer.
 */
#include "storage/inistore.h"

#include "storage/atomicfile.h"
#include "storage/inidocument.h"

#include <QFile>

namespace kestrova {

QString ReadIniValue(const QString& section, const QString& key, const QString& file) {
    return IniDocument::load(file).value(section, key);
}

Result<void> WriteIniValue(const QString& section, const QString& key, const QString& value,
                           const QString& file) {
    IniDocument doc = IniDocument::load(file);
    doc.setValue(section, key, value);
    return doc.save(file);
}

QByteArray ReadTextFile(const QString& path) {
    QFile in(path);
    // A file that cannot be opened is not told apart from an empty one: both give an empty array.
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return in.readAll();
}

Result<void> WriteTextFile(const QByteArray& text, const QString& path) {
    return WriteFileAtomically(path, text);
}

} // namespace kestrova
