#include "storage/recoverycopy.h"

#include "storage/atomicfile.h"
#include "storage/inidocument.h"
#include "storage/inistore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace kestrova {

namespace {

const QString kSection = QStringLiteral("Recovery");
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadUser | QFileDevice::WriteUser;

QString StemOf(RecoveryCopy::Kind kind) {
    return kind == RecoveryCopy::Kind::Page ? QStringLiteral("page") : QStringLiteral("project");
}

// The copies are work not public yet (a project's protected password among it): only their owner
// may enter the folder or read a file in it, however an older run left them, and whatever else
// writes there (the wizard's form file).
void keepPrivate(const QString& folder) {
    QFile::setPermissions(folder, kOwnerOnly | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& file : files)
        QFile::setPermissions(file.filePath(), file.permissions() & kOwnerOnly);
}

} // namespace

RecoveryCopy::RecoveryCopy(const DataFolders& folders, Kind kind) {
    const QString folder = folders.programFolder() + QStringLiteral("/recovery/");
    m_bytesFile = folder + StemOf(kind) + QStringLiteral(".copy");
    m_noteFile = folder + StemOf(kind) + QStringLiteral(".ini");
    m_lock = std::make_unique<QLockFile>(folder + StemOf(kind) + QStringLiteral(".lock"));
    // Only a lock whose process is gone counts as stale, however long a session runs.
    m_lock->setStaleLockTime(0);
}

RecoveryCopy::~RecoveryCopy() = default;

bool RecoveryCopy::claim() {
    const QString folder = QFileInfo(m_bytesFile).path();
    QDir().mkpath(folder);
    const bool claimed = m_lock->tryLock();
    keepPrivate(folder);
    return claimed;
}

bool RecoveryCopy::claimed() const {
    return m_lock->isLocked();
}

std::optional<RecoveryCopy::Left> RecoveryCopy::left() const {
    QFile bytes(m_bytesFile);
    if (!QFileInfo::exists(m_noteFile) || !bytes.open(QIODevice::ReadOnly))
        return std::nullopt;
    const IniDocument note = IniDocument::fromBytes(ReadTextFile(m_noteFile));
    const QDateTime taken =
        QDateTime::fromString(note.value(kSection, QStringLiteral("Taken")), Qt::ISODate);
    const QString size = note.value(kSection, QStringLiteral("Size"));
    const QByteArray content = bytes.readAll();
    // A copy cut short (the run ended between its two files) is no copy.
    if (!taken.isValid() || size != QString::number(content.size()))
        return std::nullopt;
    return Left{note.value(kSection, QStringLiteral("Name")), taken, content};
}

Result<void> RecoveryCopy::keep(const QString& name, const QByteArray& bytes) {
    if (!claimed())
        return Failure{QCoreApplication::translate("kestrova::Storage",
                                                   "another Kestrova keeps the recovery copies")};
    IniDocument note;
    note.setValue(kSection, QStringLiteral("Name"), name);
    note.setValue(kSection, QStringLiteral("Taken"),
                  QDateTime::currentDateTime().toString(Qt::ISODate));
    note.setValue(kSection, QStringLiteral("Size"), QString::number(bytes.size()));
    Result<void> kept = WriteFileAtomically(m_bytesFile, bytes, kOwnerOnly);
    if (kept)
        kept = WriteFileAtomically(m_noteFile, note.toBytes(), kOwnerOnly);
    keepPrivate(QFileInfo(m_bytesFile).path());
    return kept;
}

void RecoveryCopy::remove() {
    if (!claimed())
        return;
    QFile::remove(m_noteFile);
    QFile::remove(m_bytesFile);
}

} // namespace kestrova
