#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "platform/Result.h"
#include "run/RunEnding.h"
#include "run/RunObserver.h"
#include "run/RunPlan.h"
#include "run/RunProgress.h"
#include "sync/CancelToken.h"
#include "sync/FileStep.h"

namespace twinfold::sync {
class TreeWalk;
struct WalkDirectory;
}  // namespace twinfold::sync

namespace twinfold::run {

// One synchronisation: walks the plan's tree (or its listed files), hands
// whole directories to workers, and reports every step, in the walk's
// order, to its observers on the thread that runs it. A cancel is its
// token's: a request holds every worker, a confirmed one ends the run, and
// what finished before it is still reported.
class SyncRun {
public:
    SyncRun(RunPlan plan, sync::CancelToken& cancel, std::vector<RunObserver*> observers);
    SyncRun(const SyncRun&) = delete;
    SyncRun& operator=(const SyncRun&) = delete;
    ~SyncRun();

    // Runs to the end or to a confirmed cancel. Fails only when a whole-tree
    // run's source root cannot be read: then nothing was done.
    Status Run();

    const RunPlan& plan() const { return plan_; }
    bool Cancelled() const { return cancel_.Confirmed(); }
    // What went into each run-log list.
    const RunCounts& Counts() const { return counts_; }
    // Hidden subdirectories a whole-tree run left out.
    std::size_t HiddenLeftOut() const { return hiddenLeftOut_; }

private:
    void SyncListedFiles();
    void Traverse(sync::TreeWalk& walk);
    std::shared_ptr<sync::DirectoryJob> PlanDirectory(sync::WalkDirectory directory);
    void SyncDirectory(sync::DirectoryJob& job);
    void SyncFile(sync::DirectoryJob& job, std::size_t k);
    void ReportUnreadable(const sync::WalkDirectory& directory);
    void DirectoryFailed(const sync::DirectoryJob& job, bool report);
    void LogCompleted(sync::DirectoryJob& job, std::size_t first);
    void LogOutcome(sync::DirectoryJob& job, std::size_t k, const sync::FileOutcome& outcome);
    void Record(Logged list, const std::string& source);
    // The overall progress; unless `now`, only when it was last shown a
    // moment ago.
    void ShowProgress(bool now = true);
    // Pumps now; true once a cancel is confirmed.
    bool CancelRequested();
    // Pumps at most every 50 ms; false once a cancel is confirmed.
    bool KeepGoing();
    std::span<char> Buffer() { return {buffer_.get(), copy_.bufferSize}; }

    template <typename Call>
    void Tell(Call call) {
        for (RunObserver* observer : observers_) call(*observer);
    }

    RunPlan plan_;
    sync::CancelToken& cancel_;
    std::vector<RunObserver*> observers_;
    sync::CopySettings copy_;
    std::unique_ptr<char[]> buffer_;
    RunCounts counts_;
    RunProgress progress_;
    std::size_t hiddenLeftOut_ = 0;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point lastPump_;
    std::chrono::steady_clock::time_point lastProgress_;
};

}  // namespace twinfold::run
