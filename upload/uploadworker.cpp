/*
 * Runs one UploadJob on a thread of its own and turns its reporter calls into signals for the
 * caller. Progress is thinned to one signal per 50 ms, and a host-key question holds the upload
 * thread until answerHostKey or stop. When the thread ends, the last progress and the error record
 * are emitted.
 */
#include "upload/uploadworker.h"

#include <QThread>

namespace kestrova {

namespace {

constexpr qint64 kProgressMilliseconds = 50;

} // namespace

UploadWorker::UploadWorker(QObject* parent) : QObject(parent) {}

UploadWorker::~UploadWorker() {
    if (!m_thread)
        return;
    // The reporter's lambdas reach into this object, so the thread must end before it goes.
    stop();
    m_thread->wait();
    delete m_thread;
}

void UploadWorker::start(UploadServer server, QStringList paths, UploadChoices choices) {
    if (m_thread)
        return;
    m_sinceProgress.start();
    // The job calls these on its own threads; the signals reach the caller through its queue.
    m_job = std::make_unique<UploadJob>(
        std::move(server),
        UploadJob::Reporter{
            [this](const QString& line) { emit statusLine(line); },
            [this](const QString& report) { emit failed(report); },
            [this](const QString& path, qint64 size) { emit fileStarted(path, size); },
            [this](const UploadProgress& progress) {
                // For example, 4096 of 10000 bytes at 20 ms after the last signal is dropped,
                // while 10000 of 10000 always goes, so the bar ends full.
                if (!m_sinceProgress.hasExpired(kProgressMilliseconds) &&
                    progress.bytesSent != progress.byteCount)
                    return;
                m_sinceProgress.start();
                emit progressed(progress);
            },
            m_askAboutHostKeys ? std::function<bool(const HostKey&)>(
                                     [this](const HostKey& key) { return askTrust(key); })
                               : nullptr,
            [this](const QList<PublishAction>& plan) { emit planned(plan); },
            [this](const PublishAction& action) { emit acted(action); }});
    m_thread = QThread::create(
        [this, paths = std::move(paths), choices] { m_errorRecord = m_job->run(paths, choices); });
    connect(m_thread, &QThread::finished, this, &UploadWorker::onThreadFinished);
    m_thread->start();
}

void UploadWorker::stop() {
    if (m_job)
        m_job->requestStop();
    // Under the lock, so that a question being asked cannot miss the stop.
    const std::lock_guard lock(m_answerLock);
    m_answered.notify_all();
}

void UploadWorker::answerHostKey(bool trusted) {
    const std::lock_guard lock(m_answerLock);
    m_answer = trusted;
    m_answered.notify_all();
}

bool UploadWorker::askTrust(const HostKey& key) {
    std::unique_lock lock(m_answerLock);
    m_answer.reset();
    emit hostKeyQuestion(key);
    // m_answer was reset above, so an earlier answer is not reused. A stop counts as a refusal
    // even after a yes.
    m_answered.wait(lock, [this] { return m_answer.has_value() || m_job->stopped(); });
    return m_answer.value_or(false) && !m_job->stopped();
}

void UploadWorker::onThreadFinished() {
    // "finished" comes from the thread just before it ends; let it end before it is deleted.
    m_thread->wait();
    m_thread->deleteLater();
    // Cleared so start can run again and the destructor does not wait on it.
    m_thread = nullptr;
    const UploadProgress progress = m_job->progress();
    const bool stopped = m_job->stopped();
    // Thinning may have dropped the last update, so it is sent once more before finished.
    emit progressed(progress);
    emit finished(m_errorRecord, progress, stopped);
}

} // namespace kestrova
