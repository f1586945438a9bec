/*
 * Gives the fuzz harnesses their shared tools: property checks that abort on failure, the raw
 * input as bytes, predictions of what the INI reader keeps, and a scratch program folder kept in
 * memory where the system has one.
 */
#include "tests/fuzz/fuzzsupport.h"

#include "storage/inidocument.h"

#include <cstdio>
#include <cstdlib>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace kestrova::fuzz {

void require(bool holds, const char* property) {
    if (holds)
        return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

QByteArray bytesOf(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

bool isValidUtf8(const QByteArray& bytes) {
    // Stateless decoding carries no partial sequence over, so a multi-byte sequence cut off at the
    // end counts as an error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

bool readsBackAsStored(const QString& stored) {
    const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    if (stored.isEmpty())
        return true;
    if (isBlank(stored.front()) || isBlank(stored.back()))
        return false;
    // A value such as 'a' or "a" loses its quotes on reading; a lone quote, with size 1, is not
    // enclosed and passes.
    if (stored.size() >= 2 && (stored.front() == u'"' || stored.front() == u'\'') &&
        stored.back() == stored.front())
        return false;
    return stored.toUcs4().size() <= IniDocument::kReadLimit;
}

qsizetype countIgnoringCase(const QByteArray& text, const QByteArray& needle) {
    const QByteArray lowerText = text.toLower();
    return lowerText.count(needle.toLower());
}

QString scratchTemplate() {
    const QString memory = QStringLiteral("/dev/shm");
    return (QFileInfo(memory).isDir() && QFileInfo(memory).isWritable() ? memory
                                                                        : QDir::tempPath()) +
           QStringLiteral("/kestrova-fuzz-XXXXXX");
}

// The members start in declaration order, so m_dir exists before its path seeds m_folders and
// m_protector.
ScratchFolder::ScratchFolder()
    : m_dir(scratchTemplate()), m_folders(m_dir.path()),
      m_protector(m_dir.filePath(QStringLiteral("password.key"))) {
    require(m_dir.isValid() && QDir(m_dir.path()).mkpath(QStringLiteral("sites")),
            "the scratch folder can be made");
}

void ScratchFolder::write(const QString& name, const QByteArray& bytes) const {
    QFile file(m_folders.dataFilePath(name));
    // Truncate drops the tail of a longer earlier input, so each run reads only its own bytes.
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                file.write(bytes) == bytes.size(),
            "the input can be written");
}

QString checkoutFolder() {
    return QStringLiteral(KESTROVA_CHECKOUT);
}

} // namespace kestrova::fuzz
