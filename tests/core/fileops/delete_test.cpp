/*
 * Exercises the delete-directory dialog end to end. Each test builds a tree under a temporary
 * directory and opens the two panes with Open. It then drives the dialog through Delete, which
 * fills the path field and the subdirectories check box and presses OK. Results are read back from
 * the file system through Tree, from the main window's panes and file list, and from
 * desktop.boxes, which holds the messages the program showed. A confirmation raised before a tree
 * goes is moved out of desktop.boxes into question, so the other expectations on the box list see
 * only the reports that followed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "support/DeepTree.h"
#include "support/ProgramTest.h"

namespace fs = std::filesystem;
using namespace twinfold;

namespace {

using Names = std::vector<std::string>;

// Prefix of each report for a directory that could not be removed; expectations build whole texts
// from it plus the absolute path.
const std::string kProblem = "Problem removing directory: ";

using test::SubdirectoriesOf;

// Every entry below `root`, relative, links not followed, sorted.
Names Tree(const std::string& root) {
    // recursive_directory_iterator with default options lists a link to a directory but does not
    // descend into it, so the listing stays inside root.
    Names names;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Relative names keep the expectations independent of where the temporary directory lives.
        names.push_back(fs::relative(entry.path(), root).string());
    }
    // Directory iteration order is unspecified, so sorting makes comparison with literal lists
    // stable.
    std::sort(names.begin(), names.end());
    return names;
}

// The fixture builds on ProgramTest, whose members dir, desktop and windows and whose helpers
// main() and Open are used throughout.
class DeleteTest : public test::ProgramTest<> {
protected:
    // Every test starts with data/T as the directory to delete and other as a place for panes
    // outside it.
    DeleteTest() {
        dir.CreateDirectory("data/T");
        dir.CreateDirectory("other");
    }

    // Opens the dialog, types `field`, sets the check box and presses OK.
    void Delete(const std::string& field, bool subdirectories) {
        box().ShowModal();
        box().Edit1.SetText(field);
        box().DelSubdir.SetChecked(subdirectories);
        // Counts the boxes before OK, so index asked is the first box this press raises; a
        // confirmation there is the question about the tree.
        const auto asked = static_cast<std::ptrdiff_t>(desktop.boxes.size());
        box().BitBtn2Click();
        // The question before a tree goes is kept apart from what follows.
        if (desktop.boxes.size() > static_cast<std::size_t>(asked) &&
            desktop.boxes[static_cast<std::size_t>(asked)].kind == BoxKind::Confirmation) {
            // Only a Confirmation at exactly that index is taken; any later confirmation stays
            // among the boxes.
            question = desktop.boxes[static_cast<std::size_t>(asked)];
            // Removing it leaves desktop.boxes with reports only, so a confirmed tree delete can
            // still expect an empty list.
            desktop.boxes.erase(desktop.boxes.begin() + asked);
        }
    }

    // The dialog lives in windows, so its state persists across several calls to Delete within one
    // test.
    TDelete& box() { return windows.deleteBox; }

    // Set only when a press raised a confirmation; a later Delete without one leaves the earlier
    // value in place.
    std::optional<MessageBox> question;
};

TEST_F(DeleteTest, FilesOnlyDeletesEveryFileAndKeepsSubdirectoriesAndPanes) {
    dir.CreateFile("data/T/a.txt");
    dir.CreateFile("data/T/b.txt");
    // A dot file goes like any other in files-only mode.
    dir.CreateFile("data/T/.h");
    dir.CreateFile("data/T/sub/inner.txt", "inner");
    Open("data/T", "other");

    // Files only: the subdirectory sub and its file must survive.
    Delete(dir.Path("data/T"), false);

    EXPECT_EQ(Tree(dir.Path("data/T")), (Names{"sub", "sub/inner.txt"}));
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(main().SourceDirListBox().Directory(), dir.Path("data/T"));
    EXPECT_EQ(main().DestDirListBox().Directory(), dir.Path("other"));
    // The file list holds no entries after the files of T are gone.
    EXPECT_EQ(main().FileList().Count(), 0);
    EXPECT_EQ(box().DelDirList.Directory(), dir.Path("data/T"));
    EXPECT_FALSE(box().Visible());
    // busy must be cleared once the delete has finished.
    EXPECT_FALSE(desktop.busy);
}

TEST_F(DeleteTest, FilesOnlySkipsReadOnlyAndSeesFilesMadeSinceTheLastUse) {
    dir.CreateFile("data/T/a.txt");
    dir.CreateFile("data/T/locked.txt", "locked");
    // A read-only file is skipped in files-only mode, and no box reports it.
    dir.MakeReadOnly("data/T/locked.txt");
    // Neither pane shows T, so nothing on screen rereads it between the two uses.
    Open("other", "other");
    Delete(dir.Path("data/T"), false);
    EXPECT_EQ(Tree(dir.Path("data/T")), Names{"locked.txt"});

    // The hidden lists still stand in T: a second use must read it afresh.
    dir.CreateFile("data/T/late.txt");
    Delete(dir.Path("data/T"), false);
    // late.txt was made after the first use; its removal shows the second use read T afresh.
    EXPECT_EQ(Tree(dir.Path("data/T")), Names{"locked.txt"});
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(DeleteTest, WholeTreeGoesAndPanesThatShowedItMoveToItsParent) {
    dir.CreateFile("data/T/t.txt");
    dir.CreateFile("data/T/.hidden-file");
    dir.CreateFile("data/T/A/a.txt");
    dir.CreateFile("data/T/A/deep/d.txt");
    dir.CreateFile("data/T/B/b.txt");
    dir.CreateDirectory("data/keep");
    // Both panes show T, so both must move when it goes.
    Open("data/T", "data/T");

    Delete(dir.Path("data/T"), true);

    EXPECT_FALSE(dir.Exists("data/T"));
    EXPECT_TRUE(dir.Exists("data/keep"));
    EXPECT_TRUE(desktop.boxes.empty());
    // Each pane moves to the parent data, and keep is the only subdirectory it lists.
    for (TDirectoryListBox* pane : {&main().SourceDirListBox(), &main().DestDirListBox()}) {
        EXPECT_EQ(pane->Directory(), dir.Path("data"));
        EXPECT_EQ(SubdirectoriesOf(*pane), Names{"keep"});
    }
    EXPECT_EQ(main().FileList().Directory(), dir.Path("data"));
    // The dialog's own directory list also moves to the parent.
    EXPECT_EQ(box().DelDirList.Directory(), dir.Path("data"));
}

TEST_F(DeleteTest, TreeIsWalkedDepthFirstFromTheLastSubdirectory) {
    // A read-only file in every directory keeps each one, so the order of
    // the reports is the order in which the walk tried to remove them.
    for (const char* leaf : {"A/A1", "A/A2", "B/B1"}) {
        // One read-only file per leaf keeps A1, A2 and B1, and each kept directory in turn keeps
        // its parent.
        const std::string file = std::string("data/T/") + leaf + "/locked";
        dir.CreateFile(file);
        dir.MakeReadOnly(file);
    }
    // gone.txt lies beside kept directories yet is still removed.
    dir.CreateFile("data/T/A/gone.txt");
    Open("other", "other");

    Delete(dir.Path("data/T"), true);

    const std::string t = dir.Path("data/T");
    // B/B1, B, A/A2, A/A1, A, then T: the last subdirectory first, and each directory reported
    // after all of its children.
    EXPECT_EQ(desktop.Texts(),
              (Names{kProblem + t + "/B/B1", kProblem + t + "/B", kProblem + t + "/A/A2",
                     kProblem + t + "/A/A1", kProblem + t + "/A", kProblem + t}));
    // A directory that stays is reported in an Information box, not as an error.
    for (const auto& b : desktop.boxes) {
        EXPECT_EQ(b.kind, BoxKind::Information);
        EXPECT_EQ(b.caption, "Information");
    }
    EXPECT_FALSE(dir.Exists("data/T/A/gone.txt"));
}

TEST_F(DeleteTest, ReadOnlyFileLeavesItsChainOfDirectoriesWithOneMessageEach) {
    // Only A holds a read-only file; B, free.txt and t.txt have nothing to keep them.
    dir.CreateFile("data/T/A/locked.txt", "locked");
    dir.MakeReadOnly("data/T/A/locked.txt");
    dir.CreateFile("data/T/A/free.txt");
    dir.CreateFile("data/T/B/b.txt");
    dir.CreateFile("data/T/t.txt");
    Open("data/T", "other");

    Delete(dir.Path("data/T"), true);

    EXPECT_EQ(desktop.Texts(),
              (Names{kProblem + dir.Path("data/T/A"), kProblem + dir.Path("data/T")}));
    // detail names the entry that kept each directory and why: the locked file for A, then the
    // non-empty A for T.
    EXPECT_EQ(desktop.boxes[0].detail, "Directory not empty: locked.txt (read-only).");
    EXPECT_EQ(desktop.boxes[1].detail, "Directory not empty: A (not empty).");
    // B, t.txt and free.txt are gone even though A failed; the locked file keeps its contents.
    EXPECT_EQ(Tree(dir.Path("data/T")), (Names{"A", "A/locked.txt"}));
    EXPECT_EQ(dir.ReadFile("data/T/A/locked.txt"), "locked");
    // The source pane leaves T for its parent although T survived, and its listing shows T still
    // there.
    EXPECT_EQ(main().SourceDirListBox().Directory(), dir.Path("data"));
    EXPECT_EQ(SubdirectoriesOf(main().SourceDirListBox()), Names{"T"});
}

TEST_F(DeleteTest, HiddenSubdirectoryIsNeverEnteredAndKeepsItsParent) {
    // A/.cache is hidden; its file must survive, which keeps A and so keeps T.
    dir.CreateFile("data/T/A/.cache/kept.txt");
    dir.CreateFile("data/T/A/a.txt");
    Open("other", "other");

    Delete(dir.Path("data/T"), true);

    // One report for A, kept by .cache, and one for T, kept by A.
    EXPECT_EQ(desktop.Texts(),
              (Names{kProblem + dir.Path("data/T/A"), kProblem + dir.Path("data/T")}));
    EXPECT_EQ(Tree(dir.Path("data/T")), (Names{"A", "A/.cache", "A/.cache/kept.txt"}));
}

TEST_F(DeleteTest, LinksAreNeverFollowedOutOfTheTree) {
    dir.CreateFile("outside/dir/precious.txt", "precious");
    dir.CreateFile("outside/file.txt", "file");
    dir.CreateDirectory("data/T/A");
    // A link to a directory outside the tree, placed inside A.
    fs::create_directory_symlink(dir.Path("outside/dir"), dir.Path("data/T/A/dirlink"));
    // A link to a file outside the tree, placed beside it.
    fs::create_symlink(dir.Path("outside/file.txt"), dir.Path("data/T/A/filelink"));
    Open("other", "other");

    Delete(dir.Path("data/T"), true);

    // The link to a file goes as an entry; the link to a directory is not
    // listed, so it stays and keeps its directories.
    EXPECT_EQ(Tree(dir.Path("outside")), (Names{"dir", "dir/precious.txt", "file.txt"}));
    EXPECT_EQ(dir.ReadFile("outside/dir/precious.txt"), "precious");
    // The directory link is still in A, which is why A and then T each fail once.
    EXPECT_TRUE(fs::is_symlink(dir.Path("data/T/A/dirlink")));
    EXPECT_FALSE(dir.Exists("data/T/A/filelink"));
    EXPECT_EQ(desktop.Texts(),
              (Names{kProblem + dir.Path("data/T/A"), kProblem + dir.Path("data/T")}));
}

TEST_F(DeleteTest, NothingOutsideTheChosenDirectoryGoesWhateverChangesUnderIt) {
    // Each change is made while the first box is shown: the walk has left
    // B/B1 (kept by its read-only file) and is still inside B.
    struct Case {
        // Used both as the trace label and in the name of the row directory.
        const char* name;
        const char* moved;    // renamed out of the way...
        const char* planted;  // ...and a link to the outside put in its place
        // Outside path the planted link points to, relative to the row.
        const char* target;
    };
    const Case cases[] = {
        {"a subdirectory not yet entered", "T/A", "T/A", "victim/V"},
        {"the subdirectory being deleted", "T/B", "T/B", "victim/V"},
        {"a file", "T/t.txt", "T/t.txt", "victim/other.txt"},
        {"the chosen directory itself", "T", "T", "victim/V"},
    };
    Open("other", "other");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works in its own row directory, so leftovers from one case cannot affect the
        // next.
        const std::string row = std::string("row-") + c.name + "/";
        for (const char* file : {"T/t.txt", "T/A/a.txt", "T/A/deep/d.txt", "T/B/b.txt",
                                 "victim/other.txt", "victim/V/v.txt", "victim/V/sub/s.txt"}) {
            // Each file holds its own relative name, so a content check shows which file was read.
            dir.CreateFile(row + file, file);
        }
        // The read-only file keeps B1 and raises the first Information box while the walk is still
        // inside B.
        dir.CreateFile(row + "T/B/B1/locked");
        dir.MakeReadOnly(row + "T/B/B1/locked");
        // Snapshot of the outside tree, compared afterwards to show that nothing in it went.
        const Names victim = Tree(dir.Path(row + "victim"));
        bool changed = false;
        // onShow runs as each box is shown; changed makes the rename and the link happen once, at
        // the first Information box.
        desktop.onShow = [&](const MessageBox& shown) {
            if (shown.kind != BoxKind::Information || changed) return;
            changed = true;
            // In the last case the chosen directory itself is moved away and a link to the outside
            // takes its name.
            fs::rename(dir.Path(row + c.moved), dir.Path(row + c.moved) + ".moved");
            fs::create_symlink(dir.Path(row + c.target), dir.Path(row + c.planted));
        };

        Delete(dir.Path(row + "T"), true);

        EXPECT_EQ(Tree(dir.Path(row + "victim")), victim);
        EXPECT_EQ(dir.ReadFile(row + "victim/other.txt"), "victim/other.txt");
        // Either the planted link is still there or the path is empty: the link may go as an entry
        // but nothing behind it is touched.
        EXPECT_TRUE(fs::is_symlink(dir.Path(row + c.planted)) ||
                    !fs::exists(fs::symlink_status(dir.Path(row + c.planted))));
        // At least the report that triggered the change was shown.
        EXPECT_GE(desktop.boxes.size(), 1u);
        // Cleared so boxes from one case are not counted in the next.
        desktop.boxes.clear();
    }
}

TEST_F(DeleteTest, ThousandLevelsGoWithFewerDescriptorsThanLevels) {
    // 1000 levels of 20-character names give paths of over 21000 characters.
    ASSERT_TRUE(
        test::MakeDeepTree(dir.CreateDirectory("data/T"), 1000, std::string(20, 'd')).isOpen());
    Open("other", "other");
    // Caps open descriptors at 1024 for the rest of the test, only a little above the depth of the
    // tree.
    test::DescriptorLimit limit(1024);

    Delete(dir.Path("data/T"), true);

    // On failure only the first 300 characters of the first report are printed, since paths this
    // deep make texts very long.
    EXPECT_TRUE(desktop.boxes.empty()) << desktop.Texts().front().substr(0, 300);
    EXPECT_FALSE(dir.Exists("data/T"));
}

TEST_F(DeleteTest, RefusedInputsDeleteNothingAndSayWhy) {
    dir.CreateFile("data/T/a.txt");
    dir.CreateFile("data/T/sub/b.txt");
    // data/link is a directory link to T, used to check that a link is refused rather than
    // followed.
    fs::create_directory_symlink(dir.Path("data/T"), dir.Path("data/link"));
    const std::string t = dir.Path("data/T");
    const std::string full = "Please enter the full path of a directory.";
    struct Case {
        const char* name;
        std::string field;
        std::string message;
    };
    // Each case is tried with and without subdirectories; ///, a longer spelling of the root, is
    // refused like /, and a path through .. is refused even though it names T.
    const Case cases[] = {
        {"empty", "", full},
        {"relative", "data/T", full},
        {"dot-dot", t + "/sub/..", full},
        {"a file", t + "/a.txt", t + "/a.txt is not a directory."},
        {"a pattern", t + "/*.txt", "Wildcards are not allowed in the directory name."},
        {"a question mark", dir.Path("data/?"), "Wildcards are not allowed in the directory name."},
        {"the root", "/", "The root directory cannot be deleted."},
        {"the root spelled long", "///", "The root directory cannot be deleted."},
        {"a link", dir.Path("data/link"), dir.Path("data/link") + " is a link, not a directory."},
    };
    Open("data/T", "data/T");
    // A relative text would name T from here.
    fs::current_path(dir.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        desktop.boxes.clear();
        // Both modes run per case, so each message appears twice, and nothing may go in either
        // mode.
        for (bool subdirectories : {false, true}) Delete(c.field, subdirectories);
        EXPECT_EQ(desktop.Texts(), (Names{c.message, c.message}));
        // A refused input is shown in a Plain box, unlike the Information reports and the Error
        // for a missing directory.
        EXPECT_EQ(desktop.boxes[0].kind, BoxKind::Plain);
        EXPECT_EQ(Tree(t), (Names{"a.txt", "sub", "sub/b.txt"}));
        EXPECT_EQ(main().SourceDirListBox().Directory(), t);
        EXPECT_EQ(main().DestDirListBox().Directory(), t);
        EXPECT_FALSE(box().Visible());
        EXPECT_FALSE(desktop.busy);
    }
}

TEST_F(DeleteTest, MissingDirectoryReportsTheErrorAndRestoresTheCursor) {
    dir.CreateFile("data/T/a.txt");
    Open("data/T", "other");
    bool busyAtPump = false;
    // onPump runs while the program processes events; busy captured there shows the wait state was
    // set during the attempt.
    desktop.onPump = [&](int) { busyAtPump = desktop.busy; };

    Delete(dir.Path("data/missing"), true);

    ASSERT_EQ(desktop.boxes.size(), 1u);
    // The error text must name the missing path.
    EXPECT_NE(desktop.boxes[0].text.find(dir.Path("data/missing")), std::string::npos);
    EXPECT_EQ(desktop.boxes[0].kind, BoxKind::Error);
    EXPECT_TRUE(busyAtPump);
    // busy is cleared again even though the delete failed.
    EXPECT_FALSE(desktop.busy);
    EXPECT_TRUE(dir.Exists("data/T/a.txt"));
    EXPECT_FALSE(box().Visible());
}

TEST_F(DeleteTest, TrailingSeparatorStillNamesThePanesDirectory) {
    dir.CreateFile("data/T/a.txt");
    Open("other", "data/T");

    // With the trailing separator the text must still match the destination pane's directory, so
    // that pane moves up.
    Delete(dir.Path("data/T") + "/", true);

    EXPECT_FALSE(dir.Exists("data/T"));
    EXPECT_EQ(main().DestDirListBox().Directory(), dir.Path("data"));
    // The source pane shows an unrelated directory and stays.
    EXPECT_EQ(main().SourceDirListBox().Directory(), dir.Path("other"));
}

TEST_F(DeleteTest, PaneBelowTheTreeStaysAndShowsOnlyItsAncestors) {
    dir.CreateFile("data/T/A/a.txt");
    // The source pane shows a directory inside T.
    Open("data/T/A", "other");

    Delete(dir.Path("data/T"), true);

    EXPECT_FALSE(dir.Exists("data/T"));
    // The pane keeps its directory though it no longer exists, and lists no subdirectories.
    EXPECT_EQ(main().SourceDirListBox().Directory(), dir.Path("data/T/A"));
    EXPECT_TRUE(SubdirectoriesOf(main().SourceDirListBox()).empty());
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(DeleteTest, ATreeGoesOnlyWhenConfirmedAndTheBoxStartsUntickedEachTime) {
    dir.CreateFile("data/T/a.txt");
    dir.CreateFile("data/T/A/b.txt");
    dir.CreateFile("data/T/A/deep/c.txt");
    dir.CreateFile("data/T/.cache/kept.txt");
    Open("data/T", "other");

    // Opening the dialog from the main window must show the check box unticked.
    main().DeleteDirectorySDClick();
    EXPECT_FALSE(box().DelSubdir.Checked());
    box().DelSubdir.SetChecked(true);
    // The dialog is left with the box ticked; the next opening must untick it again.
    box().BitBtn1Click();
    main().DeleteDirectorySDClick();
    EXPECT_FALSE(box().DelSubdir.Checked());

    // The confirmation will be answered No.
    desktop.answers = {false};
    Delete(dir.Path("data/T"), true);
    ASSERT_TRUE(question.has_value());
    // Hidden entries are not counted: a.txt, b.txt and c.txt in T, A and A/deep make 3 and 3,
    // while .cache and kept.txt are left out.
    EXPECT_EQ(question->text, "Delete 3 files in 3 directories under " + dir.Path("data/T") +
                                  "? This cannot be undone.");
    // No is the default answer, so accepting the default cannot delete the tree.
    EXPECT_TRUE(question->noByDefault);
    // All 7 entries remain: a.txt, A, A/b.txt, A/deep, A/deep/c.txt, .cache and .cache/kept.txt.
    EXPECT_EQ(Tree(dir.Path("data/T")).size(), 7u);
    EXPECT_EQ(main().SourceDirListBox().Directory(), dir.Path("data/T"));
    // Declining raises no further box.
    EXPECT_TRUE(desktop.boxes.empty());
}

}  // namespace
