/*
 * Checks that the program's Qt windows open whole on the screen's available area, and that the
 * main window, the About box, the special box, the options view, the batch editor and the sync box
 * open centred on it. The fixture shows the main window and sends the desktop's help requests to
 * the real help window. Modal dialogs are checked from a zero-delay timer queued before the call
 * that opens them, so the check runs inside the dialog's own event loop and must close it. Other
 * dialogs are found as visible direct QDialog children of the main window, and the sync box is
 * checked from the desktop's pump callback while the sync runs.
 */
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <sstream>

#include "qt/AboutBoxView.h"
#include "qt/BatchEditorView.h"
#include "qt/HelpWindow.h"
#include "qt/MainWindow.h"
#include "qt/OptionsView.h"
#include "qt/SecretBoxView.h"
#include "qt/SyncBoxView.h"

// These tests also run with QT_SCALE_FACTOR=1.5 on a 1024 x 768 screen (see
// CMakeLists.txt): every window must still open whole on the screen.
using namespace twinfold;

namespace {

// Formats a rectangle for failure messages: a 400 by 300 frame at 10,20 gives "10,20 400x300".
std::string Describe(const QRect& r) {
    std::ostringstream text;
    text << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    return text.str();
}

// The available geometry leaves out the panels and taskbars of the screen the window is on, so a
// window fitting the full screen can still fail.
QRect Room(const QWidget* window) { return window->screen()->availableGeometry(); }

::testing::AssertionResult InsideTheScreen(const QWidget* window) {
    // A hidden window fails outright, because its frame geometry says nothing about where it
    // appears.
    if (!window->isVisible()) return ::testing::AssertionFailure() << "not shown";
    // The frame includes the title bar and borders, so the whole visible window must fit, not only
    // its client area.
    const QRect frame = window->frameGeometry();
    if (Room(window).contains(frame)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "frame " << Describe(frame) << " outside " << Describe(Room(window));
}

::testing::AssertionResult CentredOnTheScreen(const QWidget* window) {
    // One pixel of slack on each axis absorbs the integer rounding of the two QRect centres.
    const QPoint off = window->frameGeometry().center() - Room(window).center();
    if (std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "frame " << Describe(window->frameGeometry())
                                         << " off the centre of " << Describe(Room(window));
}

// Help goes to the real help window, as the program's own desktop sends it.
class HelpingDesktop : public test::ScriptedDesktop {
public:
    // The context is recorded first, so tests can still read helpContexts; the real window is
    // shown only when one is wired and the context is not negative.
    void ShowHelp(int context) override {
        ScriptedDesktop::ShowHelp(context);
        if (help != nullptr && context >= 0) help->ShowContext(context);
    }
    qt::HelpWindow* help = nullptr;
};

class PlacementTest : public test::WindowTest<HelpingDesktop> {
protected:
    PlacementTest() {
        // Wired before the window is shown, so F1 in every test reaches the real help window.
        desktop.help = window.helpWindow();
        ShowWindow();
    }

    // Runs `check` once the modal dialog that `open` shows is up.
    void WhileOpen(const std::function<void()>& open, QWidget* context,
                   const std::function<void()>& check) {
        // A zero-delay timer fires only once an event loop runs, here the modal loop that `open`
        // starts; parenting it to `context` drops the check if that widget is destroyed first.
        // `check` must close the dialog, or `open` never returns.
        QTimer::singleShot(0, context, check);
        open();
    }
};

TEST_F(PlacementTest, TheMainWindowAboutAndSpecialOpenCentredOnTheScreen) {
    EXPECT_TRUE(InsideTheScreen(&window));
    EXPECT_TRUE(CentredOnTheScreen(&window));

    auto* about = window.aboutBoxView();
    auto* special = window.secretBoxView();
    bool checked = false;
    WhileOpen([&] { window.action("&About")->trigger(); }, about,
              [&] {
                  EXPECT_TRUE(InsideTheScreen(about));
                  EXPECT_TRUE(CentredOnTheScreen(about));
                  // Opened from inside the About box's loop, so the special box's check runs in a
                  // nested modal loop and closes it before the About box closes.
                  WhileOpen([&] { windows.about.Panel2DblClick(); }, special,
                            [&] {
                                EXPECT_TRUE(InsideTheScreen(special));
                                EXPECT_TRUE(CentredOnTheScreen(special));
                                checked = true;
                                special->close();
                            });
                  about->close();
              });
    // Proves the innermost check ran at all, not just that no expectation failed.
    EXPECT_TRUE(checked);
}

// The dialogs the menus open, the progress dialog and the help all open whole
// on the screen.
TEST_F(PlacementTest, EveryDialogOpensInsideTheScreen) {
    windows.main.Options1Click();
    EXPECT_TRUE(InsideTheScreen(window.optionsView()));
    EXPECT_TRUE(CentredOnTheScreen(window.optionsView()));
    windows.options.Close();

    windows.main.LogFile1Click();
    // At least one direct-child dialog must exist after the log command; every visible one is then
    // checked by title.
    auto* log = window.findChild<QDialog*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(log, nullptr);
    for (QDialog* dialog : window.findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!dialog->isVisible()) continue;
        EXPECT_TRUE(InsideTheScreen(dialog)) << dialog->windowTitle().toStdString();
    }
    windows.logFile.Close();

    windows.main.DeleteDirectorySDClick();
    int shown = 0;
    for (QDialog* dialog : window.findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!dialog->isVisible()) continue;
        ++shown;
        EXPECT_TRUE(InsideTheScreen(dialog)) << dialog->windowTitle().toStdString();
    }
    // Exactly one dialog is visible after the delete command, so the delete box opens alone.
    EXPECT_EQ(shown, 1);
    windows.deleteBox.Close();

    // A one-file source and an empty destination give Sync work to do, so the sync box is shown.
    dir.CreateFile("source/a.txt", "a");
    dir.CreateDirectory("dest");
    ASSERT_TRUE(windows.main.SourceDirListBox().SetDirectory(dir.Path("source")).ok());
    ASSERT_TRUE(windows.main.DestDirListBox().SetDirectory(dir.Path("dest")).ok());
    windows.main.SelectAll1Click();
    bool seen = false;
    // The sync box is up only while the sync runs, so it is checked from the pump callback, once,
    // the first time it is visible.
    desktop.onPump = [&](int) {
        if (seen || !window.syncBoxView()->isVisible()) return;
        seen = true;
        EXPECT_TRUE(InsideTheScreen(window.syncBoxView()));
        EXPECT_TRUE(CentredOnTheScreen(window.syncBoxView()));
    };
    windows.main.SyncBtnClick();
    EXPECT_TRUE(seen);
}

// The log, the preview and the delete dialog open first over the middle of
// the main window, and later where they were left.
TEST_F(PlacementTest, DialogsThatKeepTheirPlaceOpenFirstOverTheMainWindow) {
    // Moving the main window 20,10 off the screen centre makes "over the main window" differ from
    // "centred on the screen".
    window.move(window.pos() + QPoint(20, 10));
    const struct {
        const char* name;
        std::function<void()> open;
        TForm& model;
    } cases[] = {
        {"log", [this] { windows.main.LogFile1Click(); }, windows.logFile},
        {"preview", [this] { windows.preview.ShowModal(); }, windows.preview},
        {"delete", [this] { windows.main.DeleteDirectorySDClick(); }, windows.deleteBox},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        QDialog* dialog = nullptr;
        for (QDialog* shown :
             window.findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly)) {
            // The last visible direct child, in child order, is taken as the dialog just opened.
            if (shown->isVisible()) dialog = shown;
        }
        ASSERT_NE(dialog, nullptr);
        const QPoint off = dialog->frameGeometry().center() - window.frameGeometry().center();
        // A Manhattan length of at most 2 allows one pixel of rounding on each axis.
        EXPECT_LE(off.manhattanLength(), 2) << Describe(dialog->frameGeometry());
        EXPECT_TRUE(InsideTheScreen(dialog));
        // Moving the dialog 15,10 makes a kept place differ from the first placement.
        dialog->move(dialog->pos() + QPoint(15, 10));
        const bool leftInside = InsideTheScreen(dialog);
        const QPoint left = dialog->pos();
        c.model.Close();
        c.open();
        // A move that pushed the frame past the screen's edge may be pulled back on reopening, so
        // the kept position is compared only when the moved frame stayed inside.
        if (leftInside) {
            EXPECT_EQ(dialog->pos(), left);
        }
        EXPECT_TRUE(InsideTheScreen(dialog));
        c.model.Close();
    }
}

// F1 in the modal batch editor opens the help as the editor's own window: it
// stands above the editor, inside the screen, and the editor's modality lets
// it take input. Opened from the main window later, it is the window's again.
TEST_F(PlacementTest, HelpFromTheModalBatchEditorIsItsOwnAndInsideTheScreen) {
    auto* editor = window.batchEditorView();
    auto* help = window.helpWindow();
    windows.main.BatchFileEditor1Click();
    ASSERT_TRUE(editor->isVisible());
    // The editor is made active so the F1 key click goes to it.
    QApplication::setActiveWindow(editor);
    EXPECT_TRUE(InsideTheScreen(editor));
    EXPECT_TRUE(CentredOnTheScreen(editor));

    QTest::keyClick(editor, Qt::Key_F1);
    // F1 in the editor asks the desktop for help context 4, and only once.
    EXPECT_EQ(desktop.helpContexts, std::vector<int>{4});
    ASSERT_TRUE(help->isVisible());
    EXPECT_EQ(help->parentWidget(), editor);
    QWindow* modal = QGuiApplication::modalWindow();
    ASSERT_NE(modal, nullptr);
    // The help window must descend, through transient parents, from the current modal window;
    // otherwise the editor's modality would block its input.
    EXPECT_TRUE(modal->isAncestorOf(help->windowHandle(), QWindow::IncludeTransients));
    EXPECT_TRUE(InsideTheScreen(help));

    windows.batchEditor.CancelClick();
    // With the editor closed, F1 from the main window must parent the help window back to the main
    // window.
    QApplication::setActiveWindow(&window);
    QTest::keyClick(&window, Qt::Key_F1);
    EXPECT_EQ(help->parentWidget(), &window);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(InsideTheScreen(help));
}

}  // namespace
