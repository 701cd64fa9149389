/*
 * Runs submitted directory jobs on a fixed set of threads that share one deque under mutex_. Each
 * thread loops: Choose picks a job under the lock, the job works with the lock released using that
 * thread's own buffer, and the entry's worker count drops again afterwards. The destructor sets
 * closing_ and wakes every thread; a thread returns only when Choose finds nothing, so queued work
 * drains before the joins.
 */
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
        queue_.push_back({std::move(job)});
    }
    ready_.notify_all();
}

int WorkerPool::DefaultSize() {
    // hardware_concurrency may report 0 when unknown; after the clamp, 0 or 1 gives 2 and 8 gives
    // 4.
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 4u));
}

void WorkerPool::Work(std::size_t bufferSize) {
    std::vector<char> buffer(bufferSize);
    std::unique_lock lock(mutex_);
    for (;;) {
        Queued* chosen = Choose();
        if (chosen == nullptr) {
            if (closing_) return;
            ready_.wait(lock);
            continue;
        }
        ++chosen->workers;
        chosen->begun = true;
        const std::shared_ptr<DirectoryJob> job = chosen->job;
        lock.unlock();
        job->Work(buffer);
        lock.lock();
        // Found again by job, not through `chosen`: while the lock was free another thread's
        // Choose may have erased entries, which moves this one or removes it.
        for (auto& queued : queue_) {
            if (queued.job == job) --queued.workers;
        }
    }
}

WorkerPool::Queued* WorkerPool::Choose() {
    // A directory this large is worth a second worker at once.
    constexpr std::size_t kWorthSharing = 128;
    std::erase_if(queue_, [](const Queued& q) { return q.begun && q.job->Unclaimed() == 0; });
    Queued* share = nullptr;
    for (auto& queued : queue_) {
        if (queued.workers == 0 && (!queued.begun || queued.job->Unclaimed() > 0)) return &queued;
        if (share == nullptr && queued.job->Unclaimed() >= kWorthSharing) share = &queued;
    }
    if (share != nullptr) return share;
    for (auto& queued : queue_) {
        if (queued.job->Unclaimed() > 0) return &queued;
    }
    return nullptr;
}

}  // namespace twinfold::sync
