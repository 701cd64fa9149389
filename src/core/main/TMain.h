#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "batch/BatchReport.h"
#include "controls/Signal.h"
#include "controls/TCheckBox.h"
#include "controls/TComboBox.h"
#include "controls/TLabel.h"
#include "desktop/Desktop.h"
#include "listing/TDirectoryListBox.h"
#include "listing/TDriveComboBox.h"
#include "listing/TFileListBox.h"
#include "log/RunLog.h"
#include "platform/Result.h"
#include "run/RunPlan.h"
#include "settings/FileTypes.h"
#include "settings/SyncOptions.h"
#include "settings/SyncSettings.h"

namespace twinfold {

namespace sync {
class DirectoryJob;
}  // namespace sync
namespace run {
class RunObserver;
}  // namespace run

class TSyncBox;
class LogList;
class TForm;
class TPreviewbx;
class TDelete;
class TBatchDlg;

// What the main window reaches of the other windows: what a run needs of
// the progress dialog, the preview, the run log and the options, and the
// windows its commands open. Given once, after every window exists and
// before the first command.
struct MainLinks {
    TSyncBox& progress;
    TPreviewbx& preview;
    RunLog log;
    TForm& logWindow;
    SyncOptions& options;
    TForm& optionsWindow;
    TForm& about;
    TBatchDlg& batchEditor;
    TDelete& deleteBox;
};

// The main window: the two panes, the source file list, the check boxes and
// the commands that work on them.
class TMain {
public:
    TMain(Desktop& desktop, std::string programDir);
    TMain(const TMain&) = delete;
    TMain& operator=(const TMain&) = delete;

    void Link(const MainLinks& links) { links_.emplace(links); }

    // The Sync command: the marked files, or with SyncAll the whole tree.
    void SyncBtnClick();
    // The window's side of a whole-tree run: the panes walk the tree below
    // the source pane's selected entry, depth first, post-order, showing
    // every directory as it comes, and return to the roots at the end.
    void Traverse(run::RunPlan plan);
    // A directory's turn in the walk: the panes and the file list show it.
    void SyncAllFiles(const sync::DirectoryJob& job);
    // Item `k`'s turn: the file list shows it.
    void SyncFile(const sync::DirectoryJob& job, std::size_t k);
    // "Preview Sync": the Sync command's preview for the present selection
    // and mode, shown in the preview dialog; the run log is left alone.
    void PreviewSync1Click();

    // Workers that copy whole directories of a walk side by side; 0 copies
    // on this thread, one file after the other. As the machine has cores.
    void SetSyncWorkers(int workers) { syncWorkers_ = workers; }

    // The file-type box and the include/exclude filter. The exclusion pass
    // refreshes the selection summary whenever it removes entries.
    void EditFilterChange();
    void FilterFileList();
    void FileListChange();

    // The selection summary and the commands that mark files.
    void FileListClick();
    void SelectAll();
    void SelectAll1Click();
    void Cancel1Click();
    void cbSelectAllClick();
    void SyncAllClick();

    // File and directory commands. Each asks first, acts on the file system
    // and reloads the list it changed; none runs while a Sync command runs.
    void Delete1Click();
    void Rename1Click();
    void MakeDirectorySDClick();
    void MakeDirectoryDDClick();
    void DeleteDirectorySDClick();
    void DeleteDirectoryDDClick();
    // F5: both panes and the file list read the file system again; the
    // files marked before stay marked (all of them with "Select All files").
    // A list that cannot be read is shown as a failure.
    void RefreshClick();

    // True while a Sync command or a batch runs; every other command is
    // refused then.
    bool Running() const { return running_ || batchPhase_ != BatchPhase::Idle; }

    // Settings files: the start-up read, loading and saving.
    std::string DefaultSettingsFile() const { return programDir_ + "tfoldw.ini"; }
    // Where Load and Save Settings As start: the folder last used by either,
    // at first the program's.
    std::string SettingsFolder() const;
    // The start-up read: moves the panes and sets the check boxes and the
    // file type's entry from the default settings file (creating the file on
    // a first start). Returns what it read, for the Options dialog.
    SyncSettings FormCreate();
    // The stored file type takes effect once the Options dialog has its
    // patterns; a stored "SelectAll" keeps every entry selected.
    void ApplyStartupFileType();
    void LoadSettingsFile(const std::string& path);
    void LoadSettingsClick();
    void SaveDefaultSettings1Click();
    void SaveSettingsAs1Click();
    void SaveSettingsonExitClick();
    void setChunkSizeForm(std::int32_t size);
    // The values the settings files carry, as the windows hold them now.
    SyncSettings CurrentSettings() const;

    // Exit saves when asked to, closes the help and then the window. When
    // the save fails the window stays open after the failure was shown.
    void Exit1Click();
    // What Exit does before the window goes, for the window's close box and
    // Alt+F4 as well; false when the window should stay open.
    bool FormCloseQuery();
    void Options1Click();

    // Menu commands that show other windows.
    void LogFile1Click();
    void About1Click();
    void Contents1Click();

    // Batch editor. Opening it starts an empty, untitled list in the source
    // pane's directory; refused while a Sync command runs.
    void BatchFileEditor1Click();
    // Asks for a batch file (the batch Open dialog) and runs it; a cancelled
    // dialog does nothing.
    void RunBatchFile1Click();
    // Runs the settings files `batchFile` lists one after the other through
    // the Sync command, then shows "Batch Process Sync Successful!" when
    // every entry synchronised everything, else an error box that says what
    // went wrong (the file could not be read or lists nothing, or how many
    // entries did not sync completely). A run already in progress makes it
    // do nothing; a stop request of the desktop ends it before the next
    // entry, without a closing message.
    void ExecuteBatch(const std::string& batchFile);
    // The entries of the last batch run, how many were skipped or cancelled.
    const BatchReport& LastBatch() const { return lastBatch_; }

    // The window's controls.
    TDriveComboBox& DriveComboBox1() { return DriveComboBox1_; }
    TDriveComboBox& DriveComboBox2() { return DriveComboBox2_; }
    TLabel& SourceLabel() { return SourceLabel_; }
    TLabel& DestLabel() { return DestLabel_; }
    TDirectoryListBox& SourceDirListBox() { return SourceDirListBox_; }
    TDirectoryListBox& DestDirListBox() { return DestDirListBox_; }
    TFileListBox& FileList() { return FileList_; }
    TCheckBox& SyncAll() { return SyncAll_; }
    TCheckBox& cbSelectAll() { return cbSelectAll_; }
    TComboBox& EditFilter() { return EditFilter_; }
    TLabel& selsize() { return selsize_; }
    TLabel& FileCount() { return FileCount_; }
    // The check mark of "Save Settings on Exit".
    TCheckBox& SaveSettingsonExit() { return SaveSettingsonExit_; }
    // The window's title: the program's and the name of the settings file
    // read at start-up, loaded or saved as last ("... - tfoldw.ini").
    TLabel& Caption() { return Caption_; }
    Signal<>& OnRunningChange() { return OnRunningChange_; }
    Signal<>& OnClose() { return OnClose_; }

    const std::string& programDir() const { return programDir_; }
    // The batch file last run, saved or opened; the batch editor shares it.
    std::string& currentBatchFile() { return currentBatchFile_; }
    // The window's size as its view last reported it, saved with the
    // settings; the start-up read sets it for the view to open at (0: the
    // window's least size).
    std::int32_t windowWidth() const { return windowWidth_; }
    std::int32_t windowHeight() const { return windowHeight_; }
    void SetWindowSize(std::int32_t width, std::int32_t height) {
        windowWidth_ = width;
        windowHeight_ = height;
    }
    // True while a batch runs, between its entries as during them; a Sync
    // command then keeps its "Successful!" to itself.
    bool batchRunning() const { return batchPhase_ != BatchPhase::Idle; }
    void SetBatchRunning(bool running) {
        SetBatchPhase(running ? BatchPhase::Syncing : BatchPhase::Idle);
    }

private:
    // A Sync command runs for real, or as the window's preview.
    enum class Purpose { Sync, Preview };
    // Between a batch's entries every command is refused; while the runner's
    // own Sync command runs, the ordinary running state refuses them.
    enum class BatchPhase { Idle, BetweenEntries, Syncing };
    struct RunView;
    struct Reported;
    struct BatchView;

    void RunSync(Purpose purpose);
    run::RunPlan PlanRun(bool wholeTree) const;
    Reported Report(run::RunPlan plan, RunView& view);
    void EndRun(const std::string& command, const Reported& reported);
    void SyncSelectedFiles();
    void SyncWholeTree();
    bool MovePanesTo(const SyncSettings& settings);
    std::string SelectedSubdirectory() const;
    bool CustomFilterChosen() const;
    void SetRunning(bool running);
    void SetBatchPhase(BatchPhase phase);
    // A loaded settings file's or a batch entry's own patterns, then its file
    // type applied to a freshly read list (so that nothing an earlier type or
    // exclusion pass left stays behind), then its Sync All.
    void ApplyFilesAndMode(const SyncSettings& settings);
    // The exclusion pass without the summary; true when it removed entries.
    bool DropExcluded();
    // Writes every key to the default settings file; a failure has been
    // shown when it comes back.
    Status SaveDefaultSettings();
    void ShowSettingsFile(const std::string& path);

    TSyncBox& SyncBox() { return links_->progress; }
    SyncOptions& Options() { return links_->options; }
    const SyncOptions& Options() const { return links_->options; }

    TDriveComboBox DriveComboBox1_;
    TDriveComboBox DriveComboBox2_;
    TLabel SourceLabel_;
    TLabel DestLabel_;
    TDirectoryListBox SourceDirListBox_;
    TDirectoryListBox DestDirListBox_;
    TFileListBox FileList_;
    TCheckBox SyncAll_;
    TCheckBox cbSelectAll_;
    TComboBox EditFilter_;
    TLabel selsize_;
    TLabel FileCount_;
    TCheckBox SaveSettingsonExit_;
    TLabel Caption_;
    Signal<> OnRunningChange_;
    Signal<> OnClose_;
    std::string programDir_;
    std::string currentBatchFile_;
    std::int32_t windowWidth_ = 0;
    std::int32_t windowHeight_ = 0;
    int syncWorkers_;
    Desktop& desktop_;
    std::optional<MainLinks> links_;
    bool running_ = false;
    Purpose purpose_ = Purpose::Sync;
    // While the walk shows a directory, its file list is already filtered.
    bool showingWalk_ = false;
    // The last Sync command synchronised nothing: no file was marked, or the
    // person declined to sync a whole tree with files marked.
    bool syncDeclined_ = false;
    // The last Sync command ran to its end and nothing in it failed.
    bool lastSyncComplete_ = false;
    BatchPhase batchPhase_ = BatchPhase::Idle;
    BatchReport lastBatch_;
    std::string settingsFolder_;
    // The window's own handlers on its controls.
    Connections handlers_;
};

}  // namespace twinfold
