#pragma once

#include "storage/datafolders.h"
#include "storage/result.h"

#include <memory>
#include <optional>
#include <QByteArray>
#include <QDateTime>
#include <QString>

class QLockFile;

namespace kestrova {

// A copy of work not saved yet that outlives a crash or a kill: its bytes, the name of what it
// belongs to (a page's path, a project's name) and when it was taken, kept in the data folder's
// "recovery" folder, one copy per kind of work. The running program claims the copies with a lock;
// a copy found at start with no living owner was left by a run that ended without saving.
class RecoveryCopy final {
public:
    enum class Kind { Page, Project };
    struct Left {
        QString name;
        QDateTime taken;
        QByteArray bytes;
    };

    RecoveryCopy(const DataFolders& folders, Kind kind);
    ~RecoveryCopy();
    RecoveryCopy(const RecoveryCopy&) = delete;
    RecoveryCopy& operator=(const RecoveryCopy&) = delete;

    // Takes the copy for this run. False when another running Kestrova holds it: this run then
    // keeps no copy and offers none.
    bool claim();
    bool claimed() const;
    // The copy on disk, whole, or nothing.
    std::optional<Left> left() const;
    // Replaces the copy with these bytes, atomically; the failure says why it cannot.
    Result<void> keep(const QString& name, const QByteArray& bytes);
    void remove();

private:
    QString m_bytesFile;
    QString m_noteFile;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace kestrova
