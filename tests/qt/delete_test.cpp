/*
 * Drives the delete-directory dialog and the other pane and file commands of the Qt main window,
 * checking files on disk, the models and what the panes list. The fixture builds data/T with a
 * file, a subdirectory with a file and a deeper one, plus the directories other and prog, points
 * the source pane at data/T and the destination pane at other, and finds the dialog among the
 * window's children. Commands are reached by action object names or texts, and the scripted
 * desktop supplies prompt answers and records the boxes shown.
 */
#include "WindowTest.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "Screenshot.h"
#include "qt/DeleteView.h"
#include "qt/DirectoryListView.h"
#include "qt/MainWindow.h"

using namespace twinfold;
using twinfold::test::SaveScreenshot;

namespace {

// True when any row's text matches exactly.
bool Lists(QListWidget* pane, const QString& text) {
    return !pane->findItems(text, Qt::MatchExactly).isEmpty();
}

class DeleteViewTest : public test::WindowTest<> {
protected:
    DeleteViewTest() {
        dir.CreateFile("data/T/a.txt");
        dir.CreateFile("data/T/A/inner.txt");
        dir.CreateFile("data/T/B/deep/d.txt");
        dir.CreateDirectory("other");
        dir.CreateDirectory("prog");
        (void)windows.main.SourceDirListBox().SetDirectory(dir.Path("data/T"));
        (void)windows.main.DestDirListBox().SetDirectory(dir.Path("other"));
        ShowWindow();
        view = window.findChild<qt::DeleteView*>();
    }

    void Trigger(const char* actionName) {
        // Looks the action up by its object name, not by its text.
        auto* action = window.findChild<QAction*>(actionName);
        ASSERT_NE(action, nullptr) << actionName;
        action->trigger();
    }

    qt::DeleteView* view = nullptr;
};

TEST_F(DeleteViewTest, WholeTreeFromTheSourcePanesMenu) {
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isVisible());
    // The source pane's delete command fills the field with the source directory and starts with
    // the subdirectories box clear.
    Trigger("DeleteDirectorySD");
    ASSERT_TRUE(view->isVisible());
    EXPECT_EQ(view->windowTitle(), "Delete?");
    EXPECT_EQ(view->field()->text(), QString::fromStdString(dir.Path("data/T")));
    EXPECT_FALSE(view->subdirectoriesBox()->isChecked());

    // The person retypes the field and ticks the box.
    view->field()->clear();
    // Typed key by key; the model's field and box then hold what the person entered.
    QTest::keyClicks(view->field(), QString::fromStdString(dir.Path("data/T")));
    QTest::mouseClick(view->subdirectoriesBox(), Qt::LeftButton);
    EXPECT_EQ(windows.deleteBox.Edit1.Text(), dir.Path("data/T"));
    EXPECT_TRUE(windows.deleteBox.DelSubdir.Checked());
    SaveScreenshot(view, "delete.png");
    for (auto* label : view->findChildren<QLabel*>()) {
        EXPECT_LE(label->sizeHint().width(), label->width());
    }
    EXPECT_LE(view->subdirectoriesBox()->sizeHint().width(), view->subdirectoriesBox()->width());

    // OK with the box ticked removes the whole tree after one confirmation box, and the source
    // pane moves up to data, which no longer lists T.
    QTest::mouseClick(view->okButton(), Qt::LeftButton);

    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(dir.Exists("data/T"));
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].kind, BoxKind::Confirmation);
    EXPECT_EQ(windows.main.SourceDirListBox().Directory(), dir.Path("data"));
    EXPECT_FALSE(Lists(window.sourcePane(), "T"));
    EXPECT_TRUE(Lists(window.sourcePane(), "data"));
}

TEST_F(DeleteViewTest, EscapeAndEnterCancelAndTheCheckBoxStartsClear) {
    for (auto key : {Qt::Key_Escape, Qt::Key_Return}) {
        // The model's box is ticked before each opening to show that the dialog still opens with
        // it clear; Escape and Return each close it without deleting or asking.
        windows.deleteBox.DelSubdir.SetChecked(true);
        Trigger("DeleteDirectoryDD");
        ASSERT_TRUE(view->isVisible());
        EXPECT_EQ(view->field()->text(), QString::fromStdString(dir.Path("other")));
        EXPECT_FALSE(view->subdirectoriesBox()->isChecked());
        QTest::mouseClick(view->subdirectoriesBox(), Qt::LeftButton);

        QTest::keyClick(view->field(), key);

        EXPECT_FALSE(view->isVisible());
        EXPECT_FALSE(windows.deleteBox.Visible());
        EXPECT_TRUE(dir.Exists("other"));
        EXPECT_TRUE(desktop.boxes.empty());
    }
}

TEST_F(DeleteViewTest, MenuEntriesReachTheirCommands) {
    (void)windows.main.SourceDirListBox().SetDirectory(dir.Path("data/T"));
    // The destination pane's prompt gets other/made; the source pane's prompt gets no answer and
    // creates nothing, and its text shows title, label and the source directory as the default,
    // separated by bars.
    desktop.promptAnswers = {dir.Path("other/made"), std::nullopt};
    Trigger("MakeDirectoryDD");
    Trigger("MakeDirectorySD");
    EXPECT_TRUE(dir.Exists("other/made"));
    EXPECT_TRUE(Lists(window.destPane(), "made"));
    ASSERT_EQ(desktop.prompts.size(), 2u);
    EXPECT_EQ(desktop.prompts[1],
              "Create Directory|Enter New Directory Name:|" + dir.Path("data/T"));

    // The first file row is a.txt, the only file in data/T; it is marked and made current before
    // rename.
    windows.main.FileList().SetSelected(0, true);
    windows.main.FileList().SetItemIndex(0);
    desktop.promptAnswers = {"renamed.txt"};
    window.action("&Rename")->trigger();
    EXPECT_EQ(dir.ReadFile("data/T/renamed.txt"), "");
    EXPECT_FALSE(dir.Exists("data/T/a.txt"));

    windows.main.FileList().SetSelected(0, true);
    windows.main.FileList().SetItemIndex(0);
    // Delete asks one question naming the file's full path before the file goes.
    window.action("&Delete")->trigger();
    EXPECT_FALSE(dir.Exists("data/T/renamed.txt"));
    EXPECT_EQ(desktop.Texts(),
              std::vector<std::string>{"Delete File: " + dir.Path("data/T/renamed.txt") + "?"});
}

}  // namespace
