#include "sync/WorkerPool.h"

#include <algorithm>

namespace twinfold::sync {

WorkerPool::WorkerPool(int workers, std::size_t bufferSize) {
    for (int i = 0; i < workers; ++i)
        threads_.emplace_back([this, bufferSize] { Work(bufferSize); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    ready_.notify_all();
    for (auto& thread : threads_) thread.join();
}

void WorkerPool::Submit(std::shared_ptr<DirectoryJob> job) {
    job->MarkQueued();
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    // Every idle worker: they all join a large directory.
    ready_.notify_all();
}

int WorkerPool::DefaultSize() {
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 4u));
}

// The oldest job stays at the front until every one of its files has been
// taken, so that an idle worker helps with it rather than running ahead.
void WorkerPool::Work(std::size_t bufferSize) {
    std::vector<char> buffer(bufferSize);
    std::unique_lock lock(mutex_);
    for (;;) {
        ready_.wait(lock, [this] { return closing_ || !queue_.empty(); });
        if (queue_.empty()) return;
        const std::shared_ptr<DirectoryJob> job = queue_.front();
        lock.unlock();
        job->Work(buffer);
        lock.lock();
        if (!queue_.empty() && queue_.front() == job) queue_.pop_front();
    }
}

}  // namespace twinfold::sync
