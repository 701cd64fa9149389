/*
 * Tests of the sync command, driven through the main window of the test program: each test builds
 * source and destination trees in a temporary directory, opens them, marks files or ticks SyncAll,
 * clicks Sync and then checks the destination, the run log's success, old and failed lists, the
 * message boxes shown and the progress box. With no sync workers a run moves one file per message
 * pump. A test can therefore hook desktop.onPump to cancel, to remove a directory or to click
 * again at a known point. The last test checks the overall progress text built from a RunProgress.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "run/RunProgress.h"
#include "support/ProgramTest.h"

namespace fs = std::filesystem;
using namespace twinfold;
using twinfold::test::LocalTime;

namespace {

// The two stamps lie well over a year apart, so every stamp comparison below falls clearly to one
// side, apart from the deliberate one-second case.
const std::int64_t kOld = LocalTime(2020, 1, 1, 10, 0, 0);
const std::int64_t kNew = LocalTime(2021, 6, 1, 10, 0, 0);
// Appended to the closing message of any run that had a failure, as the expectations below show.
const std::string kInLog = ". The failed files are in the run log (Log menu).";

class SyncCommandTest : public test::ProgramTest<> {
protected:
    // One file after the other, so that a test can act at a known message pump.
    SyncCommandTest() {
        // The pump numbers used by CancelAtPump and the onPump hooks count on this one-at-a-time
        // order.
        windows.main.SetSyncWorkers(0);
        dir.CreateDirectory("src");
        dir.CreateDirectory("dst");
    }

    // Marks every list item whose text equals any of the names; a name not in the list is ignored,
    // and marking an item twice leaves it marked.
    void Select(const std::vector<std::string>& names) {
        for (int i = 0; i < main().FileList().Count(); ++i) {
            for (const auto& name : names) {
                if (main().FileList().Items()[i].text == name)
                    main().FileList().SetSelected(i, true);
            }
        }
    }

    // Presses Cancel at the given pump and answers its question.
    void CancelAtPump(int pump, bool confirm) {
        // Replaces any earlier hook, so only one pump action is active at a time. The answer is
        // queued before CancelClick so that the confirmation question raised by the press finds
        // it.
        desktop.onPump = [this, pump, confirm](int n) {
            if (n != pump) return;
            desktop.answers.push_back(confirm);
            windows.syncBox.CancelClick();
        };
    }

    // Skipped files, those whose destination was as new or newer, land in the Old list.
    std::vector<std::string> Success() { return windows.logFile.FileSuccess.Entries(); }
    std::vector<std::string> Old() { return windows.logFile.FileOld.Entries(); }
    std::vector<std::string> Failed() { return windows.logFile.FileFailed.Entries(); }
};

// The log lists below follow the file list's order (missing before older, newer before same), not
// the order the names were passed to Select.
TEST_F(SyncCommandTest, SelectedFilesAreCopiedOrSkippedByStamp) {
    dir.CreateFile("src/missing.txt", "new", kNew);
    dir.CreateFile("src/older.txt", "fresh", kNew);
    dir.CreateFile("dst/older.txt", "stale", kOld);
    dir.CreateFile("src/same.txt", "a", kNew);
    // One second newer counts as the same stamp, so same.txt is skipped and the destination keeps
    // "b" rather than being overwritten.
    dir.CreateFile("dst/same.txt", "b", kNew + 1);  // within the 2-second resolution
    dir.CreateFile("src/newer.txt", "a", kOld);
    dir.CreateFile("dst/newer.txt", "keep", kNew);
    dir.CreateFile("src/folder.txt", "a", kNew);
    dir.CreateDirectory("dst/folder.txt");
    // The directory is made older than the source so the stamp check chooses to copy; the failure
    // then comes from creating the file over a directory.
    dir.SetModified("dst/folder.txt", kOld);
    dir.CreateFile("src/unselected.txt", "x", kNew);
    Open("src", "dst");
    Select({"missing.txt", "older.txt", "same.txt", "newer.txt", "folder.txt"});

    main().SyncBtnClick();

    EXPECT_EQ(dir.ReadFile("dst/missing.txt"), "new");
    EXPECT_EQ(dir.ReadFile("dst/older.txt"), "fresh");
    EXPECT_EQ(dir.ReadFile("dst/same.txt"), "b");
    EXPECT_EQ(dir.ReadFile("dst/newer.txt"), "keep");
    EXPECT_FALSE(dir.Exists("dst/unselected.txt"));
    EXPECT_EQ(Success(),
              (std::vector<std::string>{dir.Path("src/missing.txt"), dir.Path("src/older.txt")}));
    EXPECT_EQ(Old(),
              (std::vector<std::string>{dir.Path("src/newer.txt"), dir.Path("src/same.txt")}));
    EXPECT_EQ(Failed(), std::vector<std::string>{dir.Path("src/folder.txt")});
    // Tally: missing and older copied, newer and same skipped, folder failed, which gives 2, 2 and
    // 1, so the summary box is of kind Error.
    EXPECT_EQ(desktop.Texts().back(), "File Sync finished: 2 copied, 2 skipped, 1 failed" + kInLog);
    EXPECT_EQ(desktop.boxes.back().kind, BoxKind::Error);
    EXPECT_EQ(desktop.Texts().front(), "Could not create destination file: " +
                                           dir.Path("dst/folder.txt") + ".  File not copied!");
    EXPECT_EQ(desktop.boxes.front().detail, "Is a directory");
    // The gauge counts the 5 selected files, while the 6 pumps below count all 6 listed files,
    // including unselected.txt.
    EXPECT_EQ(windows.syncBox.Gauge.MaxValue(), 5);
    EXPECT_EQ(windows.syncBox.Gauge.Progress(), 5);
    EXPECT_FALSE(windows.syncBox.Visible());
    // Messages are pumped for every listed file, selected or not.
    EXPECT_EQ(desktop.pumps, 6);
}

// Three failures with the no-more-boxes tick answered true at the first one: that failure's box
// plus the summary make 2 boxes, and the other 2 failures are only counted.
TEST_F(SyncCommandTest, AfterNoMoreBoxesIsTickedFailuresGoOnlyToTheLogAndAreCounted) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        dir.CreateFile(std::string("src/") + name, "new", kNew);
        dir.CreateDirectory(std::string("dst/") + name);  // never replaced by a file
        dir.SetModified(std::string("dst/") + name, kOld);
    }
    Open("src", "dst");
    Select({"a.txt", "b.txt", "c.txt"});
    desktop.quietAfter = {true};

    main().SyncBtnClick();

    EXPECT_EQ(Failed().size(), 3u);
    ASSERT_EQ(desktop.boxes.size(), 2u);
    EXPECT_EQ(desktop.Texts().back(), "File Sync finished: 0 copied, 0 skipped, 3 failed" + kInLog);
    // The second run shows 3 failure boxes plus its summary, so 2 + 4 = 6 boxes in all.
    EXPECT_EQ(desktop.boxes.back().detail, "2 failures were not shown.");
    // The next run shows its failures again.
    main().SyncBtnClick();
    EXPECT_EQ(desktop.boxes.size(), 6u);
}

// The first click, with nothing marked, only shows a message. The second copies a.txt, and the
// third finds the destination's stamp equal and skips it, so a.txt appears once in Success and
// once in Old.
TEST_F(SyncCommandTest, NothingSelectedIsReportedAndSecondRunSkipsWhatTheFirstCopied) {
    dir.CreateFile("src/a.txt", "a", kNew);
    Open("src", "dst");
    main().SyncBtnClick();
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{"No items selected to sync!"});
    EXPECT_TRUE(Success().empty());

    Select({"a.txt"});
    main().SyncBtnClick();
    Select({"a.txt"});
    main().SyncBtnClick();
    EXPECT_EQ(Success(), std::vector<std::string>{dir.Path("src/a.txt")});
    EXPECT_EQ(Old(), std::vector<std::string>{dir.Path("src/a.txt")});
}

// Cancel pressed at pump 2 but answered no: the run goes on and all three files are copied.
TEST_F(SyncCommandTest, CancelBetweenSelectedFilesAnsweredNoThenYes) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        dir.CreateFile(std::string("src/") + name, name, kNew);
    Open("src", "dst");
    Select({"a.txt", "b.txt", "c.txt"});
    CancelAtPump(2, false);
    main().SyncBtnClick();
    EXPECT_EQ(Success().size(), 3u);
    EXPECT_EQ(desktop.Texts().back(), "File Sync Successful!");

    // The second half expects Success to hold only this run's files, so the log, the destination,
    // the recorded boxes and the pump count are all reset first.
    windows.logFile.BitBtn2Click();
    fs::remove_all(dir.Path("dst"));
    dir.CreateDirectory("dst");
    desktop.boxes.clear();
    desktop.pumps = 0;
    Select({"a.txt", "b.txt", "c.txt"});
    // Pressed once two files are in, whatever pumps a slow copy added before.
    desktop.onPump = [this](int) {
        // Requiring ModalResult to still be kRunOn restricts the press to while the run is still
        // going.
        if (windows.logFile.FileSuccess.Count() != 2 ||
            windows.syncBox.ModalResult() != TSyncBox::kRunOn) {
            return;
        }
        desktop.answers.push_back(true);
        windows.syncBox.CancelClick();
    };
    main().SyncBtnClick();
    EXPECT_EQ(Success(), (std::vector<std::string>{dir.Path("src/a.txt"), dir.Path("src/b.txt")}));
    EXPECT_FALSE(dir.Exists("dst/c.txt"));
    // Only the confirmation question and the canceled notice are shown: no success or summary box
    // follows a canceled run.
    EXPECT_EQ(desktop.Texts(), (std::vector<std::string>{"Are you sure you wish to cancel?",
                                                         "Operation Canceled!"}));
    EXPECT_FALSE(windows.syncBox.Visible());
}

// Hidden directories (.hidden and a/.cache) are left out and counted in the success box's detail,
// and the empty directory is still made. Files come in post-order: a subdirectory's files come
// before its parent's own files, so top.txt is last. "a" comes before "B", so the order is not
// plain byte order.
TEST_F(SyncCommandTest, WalkMirrorsTheTreePostOrderAndRestoresThePanes) {
    dir.CreateFile("src/top.txt", "t", kNew);
    dir.CreateFile("src/B/b.txt", "b", kNew);
    dir.CreateFile("src/a/x.txt", "x", kNew);
    dir.CreateFile("src/a/deep/y.txt", "y", kNew);
    dir.CreateDirectory("src/empty");
    dir.CreateFile("src/.hidden/h.txt", "h", kNew);
    dir.CreateDirectory("src/a/.cache");
    Open("src", "dst");
    main().SyncAll().SetChecked(true);

    main().SyncBtnClick();

    EXPECT_EQ(Success(),
              (std::vector<std::string>{dir.Path("src/a/deep/y.txt"), dir.Path("src/a/x.txt"),
                                        dir.Path("src/B/b.txt"), dir.Path("src/top.txt")}));
    EXPECT_EQ(dir.ReadFile("dst/a/deep/y.txt"), "y");
    EXPECT_TRUE(fs::is_directory(dir.Path("dst/empty")));
    EXPECT_FALSE(dir.Exists("dst/.hidden"));
    EXPECT_EQ(main().SourceDirListBox().Directory(), dir.Path("src"));
    EXPECT_EQ(main().DestDirListBox().Directory(), dir.Path("dst"));
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{"Directory Sync Successful!"});
    EXPECT_EQ(desktop.boxes[0].detail, "2 hidden directories left out.");
    // The handful of one-byte files rounds to 0.0 MB.
    EXPECT_EQ(windows.syncBox.Overall.Caption(), "4 of 4 files, 0.0 MB copied");
    EXPECT_FALSE(windows.syncBox.Visible());
}

// With SyncAll ticked and a file also marked, a Warning question comes first. Answering no ends
// the run with that single box and copies nothing; answering yes goes on with the walk.
TEST_F(SyncCommandTest, WalkWithSelectionAsksFirstAndNoEndsSilently) {
    dir.CreateFile("src/a.txt", "a", kNew);
    Open("src", "dst");
    main().SyncAll().SetChecked(true);
    Select({"a.txt"});
    desktop.answers = {false};
    main().SyncBtnClick();
    EXPECT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].caption, "Warning");
    EXPECT_TRUE(Success().empty());
    EXPECT_FALSE(dir.Exists("dst/a.txt"));

    desktop.answers = {true};
    main().SyncBtnClick();
    EXPECT_TRUE(dir.Exists("dst/a.txt"));
}

// The walk starts at the subdirectory highlighted in the source pane, even though the pane was
// never opened on it. Files beside it (top.txt) and sibling directories (other) are left alone,
// and the pane stays on src.
TEST_F(SyncCommandTest, WalkOfASelectedButUnopenedSubdirectory) {
    dir.CreateFile("src/top.txt", "t", kNew);
    dir.CreateFile("src/sub/s.txt", "s", kNew);
    dir.CreateFile("src/sub/inner/i.txt", "i", kNew);
    dir.CreateFile("src/other/o.txt", "o", kNew);
    Open("src", "dst");
    main().SyncAll().SetChecked(true);
    auto& pane = main().SourceDirListBox();
    for (int i = 0; i < pane.Count(); ++i) {
        if (pane.Items()[i].text == "sub") pane.SetItemIndex(i);
    }
    // A preview first leaves the selection as it was: the run does what it listed.
    const int selected = pane.ItemIndex();
    // The preview must neither move the highlight nor copy anything.
    main().PreviewSync1Click();
    EXPECT_EQ(pane.ItemIndex(), selected);
    EXPECT_FALSE(dir.Exists("dst/sub"));
    main().SyncBtnClick();
    const auto listed = windows.preview.Lines().Entries();
    ASSERT_EQ(listed.size(), Success().size());
    for (std::size_t i = 0; i < listed.size(); ++i)
        EXPECT_EQ(listed[i].rfind("copy " + Success()[i] + " -> ", 0), 0u) << listed[i];
    EXPECT_EQ(dir.ReadFile("dst/sub/inner/i.txt"), "i");
    EXPECT_EQ(dir.ReadFile("dst/sub/s.txt"), "s");
    EXPECT_FALSE(dir.Exists("dst/top.txt"));
    EXPECT_FALSE(dir.Exists("dst/other"));
    EXPECT_EQ(pane.Directory(), dir.Path("src"));
}

// Item 0 is the root, above the opened source directory, so the walk begins at src itself and
// stray.txt in the parent is never copied.
TEST_F(SyncCommandTest, WalkSelectedAboveTheCurrentDirectoryStartsAtIt) {
    dir.CreateFile("src/a.txt", "a", kNew);
    dir.CreateFile("stray.txt", "never", kNew);
    Open("src", "dst");
    main().SyncAll().SetChecked(true);
    main().SourceDirListBox().SetItemIndex(0);  // the root
    main().SyncBtnClick();
    EXPECT_EQ(Success(), std::vector<std::string>{dir.Path("src/a.txt")});
}

TEST_F(SyncCommandTest, CancelBetweenDirectoriesStopsTheWalk) {
    dir.CreateFile("src/a/1.txt", "1", kNew);
    dir.CreateFile("src/b/2.txt", "2", kNew);
    dir.CreateFile("src/c/3.txt", "3", kNew);
    dir.CreateFile("src/top.txt", "t", kNew);
    Open("src", "dst");
    main().SyncAll().SetChecked(true);
    // Pumps: position a (1), a's own files (2), 1.txt (3), position b (4).
    CancelAtPump(4, true);
    main().SyncBtnClick();
    EXPECT_EQ(Success(), std::vector<std::string>{dir.Path("src/a/1.txt")});
    EXPECT_FALSE(dir.Exists("dst/b"));
    EXPECT_FALSE(dir.Exists("dst/top.txt"));
    EXPECT_EQ(desktop.Texts().back(), "Operation Canceled!");
    EXPECT_EQ(main().SourceDirListBox().Directory(), dir.Path("src"));
    EXPECT_EQ(main().DestDirListBox().Directory(), dir.Path("dst"));
}

// Cancel pressed at pump 3 and answered no: the walk finishes, copying both files, and ends with
// the normal success message.
TEST_F(SyncCommandTest, CancelAnsweredNoInAWalkGoesOn) {
    dir.CreateFile("src/a/1.txt", "1", kNew);
    dir.CreateFile("src/top.txt", "t", kNew);
    Open("src", "dst");
    main().SyncAll().SetChecked(true);
    CancelAtPump(3, false);
    main().SyncBtnClick();
    EXPECT_EQ(Success().size(), 2u);
    EXPECT_EQ(desktop.Texts().back(), "Directory Sync Successful!");
}

// Three clicks in batch mode: nothing marked, then a.txt marked, then a walk. Only the
// no-selection message and the walk's Warning appear, because the success messages are suppressed.
TEST_F(SyncCommandTest, BatchRunningSuppressesOnlyTheSuccessMessages) {
    dir.CreateFile("src/a.txt", "a", kNew);
    Open("src", "dst");
    main().SetBatchRunning(true);
    main().SyncBtnClick();
    Select({"a.txt"});
    main().SyncBtnClick();
    main().SyncAll().SetChecked(true);
    main().SyncBtnClick();
    // The marks of the second run are still there: the walk asks first.
    ASSERT_EQ(desktop.Texts().size(), 2u);
    EXPECT_EQ(desktop.Texts()[0], "No items selected to sync!");
    EXPECT_EQ(desktop.boxes[1].caption, "Warning");
    EXPECT_EQ(Success().size(), 1u);
    // One success and one skip show the walk went on after the warning and skipped the file the
    // second run had already copied.
    EXPECT_EQ(Old().size(), 1u);
}

// With source and destination the same, each file is found equal to itself, so both are skipped
// and none is copied.
TEST_F(SyncCommandTest, SourceEqualToDestinationSkipsEverything) {
    dir.CreateFile("src/a.txt", "a", kNew);
    dir.CreateFile("src/sub/b.txt", "b", kNew);
    Open("src", "src");
    main().SyncAll().SetChecked(true);
    main().SyncBtnClick();
    EXPECT_TRUE(Success().empty());
    EXPECT_EQ(Old().size(), 2u);
}

// The walk does not descend into a destination that lies inside the source, so no backup/backup is
// created and only the 2 source files are copied.
TEST_F(SyncCommandTest, DestinationInsideTheSourceIsNotCopiedIntoItself) {
    dir.CreateFile("src/a.txt", "a", kNew);
    dir.CreateFile("src/sub/b.txt", "b", kNew);
    dir.CreateDirectory("src/backup");
    Open("src", "src/backup");
    main().SyncAll().SetChecked(true);
    main().SyncBtnClick();
    EXPECT_EQ(dir.ReadFile("src/backup/sub/b.txt"), "b");
    EXPECT_EQ(dir.ReadFile("src/backup/a.txt"), "a");
    EXPECT_FALSE(dir.Exists("src/backup/backup"));
    EXPECT_EQ(Success().size(), 2u);
}

// A plain file named blocked stands where the directory must go. Only x.txt fails, after one
// directory box; fine/y.txt is still copied, and the summary counts 1 copied and 1 failed.
TEST_F(SyncCommandTest, DestinationDirectoryThatCannotBeMadeCostsOnlyItsFiles) {
    dir.CreateFile("src/blocked/x.txt", "x", kNew);
    dir.CreateFile("src/fine/y.txt", "y", kNew);
    dir.CreateFile("dst/blocked", "a file in the way", kNew);
    Open("src", "dst");
    main().SyncAll().SetChecked(true);
    main().SyncBtnClick();
    EXPECT_EQ(Failed(), std::vector<std::string>{dir.Path("src/blocked/x.txt")});
    EXPECT_EQ(dir.ReadFile("dst/fine/y.txt"), "y");
    EXPECT_EQ(desktop.Texts().front(),
              "Could not create directory: " + dir.Path("dst/blocked") + ".  Files not copied!");
    EXPECT_EQ(desktop.Texts().back(),
              "Directory Sync finished: 1 copied, 0 skipped, 1 failed" + kInLog);
    EXPECT_FALSE(windows.syncBox.Visible());
}

// The vanished directory is skipped without a box: only the success message is shown, both panes
// are restored and the run is no longer marked running.
TEST_F(SyncCommandTest, ASourceDirectoryThatVanishesIsSkippedAndTheWalkGoesOn) {
    dir.CreateFile("src/a/1.txt", "1", kNew);
    dir.CreateFile("src/b/2.txt", "2", kNew);
    dir.CreateFile("src/top.txt", "t", kNew);
    Open("src", "dst");
    main().SyncAll().SetChecked(true);
    desktop.onPump = [&](int n) {
        // Pump 4 comes just before position b.
        if (n == 4) fs::remove_all(dir.Path("src/b"));
    };
    main().SyncBtnClick();
    EXPECT_TRUE(dir.Exists("dst/a/1.txt"));
    EXPECT_TRUE(dir.Exists("dst/top.txt"));
    EXPECT_FALSE(dir.Exists("dst/b"));
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{"Directory Sync Successful!"});
    EXPECT_EQ(main().SourceDirListBox().Directory(), dir.Path("src"));
    EXPECT_EQ(main().DestDirListBox().Directory(), dir.Path("dst"));
    EXPECT_FALSE(windows.syncBox.Visible());
    EXPECT_FALSE(main().Running());
}

// Each pump clicks Sync again while the run is under way. These clicks are refused, so both files
// are copied once and only the one success message appears.
TEST_F(SyncCommandTest, ASecondSyncDuringARunIsRefused) {
    dir.CreateFile("src/a.txt", "a", kNew);
    dir.CreateFile("src/b.txt", "b", kNew);
    Open("src", "dst");
    Select({"a.txt", "b.txt"});
    bool sawRunning = false;
    desktop.onPump = [&](int) {
        sawRunning = main().Running();
        main().SyncBtnClick();
    };
    main().SyncBtnClick();
    EXPECT_TRUE(sawRunning);
    EXPECT_FALSE(main().Running());
    EXPECT_EQ(Success().size(), 2u);
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{"File Sync Successful!"});
}

// Worked cases: with the third field true, 1,000 of 3,000 in 10 s is 100 files/s, leaving 2,000
// files, so 20 s. 100 in 10 s leaves 2,900 at 10/s, so 290 s, shown as about 5 min. A finished run
// shows no time left. With the field false the text says "found so far" and gives no estimate.
// 3277 MiB is shown as 3.2 GB.
TEST(RunProgressText, SaysHowFarTheWholeRunHasCome) {
    struct Case {
        run::RunProgress progress;
        const char* text;
    };
    const Case cases[] = {
        {{3, 1500, false, 5 << 20, 2.0}, "3 of 1,500 files found so far, 5.0 MB copied"},
        {{1000, 3000, true, 0, 10.0}, "1,000 of 3,000 files, 0.0 MB copied, about 20 s left"},
        {{100, 3000, true, 0, 10.0}, "100 of 3,000 files, 0.0 MB copied, about 5 min left"},
        {{3000, 3000, true, 1 << 20, 10.0}, "3,000 of 3,000 files, 1.0 MB copied"},
        {{2, 3, false, 3277ull << 20, 4.0}, "2 of 3 files found so far, 3.2 GB copied"},
    };
    for (const auto& c : cases) EXPECT_EQ(run::OverallText(c.progress), c.text);
}

}  // namespace
