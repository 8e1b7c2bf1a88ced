#pragma once
// The serial queue every finalisation of files in one folder runs on, so that two takes finishing
// into the same folder never publish at the same time. Any thread; the queues live for the process.

#include <QMDispatch/QMDispatchQueue.h>
#include <filesystem>

// The queue of the file's folder (the same queue for every file of one folder).
QMDispatchQueue QMWriterFinalizationQueueForURL(const std::filesystem::path& file);
