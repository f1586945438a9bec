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

QString StemOf(RecoveryCopy::Kind kind) {
    return kind == RecoveryCopy::Kind::Page ? QStringLiteral("page") : QStringLiteral("project");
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
    QDir().mkpath(QFileInfo(m_bytesFile).path());
    return m_lock->tryLock();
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
    // Private to the user: the work may hold what is not public yet.
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ReadUser | QFileDevice::WriteUser;
    if (Result<void> kept = WriteFileAtomically(m_bytesFile, bytes, ownerOnly); !kept)
        return kept;
    return WriteFileAtomically(m_noteFile, note.toBytes(), ownerOnly);
}

void RecoveryCopy::remove() {
    if (!claimed())
        return;
    QFile::remove(m_noteFile);
    QFile::remove(m_bytesFile);
}

} // namespace kestrova
