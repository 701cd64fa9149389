/*
 * Sets up the main window: the constructor configures the file list and links the source pane to
 * its label, drive box and file list, and the destination pane to its label and drive box. It also
 * connects the filter, list and check-box events to the window's handlers. The log and About
 * commands open their windows only while no run is going. The two setters change the flags behind
 * Running() and tell listeners when its value flips.
 */
#include "main/TMain.h"

#include "controls/TForm.h"
#include "sync/WorkerPool.h"

#include <utility>

namespace twinfold {
namespace {

// Every attribute class is listed, so the list starts out showing files of any kind.
const TFileType kAllFileClasses{TFileAttr::ftReadOnly, TFileAttr::ftHidden, TFileAttr::ftSystem,
                                TFileAttr::ftNormal};

}  // namespace

TMain::TMain(Desktop& desktop, std::string programDirectory)
    : programDir_(std::move(programDirectory)),
      syncWorkers_(sync::WorkerPool::DefaultSize()),
      desktop_(desktop) {
    FileList_.MultiSelect = true;
    FileList_.ShowGlyphs = true;
    FileList_.SetDesktop(&desktop_);
    // The start-up read moves the panes next and reports a directory it
    // cannot enter; this list shows the current directory until then.
    (void)FileList_.SetFileType(kAllFileClasses);
    SourceDirListBox_.SetDirLabel(&SourceLabel_);
    // Only the source pane is given the file list; the destination pane shows directories alone.
    SourceDirListBox_.SetFileList(&FileList_);
    DestDirListBox_.SetDirLabel(&DestLabel_);
    DriveComboBox1_.SetDirList(&SourceDirListBox_);
    DriveComboBox2_.SetDirList(&DestDirListBox_);
    EditFilter_.SetItems(FileTypeEntries());
    selsize_.SetCaption("Selected Size: 0 KBytes");
    FileCount_.SetCaption("Total files Selected: ");
    SaveSettingsonExit_.SetChecked(true);
    Caption_.SetCaption(kAppTitle);
    currentBatchFile_ = programDir_ + "tfoldw.tfw";
    // Each handler captures this, and handlers_ holds the connections alongside the window.
    handlers_ += EditFilter_.OnChange.Connect([this] { EditFilterChange(); });
    handlers_ += FileList_.OnChange.Connect([this] { FileListChange(); });
    handlers_ += FileList_.OnClick.Connect([this] { FileListClick(); });
    handlers_ += cbSelectAll_.OnClick.Connect([this] { cbSelectAllClick(); });
    handlers_ += SyncAll_.OnClick.Connect([this] { SyncAllClick(); });
}

void TMain::LogFile1Click() {
    if (!Running()) links_->logWindow.ShowModal();
}

void TMain::About1Click() {
    if (!Running()) links_->about.Show();
}

void TMain::Contents1Click() { desktop_.ShowHelp(0); }

// Views hear of a change of Running() only, not of each flag behind it.
void TMain::SetRunning(bool running) {
    // OnRunningChange_ fires only when Running() flips; a change of running_ that leaves Running()
    // as it was stays silent.
    const bool was = Running();
    running_ = running;
    if (Running() != was) OnRunningChange_();
}

void TMain::SetBatchPhase(BatchPhase phase) {
    // This check is the same as in SetRunning, so a batch phase change that leaves Running()
    // unchanged notifies no one.
    const bool was = Running();
    batchPhase_ = phase;
    if (Running() != was) OnRunningChange_();
}

}  // namespace twinfold
