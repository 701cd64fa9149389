// The Sync command: the window builds a run's plan from its controls, and
// its panes, file list and progress dialog follow the run (src/core/run)
// as it goes.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "listing/Paths.h"
#include "main/TMain.h"
#include "preview/TPreviewbx.h"
#include "run/RunEnding.h"
#include "run/RunReporter.h"
#include "run/SyncBoxView.h"
#include "run/SyncRun.h"
#include "sync/DirectoryJob.h"
#include "sync/TSyncBox.h"
#include "util/ScopeExit.h"

namespace twinfold {
namespace {

// A pane's place: its directory and the entry selected in it.
struct PanePlace {
    std::string directory;
    int index = -1;
    int count = 0;
};

PanePlace PlaceOf(const TDirectoryListBox& pane) {
    return {pane.Directory(), pane.ItemIndex(), pane.Count()};
}

void PutBack(TDirectoryListBox& pane, const PanePlace& place) {
    if (pane.Directory() != place.directory && !pane.SetDirectory(place.directory)) return;
    // A subdirectory selected but not opened is what the next Sync walks.
    if (pane.Count() == place.count) pane.SetItemIndex(place.index);
}

// What a whole-tree walk moves or drops in the window: the panes' places and
// the marks of the file list, which a walk's last reading of the source
// directory drops. A preview puts them back, so that it leaves the window
// as it found it and the next Sync does what it listed.
struct Marks {
    PanePlace source;
    PanePlace destination;
    std::string directory;
    std::vector<bool> selected;
    int index = -1;
    bool all = false;
};

Marks MarksOf(TMain& main) {
    Marks marks{PlaceOf(main.SourceDirListBox()), PlaceOf(main.DestDirListBox()),
                main.FileList().Directory(),      {},
                main.FileList().ItemIndex(),      main.cbSelectAll().Checked()};
    for (int i = 0; i < main.FileList().Count(); ++i)
        marks.selected.push_back(main.FileList().Selected(i));
    return marks;
}

void PutBack(TMain& main, const Marks& marks) {
    PutBack(main.SourceDirListBox(), marks.source);
    PutBack(main.DestDirListBox(), marks.destination);
    TFileListBox& list = main.FileList();
    if (list.Directory() != marks.directory ||
        static_cast<std::size_t>(list.Count()) != marks.selected.size()) {
        return;  // the list changed under the preview: its marks no longer apply
    }
    for (int i = 0; i < list.Count(); ++i)
        list.SetSelected(i, marks.selected[static_cast<std::size_t>(i)]);
    list.SetItemIndex(marks.index);
    main.FileListClick();
    main.cbSelectAll().SetChecked(marks.all);
}

}  // namespace

// The window's side of a run: the panes, the file list and the progress
// dialog show where it is.
struct TMain::RunView : run::RunObserver {
    RunView(TMain& main, bool wholeTree) : main(main), box(main.SyncBox(), wholeTree) {}

    void Pump() override { main.desktop_.ProcessMessages(); }
    void DirectoryEntered(const sync::DirectoryJob& job) override {
        if (box.WholeTree()) main.SyncAllFiles(job);
    }
    void DestinationRead(const sync::DirectoryJob& job,
                         const sync::DestinationIndex& index) override {
        main.DestDirListBox_.ShowListing(job.directory().destinationPath, index.Subdirectories());
    }
    void FileStarted(const sync::DirectoryJob& job, std::size_t k) override {
        main.SyncFile(job, k);
    }

    TMain& main;
    // The progress dialog, which follows the run after the panes.
    run::SyncBoxView box;
};

// What a run leaves for its closing words.
struct TMain::Reported {
    std::unique_ptr<run::RunReporter> reporter;
    std::unique_ptr<run::SyncRun> engine;
    Status status = Ok();
};

void TMain::SyncBtnClick() { RunSync(Purpose::Sync); }

// A preview decides everything as the Sync command would and changes
// nothing; its lines go to the preview dialog, and the run log keeps only
// real runs.
void TMain::PreviewSync1Click() {
    if (Running()) return;
    TPreviewbx& preview = links_->preview;
    preview.Clear();
    const Marks marks = MarksOf(*this);
    RunSync(Purpose::Preview);
    PutBack(*this, marks);
    // Declined or cancelled, there is nothing whole to show.
    if (!syncDeclined_ && !SyncBox().Token().Confirmed()) preview.ShowModal();
}

void TMain::RunSync(Purpose purpose) {
    // During a batch only the runner itself may start a synchronisation.
    if (running_ || batchPhase_ == BatchPhase::BetweenEntries) return;
    SetRunning(true);
    const ScopeExit lower([this] { SetRunning(false); });
    SyncBox().SetModalResult(TSyncBox::kRunOn);
    syncDeclined_ = false;
    lastSyncComplete_ = false;
    purpose_ = purpose;
    if (SyncAll_.Checked()) {
        SyncWholeTree();
    } else {
        SyncSelectedFiles();
    }
}

run::RunPlan TMain::PlanRun(bool wholeTree) const {
    run::RunPlan plan;
    plan.source = SourceDirListBox_.Directory();
    plan.destination = DestDirListBox_.Directory();
    plan.wholeTree = wholeTree;
    plan.include = FileList_.Mask();
    if (CustomFilterChosen()) plan.exclude = Options().excludeFilters();
    plan.bufferSize = static_cast<std::size_t>(Options().CopyBufferSize());
    plan.workers = syncWorkers_;
    plan.dryRun = purpose_ == Purpose::Preview;
    return plan;
}

void TMain::SyncSelectedFiles() {
    if (FileList_.SelCount() == 0) {
        desktop_.Message(run::kNothingMarkedText);
        syncDeclined_ = true;
        return;
    }
    run::RunPlan plan = PlanRun(false);
    RunView view(*this, false);
    view.box.Start(plan.source, plan.destination, FileList_.SelCount());
    for (int i = 0; i < FileList_.Count(); ++i) {
        plan.files.push_back(FileList_.Items()[static_cast<std::size_t>(i)].text);
        plan.marked.push_back(FileList_.Selected(i));
    }
    EndRun("File Sync", Report(std::move(plan), view));
}

void TMain::SyncWholeTree() {
    if (FileList_.SelCount() > 0 && !desktop_.Warning(run::kMarkedWithSyncAllText)) {
        syncDeclined_ = true;
        return;
    }
    run::RunPlan plan = PlanRun(true);
    plan.only = SelectedSubdirectory();
    Traverse(std::move(plan));
}

// The whole tree's run, with the panes moving through it; afterwards they
// return to the run's roots.
void TMain::Traverse(run::RunPlan plan) {
    RunView view(*this, true);
    const Reported reported = Report(std::move(plan), view);
    Status restored = SourceDirListBox_.SetDirectory(reported.engine->plan().source);
    Status back = DestDirListBox_.SetDirectory(reported.engine->plan().destination);
    // A source root that cannot be read ends the run with its own words.
    Status failed = !reported.status ? reported.status : !restored.ok() ? restored : back;
    if (!failed.ok()) {
        desktop_.Failure(failed.error().message);
    } else {
        EndRun("Directory Sync", reported);
    }
}

// A directory's turn in a whole-tree run: the panes show it as the walk
// read it, with the run's filter applied, so that the file list holds
// exactly the files the run synchronises.
void TMain::SyncAllFiles(const sync::DirectoryJob& job) {
    showingWalk_ = true;
    FileList_.ShowItems(job.directory().sourcePath, job.items());
    SourceDirListBox_.ShowListing(job.directory().sourcePath, job.directory().subdirectories);
    showingWalk_ = false;
}

// One file's turn: the file list shows it.
void TMain::SyncFile(const sync::DirectoryJob&, std::size_t k) {
    FileList_.SetItemIndex(static_cast<int>(k));
}

// Runs `plan` with the window, the run log (not for a preview) and the
// preview dialog's lines following it, and closes the progress dialog.
TMain::Reported TMain::Report(run::RunPlan plan, RunView& view) {
    const bool preview = purpose_ == Purpose::Preview;
    Reported reported;
    reported.reporter =
        std::make_unique<run::RunReporter>(desktop_, preview ? nullptr : &links_->log);
    std::vector<run::RunObserver*> observers{&view, &view.box, reported.reporter.get()};
    if (preview) observers.push_back(&links_->preview);
    reported.engine = std::make_unique<run::SyncRun>(std::move(plan), SyncBox().Token(), observers);
    reported.status = reported.engine->Run();
    SyncBox().Close();
    return reported;
}

// The closing message: a cancel says so; otherwise "Successful!" only when
// nothing failed. A batch omits that message, never the other; a preview
// shows its lines instead (and is never a batch's).
void TMain::EndRun(const std::string& command, const Reported& reported) {
    if (reported.engine->Cancelled()) {
        desktop_.Message(run::kCancelledText);
    } else if (purpose_ == Purpose::Sync) {
        lastSyncComplete_ = reported.reporter->End(command, *reported.engine, !batchRunning());
    }
}

// The subdirectory selected but not opened in the source pane, which the walk
// then covers alone. An entry above the current directory would start the
// walk outside the source root, where relative paths mean nothing: the walk
// starts at the current directory instead.
std::string TMain::SelectedSubdirectory() const {
    const int selected = SourceDirListBox_.ItemIndex();
    if (selected <= SourceDirListBox_.CurrentIndex()) return {};
    return SourceDirListBox_.Items()[static_cast<std::size_t>(selected)].text;
}

}  // namespace twinfold
