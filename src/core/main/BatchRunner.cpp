// The window's side of a batch: each entry moves the panes, sets the check
// boxes and the file type, and presses Sync.
#include "run/BatchRunner.h"
#include "batch/TBatchDlg.h"
#include "main/TMain.h"
#include "sync/TSyncBox.h"
#include "util/ScopeExit.h"

namespace twinfold {

// Adapts the main window to the batch runner's entry interface, so each callback drives the same
// controls a person would use.
struct TMain::BatchView : run::BatchEntries {
    explicit BatchView(TMain& main) : main(main) {}

    void Apply(const SyncSettings& settings) override { main.ApplyFilesAndMode(settings); }
    // The source pane moves first; if it fails, the destination is not attempted and the entry
    // reports false.
    bool Enter(const std::string& source, const std::string& dest) override {
        return main.SourceDirListBox_.SetDirectory(source).ok() &&
               main.DestDirListBox_.SetDirectory(dest).ok();
    }
    run::EntryOutcome Sync(bool selectAll) override {
        main.cbSelectAll_.SetChecked(selectAll);
        // Syncing lets RunSync proceed, since it refuses to start while the phase is
        // BetweenEntries.
        main.SetBatchPhase(BatchPhase::Syncing);
        main.SyncBtnClick();
        main.SetBatchPhase(BatchPhase::BetweenEntries);
        // These flags were reset by RunSync and set by the run: declined, cancelled in the
        // progress dialog, and complete.
        return {main.syncDeclined_, main.SyncBox().ModalResult() == TSyncBox::kCancelled,
                main.lastSyncComplete_};
    }

    TMain& main;
};

void TMain::RunBatchFile1Click() {
    if (Running()) return;
    if (auto chosen = desktop_.OpenFile(BatchOpenDialog(currentBatchFile_))) ExecuteBatch(*chosen);
}

void TMain::ExecuteBatch(const std::string& batchFile) {
    if (Running()) return;
    SetBatchPhase(BatchPhase::BetweenEntries);
    // Returns the phase to Idle on every exit from this method, including an exception thrown out
    // of Run.
    const ScopeExit idle([this] { SetBatchPhase(BatchPhase::Idle); });
    currentBatchFile_ = batchFile;
    BatchView view(*this);
    lastBatch_ = run::BatchRunner(desktop_, view).Run(batchFile, {});
}

}  // namespace twinfold
