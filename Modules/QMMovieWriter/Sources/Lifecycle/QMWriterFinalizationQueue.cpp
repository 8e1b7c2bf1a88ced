#include <QMMovieWriter/Lifecycle/QMWriterFinalizationQueue.h>
#include <map>
#include <mutex>
#include <string>

QMDispatchQueue QMWriterFinalizationQueueForURL(const std::filesystem::path& file) {
    static std::mutex mutex;
    static std::map<std::filesystem::path, QMDispatchQueue> queues;
    const std::filesystem::path folder = file.lexically_normal().parent_path();
    std::lock_guard lock(mutex);
    const auto existing = queues.find(folder);
    if (existing != queues.end()) {
        return existing->second;
    }
    QMDispatchQueue queue =
        QMDispatchQueue::makeSerial(std::string(QM_APPLICATION_IDENTIFIER) + ".WriterFinalization");
    queues.emplace(folder, queue);
    return queue;
}
