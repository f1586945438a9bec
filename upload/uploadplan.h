#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kestrova {

// What an upload of a queue does, worked out from the local files before any connection opens,
// so that several connections can share the work. Folders keep their walk order (a folder before
// its files and subfolders); files can go in any order once their folders exist.
//
// The walk is the queue's: a file row goes into the remote folder; a folder row's files go into
// the remote folder and each subfolder becomes a server folder of the same name, so the server
// tree mirrors the local one. A folder without files records "No files found.", and from then on
// a folder walk ends at its next subfolder, once that is made, where the record is shown again.
struct UploadPlan {
    struct Step {
        enum class Kind { MakeFolder, ShowError };
        Kind kind;
        QString folder; // MakeFolder: the path below the remote folder, "/"-separated
        QString error;  // ShowError
    };
    struct File {
        QString localPath;
        QString folder; // below the remote folder, "" for the remote folder itself
        QString name;
        qint64 size = 0;
        QByteArray sha256; // of the content, once the upload has read it; empty before
    };

    QList<Step> steps;
    QList<File> files;
    // The folders below the remote folder whose files this upload mirrors from a local folder
    // ("" for the remote folder itself): the only places where files gone from the computer may
    // be removed from the server.
    QStringList mirroredFolders;
    qint64 byteCount = 0;
};

// A file row inside the tree of `pageFolder` (the folder of a page whose dependency list filled the
// queue) keeps its place below the remote folder: pageFolder/img/shot.png goes to img/shot.png,
// the folders made as needed. Every other file row goes into the remote folder itself.
UploadPlan PlanUpload(const QStringList& paths, const QString& pageFolder = {});

// The path of `name` in `folder`, both below the remote folder ("" for the remote folder itself).
QString JoinedPath(const QString& folder, const QString& name);

} // namespace kestrova
