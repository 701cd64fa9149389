#include "run/BatchRunner.h"

#include <vector>

#include "batch/BatchFile.h"
#include "desktop/Desktop.h"
#include "listing/Paths.h"
#include "platform/FileSystem.h"
#include "run/RunEnding.h"
#include "settings/SyncSettings.h"

namespace twinfold::run {
namespace {

// What a listed file without the key reads as; only a missing key gives it.
constexpr const char* kInvalid = "Invalid";

// A directory the panes could move to: it exists and can be entered.
bool CanEnter(const std::string& path) { return IsDirectory(path) && SplitPathInput(path).ok(); }

std::string DirectoryInvalidText(const std::string& source, const std::string& dest) {
    return "The source: " + platform::DisplayPath(source) +
           " or dest: " + platform::DisplayPath(dest) +
           " dir is invalid...process will be skipped!";
}

}  // namespace

BatchReport BatchRunner::Run(const std::string& batchFile, const std::function<bool()>& beforeEnd) {
    report_ = {};
    auto list = ReadBatchList(batchFile);
    if (!list) report_.unreadable = list.error();
    const std::vector<std::string> entries =
        list ? std::move(list).value() : std::vector<std::string>();
    report_.entries = static_cast<int>(entries.size());
    for (const auto& entry : entries) {
        if (desktop_.StopRequested()) break;
        RunEntry(entry);
    }
    report_.interrupted = desktop_.StopRequested();
    if (beforeEnd && !beforeEnd()) report_.logsUnwritten = true;
    End(batchFile);
    return report_;
}

// A stop request ends without a closing message, as the person asked.
void BatchRunner::End(const std::string& batchFile) {
    if (report_.interrupted) return;
    if (report_.unreadable) {
        desktop_.Failure("Cannot read the batch file " + batchFile + ": " +
                         report_.unreadable->message);
    } else if (report_.entries == 0) {
        desktop_.Failure("The batch file " + batchFile + " lists no settings files.");
    } else if (report_.Clean()) {
        desktop_.Message("Batch Process Sync Successful!");
    } else {
        desktop_.Failure(UnfinishedBatchText(report_));
    }
}

void BatchRunner::RunEntry(const std::string& entry) {
    SyncSettings defaults;
    defaults.SourceDir = defaults.DestDir = kInvalid;
    const SyncSettings settings = ReadSyncSettings(TIniFile(entry), defaults);
    const bool runs = EntryValid(entry, settings);
    // A skipped entry still leaves its settings in the windows.
    entries_.Apply(settings);
    // Checked again when the panes move: the directory may have gone since.
    if (runs && !entries_.Enter(settings.SourceDir, settings.DestDir)) {
        desktop_.Information(DirectoryInvalidText(settings.SourceDir, settings.DestDir));
    } else if (runs) {
        const EntryOutcome outcome = entries_.Sync(settings.SelectAll);
        if (outcome.cancelled) ++report_.cancelled;
        // An entry that synchronised nothing did not do what it was meant to.
        if (outcome.declined) ++report_.skipped;
        if (!outcome.complete) ++report_.incomplete;
        return;
    }
    ++report_.skipped;
    ++report_.incomplete;
}

bool BatchRunner::EntryValid(const std::string& entry, const SyncSettings& settings) {
    if (settings.SourceDir == kInvalid || settings.DestDir == kInvalid) {
        desktop_.Information("The ini file: " + entry + " is invalid...process will be skipped!");
        return false;
    }
    // A path ending in "/" earns no exemption: a root that cannot be entered
    // would leave the panes where the previous entry put them.
    if (CanEnter(settings.SourceDir) && CanEnter(settings.DestDir)) return true;
    desktop_.Information(DirectoryInvalidText(settings.SourceDir, settings.DestDir));
    return false;
}

}  // namespace twinfold::run
