#include "console/ConsoleBatch.h"

#include <vector>

#include "desktop/Desktop.h"
#include "listing/MaskFilter.h"
#include "listing/Paths.h"
#include "log/RunLog.h"
#include "platform/FileSystem.h"
#include "run/RunEnding.h"
#include "run/RunReporter.h"
#include "run/SyncBoxView.h"
#include "run/SyncRun.h"
#include "settings/FileTypes.h"
#include "sync/TSyncBox.h"
#include "sync/WorkerPool.h"

namespace twinfold {
namespace {

// The console has no events of its own to run; a pump only lets a stop
// request cancel the run, as the desktop's pump does.
struct Pumping : run::RunObserver {
    explicit Pumping(Desktop& desktop) : desktop(desktop) {}
    void Pump() override { desktop.ProcessMessages(); }
    Desktop& desktop;
};

// Where the main window's pane would stand after moving to `path`: the
// directory entered, as the system names it. Relative paths resolve from the
// directory the previous move left, as the panes' do.
Result<std::string> EnterDirectory(const std::string& path) {
    auto input = SplitPathInput(path);
    if (!input) return input.error();
    if (Status entered = platform::SetCurrentDirectory(input.value().directory); !entered) {
        return entered.error();
    }
    return platform::CurrentDirectory();
}

}  // namespace

ConsoleBatch::ConsoleBatch(Desktop& desktop, TSyncBox& box, run::RunObserver* lines)
    : desktop_(desktop), box_(box), lines_(lines) {}

// The top directory's files as the window's file list shows them.
std::vector<std::string> ConsoleBatch::ListFiles(const std::string& mask, bool custom) {
    (void)list_.SetDirectory(source_);  // entered just now; unreadable, it lists nothing
    if (Status listed = list_.SetMask(mask); !listed) desktop_.Failure(listed.error().message);
    std::vector<std::string> names;
    for (const auto& item : list_.Items()) names.push_back(item.text);
    if (custom) RemoveExcluded(names, NamesMatching(names, settings_.Exclude));
    return names;
}

bool ConsoleBatch::Enter(const std::string& source, const std::string& dest) {
    auto from = EnterDirectory(source);
    if (!from) return false;
    auto to = EnterDirectory(dest);
    if (!to) return false;
    source_ = from.value();
    dest_ = to.value();
    return true;
}

run::EntryOutcome ConsoleBatch::Sync(bool selectAll) {
    const auto entries = FileTypeEntries();
    const auto position = static_cast<std::size_t>(settings_.Filetype);
    // A type the box does not have lists all files.
    const auto filter = FilterOfFileType(
        settings_.Filetype >= 0 && position < entries.size() ? entries[position] : entries[0],
        settings_.Include);
    // A whole tree with nothing marked needs no list of the top directory:
    // the walk lists every directory itself.
    std::vector<std::string> names;
    if (!settings_.SyncAll || selectAll) names = ListFiles(filter->mask, filter->custom);
    const std::size_t marked = selectAll ? names.size() : 0;

    run::RunPlan plan;
    plan.source = source_;
    plan.destination = dest_;
    plan.wholeTree = settings_.SyncAll;
    plan.include = filter->mask;
    if (filter->custom) plan.exclude = settings_.Exclude;
    plan.bufferSize = static_cast<std::size_t>(settings_.CopyBuffer);
    plan.workers = sync::WorkerPool::DefaultSize();
    plan.dryRun = lines_ != nullptr;
    if (plan.wholeTree && marked > 0 && !desktop_.Warning(run::kMarkedWithSyncAllText)) {
        return {true, false, false};
    }
    if (!plan.wholeTree && marked == 0) {
        desktop_.Message(run::kNothingMarkedText);
        return {true, false, false};
    }
    if (!plan.wholeTree) plan.files = std::move(names);

    box_.SetModalResult(TSyncBox::kRunOn);
    RunLog log{copied, skipped, failed};
    Pumping pump(desktop_);
    run::SyncBoxView view(box_, plan.wholeTree);
    run::RunReporter reporter(desktop_, &log);
    std::vector<run::RunObserver*> observers{&pump, &view, &reporter};
    if (lines_ != nullptr) observers.push_back(lines_);
    if (!plan.wholeTree) view.Start(plan.source, plan.destination, static_cast<int>(marked));
    run::SyncRun run(std::move(plan), box_.Token(), observers);
    const Status ran = run.Run();
    box_.Close();
    if (!ran) {
        desktop_.Failure(ran.error().message);
        return {};
    }
    if (run.Cancelled()) {
        desktop_.Message(run::kCancelledText);
        return {false, true, false};
    }
    const bool wholeTree = run.plan().wholeTree;
    return {false, false, reporter.End(wholeTree ? "Directory Sync" : "File Sync", run, false)};
}

}  // namespace twinfold
