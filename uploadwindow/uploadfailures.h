#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

namespace kestrova {

// The failures of one upload as the upload window shows them, once, at the end: each reason in
// plain words with what to do and the files it kept off the server, then the engine's reports
// as they were written, for the details. Failures with the same reason are told once.
//
// A report whose message is the server's own reply ("553 Could not create file.") is put in
// words from its reply code and the step that failed; a message the program wrote itself already
// says what happened and what to do, and is shown as it is.
class UploadFailures final {
    Q_DECLARE_TR_FUNCTIONS(UploadFailures)

public:
    // `remoteFolder`: the folder the upload went into, named where a report names no server path.
    explicit UploadFailures(QString remoteFolder = {});

    void add(const QString& report);
    bool isEmpty() const { return m_reports.isEmpty(); }
    // One paragraph per reason: its sentence, then the files it concerns.
    QString reasons() const;
    // The reports, their field names in the language shown, one after the other.
    QString details() const;

private:
    struct Reason {
        QString sentence;
        QStringList notSent;    // file names
        QStringList notDeleted; // file names
    };

    QString m_remoteFolder;
    QList<Reason> m_reasons;
    QStringList m_reports;
};

} // namespace kestrova
