/*
 * Tests the batch list editor, TBatchDlg, as the program's main window opens and drives it. The
 * fixture builds a data directory with five ini files, a text file and a mixed-case subdirectory,
 * plus an empty jobs directory. Tests select files, add and remove entries, and run Save, Save As,
 * Open, New, Exit and Cancel. The scripted desktop feeds queued file-dialog paths and question
 * answers and records every box and dialog. Checks cover the entries, the saved file, the modified
 * flag, the caption and the main window's current batch file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "batch/BatchFile.h"
#include "support/ProgramTest.h"

using namespace twinfold;

namespace {

using Names = std::vector<std::string>;

// These are the exact questions New and Exit ask when the list has unsaved changes.
const std::string kClearChanges = "Do you wish clear current changes?";
const std::string kExitChanged = "The batch list has changed. Save it before closing?";

using test::TextsOf;

class BatchDlgTest : public test::ProgramTest<> {
protected:
    // notes.txt and the upper-case Night.INI test the mask filter and case handling.
    BatchDlgTest() {
        for (const char* name : {"a.ini", "b.ini", "c.ini", "d.ini", "e.ini", "notes.txt"})
            dir.CreateFile(std::string("data/") + name);
        dir.CreateFile("data/Mixed Case/Night.INI");
        dir.CreateDirectory("jobs");
    }

    // Opens the editor from the main window with the source pane at `source`.
    void OpenEditor(const std::string& source = "data") {
        // The editor starts in whatever directory the main window's source pane shows.
        ASSERT_TRUE(windows.main.SourceDirListBox().SetDirectory(dir.Path(source)).ok());
        windows.main.BatchFileEditor1Click();
        ASSERT_TRUE(editor().Visible());
    }

    // Selects exactly `names` in the editor's file list, focus on the last.
    void Select(const Names& names) {
        TFileListBox& list = editor().FileList;
        // Items not named are deselected, and the item index ends on the last wanted item in list
        // order, not in the order of names.
        for (int i = 0; i < list.Count(); ++i) {
            const bool wanted =
                std::find(names.begin(), names.end(), list.Items()[i].text) != names.end();
            list.SetSelected(i, wanted);
            if (wanted) list.SetItemIndex(i);
        }
    }

    void Add(const Names& names) {
        Select(names);
        // Adding takes the current selection of the file list.
        editor().SpeedButton4Click();
    }

    // A titled, unchanged list of the five ini files of data/.
    void SavedListOfFive() {
        OpenEditor();
        Add({"a.ini", "b.ini", "c.ini", "d.ini", "e.ini"});
        // Each queued path answers the next file dialog in turn.
        desktop.fileAnswers = {dir.Path("jobs/five.tfw")};
        editor().SaveAsMenuClick();
        // A fatal assertion in a helper only returns from the helper; the calling test keeps
        // running.
        ASSERT_FALSE(editor().modified());
    }

    void SelectEntries(const std::vector<int>& indexes) {
        // Selected entries add to any that are already selected; nothing is cleared first.
        for (int i : indexes) editor().BatchList.SetSelected(i, true);
    }

    std::string Data(const std::string& name) { return dir.Path("data/" + name); }
    TBatchDlg& editor() { return windows.batchEditor; }
    // The reference follows the live list, so it reflects later edits.
    const Names& Entries() { return editor().BatchList.Items(); }
};

// --- Start and opening ----------------------------------------------------

TEST_F(BatchDlgTest, CreatedUntitledWithTheIniFilterChosen) {
    EXPECT_EQ(editor().batchFileName(), "Untitled");
    EXPECT_EQ(editor().Caption(), "Batch Editor (Untitled)");
    EXPECT_FALSE(editor().modified());
    EXPECT_FALSE(editor().Visible());
    // The editor starts with a list scroll width of 400.
    EXPECT_EQ(editor().BatchListScrollWidth, 400);
    EXPECT_TRUE(editor().BatchList.MultiSelect());
    EXPECT_TRUE(editor().FileList.MultiSelect);
    EXPECT_TRUE(editor().FileList.ShowGlyphs);
    EXPECT_EQ(editor().FileList.FileType(), TFileType{TFileAttr::ftNormal});
    EXPECT_EQ(editor().FileList.Mask(), "*.ini");
    EXPECT_EQ(editor().FilterComboBox1.Items(), (Names{"Ini Files (*.ini)", "All files (*.*)"}));
    EXPECT_EQ(editor().FilterComboBox1.ItemIndex(), 0);
    // The drive combo is bound to the editor's own directory list, not the main window's.
    EXPECT_EQ(editor().DriveComboBox1.DirList(), &editor().SDirList);
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(BatchDlgTest, OpensAtTheSourceDirectoryListingItsSettingsFiles) {
    OpenEditor();
    EXPECT_EQ(editor().SDirList.Directory(), dir.Path("data"));
    EXPECT_EQ(editor().SourceLabel.Caption(), dir.Path("data"));
    // The *.ini mask hides notes.txt, and the normal-file type keeps the subdirectory out of the
    // list.
    EXPECT_EQ(TextsOf(editor().FileList), (Names{"a.ini", "b.ini", "c.ini", "d.ini", "e.ini"}));

    ASSERT_TRUE(editor().FilterComboBox1.Choose(1).ok());
    EXPECT_EQ(editor().FileList.Mask(), "*.*");
    // All files gives six items: the five ini files plus notes.txt.
    EXPECT_EQ(editor().FileList.Count(), 6);
}

TEST_F(BatchDlgTest, ReopeningStartsEmptyUntitledAndRereadsTheDirectory) {
    SavedListOfFive();
    Add({"a.ini"});
    // Cancel closes the editor and throws away the unsaved addition.
    editor().CancelClick();
    EXPECT_FALSE(editor().Visible());
    dir.CreateFile("data/later.ini");

    OpenEditor();

    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(editor().batchFileName(), "Untitled");
    EXPECT_EQ(editor().Caption(), "Batch Editor (Untitled)");
    EXPECT_FALSE(editor().modified());
    // later.ini was created while the editor was closed, so it only appears because opening reads
    // the directory again.
    EXPECT_EQ(TextsOf(editor().FileList),
              (Names{"a.ini", "b.ini", "c.ini", "d.ini", "e.ini", "later.ini"}));
    editor().ExitClick();
    EXPECT_FALSE(editor().Visible());
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(BatchDlgTest, OpeningIsRefusedWhileASyncRuns) {
    dir.CreateDirectory("dst");
    ASSERT_TRUE(windows.main.SourceDirListBox().SetDirectory(dir.Path("data")).ok());
    ASSERT_TRUE(windows.main.DestDirListBox().SetDirectory(dir.Path("dst")).ok());
    windows.main.FileList().SetSelected(0, true);
    bool shownDuringRun = false;
    // onPump runs every time the sync pumps messages, so the open request is made in the middle of
    // the run.
    desktop.onPump = [&](int) {
        windows.main.BatchFileEditor1Click();
        shownDuringRun = shownDuringRun || editor().Visible();
    };

    windows.main.SyncBtnClick();

    // A nonzero pump count shows the callback really ran during the sync.
    EXPECT_GT(desktop.pumps, 0);
    EXPECT_FALSE(shownDuringRun);
}

TEST_F(BatchDlgTest, HelpKeyAsksForContextFour) {
    OpenEditor();
    editor().F1KeyDown();
    EXPECT_EQ(desktop.helpContexts, std::vector<int>{4});
}

// --- Editing --------------------------------------------------------------

TEST_F(BatchDlgTest, AddsFullPathsInDisplayFormFromTwoDirectories) {
    OpenEditor();
    Add({"e.ini", "b.ini"});
    // Entries are added in file list order, so selecting e then b adds b first, and the selection
    // remains afterwards.
    EXPECT_EQ(Entries(), (Names{Data("b.ini"), Data("e.ini")}));
    EXPECT_TRUE(editor().modified());
    EXPECT_TRUE(editor().FileList.Selected(1));
    EXPECT_TRUE(editor().FileList.Selected(4));

    ASSERT_TRUE(editor().SDirList.SetDirectory(dir.Path("data/Mixed Case")).ok());
    Select({"Night.INI"});
    // A double click adds the selected file, so with the Add below Night.INI ends up in the list
    // twice.
    editor().FileListDblClick();
    // Added twice: no test for duplicates.
    Add({"Night.INI"});

    // Linux paths keep their case: an upper-cased one would name no file.
    const std::string night = dir.Path("data/Mixed Case/Night.INI");
    EXPECT_EQ(Entries(), (Names{Data("b.ini"), Data("e.ini"), night, night}));
    EXPECT_EQ(editor().SourceLabel.Caption(), dir.Path("data/Mixed Case"));
}

// The focused item is not selected, so the double click adds nothing, but it still marks the list
// modified.
TEST_F(BatchDlgTest, DoubleClickOnAFileThatIsNotSelectedAddsNothing) {
    OpenEditor();
    Select({"a.ini"});
    editor().FileList.SetSelected(0, false);
    ASSERT_EQ(editor().FileList.ItemIndex(), 0);

    editor().FileListDblClick();

    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(editor().modified());
}

// Every case starts from a freshly saved list, so even an edit that changes nothing shows up as
// modified.
TEST_F(BatchDlgTest, EveryEditMarksTheListModified) {
    struct Case {
        const char* name;
        std::function<void()> edit;
        Names remaining;  // of a..e
    } cases[] = {
        {"remove two of five",
         [&] {
             SelectEntries({1, 3});
             editor().SpeedButton3Click();
         },
         {"a.ini", "c.ini", "e.ini"}},
        {"remove with nothing selected",
         [&] { editor().SpeedButton3Click(); },
         {"a.ini", "b.ini", "c.ini", "d.ini", "e.ini"}},
        {"double click on an entry",
         [&] { editor().BatchListDblClick(2); },
         {"a.ini", "b.ini", "d.ini", "e.ini"}},
        {"double click beside the entries",
         [&] { editor().BatchListDblClick(-1); },
         {"a.ini", "b.ini", "c.ini", "d.ini", "e.ini"}},
        {"add with nothing selected",
         [&] { Add({}); },
         {"a.ini", "b.ini", "c.ini", "d.ini", "e.ini"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SavedListOfFive();
        c.edit();
        Names expected;
        for (const auto& name : c.remaining) expected.push_back(Data(name));
        EXPECT_EQ(Entries(), expected);
        EXPECT_TRUE(editor().modified());
        // Closing here makes the next SavedListOfFive reopen an empty, untitled editor.
        editor().CancelClick();
    }
}

// The entries are a, b, a, so removing by value could take the wrong a; index 2 must remove the
// third entry.
TEST_F(BatchDlgTest, DoubleClickRemovesExactlyThatEntryAmongEqualOnes) {
    OpenEditor();
    Add({"a.ini"});
    Add({"b.ini"});
    Add({"a.ini"});
    editor().BatchList.SetItemIndex(0);

    editor().BatchListDblClick(2);

    EXPECT_EQ(Entries(), (Names{Data("a.ini"), Data("b.ini")}));
    // The focus on entry 0 survives the removal.
    EXPECT_EQ(editor().BatchList.ItemIndex(), 0);
}

// --- File commands --------------------------------------------------------

TEST_F(BatchDlgTest, SaveAsSaveNewAndOpenFollowTheFileName) {
    OpenEditor();
    Add({"a.ini", "c.ini"});
    const std::string night = dir.Path("jobs/night.tfw");
    desktop.fileAnswers = {night};

    editor().SaveAsMenuClick();

    ASSERT_EQ(desktop.fileDialogs.size(), 1u);
    const FileDialog& saveAs = desktop.fileDialogs[0];
    EXPECT_EQ(saveAs.filter, "TFold Batch (*.tfw)|*.tfw|All Files (*.*)|*.*");
    EXPECT_EQ(saveAs.defaultExtension, "tfw");
    // Save As proposes tfoldw.tfw in the program directory and asks before overwriting.
    EXPECT_EQ(saveAs.fileName, "tfoldw.tfw");
    EXPECT_EQ(saveAs.initialDirectory, windows.main.programDir());
    EXPECT_TRUE(saveAs.confirmOverwrite);
    EXPECT_EQ(ReadBatchFile(night), (Names{Data("a.ini"), Data("c.ini")}));
    EXPECT_EQ(editor().batchFileName(), night);
    EXPECT_EQ(editor().Caption(), "Batch Editor (night.tfw)");
    // A successful save makes this file the main window's current batch file as well.
    EXPECT_EQ(windows.main.currentBatchFile(), night);
    EXPECT_FALSE(editor().modified());
    // The runner's dialog now proposes the same file.
    FileDialog run = BatchOpenDialog(windows.main.currentBatchFile());
    EXPECT_EQ(run.fileName, "night.tfw");
    // BatchOpenDialog splits the current file into its name and its directory, with the directory
    // keeping a trailing "/".
    EXPECT_EQ(run.initialDirectory, dir.Path("jobs") + "/");

    editor().SpeedButton3Click();  // nothing selected, still a change
    Add({"e.ini"});
    // The main window's current file is changed behind the editor's back to show that Save uses
    // the editor's own name without a dialog.
    windows.main.currentBatchFile() = dir.Path("elsewhere.tfw");
    editor().Save1Click();
    EXPECT_EQ(desktop.fileDialogs.size(), 1u);
    EXPECT_EQ(ReadBatchFile(night), (Names{Data("a.ini"), Data("c.ini"), Data("e.ini")}));
    // Saving puts the main window's current file back to the file just written.
    EXPECT_EQ(windows.main.currentBatchFile(), night);
    EXPECT_EQ(editor().Caption(), "Batch Editor (night.tfw)");
    EXPECT_FALSE(editor().modified());

    // New leaves the main window's current file as it is.
    editor().New1Click();  // unchanged: no question
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(editor().Caption(), "Batch Editor (Untitled)");
    EXPECT_EQ(windows.main.currentBatchFile(), night);

    desktop.fileAnswers = {night};
    editor().Open1Click();
    ASSERT_EQ(desktop.fileDialogs.size(), 2u);
    const FileDialog& open = desktop.fileDialogs[1];
    EXPECT_EQ(open.filter, "TFold Batch (*.tfw)|*.tfw|All Files (*.*)|*.*");
    EXPECT_EQ(open.defaultExtension, "tfw");
    // Open proposes the main window's current file and only accepts a path that exists.
    EXPECT_EQ(open.fileName, "night.tfw");
    EXPECT_EQ(open.initialDirectory, dir.Path("jobs") + "/");
    EXPECT_TRUE(open.mustExist);
    EXPECT_EQ(Entries(), (Names{Data("a.ini"), Data("c.ini"), Data("e.ini")}));
    EXPECT_EQ(editor().batchFileName(), night);
    EXPECT_EQ(editor().Caption(), "Batch Editor (night.tfw)");
    EXPECT_FALSE(editor().modified());
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(BatchDlgTest, SaveOnAnUntitledListIsSaveAsAndCancellingChangesNothing) {
    OpenEditor();
    Add({"a.ini"});
    // No path is queued, so the dialog counts as cancelled, and the list stays untitled and
    // modified.
    editor().Save1Click();  // cancelled
    ASSERT_EQ(desktop.fileDialogs.size(), 1u);
    EXPECT_TRUE(desktop.fileDialogs[0].confirmOverwrite);
    EXPECT_EQ(editor().batchFileName(), "Untitled");
    EXPECT_EQ(editor().Caption(), "Batch Editor (Untitled)");
    EXPECT_TRUE(editor().modified());
    EXPECT_EQ(windows.main.currentBatchFile(), windows.main.programDir() + "tfoldw.tfw");
    // The default current file in the program directory was proposed but not written.
    EXPECT_FALSE(dir.Exists("prog/tfoldw.tfw"));

    desktop.fileAnswers = {dir.Path("jobs/day.tfw")};
    editor().Save1Click();
    EXPECT_EQ(ReadBatchFile(dir.Path("jobs/day.tfw")), Names{Data("a.ini")});
    EXPECT_EQ(editor().Caption(), "Batch Editor (day.tfw)");
    EXPECT_FALSE(editor().modified());
}

TEST_F(BatchDlgTest, OpenReplacesAChangedListWithoutAsking) {
    // File3 comes after a gap, since there is no File2, and the Open below does not load it.
    dir.CreateFile("jobs/old.tfw",
                   "[Files]\nFile0=/x/one.ini\nFile1=/x/two.ini\nFile3=/x/no.ini\n");
    OpenEditor();
    Add({"a.ini", "b.ini"});
    // nullopt cancels the first Open dialog; the path answers the second.
    desktop.fileAnswers = {std::nullopt, dir.Path("jobs/old.tfw")};

    editor().Open1Click();  // cancelled: the list stays
    EXPECT_EQ(Entries().size(), 2u);
    EXPECT_TRUE(editor().modified());

    editor().Open1Click();
    // The changed list is replaced and no save question is shown.
    EXPECT_EQ(Entries(), (Names{"/x/one.ini", "/x/two.ini"}));
    EXPECT_EQ(editor().Caption(), "Batch Editor (old.tfw)");
    EXPECT_EQ(windows.main.currentBatchFile(), dir.Path("jobs/old.tfw"));
    EXPECT_FALSE(editor().modified());
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(BatchDlgTest, SavingAnEmptyListRemovesTheFileWithoutWarning) {
    SavedListOfFive();
    SelectEntries({0, 1, 2, 3, 4});
    editor().SpeedButton3Click();
    editor().Save1Click();
    // Saving an empty list deletes the file and shows no box, but the list keeps its name and
    // caption.
    EXPECT_FALSE(dir.Exists("jobs/five.tfw"));
    EXPECT_FALSE(editor().modified());
    EXPECT_EQ(editor().Caption(), "Batch Editor (five.tfw)");
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(BatchDlgTest, AFailedWriteKeepsNameCaptionCurrentFileAndModified) {
    SavedListOfFive();
    const std::string five = dir.Path("jobs/five.tfw");
    // The read-only file makes every write to it fail.
    dir.MakeReadOnly("jobs/five.tfw");
    Add({"a.ini"});
    windows.main.currentBatchFile() = dir.Path("jobs/proposed.tfw");

    editor().Save1Click();
    // The failed save shows one box, keeps the list modified and does not touch the main window's
    // current file or the old content.
    EXPECT_EQ(desktop.Texts(), Names{"Unable to write to " + five});
    EXPECT_TRUE(editor().modified());
    EXPECT_EQ(windows.main.currentBatchFile(), dir.Path("jobs/proposed.tfw"));
    EXPECT_EQ(ReadBatchFile(five).size(), 5u);

    desktop.fileAnswers = {five};
    editor().SaveAsMenuClick();
    // Save As to the same read-only file fails again and shows a second box.
    EXPECT_EQ(desktop.boxes.size(), 2u);
    EXPECT_EQ(editor().batchFileName(), five);
    EXPECT_TRUE(editor().modified());
    EXPECT_EQ(windows.main.currentBatchFile(), dir.Path("jobs/proposed.tfw"));

    // Save As into a directory that is gone keeps the old name too.
    desktop.fileAnswers = {dir.Path("gone/new.tfw")};
    editor().SaveAsMenuClick();
    EXPECT_EQ(desktop.boxes.size(), 3u);
    EXPECT_EQ(editor().batchFileName(), five);
    EXPECT_EQ(editor().Caption(), "Batch Editor (five.tfw)");
    EXPECT_TRUE(editor().modified());
    EXPECT_EQ(windows.main.currentBatchFile(), dir.Path("jobs/proposed.tfw"));
}

TEST_F(BatchDlgTest, NewAndExitAskOnlyWhenTheListChanged) {
    struct Case {
        const char* name;
        bool change;
        bool answer;
        bool closed;
        std::size_t questions;
        // answer is the reply to the question; when save is set, the queued Save choice is offered
        // instead.
        bool save = false;  // Save rather than Discard or Cancel
    } cases[] = {
        {"unchanged", false, false, true, 0},
        {"changed, Discard", true, true, true, 1},
        {"changed, Cancel", true, false, false, 1},
        {"changed, Save", true, false, true, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SavedListOfFive();
        // Removing entry 0 is what makes the list changed.
        if (c.change) editor().BatchListDblClick(0);
        desktop.boxes.clear();
        desktop.answers = {c.answer};
        if (c.save) desktop.saveChoices = {SaveChoice::Save};

        // Discard closes the editor, Cancel keeps it open, and Save closes it after writing the
        // file.
        editor().ExitClick();

        EXPECT_EQ(editor().Visible(), !c.closed);
        ASSERT_EQ(desktop.boxes.size(), c.questions);
        if (c.questions > 0) {
            EXPECT_EQ(desktop.boxes[0].kind, BoxKind::Confirmation);
            EXPECT_EQ(desktop.boxes[0].text, kExitChanged);
        }
        if (c.save) {
            EXPECT_FALSE(editor().modified());
            EXPECT_EQ(ReadBatchFile(editor().batchFileName()), Entries());
            // Save is the last case, so the loop may stop here without skipping any other case.
            break;  // saved: nothing is left for New to ask about
        }
        // New asks the same way and empties only when allowed to.
        desktop.boxes.clear();
        desktop.answers = {c.answer};
        editor().New1Click();
        // New asks its own question only when the list changed, and empties the list only when the
        // answer allows it.
        EXPECT_EQ(desktop.Texts(), c.change ? Names{kClearChanges} : Names{});
        EXPECT_EQ(Entries().empty(), c.closed);
        EXPECT_EQ(editor().batchFileName() == "Untitled", c.closed);
        EXPECT_EQ(editor().modified(), !c.closed);
        // Closing the editor and clearing leftover answers keeps this case from leaking into the
        // next.
        editor().CancelClick();
        desktop.answers.clear();
    }
}

}  // namespace
