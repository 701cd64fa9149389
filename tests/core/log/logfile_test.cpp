/*
 * Drives the run-log dialog TLogFilebx through a ScriptedDesktop, which records message boxes and
 * file dialogs and hands out queued file-dialog answers. The dialog keeps three LogLists, one per
 * outcome, and each list has its own save button. BitBtn2Click empties the lists, and BitBtn1Click
 * closes the modal dialog. A save proposes a fixed file name, asks for a path, then writes the
 * entries with CR LF endings and reports creation or write failures in an error box. The last test
 * lowers the process file-size limit so that a write fails part-way through.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "log/TLogFilebx.h"
#include "support/ScriptedDesktop.h"
#include "support/TestDir.h"

using twinfold::LogList;
using twinfold::TLogFilebx;
using twinfold::test::ScriptedDesktop;
using twinfold::test::TestDir;

namespace {

// Members initialise in declaration order, so desktop must stay above log, which is constructed
// from it.
struct RunLog : ::testing::Test {
    ScriptedDesktop desktop;
    TLogFilebx log{desktop};
    TestDir dir;
};

}  // namespace

TEST_F(RunLog, ListsAccumulateInOrderUntilCleared) {
    // Two runs without "Clear": the second run's entries follow the first's.
    log.FileSuccess.Add("/DATA/A.TXT");
    // Duplicates are kept, and each list preserves insertion order.
    log.FileOld.Add("/DATA/B.TXT");
    log.FileSuccess.Add("/DATA/A.TXT");
    log.FileFailed.Add("/DATA/C.TXT");
    log.FileSuccess.Add("/DATA/D.TXT");

    EXPECT_EQ(log.FileSuccess.Entries(),
              (std::vector<std::string>{"/DATA/A.TXT", "/DATA/A.TXT", "/DATA/D.TXT"}));
    EXPECT_EQ(log.FileOld.Count(), 1u);
    EXPECT_EQ(log.FileFailed[0], "/DATA/C.TXT");

    // BitBtn2Click empties all three lists at once and shows no message box.
    log.BitBtn2Click();
    EXPECT_EQ(log.FileSuccess.Count(), 0u);
    EXPECT_EQ(log.FileOld.Count(), 0u);
    EXPECT_EQ(log.FileFailed.Count(), 0u);
    EXPECT_TRUE(desktop.boxes.empty()) << "Clear asks nothing";
}

// OnChange fires on each Add and when a non-empty list is cleared, but not when an empty list is
// cleared: two Adds plus one real clear make 3.
TEST_F(RunLog, ListsNotifyEveryChange) {
    int changes = 0;
    const twinfold::Connection fileOldChange = log.FileOld.OnChange.Connect([&] { ++changes; });
    log.FileOld.Add("x");
    log.FileOld.Add("y");
    log.BitBtn2Click();
    log.BitBtn2Click();  // already empty: nothing changes
    EXPECT_EQ(changes, 3);
}

// ShowModal makes the dialog visible and BitBtn1Click hides it again; each change fires
// OnShowChange, which records Visible at that moment.
TEST_F(RunLog, OkClosesTheModalDialog) {
    std::vector<bool> shows;
    const twinfold::Connection logShowChange =
        log.OnShowChange.Connect([&] { shows.push_back(log.Visible()); });
    log.ShowModal();
    EXPECT_TRUE(log.Visible());
    log.BitBtn1Click();
    EXPECT_FALSE(log.Visible());
    EXPECT_EQ(shows, (std::vector<bool>{true, false}));
}

// Entries are written byte for byte, non-ASCII names included, each followed by CR LF, with no
// header. The single name in the directory shows that no temporary file is left behind.
TEST_F(RunLog, SavesEveryEntryWithCrLfAndNothingElse) {
    log.FileSuccess.Add("/DATA/REPORT.DOC");
    log.FileSuccess.Add("/DATA/SUB/ÄRGER.TXT");
    desktop.fileAnswers = {dir.Path("out.txt")};
    log.SaveSuccessClick();

    EXPECT_EQ(dir.ReadFile("out.txt"), "/DATA/REPORT.DOC\r\n/DATA/SUB/ÄRGER.TXT\r\n");
    EXPECT_EQ(log.FileSuccess.Count(), 2u) << "saving leaves the list alone";
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(dir.Names(""), std::vector<std::string>{"out.txt"});
}

// Member pointers pick the list and the button for each case. A fresh desktop and log per case
// keep the dialog records apart. The second dialog still proposes the fixed name but starts in the
// directory of the earlier choice, with a trailing separator. Its nullopt answer cancels, so the
// file keeps what the first save wrote.
TEST_F(RunLog, EachSaveButtonWritesItsOwnListUnderItsOwnProposedName) {
    struct Case {
        const char* proposed;
        LogList TLogFilebx::*list;
        void (TLogFilebx::*click)();
    };
    const Case cases[] = {
        {"TFSuccess.txt", &TLogFilebx::FileSuccess, &TLogFilebx::SaveSuccessClick},
        {"TFOlder.txt", &TLogFilebx::FileOld, &TLogFilebx::SaveOldClick},
        {"TFFailed.txt", &TLogFilebx::FileFailed, &TLogFilebx::SaveFailClick},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proposed);
        ScriptedDesktop desktop;
        TLogFilebx log(desktop);
        (log.*c.list).Add(c.proposed);
        // Twice: the proposal is made afresh whatever was chosen before.
        desktop.fileAnswers = {dir.Path("elsewhere.log"), std::nullopt};
        (log.*c.click)();
        (log.*c.click)();

        ASSERT_EQ(desktop.fileDialogs.size(), 2u);
        for (const auto& dialog : desktop.fileDialogs) {
            EXPECT_EQ(dialog.fileName, c.proposed);
            EXPECT_EQ(dialog.filter, "Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
            EXPECT_EQ(dialog.defaultExtension, "txt");
            EXPECT_TRUE(dialog.confirmOverwrite);
        }
        EXPECT_EQ(desktop.fileDialogs[1].initialDirectory, dir.path() + "/");
        EXPECT_EQ(dir.ReadFile("elsewhere.log"), std::string(c.proposed) + "\r\n");
    }
}

// An empty list still writes, truncating the existing file to zero bytes instead of leaving it
// alone.
TEST_F(RunLog, EmptyListWritesAZeroByteFileOverAnOldOne) {
    dir.CreateFile("TFOlder.txt", "old contents\r\n");
    desktop.fileAnswers = {dir.Path("TFOlder.txt")};
    log.SaveOldClick();
    EXPECT_TRUE(dir.Exists("TFOlder.txt"));
    EXPECT_EQ(dir.ReadFile("TFOlder.txt"), "");
    EXPECT_EQ(dir.Names(""), std::vector<std::string>{"TFOlder.txt"});
}

// With no queued answer the dialog counts as cancelled: one dialog is recorded, nothing is
// written, no box appears and the list is unchanged.
TEST_F(RunLog, CancelledDialogWritesNothing) {
    log.FileFailed.Add("/DATA/X");
    log.SaveFailClick();  // no answer queued: cancelled
    EXPECT_EQ(desktop.fileDialogs.size(), 1u);
    EXPECT_TRUE(dir.Names("").empty());
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(log.FileFailed.Count(), 1u);
}

// Each creation failure produces exactly one Error box of the form "Cannot create file <path>:
// <reason>". The boxes are cleared before every case. Afterwards, no new files exist, the
// read-only file keeps its contents, the missing directory is not created and the list is intact.
TEST_F(RunLog, FileThatCannotBeCreatedIsReportedAndNothingIsLeft) {
    dir.CreateFile("locked.txt", "keep");
    dir.MakeReadOnly("locked.txt");
    dir.CreateDirectory("folder.txt");
    struct Case {
        const char* name;
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {"missing directory", dir.Path("missing/TFSuccess.txt"), "No such file or directory"},
        {"read-only file", dir.Path("locked.txt"), "Permission denied"},
        {"directory in the way", dir.Path("folder.txt"), "Is a directory"},
    };
    log.FileSuccess.Add("/DATA/A");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        desktop.boxes.clear();
        desktop.fileAnswers = {c.path};
        log.SaveSuccessClick();
        ASSERT_EQ(desktop.boxes.size(), 1u);
        EXPECT_EQ(desktop.boxes[0].kind, twinfold::BoxKind::Error);
        EXPECT_EQ(desktop.boxes[0].caption, "Twinfold for Windows");
        EXPECT_EQ(desktop.boxes[0].text, "Cannot create file " + c.path + ": " + c.reason);
    }
    EXPECT_EQ(dir.Names(""), (std::vector<std::string>{"folder.txt", "locked.txt"}));
    EXPECT_EQ(dir.ReadFile("locked.txt"), "keep");
    EXPECT_FALSE(dir.Exists("missing"));
    EXPECT_EQ(log.FileSuccess.Count(), 1u);
}

// A file-size limit makes the write fail part-way, as a full disk would.
TEST_F(RunLog, WriteFailureKeepsThePreviousFileAndLeavesNoTemporary) {
    dir.CreateFile("TFSuccess.txt", "previous\r\n");
    for (int i = 0; i < 100; ++i)
        log.FileSuccess.Add("/DATA/LONG/ENTRY/NUMBER/" + std::to_string(i));

    // SIGXFSZ is ignored so that going over the 64-byte limit makes the write fail with "File too
    // large" instead of killing the process. The 100 entries are far larger than that limit. Both
    // the limit and the handler are restored right after the click, so they do not outlast the
    // save.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    desktop.fileAnswers = {dir.Path("TFSuccess.txt")};
    log.SaveSuccessClick();
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    // The failure is reported as a stream write error, the previous contents survive, and the
    // single directory entry shows that no temporary file remains.
    EXPECT_EQ(desktop.Texts(),
              std::vector<std::string>{"Stream write error: " + dir.Path("TFSuccess.txt") +
                                       ": File too large"});
    EXPECT_EQ(dir.ReadFile("TFSuccess.txt"), "previous\r\n");
    EXPECT_EQ(dir.Names(""), std::vector<std::string>{"TFSuccess.txt"});
    EXPECT_EQ(log.FileSuccess.Count(), 100u);
}
