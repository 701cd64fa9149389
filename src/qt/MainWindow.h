/*
 * Declares the Qt main window that presents TMain's model as two directory panes over a file list,
 * with buttons, a file type box, status labels, menus and the program's dialogs as child views.
 * The constructor keeps windows, main and desktop as references, so all three must outlive the
 * window. Controls are placed through Put at rectangles in the window's least size and follow its
 * growth as each one's Follow value says. AddAction ties a menu entry and an optional shortcut to
 * a TMain command. The public getters hand out the child widgets, dialogs and menus.
 */
#pragma once

#include "controls/Signal.h"

#include <QMainWindow>

#include "main/Windows.h"
#include "qt/GrowthLayout.h"

// Forward declarations are enough because the class holds only pointers to these widgets, which
// keeps the Qt widget headers out of every file that includes this one.
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

namespace twinfold::qt {

class AboutBoxView;
class BatchEditorView;
class DirectoryListView;
class HelpWindow;
class OptionsView;
class SecretBoxView;
class FileListView;
class SyncBoxView;

// The two-pane main window. It draws the main window's model and turns
// clicks, keys and menu choices into calls of its commands.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(Windows& windows, Desktop& desktop, QWidget* parent = nullptr);

    DirectoryListView* sourcePane() const { return sourcePane_; }
    DirectoryListView* destPane() const { return destPane_; }
    FileListView* fileList() const { return fileList_; }
    QPushButton* syncButton() const { return syncButton_; }
    QPushButton* exitButton() const { return exitButton_; }
    QCheckBox* selectAllBox() const { return selectAllBox_; }
    QComboBox* fileTypeBox() const { return fileTypeBox_; }
    QLabel* sizeLabel() const { return sizeLabel_; }
    QLabel* countLabel() const { return countLabel_; }
    SyncBoxView* syncBoxView() const { return syncBoxView_; }
    // The elaborated name `class PreviewView` declares the type in twinfold::qt at this point, so
    // it needs no forward declaration in the list above.
    class PreviewView* previewView() const {
        return previewView_;
    }
    AboutBoxView* aboutBoxView() const { return aboutBoxView_; }
    SecretBoxView* secretBoxView() const { return secretBoxView_; }
    HelpWindow* helpWindow() const { return helpWindow_; }
    OptionsView* optionsView() const { return optionsView_; }
    BatchEditorView* batchEditorView() const { return batchEditorView_; }
    QMenu* fileListMenu() const { return fileListMenu_; }
    QMenu* sourceDirMenu() const { return sourceDirMenu_; }
    QMenu* destDirMenu() const { return destDirMenu_; }
    QAction* action(const QString& text) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Tells the model the size the window now has.
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls(QWidget* client);
    void SetTabOrder(const QList<QWidget*>& order);
    void BuildStatusLine(QWidget* client);
    void BuildMenus();
    void BuildContextMenus();
    void BindModels();
    void SetRunning(bool running);
    QRect At(int left, int top, int width, int height) const;
    // Puts `control` at `at` in the window's least size; it follows the
    // window's growth as `follow` says.
    void Put(QWidget* control, const QRect& at, Follow follow);
    QLabel* AddLabel(QWidget* client, const QString& text, Follow follow, int left, int top,
                     int width = 180);
    void FitPathLabels();
    // The command is a pointer to a TMain member that takes no arguments; a default-constructed
    // QKeySequence is empty, so an action added without a shortcut gets no key.
    QAction* AddAction(QMenu* menu, const QString& text, void (TMain::*command)(),
                       const QKeySequence& shortcut = {});

    Windows& windows_;
    TMain& main_;
    Desktop& desktop_;
    // Geometry of the original layout, grown uniformly when the font needs
    // more room than it was drawn for.
    double scale_ = 1.0;
    GrowthLayout* growth_ = nullptr;

    // Each pointer starts null and stays null until its widget is created; the getters return
    // these fields as they are, null included.
    DirectoryListView* sourcePane_ = nullptr;
    DirectoryListView* destPane_ = nullptr;
    FileListView* fileList_ = nullptr;
    QLabel* sourceLabel_ = nullptr;
    QLabel* destLabel_ = nullptr;
    QComboBox* fileTypeBox_ = nullptr;
    QPushButton* syncButton_ = nullptr;
    QPushButton* exitButton_ = nullptr;
    QCheckBox* selectAllBox_ = nullptr;
    QCheckBox* syncAllBox_ = nullptr;
    QLabel* sizeLabel_ = nullptr;
    QLabel* countLabel_ = nullptr;
    SyncBoxView* syncBoxView_ = nullptr;
    class PreviewView* previewView_ = nullptr;
    AboutBoxView* aboutBoxView_ = nullptr;
    SecretBoxView* secretBoxView_ = nullptr;
    HelpWindow* helpWindow_ = nullptr;
    OptionsView* optionsView_ = nullptr;
    BatchEditorView* batchEditorView_ = nullptr;
    QMenu* fileListMenu_ = nullptr;
    QMenu* sourceDirMenu_ = nullptr;
    QMenu* destDirMenu_ = nullptr;
    // Holds the model connections; as a member it is destroyed with the window.
    Connections connections_;
};

}  // namespace twinfold::qt
