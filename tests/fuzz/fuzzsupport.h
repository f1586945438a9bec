#pragma once

#include "storage/datafolders.h"
#include "storage/passwordprotector.h"

#include <cstddef>
#include <cstdint>
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace kestrova::fuzz {

// A property every input must keep. A broken one aborts, so that libFuzzer keeps the input as a
// crash and prints what broke.
void require(bool holds, const char* property);

// The input as bytes.
QByteArray bytesOf(const uint8_t* data, size_t size);

bool isValidUtf8(const QByteArray& bytes);

// Whether the INI reader gives `stored` back as it was written: no blanks at its ends, no
// enclosing quotes, within the read limit.
bool readsBackAsStored(const QString& stored);

// How often `needle` stands in `text`, compared without regard to ASCII case.
qsizetype countIgnoringCase(const QByteArray& text, const QByteArray& needle);

// The name pattern of a scratch folder for QTemporaryDir. Saving syncs each file to disk, which
// would make every input wait on the disk: a folder in memory, where there is one, keeps a run
// fast.
QString scratchTemplate();

// A program folder of the fuzzer's own, with its "sites" folder and a key for the masked box.
class ScratchFolder final {
public:
    ScratchFolder();

    const DataFolders& folders() const { return m_folders; }
    const PasswordProtector& protector() const { return m_protector; }
    // Writes `bytes` as the data file `name` (a data-file name: plain names lie in "sites").
    void write(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir m_dir;
    DataFolders m_folders;
    PasswordProtector m_protector;
};

// The checkout's own folder, for the shipped templates and the sample project.
QString checkoutFolder();

} // namespace kestrova::fuzz
