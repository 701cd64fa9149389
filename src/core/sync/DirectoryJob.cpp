#include "sync/DirectoryJob.h"

#include <algorithm>
#include <chrono>

namespace twinfold::sync {
namespace {

constexpr auto kWaitSlice = std::chrono::milliseconds(50);
// A follower that caught up with the workers is woken once this many more
// files are done, not for each one: waking costs more than a small copy.
constexpr std::size_t kWakeBatch = 64;
// The most files a worker takes at once. Shares shrink towards the end of a
// directory, so that every worker helps with its last files (two large
// files in one directory are copied side by side).
constexpr std::size_t kLargestShare = 64;

}  // namespace

DirectoryJob::DirectoryJob(WalkDirectory directory, std::vector<std::string> items,
                           CopySettings settings, CancelToken& cancel)
    : directory_(std::move(directory)),
      items_(std::move(items)),
      settings_(std::move(settings)),
      cancel_(cancel),
      sourceUnreadable_(directory_.state == WalkDirectory::State::SourceUnreadable),
      slots_(items_.size()) {}

void DirectoryJob::Work(std::span<char> buffer) {
    ReachIndex();
    // Without a destination to write into there is nothing to do: the
    // follower reports the directory as failed.
    if (!index_) return Drop(0, 0);
    Runner runner;
    for (Share share = Claim(); share.begin < share.end; share = Claim()) {
        RunShare(share, runner, buffer);
    }
}

Result<const DestinationIndex*> DirectoryJob::Index(const KeepGoing& keepGoing) {
    if (!queued_ && !indexRead_) ReadIndex();
    auto lock = Await([this] { return indexRead_; }, keepGoing, 0);
    if (!index_) return index_.error();
    return &index_.value();
}

bool DirectoryJob::Decide(std::size_t k, const KeepGoing& keepGoing) {
    if (!queued_) {
        if (!indexRead_) ReadIndex();
        DecideNow(k, alone_);
        return alone_.decision.copy;
    }
    AwaitStep(k, Step::Decided, keepGoing, k + kWakeBatch);
    return slots_[k].copy;
}

FileOutcome DirectoryJob::Finish(std::size_t k, std::span<char> buffer,
                                 const KeepGoing& keepGoing) {
    if (!queued_) FinishNow(k, alone_, buffer, keepGoing, true);
    AwaitStep(k, Step::Done, keepGoing, k + kWakeBatch);
    const Slot& slot = slots_[k];
    if (slot.step == Step::Dropped) return {FileOutcome::Kind::Stopped};
    FileOutcome outcome{slot.kind, slot.problem};
    if (outcome.kind == FileOutcome::Kind::Failed) {
        std::lock_guard lock(mutex_);
        if (auto reason = reasons_.find(k); reason != reasons_.end())
            outcome.reason = reason->second;
    }
    return outcome;
}

std::uint64_t DirectoryJob::Size(std::size_t k) { return slots_[k].size; }

std::optional<FileOutcome> DirectoryJob::Completed(std::size_t k) {
    if (!queued_) return std::nullopt;  // nothing runs unless asked
    FileOutcome outcome = Finish(k, {}, [] { return false; });
    if (outcome.kind == FileOutcome::Kind::Stopped) return std::nullopt;
    return outcome;
}

// The directory's turn: its destination is made now, not when the walk
// looked ahead.
void DirectoryJob::ReadIndex() {
    ReachDestination(directory_, settings_.dryRun, made_);
    place_ = directory_.place();
    auto index = directory_.destination          ? DestinationIndex::Read(*directory_.destination)
                 : directory_.destinationPlanned ? Result<DestinationIndex>(DestinationIndex())
                                                 : Result<DestinationIndex>(directory_.error);
    if (index && !settings_.dryRun) index.value().RemoveLeftovers(*directory_.destination);
    {
        std::lock_guard lock(mutex_);
        index_ = std::move(index);
        indexRead_ = true;
    }
    changed_.notify_all();
}

void DirectoryJob::ReachIndex() {
    std::unique_lock lock(mutex_);
    ++workers_;
    if (indexBegun_) {
        changed_.wait(lock, [this] { return indexRead_; });
        return;
    }
    indexBegun_ = true;
    lock.unlock();
    if (cancel_.Proceed()) return ReadIndex();
    // A turn that a cancel took away makes nothing; the index stays an error.
    lock.lock();
    indexRead_ = true;
    lock.unlock();
    changed_.notify_all();
}

DirectoryJob::Share DirectoryJob::Claim() {
    std::lock_guard lock(mutex_);
    const std::size_t left = items_.size() - taken_;
    std::size_t end = taken_ + std::clamp<std::size_t>(left / 4, left != 0, kLargestShare);
    // A name listed twice is decided again against what its first
    // occurrence left, so both stay with one worker.
    while (end < items_.size() && items_[end] == items_[end - 1]) ++end;
    const Share share{taken_, end};
    taken_ = end;
    return share;
}

void DirectoryJob::RunShare(Share share, Runner& runner, std::span<char> buffer) {
    const KeepGoing goOn = [this] { return cancel_.Proceed(); };
    for (std::size_t k = share.begin; k < share.end; ++k) {
        if (!goOn()) return Drop(k, share.end);
        DecideNow(k, runner);
        FinishNow(k, runner, buffer, goOn, k + 1 == share.end);
    }
}

// The run stops: items `begin` to `end` of this worker's share, and every
// item no worker has taken yet, will never be done.
void DirectoryJob::Drop(std::size_t begin, std::size_t end) {
    {
        std::lock_guard lock(mutex_);
        for (std::size_t k = begin; k < end; ++k) slots_[k].step = Step::Dropped;
        for (; taken_ < slots_.size(); ++taken_) slots_[taken_].step = Step::Dropped;
    }
    changed_.notify_all();
}

void DirectoryJob::DecideNow(std::size_t k, Runner& runner) {
    // Two patterns that match one name list it twice, side by side in the
    // sorted list: the second occurrence meets the destination as the first
    // left it, so it looks the target up afresh, and a preview counts the
    // copy it foretold as made.
    const bool repeat = k > 0 && items_[k] == items_[k - 1];
    FileDecision& decision = runner.decision;
    decision = DecideFile(place_, items_[k], index_ && !repeat ? &index_.value() : nullptr);
    if (repeat && settings_.dryRun && items_[k] == runner.lastCopied) decision.copy = false;
    Slot& slot = slots_[k];
    slot.copy = decision.copy;
    slot.size = decision.source ? decision.source->size : 0;
    // A copy may take long: the follower shows "Copying" meanwhile. A skip
    // is announced once, when it is done.
    if (decision.copy && queued_) Publish(k, Step::Decided, false);
}

void DirectoryJob::FinishNow(std::size_t k, Runner& runner, std::span<char> buffer,
                             const KeepGoing& keepGoing, bool lastOfShare) {
    FileDecision& decision = runner.decision;
    FileOutcome outcome;
    if (decision.copy) {
        outcome = settings_.dryRun
                      ? PreviewCopy(place_, items_[k], decision)
                      : CopyFile(place_, items_[k], decision, settings_, buffer, keepGoing);
    }
    decision = {};  // a link's open file goes now, not with the job
    if (outcome.kind == FileOutcome::Kind::Copied) runner.lastCopied = items_[k];
    if (!outcome.reason.empty()) {
        std::lock_guard lock(mutex_);
        reasons_[k] = std::move(outcome.reason);
    }
    slots_[k].kind = outcome.kind;
    slots_[k].problem = outcome.problem;
    Publish(k, Step::Done, lastOfShare);
}

void DirectoryJob::AwaitStep(std::size_t k, Step step, const KeepGoing& keepGoing,
                             std::size_t wakeAt) {
    if (slots_[k].step >= step) return;
    (void)Await([this, k, step] { return slots_[k].step >= step; }, keepGoing, wakeAt);
}

std::unique_lock<std::mutex> DirectoryJob::Await(const std::function<bool()>& ready,
                                                 const KeepGoing& keepGoing, std::size_t wakeAt) {
    std::unique_lock lock(mutex_);
    wakeAt_ = std::min(wakeAt, slots_.empty() ? 0 : slots_.size() - 1);
    while (!changed_.wait_for(lock, kWaitSlice, ready)) {
        lock.unlock();
        if (!keepGoing()) cancel_.Confirm();
        lock.lock();
    }
    wakeAt_ = kNobody;
    return lock;
}

// The step is stored before the follower's wish is read, and the follower
// states its wish before it looks at the step: one of the two sees the
// other, so a wake-up is never lost. A long copy is noticed by the
// follower's own 50 ms turns; where several workers share the job, the end
// of a share wakes it too, as what follows may be done already.
void DirectoryJob::Publish(std::size_t k, Step step, bool lastOfShare) {
    slots_[k].step = step;
    const std::size_t wakeAt = wakeAt_;
    const bool othersAhead = lastOfShare && workers_ > 1;
    if (step != Step::Done || wakeAt == kNobody || (k < wakeAt && !othersAhead)) return;
    { std::lock_guard lock(mutex_); }  // the follower is waiting, not about to
    changed_.notify_all();
}

}  // namespace twinfold::sync
