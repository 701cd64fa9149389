#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sync/CancelToken.h"
#include "sync/FileStep.h"
#include "sync/TreeWalk.h"

namespace twinfold::sync {

// The files of one directory of a run, in the file list's order. Either the
// person's thread steps through them itself, or workers run them (several at
// once in a large directory, each taking the next share of files) while the
// person's thread follows in the same order, so that the log, the messages
// and the progress read the same both ways.
class DirectoryJob {
public:
    // Asked while the person's thread waits or a copy goes on, no more often
    // than every 50 ms; false means the run was cancelled.
    using KeepGoing = std::function<bool()>;

    // `cancel` is the run's: a request holds the job before its next file
    // and its copy before the next chunk; a confirmed one stops them there.
    DirectoryJob(WalkDirectory directory, std::vector<std::string> items, CopySettings settings,
                 CancelToken& cancel);

    // Its destination's fields are settled once Index() has come back.
    const WalkDirectory& directory() const { return directory_; }
    bool SourceUnreadable() const { return sourceUnreadable_; }
    const std::vector<std::string>& items() const { return items_; }

    // A worker: the first to come reaches (or makes) the destination and
    // reads it; then each takes the next share of files not yet taken and
    // decides and copies them in order, publishing each step, until no file
    // is left to take or the run stops. Any number of workers may call it.
    void Work(std::span<char> buffer);
    // After a cancel, once no worker runs: takes back the destination
    // directories this job made that are still empty, as the person never
    // saw this directory's turn.
    void UndoEmptyDirectories() { RemoveIfEmpty(directory_, made_); }
    // Hands the job to workers; from then on the calls below wait for them.
    void MarkQueued() { queued_ = true; }
    // How many of its files no worker has taken yet.
    std::size_t Unclaimed() const { return items_.size() - taken_; }

    // The destination directory's entries, read once: by a worker, or now.
    Result<const DestinationIndex*> Index(const KeepGoing& keepGoing);
    // Whether item `k` is to be copied.
    bool Decide(std::size_t k, const KeepGoing& keepGoing);
    // The outcome of item `k`; a copy made now uses `buffer`.
    FileOutcome Finish(std::size_t k, std::span<char> buffer, const KeepGoing& keepGoing);
    // The size of item `k`'s source, once it is decided.
    std::uint64_t Size(std::size_t k);
    // The outcome of item `k` if a worker got that far, waiting for the copy
    // under way (for what is logged after a cancel).
    std::optional<FileOutcome> Completed(std::size_t k);

private:
    enum class Step : std::uint8_t { Waiting, Decided, Done, Dropped };
    // One file's progress, small: a directory may hold a million of them. A
    // worker writes the fields, then the step; the follower reads the step,
    // then the fields it announces, so neither waits on a lock per file.
    struct Slot {
        std::atomic<Step> step{Step::Waiting};
        bool copy = false;                                    // announced by Decided
        FileOutcome::Kind kind = FileOutcome::Kind::Skipped;  // by Done
        FileOutcome::Problem problem = FileOutcome::Problem::None;
        std::uint64_t size = 0;  // by Decided for a copy, else by Done
    };
    // What one thread keeps while it runs files one after the other.
    struct Runner {
        FileDecision decision;
        std::string lastCopied;  // the name of the last file it copied
    };
    struct Share {
        std::size_t begin = 0;
        std::size_t end = 0;
    };

    void ReadIndex();
    // For a worker: reads the index if no one has begun to, else waits for
    // the one who did.
    void ReachIndex();
    Share Claim();
    void RunShare(Share share, Runner& runner, std::span<char> buffer);
    void Drop(std::size_t begin, std::size_t end);
    void DecideNow(std::size_t k, Runner& runner);
    void FinishNow(std::size_t k, Runner& runner, std::span<char> buffer,
                   const KeepGoing& keepGoing, bool lastOfShare);
    // Waits until item `k` has come to `step` (or further), asking
    // `keepGoing` every 50 ms; a cancel raises the stop for the workers and
    // waits on for what they then do. A worker wakes this thread once item
    // `wakeAt` (or the end of its share) is done.
    void AwaitStep(std::size_t k, Step step, const KeepGoing& keepGoing, std::size_t wakeAt);
    // The same for any `ready` of the shared state; comes back with the lock.
    std::unique_lock<std::mutex> Await(const std::function<bool()>& ready,
                                       const KeepGoing& keepGoing, std::size_t wakeAt);
    // Item `k` has come to `step`; wakes the follower when it waits for it.
    void Publish(std::size_t k, Step step, bool lastOfShare);

    WalkDirectory directory_;
    Place place_;
    std::vector<std::string> items_;
    CopySettings settings_;
    CancelToken& cancel_;
    const bool sourceUnreadable_;
    // The destination directories its turn made, from the top down.
    std::vector<std::string> made_;
    bool queued_ = false;
    // The person's thread, when it runs the files itself.
    Runner alone_;

    std::mutex mutex_;
    std::condition_variable changed_;
    bool indexBegun_ = false;
    bool indexRead_ = false;
    Result<DestinationIndex> index_{Error{}};
    std::atomic<std::size_t> taken_{0};  // items handed to workers so far
    std::atomic<int> workers_{0};        // that ever worked on it
    std::vector<Slot> slots_;
    // The system's words for each file that failed.
    std::map<std::size_t, std::string> reasons_;
    static constexpr std::size_t kNobody = static_cast<std::size_t>(-1);
    // The item the waiting follower wants to be woken at, set under the lock.
    std::atomic<std::size_t> wakeAt_{kNobody};
};

}  // namespace twinfold::sync
