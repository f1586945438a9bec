#pragma once

#include "upload/hostkeys.h"
#include "upload/uploadjob.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

class QThread;

namespace kestrova {

// An upload on a thread of its own, behind the upload window and the command line alike: it
// reports through queued signals, so the caller's thread never waits, and stop() ends it within
// moments. One worker runs one upload at a time.
class UploadWorker final : public QObject {
    Q_OBJECT

public:
    explicit UploadWorker(QObject* parent = nullptr);
    // Stops an upload still under way and waits for its end.
    ~UploadWorker() override;

    // With questions on, a server key not known yet is put to the caller through hostKeyQuestion
    // and the upload waits for answerHostKey(); otherwise such a key is refused.
    void askAboutHostKeys(bool ask) { m_askAboutHostKeys = ask; }
    void start(UploadServer server, QStringList paths, UploadChoices choices = {});
    void stop();
    void answerHostKey(bool trusted);
    bool isRunning() const { return m_thread != nullptr; }

signals:
    void hostKeyQuestion(const kestrova::HostKey& key);
    void fileStarted(const QString& localPath, qint64 size);
    void progressed(const kestrova::UploadProgress& progress);
    void statusLine(const QString& line);
    // The plan, before anything changes on the server, and each step as it is carried out.
    void planned(const QList<kestrova::PublishAction>& plan);
    void acted(const kestrova::PublishAction& action);
    // One failure's report, as it happens.
    void failed(const QString& report);
    // The error record (empty when everything arrived), what arrived, and whether it was stopped.
    void finished(const QString& errorRecord, const kestrova::UploadProgress& progress,
                  bool stopped);

private:
    void onThreadFinished();
    // On the upload's thread: asks and waits for the answer, or for a stop.
    bool askTrust(const HostKey& key);

    std::unique_ptr<UploadJob> m_job;
    QThread* m_thread = nullptr;
    QString m_errorRecord;
    QElapsedTimer m_sinceProgress; // the job's progress is passed on a few times a second
    bool m_askAboutHostKeys = false;
    std::mutex m_answerLock;
    std::condition_variable m_answered;
    std::optional<bool> m_answer;
};

} // namespace kestrova

Q_DECLARE_METATYPE(kestrova::UploadProgress)
Q_DECLARE_METATYPE(kestrova::PublishAction)
