/*
 * Drives the batch editor dialog with real mouse clicks, key presses and menu actions on its Qt
 * view, and checks both the widgets and the program's models behind them. The fixture fills a data
 * directory with three .ini files and one .txt file, points the main window's source pane at it
 * and shows the main window; each test then opens the editor through the main window's menu
 * action. The click helpers find a row by its exact text, so row texts must be unique within a
 * list. The scripted desktop answers file dialogs and questions and records every message box for
 * the checks.
 */
#include "WindowTest.h"
#include "batch/BatchFile.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "Screenshot.h"
#include "qt/BatchEditorView.h"
#include "qt/FileListView.h"
#include "qt/MainWindow.h"

using namespace twinfold;
using twinfold::test::SaveScreenshot;

namespace {

using Names = std::vector<std::string>;

// Collects each row's text in order, so a whole list can be compared against one expected list.
QStringList TextsOf(const QListWidget* widget) {
    QStringList texts;
    for (int i = 0; i < widget->count(); ++i) texts << widget->item(i)->text();
    return texts;
}

// Finds the single row whose text matches exactly and returns its centre; on no match or several
// matches the test fails, and with no match a null point is returned, so the click then lands at
// the viewport's corner.
QPoint CentreOf(QListWidget* widget, const QString& text) {
    auto found = widget->findItems(text, Qt::MatchExactly);
    EXPECT_EQ(found.size(), 1) << text.toStdString();
    return found.isEmpty() ? QPoint() : widget->visualItemRect(found[0]).center();
}

void Click(QListWidget* widget, const QString& text, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, modifiers, CentreOf(widget, text));
}

// Clicks once before the double click at the same point, so the row is already current when the
// double click arrives, as with a real double click.
void DoubleClick(QListWidget* widget, const QString& text) {
    const QPoint at = CentreOf(widget, text);
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget->viewport(), Qt::LeftButton, {}, at);
}

class BatchEditorViewTest : public test::WindowTest<> {
protected:
    BatchEditorViewTest() {
        // notes.txt is there so the editor's file list can be seen leaving it out and showing only
        // the three .ini files.
        for (const char* name : {"alpha.ini", "beta.ini", "gamma.ini", "notes.txt"})
            dir.CreateFile(std::string("data/") + name);
        dir.CreateDirectory("jobs");
        (void)windows.main.SourceDirListBox().SetDirectory(dir.Path("data"));
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The editor view already exists, hidden, once the main window is built; the menu only
        // makes it visible.
        view = window.batchEditorView();
    }

    // Opens the editor through the main window's "&Batch" menu.
    void OpenFromMenu() {
        // The main window finds its actions by their text, ampersand included.
        QAction* action = window.action("Batch File &Editor...");
        ASSERT_NE(action, nullptr);
        action->trigger();
        ASSERT_TRUE(view->isVisible());
        // The editor is made the active window so that later key clicks, such as F1, reach it.
        QApplication::setActiveWindow(view);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    }

    // Searches every action under the editor's menu bar, submenu entries included, by text with
    // its ampersand; returns nullptr when none matches.
    QAction* MenuAction(const QString& text) {
        for (QAction* action : view->menuBar()->findChildren<QAction*>()) {
            if (action->text() == text) return action;
        }
        return nullptr;
    }

    // Full path of a data file, which is the form the batch list shows its entries in.
    QString Data(const char* name) { return QString::fromStdString(dir.Path("data/") + name); }

    qt::BatchEditorView* view = nullptr;
};

TEST_F(BatchEditorViewTest, MouseAddsAndRemovesThenTheMenuSaves) {
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isVisible());
    OpenFromMenu();
    EXPECT_TRUE(view->isModal());
    EXPECT_EQ(view->windowTitle(), "Batch Editor (Untitled)");
    EXPECT_EQ(TextsOf(view->fileList()), (QStringList{"alpha.ini", "beta.ini", "gamma.ini"}));
    EXPECT_EQ(view->fileList()->toolTip(), "Double Click to Add");
    EXPECT_EQ(view->batchList()->toolTip(), "Double Click to Remove");
    EXPECT_EQ(view->findChild<QLabel*>("SourceLabel")->text(),
              QString::fromStdString(dir.Path("data")));

    Click(view->fileList(), "alpha.ini");
    Click(view->fileList(), "gamma.ini", Qt::ControlModifier);
    // Add appends the marked files in list order, alpha then gamma.
    QTest::mouseClick(view->addButton(), Qt::LeftButton);
    EXPECT_EQ(TextsOf(view->batchList()), (QStringList{Data("alpha.ini"), Data("gamma.ini")}));
    // The file list keeps its marks.
    EXPECT_EQ(view->fileList()->selectedItems().size(), 2);

    // A double click appends beta after the entries already there, not in name order.
    DoubleClick(view->fileList(), "beta.ini");
    EXPECT_EQ(TextsOf(view->batchList()),
              (QStringList{Data("alpha.ini"), Data("gamma.ini"), Data("beta.ini")}));

    Click(view->batchList(), Data("alpha.ini"));
    QTest::mouseClick(view->removeButton(), Qt::LeftButton);
    EXPECT_EQ(TextsOf(view->batchList()), (QStringList{Data("gamma.ini"), Data("beta.ini")}));
    // A double click on a batch row removes that entry.
    DoubleClick(view->batchList(), Data("beta.ini"));
    EXPECT_EQ(TextsOf(view->batchList()), QStringList{Data("gamma.ini")});
    Click(view->fileList(), "beta.ini");
    QTest::mouseClick(view->addButton(), Qt::LeftButton);
    EXPECT_TRUE(windows.batchEditor.modified());
    SaveScreenshot(view, "batcheditor.png");

    // The desktop answers the save dialog with this path, so Save on an untitled list asks for a
    // name first.
    const std::string night = dir.Path("jobs/night.tfw");
    desktop.fileAnswers = {night};
    ASSERT_NE(MenuAction("&Save"), nullptr);
    MenuAction("&Save")->trigger();

    // The saved file holds the full paths in batch list order; the title takes the file name, the
    // main window takes the file as its current batch, and no message box is shown.
    EXPECT_EQ(ReadBatchFile(night), (Names{dir.Path("data/gamma.ini"), dir.Path("data/beta.ini")}));
    EXPECT_EQ(view->windowTitle(), "Batch Editor (night.tfw)");
    EXPECT_EQ(windows.main.currentBatchFile(), night);
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(BatchEditorViewTest, NothingIsClippedAndShortcutsReachTheirControls) {
    OpenFromMenu();
    // The empty text is the separator between Save As and Exit.
    const QStringList menu{"&New", "&Open...", "&Save", "Save &As...", "", "E&xit"};
    QStringList shown;
    for (QAction* action : view->menuBar()->actions()[0]->menu()->actions())
        shown << action->text();
    EXPECT_EQ(view->menuBar()->actions()[0]->text(), "&File");
    EXPECT_EQ(shown, menu);

    for (auto* label : view->findChildren<QLabel*>()) {
        SCOPED_TRACE(label->text().toStdString());
        // A size hint no wider than the label means its text is not cut off; its bottom-right
        // corner must also lie inside the dialog.
        EXPECT_LE(label->sizeHint().width(), label->width());
        EXPECT_TRUE(view->rect().contains(label->mapTo(view, label->rect().bottomRight())));
        // An ampersand marks a shortcut letter, which only moves focus when the label has a buddy
        // control.
        if (label->text().contains('&')) {
            EXPECT_NE(label->buddy(), nullptr);
        }
    }
    for (auto* button : view->findChildren<QPushButton*>()) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_LE(button->sizeHint().width(), button->width());
    }
    for (auto* combo : view->findChildren<QComboBox*>()) {
        EXPECT_TRUE(view->rect().contains(combo->mapTo(view, combo->rect().bottomRight())));
    }
    EXPECT_GE(view->batchList()->width(), 250);
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    EXPECT_EQ(view->minimumSize(), view->maximumSize());
    // The picture buttons have no text; their tooltips say what they do.
    EXPECT_FALSE(view->addButton()->toolTip().isEmpty());
    EXPECT_FALSE(view->removeButton()->toolTip().isEmpty());
    EXPECT_NE(view->addButton()->toolTip(), view->removeButton()->toolTip());

    // F1 on the editor asks the desktop for help context 4.
    QTest::keyClick(view, Qt::Key_F1);
    EXPECT_EQ(desktop.helpContexts, std::vector<int>{4});
}

TEST_F(BatchEditorViewTest, ExitAsksAfterChangesAndTheCloseBoxDoesNot) {
    OpenFromMenu();
    Click(view->fileList(), "alpha.ini");
    QTest::mouseClick(view->addButton(), Qt::LeftButton);
    auto* exit = view->findChild<QPushButton*>("Exit");
    ASSERT_NE(exit, nullptr);

    // With the question answered false, Exit leaves the editor open after asking once.
    desktop.answers = {false};
    QTest::mouseClick(exit, Qt::LeftButton);
    EXPECT_TRUE(view->isVisible());
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, "The batch list has changed. Save it before closing?");

    // Closing with the window's own close goes through without a second question, and the model's
    // editor turns invisible with it.
    view->close();
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(windows.batchEditor.Visible());
    EXPECT_EQ(desktop.boxes.size(), 1u);

    // The next opening starts empty, and Exit then closes at once.
    OpenFromMenu();
    EXPECT_EQ(view->batchList()->count(), 0);
    EXPECT_EQ(view->windowTitle(), "Batch Editor (Untitled)");
    QTest::mouseClick(exit, Qt::LeftButton);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(desktop.boxes.size(), 1u);
}

}  // namespace
