/*
 * Turns the queue's paths into an UploadPlan before any connection opens: a folder path is walked
 * into MakeFolder steps and files mirroring its tree, a file path is placed by placeOf, and a path
 * that is neither is skipped. The Planner's sets and record last for the whole PlanUpload call, so
 * an empty folder met early cuts short later walks too.
 */
#include "upload/uploadplan.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace kestrova {

namespace {

const QString kNoFilesFound = QStringLiteral("No files found.");

class Planner final {
public:
    explicit Planner(const QString& pageFolder)
        : m_pageFolder(pageFolder.isEmpty() ? QString() : QDir(pageFolder).absolutePath()) {}

    UploadPlan plan(const QStringList& paths) {
        for (const QString& path : paths) {
            const QFileInfo info(path);
            if (info.isDir())
                walk(info.absoluteFilePath(), QString());
            else if (info.isFile())
                addFile(info, placeOf(info));
        }
        // A record that no later subfolder met is shown at the end, never left unsaid.
        if (!m_record.isEmpty() && m_record != m_lastShown)
            showRecord();
        return std::move(m_plan);
    }

private:
    // The folder below the remote folder that a file row goes into, made level by level.
    QString placeOf(const QFileInfo& file) {
        if (m_pageFolder.isEmpty())
            return {};
        // With page folder /site, the file /site/img/icons/a.png gives "img/icons": steps "img"
        // then "img/icons" are added. A file directly in /site gives "." and one outside gives
        // "..", both going to the remote folder.
        const QString relative = QDir(m_pageFolder).relativeFilePath(file.absolutePath());
        if (relative == u'.' || relative.startsWith(QLatin1String("..")) ||
            QDir::isAbsolutePath(relative))
            return {};
        QString folder;
        for (const QString& level : relative.split(u'/', Qt::SkipEmptyParts)) {
            folder = JoinedPath(folder, level);
            // m_placed keeps each folder's step to one across all file rows, parents first.
            if (!m_placed.contains(folder)) {
                m_placed.insert(folder);
                m_plan.steps.append({UploadPlan::Step::Kind::MakeFolder, folder, {}});
            }
        }
        return folder;
    }

    void addFile(const QFileInfo& file, const QString& folder) {
        m_plan.files.append({file.absoluteFilePath(), folder, file.fileName(), file.size(), {}});
        m_plan.byteCount += file.size();
    }

    void showRecord() {
        m_plan.steps.append({UploadPlan::Step::Kind::ShowError, {}, m_record});
        m_lastShown = m_record;
    }

    void walk(const QString& local, const QString& remote) {
        // A folder that a link leads back into while it is being walked would be walked for ever.
        const QString canonical = QFileInfo(local).canonicalFilePath();
        // m_walking holds only the folders on the current descent. A loop back into an ancestor is
        // cut, but a folder reached twice by separate routes is walked twice.
        if (m_walking.contains(canonical))
            return;
        m_walking.insert(canonical);
        if (!m_plan.mirroredFolders.contains(remote))
            m_plan.mirroredFolders.append(remote);
        const QFileInfoList files =
            QDir(local).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
        if (files.isEmpty())
            m_record = kNoFilesFound;
        for (const QFileInfo& file : files)
            addFile(file, remote);
        const QFileInfoList subfolders =
            QDir(local).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& subfolder : subfolders) {
            if (m_walking.contains(subfolder.canonicalFilePath()))
                continue;
            const QString folder = JoinedPath(remote, subfolder.fileName());
            m_plan.steps.append({UploadPlan::Step::Kind::MakeFolder, folder, {}});
            // Once any folder was empty, this subfolder is still made, then the record is shown
            // and this level stops. Because m_record is never cleared, each caller above makes its
            // next subfolder and stops the same way.
            if (!m_record.isEmpty()) {
                showRecord();
                break;
            }
            walk(subfolder.absoluteFilePath(), folder);
        }
        m_walking.remove(canonical);
    }

    UploadPlan m_plan;
    QString m_pageFolder;
    QSet<QString> m_placed; // folders made for the page's files
    QSet<QString> m_walking;
    QString m_record; // the error record of the walk, never emptied
    QString m_lastShown;
};

} // namespace

QString JoinedPath(const QString& folder, const QString& name) {
    return folder.isEmpty() ? name : folder + u'/' + name;
}

UploadPlan PlanUpload(const QStringList& paths, const QString& pageFolder) {
    // A fresh Planner per call, so nothing carries from one plan to the next.
    return Planner(pageFolder).plan(paths);
}

} // namespace kestrova
