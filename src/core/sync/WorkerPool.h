#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "sync/DirectoryJob.h"

namespace twinfold::sync {

// A few threads that work on the directories in the order the jobs came.
// A worker takes the oldest job nobody works on yet, so that small
// directories are written side by side (creating entries in one directory
// from several threads only makes them wait on each other); it joins a job
// under way when many of its files are left, or when nothing else is.
class WorkerPool {
public:
    // `workers` threads, each with a copy buffer of `bufferSize` bytes.
    WorkerPool(int workers, std::size_t bufferSize);
    // Runs what is queued (a stopped run drops it at once), then ends.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Submit(std::shared_ptr<DirectoryJob> job);

    // 2 to 4, as the machine has cores.
    static int DefaultSize();

private:
    struct Queued {
        std::shared_ptr<DirectoryJob> job;
        int workers = 0;
        bool begun = false;
    };

    void Work(std::size_t bufferSize);
    // The job to work on next, under the lock; null when none has files to
    // hand out.
    Queued* Choose();

    std::mutex mutex_;
    std::condition_variable ready_;
    // Jobs leave once begun and with every file handed out.
    std::deque<Queued> queue_;
    bool closing_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace twinfold::sync
