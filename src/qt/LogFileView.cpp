/*
 * Shows the three copy logs of a TLogFilebx in three panes, each with its own Save button, plus OK
 * and Clear. Each pane pairs a LogList with its widget in panes_. A list's OnChange marks the pane
 * emptied when the list is now empty, then schedules a sync. Syncs are merged into one zero-delay
 * timer and scheduled only while the dialog is visible. showEvent syncs every pane before the
 * dialog appears, so changes made while it was hidden are caught up then.
 */
#include "qt/LogFileView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "qt/DialogFlags.h"
#include "qt/ListBoxWidget.h"
#include "qt/Placement.h"
#include "qt/Strings.h"

namespace twinfold::qt {
namespace {

// Long paths can be scrolled into view up to at least this width.
constexpr int kScrollWidth = 1000;

}  // namespace

LogFileView::LogFileView(TLogFilebx& model, QWidget* parent)
    : ModelDialog(model, Modality::Window, parent, kDialogFlags), model_(model) {
    setWindowTitle("Twinfold Log");
    setModal(true);
    PlaceOnShow(this, Placement::KeepOnScreen);
    auto* grid = new QGridLayout(this);
    // Each pane takes two grid rows, caption then list, at rows 0–1, 2–3 and 4–5; the buttons go
    // on row 6.
    AddPane(grid, 0, "Files Successfully Copied:", model_.FileSuccess, "FileSuccess", "SaveSuccess",
            [this] { model_.SaveSuccessClick(); });
    AddPane(grid, 2, "Files Not Copied (Older or Same as Destination):", model_.FileOld, "FileOld",
            "SaveOld", [this] { model_.SaveOldClick(); });
    AddPane(grid, 4, "Files Failed During Copy Process:", model_.FileFailed, "FileFailed",
            "SaveFail", [this] { model_.SaveFailClick(); });
    grid->addWidget(AddButtons(), 6, 0, 1, 2);
    resize(560, 480);
}

void LogFileView::AddPane(QGridLayout* grid, int row, const char* caption, LogList& list,
                          const char* listName, const char* saveName, std::function<void()> save) {
    // The caption spans both the list column and the Save column.
    grid->addWidget(new QLabel(caption, this), row, 0, 1, 2);
    auto* widget = new ListBoxWidget(this);
    widget->setObjectName(listName);
    widget->setSelectionMode(QAbstractItemView::SingleSelection);
    // The bar is always shown, since every item's size hint is at least kScrollWidth wide.
    widget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->addWidget(widget, row + 1, 0);
    auto* button = new QPushButton("Save", this);
    button->setObjectName(saveName);
    // Save is not auto-default, so Enter still goes to OK.
    button->setAutoDefault(false);
    grid->addWidget(button, row + 1, 1, Qt::AlignTop);
    connect(button, &QPushButton::clicked, this, std::move(save));

    panes_.push_back({&list, widget});
    // The lambda captures the pane's index, not a pointer, because an index stays valid as later
    // push_back calls grow panes_.
    connections_ +=
        list.OnChange.Connect([this, index = panes_.size() - 1] { ListChanged(index); });
}

QWidget* LogFileView::AddButtons() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    auto* ok = new QPushButton("OK", row);
    ok->setObjectName("BitBtn1");
    ok->setDefault(true);
    auto* clear = new QPushButton("Clear", row);
    clear->setObjectName("BitBtn2");
    clear->setAutoDefault(false);
    layout->addWidget(ok);
    layout->addWidget(clear);
    connect(ok, &QPushButton::clicked, this, [this] { model_.BitBtn1Click(); });
    connect(clear, &QPushButton::clicked, this, [this] { model_.BitBtn2Click(); });
    return row;
}

void LogFileView::showEvent(QShowEvent* event) {
    // Syncing before the base handler means the first paint already shows the current entries.
    SyncPanes();
    QDialog::showEvent(event);
}

// Only "Clear" empties a list, and it is seen here at once even while the
// dialog is hidden, so a list cleared and refilled is never mistaken for one
// that only grew.
void LogFileView::ListChanged(std::size_t index) {
    // The flag stays set until the next SyncPane, so a list that is emptied and refilled before
    // the sync still gets its widget cleared.
    if (panes_[index].list->Count() == 0) panes_[index].emptied = true;
    ScheduleSync();
}

void LogFileView::ScheduleSync() {
    // While the dialog is hidden nothing is scheduled, and showEvent catches up. syncPending_
    // turns many changes in one pass of the event loop into a single sync.
    if (!isVisible() || syncPending_) return;
    syncPending_ = true;
    QTimer::singleShot(0, this, [this] { SyncPanes(); });
}

void LogFileView::SyncPanes() {
    // The flag is reset first, so a change made during the sync schedules a new one.
    syncPending_ = false;
    for (auto& pane : panes_) SyncPane(pane);
}

// The lists only grow between two clears, so what the widget shows is a
// prefix of the list and only the new entries need adding.
void LogFileView::SyncPane(Pane& pane) {
    auto& widget = *pane.widget;
    const auto& list = *pane.list;
    if (pane.emptied) widget.clear();
    // The flag is reset even when it was already false, so one Clear causes exactly one widget
    // clear.
    pane.emptied = false;
    QFontMetrics metrics(widget.font());
    // Rows are two pixels taller than the font's line.
    int height = metrics.height() + 2;
    // Appending starts at the widget's count. With 5 rows shown and 8 entries, entries 5, 6 and 7
    // are added.
    for (auto i = static_cast<std::size_t>(widget.count()); i < list.Count(); ++i) {
        auto* item = AppendItem(widget, ToQString(std::string(list[i])));
        // The width is at least kScrollWidth, otherwise the text plus 8. A 1200-pixel path gets
        // 1208, and a short one gets 1000.
        int width = std::max(kScrollWidth, metrics.horizontalAdvance(item->text()) + 8);
        item->setSizeHint(QSize(width, height));
    }
}

}  // namespace twinfold::qt
