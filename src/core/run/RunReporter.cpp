/*
 * Turns a run's observer calls into failure boxes, run-log entries and the closing box; once the
 * person asks to see no more failures, later ones are only counted for that box.
 */
#include "run/RunReporter.h"

#include "desktop/Desktop.h"
#include "log/RunLog.h"
#include "platform/FileSystem.h"
#include "run/RunEnding.h"
#include "run/SyncRun.h"

namespace twinfold::run {

void RunReporter::Failure(const std::string& text, const std::string& detail) {
    if (quiet_) {
        ++unshown_;
        return;
    }
    // The desktop's answer decides whether later failures are shown or only counted in unshown_.
    quiet_ = desktop_.RunFailure(text, detail);
}

void RunReporter::Log(Logged list, const std::string& source) {
    if (log_ == nullptr) return;
    LogList& to = list == Logged::Copied    ? log_->copied
                  : list == Logged::Skipped ? log_->skipped
                                            : log_->failed;
    to.Add(platform::DisplayPath(source));
}

bool RunReporter::End(const std::string& command, const SyncRun& run, bool saySuccess) {
    const RunCounts& counts = run.Counts();
    const std::string hidden = LeftOutText(run.HiddenLeftOut(), unshown_);
    if (counts.failed != 0) {
        // A dry run with failures shows no box but still returns false.
        if (!run.plan().dryRun) desktop_.Failure(UnfinishedSyncText(command, counts), hidden);
        return false;
    }
    if (saySuccess) desktop_.Message(command + " Successful!", hidden);
    return true;
}

}  // namespace twinfold::run
