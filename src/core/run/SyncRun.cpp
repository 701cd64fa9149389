#include "run/SyncRun.h"

#include <deque>
#include <optional>
#include <utility>

#include "listing/MaskFilter.h"
#include "listing/Paths.h"
#include "platform/PendingFile.h"
#include "sync/DirectoryJob.h"
#include "sync/Preview.h"
#include "sync/TreeWalk.h"
#include "sync/WorkerPool.h"

namespace twinfold::run {
namespace {

using Clock = std::chrono::steady_clock;

// While a copy goes on or a worker is waited for, the person's events run
// no more often than this.
constexpr auto kPumpInterval = std::chrono::milliseconds(50);

sync::PreviewLine PreviewOf(const sync::FileOutcome& outcome, const std::string& source,
                            const std::string& target, std::uint64_t bytes) {
    using Kind = sync::FileOutcome::Kind;
    using Line = sync::PreviewLine::Kind;
    switch (outcome.kind) {
        case Kind::Copied:
            return {Line::Copy, source, target, {}, bytes};
        case Kind::Failed:
            return {Line::Fail,
                    source,
                    {},
                    outcome.problem == sync::FileOutcome::Problem::OpenSource
                        ? "could not open the file"
                        : "could not create " + target,
                    0};
        default:
            return {Line::Skip, source, {}, {}, 0};
    }
}

}  // namespace

SyncRun::SyncRun(RunPlan plan, sync::CancelToken& cancel, std::vector<RunObserver*> observers)
    : plan_(std::move(plan)), cancel_(cancel), observers_(std::move(observers)) {
    copy_.bufferSize = plan_.bufferSize;
    buffer_ = std::make_unique<char[]>(copy_.bufferSize);
    copy_.creationMask = platform::CreationMask();
    copy_.dryRun = plan_.dryRun;
}

SyncRun::~SyncRun() = default;

Status SyncRun::Run() {
    started_ = lastPump_ = Clock::now();
    if (!plan_.wholeTree) {
        SyncListedFiles();
        return Ok();
    }
    auto walk = sync::TreeWalk::Start(plan_.source, plan_.destination, plan_.only);
    if (!walk) return walk.error();
    Traverse(walk.value());
    return Ok();
}

bool SyncRun::CancelRequested() {
    Tell([](RunObserver& o) { o.Pump(); });
    return Cancelled();
}

bool SyncRun::KeepGoing() {
    if (Clock::now() - lastPump_ >= kPumpInterval) {
        Tell([](RunObserver& o) { o.Pump(); });
        lastPump_ = Clock::now();
    }
    return !Cancelled();
}

void SyncRun::SyncListedFiles() {
    sync::DirectoryJob job(sync::OpenDirectoryPair(plan_.source, plan_.destination), plan_.files,
                           copy_, cancel_);
    Tell([&](RunObserver& o) { o.DirectoryEntered(job); });
    // The person's events run at every listed file, marked or not.
    for (std::size_t k = 0; k < plan_.files.size(); ++k) {
        if (CancelRequested()) return;
        if (!plan_.marked.empty() && !plan_.marked[k]) continue;
        SyncFile(job, k);
        if (Cancelled()) return;
    }
}

// The walk plans directories ahead of what is shown: with workers, each may
// copy one directory beyond the one shown, while this thread reports them
// strictly in the walk's order. Few enough that a cancel leaves little done
// beyond what was shown.
void SyncRun::Traverse(sync::TreeWalk& walk) {
    std::optional<sync::WorkerPool> pool;
    if (plan_.workers > 0) pool.emplace(plan_.workers, copy_.bufferSize);
    const std::size_t ahead = 1 + static_cast<std::size_t>(plan_.workers);
    std::deque<std::shared_ptr<sync::DirectoryJob>> planned;
    bool walking = true;
    while (!Cancelled()) {
        while (walking && planned.size() < ahead) {
            auto directory = walk.Next([this] { return !CancelRequested(); });
            walking = directory.has_value() && !Cancelled();
            progress_.counted = !directory.has_value();
            if (!walking) break;
            hiddenLeftOut_ += directory->hiddenLeftOut;
            planned.push_back(PlanDirectory(std::move(*directory)));
            progress_.planned += planned.back()->items().size();
            if (pool && planned.back()->directory().state == sync::WalkDirectory::State::Ready) {
                pool->Submit(planned.back());
            }
        }
        if (planned.empty() || Cancelled() || CancelRequested()) break;
        auto job = std::move(planned.front());
        planned.pop_front();
        SyncDirectory(*job);
    }
    // The last word on the progress, now that every file is known.
    if (progress_.counted) ShowProgress();
    pool.reset();  // every worker has stopped: what they did is final
    for (const auto& job : planned) {
        LogCompleted(*job, 0);
        job->UndoEmptyDirectories();
    }
}

std::shared_ptr<sync::DirectoryJob> SyncRun::PlanDirectory(sync::WalkDirectory directory) {
    std::vector<std::string> excluded;
    if (plan_.exclude) excluded = NamesMatching(directory.files, *plan_.exclude);
    std::vector<std::string> items = NamesMatching(std::move(directory.files), plan_.include);
    if (plan_.exclude) RemoveExcluded(items, excluded);
    return std::make_shared<sync::DirectoryJob>(std::move(directory), std::move(items), copy_,
                                                cancel_);
}

void SyncRun::SyncDirectory(sync::DirectoryJob& job) {
    using State = sync::WalkDirectory::State;
    const sync::WalkDirectory& directory = job.directory();
    if (job.SourceUnreadable()) return ReportUnreadable(directory);
    Tell([&](RunObserver& o) { o.DirectoryEntered(job); });
    ShowProgress();
    auto index = job.Index([this] { return KeepGoing(); });
    // Confirmed while waiting, before the worker could begin this directory.
    if (Cancelled()) return LogCompleted(job, 0);
    if (directory.state != State::Ready || !index) {
        return DirectoryFailed(job, directory.state != State::DestinationMissing);
    }
    Tell([&](RunObserver& o) { o.DestinationRead(job, *index.value()); });
    for (std::size_t k = 0; k < job.items().size(); ++k) {
        // What a worker finished before a cancel was done: it is logged too.
        if (CancelRequested()) return LogCompleted(job, k);
        SyncFile(job, k);
        if (Cancelled()) return LogCompleted(job, k + 1);
    }
}

void SyncRun::SyncFile(sync::DirectoryJob& job, std::size_t k) {
    Tell([&](RunObserver& o) { o.FileStarted(job, k); });
    auto keepGoing = [this] { return KeepGoing(); };
    const bool copying = job.Decide(k, keepGoing);
    Tell([&](RunObserver& o) { o.FileDecided(job, k, copying); });
    const sync::FileOutcome outcome = job.Finish(k, Buffer(), keepGoing);
    if (outcome.kind == sync::FileOutcome::Kind::Stopped) return;
    // A preview's failure is one of its lines.
    if (outcome.kind == sync::FileOutcome::Kind::Failed && !plan_.dryRun) {
        const std::string& name = job.items()[k];
        const std::string text =
            sync::FailureText(outcome.problem, JoinPath(job.directory().sourcePath, name),
                              JoinPath(job.directory().destinationPath, name));
        Tell([&](RunObserver& o) { o.Failure(text, outcome.reason); });
    }
    LogOutcome(job, k, outcome);
    if (plan_.wholeTree) {
        ++progress_.done;
        if (outcome.kind == sync::FileOutcome::Kind::Copied) progress_.bytesCopied += job.Size(k);
        ShowProgress(false);
    }
    Tell([&](RunObserver& o) { o.FileDone(job, k); });
}

void SyncRun::ShowProgress(bool now) {
    const auto at = Clock::now();
    // Read a few times a second, not written for every file.
    if (!now && at - lastProgress_ < kPumpInterval) return;
    lastProgress_ = at;
    progress_.elapsedSeconds = std::chrono::duration<double>(at - started_).count();
    Tell([this](RunObserver& o) { o.Progress(progress_); });
}

// A source directory that cannot be read is reported once, as a failed copy
// is, and recorded; the walk goes on with the rest.
void SyncRun::ReportUnreadable(const sync::WalkDirectory& directory) {
    const std::string text = CannotOpenDirectory(directory.sourcePath, directory.error).message;
    if (plan_.dryRun) {
        Tell([&](RunObserver& o) {
            o.Preview({sync::PreviewLine::Kind::Fail, directory.sourcePath, {}, text, 0});
        });
    } else {
        Tell([&](RunObserver& o) { o.Failure(text, {}); });
    }
    Record(Logged::Failed, directory.sourcePath);
}

// A destination directory that cannot be made costs only the files that
// would have gone into it; below a refused one the files fail silently, as
// the refusal was reported once already.
void SyncRun::DirectoryFailed(const sync::DirectoryJob& job, bool report) {
    const sync::WalkDirectory& directory = job.directory();
    if (report && !plan_.dryRun) {
        const std::string text =
            "Could not create directory: " + directory.destinationPath + ".  Files not copied!";
        Tell([&](RunObserver& o) { o.Failure(text, directory.error.message); });
    }
    // A directory with no file to record is recorded itself: nothing that
    // was not synchronised may go unmentioned.
    std::vector<std::string> sources;
    for (const auto& name : job.items()) sources.push_back(JoinPath(directory.sourcePath, name));
    if (sources.empty()) sources.push_back(directory.sourcePath);
    const std::string reason = "could not create the directory " + directory.destinationPath;
    for (const std::string& source : sources) {
        if (plan_.dryRun) {
            Tell([&](RunObserver& o) {
                o.Preview({sync::PreviewLine::Kind::Fail, source, {}, reason, 0});
            });
        }
        Record(Logged::Failed, source);
    }
}

// After a cancel: whatever the workers had finished from item `first` on is
// logged in order, without questions; the rest never happened. Workers
// share a directory, so a file done may follow one that was not.
void SyncRun::LogCompleted(sync::DirectoryJob& job, std::size_t first) {
    for (std::size_t k = first; k < job.items().size(); ++k) {
        if (auto outcome = job.Completed(k)) LogOutcome(job, k, *outcome);
    }
}

// Logs one file's outcome; in a preview, also says what the run would do.
void SyncRun::LogOutcome(sync::DirectoryJob& job, std::size_t k, const sync::FileOutcome& outcome) {
    using Kind = sync::FileOutcome::Kind;
    if (outcome.kind == Kind::Stopped) return;
    const std::string& name = job.items()[k];
    const std::string source = JoinPath(job.directory().sourcePath, name);
    if (plan_.dryRun) {
        const std::string target = JoinPath(job.directory().destinationPath, name);
        const sync::PreviewLine line = PreviewOf(outcome, source, target, job.Size(k));
        Tell([&](RunObserver& o) { o.Preview(line); });
    }
    Record(outcome.kind == Kind::Copied    ? Logged::Copied
           : outcome.kind == Kind::Skipped ? Logged::Skipped
                                           : Logged::Failed,
           source);
}

void SyncRun::Record(Logged list, const std::string& source) {
    switch (list) {
        case Logged::Copied:
            ++counts_.copied;
            break;
        case Logged::Skipped:
            ++counts_.skipped;
            break;
        case Logged::Failed:
            ++counts_.failed;
            break;
    }
    Tell([&](RunObserver& o) { o.Log(list, source); });
}

}  // namespace twinfold::run
