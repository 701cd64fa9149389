/*
 * Shows a TDirectoryListBox's entries in a list widget and rebuilds them all from the model on
 * Refresh. Refresh runs at construction, on each model change through RequestRedraw, and after a
 * failed open. Each row stores its entry's level in Qt::UserRole, and IndentDelegate reads it to
 * shift and widen the row. Row changes made by the user go back to the model's item index, and
 * refreshing_ keeps Refresh's own clear and setCurrentRow from doing so. Enter and double click
 * ask the model to open the selected entry; a failure is reported through Desktop.
 */
#include "qt/DirectoryListView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyledItemDelegate>

#include "desktop/Desktop.h"
#include "qt/Strings.h"

namespace twinfold::qt {
namespace {

// Pixels per level: an entry at level 3 starts 30 pixels to the right.
constexpr int kIndentPerLevel = 10;

QIcon GlyphOf(TDirectoryListBox::EntryKind kind, const QStyle* style) {
    // Only Subdirectory gets the closed folder; every other kind, ancestors and the current
    // directory, gets the open one.
    return style->standardIcon(kind == TDirectoryListBox::EntryKind::Subdirectory
                                   ? QStyle::SP_DirClosedIcon
                                   : QStyle::SP_DirOpenIcon);
}

// Indents each entry by its level, as the lines of a tree would.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented(option);
        // Moving the left edge shifts both the icon and the text. At level 2 the drawing starts 20
        // pixels in, while the selection background still spans the full row.
        indented.rect.adjust(index.data(Qt::UserRole).toInt() * kIndentPerLevel, 0, 0, 0);
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The size hint grows by the same amount, so the horizontal scroll range covers the
        // indented text.
        return {size.width() + index.data(Qt::UserRole).toInt() * kIndentPerLevel, size.height()};
    }
};

}  // namespace

DirectoryListView::DirectoryListView(TDirectoryListBox& model, Desktop& desktop, QWidget* parent)
    : ListBoxWidget(parent), model_(model), desktop_(desktop) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 16));
    setItemDelegate(new IndentDelegate(this));
    // RequestRedraw calls Refresh through the Redraw override at once while the list is enabled
    // and throttles it while disabled.
    connections_ += model_.OnChange.Connect([this] { RequestRedraw(); });
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        // row is -1 when the list has no current row, and that is never passed to the model.
        if (!refreshing_ && row >= 0) model_.SetItemIndex(row);
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { OpenSelected(); });
    Refresh();
}

void DirectoryListView::Refresh() {
    // While refreshing_ is set, the currentRowChanged signals caused by clear and setCurrentRow do
    // not reach the model. Disabling updates avoids a repaint per appended item.
    refreshing_ = true;
    setUpdatesEnabled(false);
    clear();
    // Asking the style for an icon reads its image: once per kind.
    using Kind = TDirectoryListBox::EntryKind;
    // The array is indexed by the numeric value of entry.kind, so its order must match the enum:
    // Ancestor, Current, Subdirectory.
    const QIcon glyphs[] = {GlyphOf(Kind::Ancestor, style()), GlyphOf(Kind::Current, style()),
                            GlyphOf(Kind::Subdirectory, style())};
    for (const auto& entry : model_.Items()) {
        AppendItem(*this, ToQString(entry.text), glyphs[static_cast<int>(entry.kind)])
            ->setData(Qt::UserRole, entry.level);
    }
    // The model's index is restored after the rebuild, because clear dropped the current row.
    setCurrentRow(model_.ItemIndex());
    setUpdatesEnabled(true);
    refreshing_ = false;
}

void DirectoryListView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter opens instead of reaching the base handler, and so never the dialog's default
        // button.
        OpenSelected();
        return;
    }
    ListBoxWidget::keyPressEvent(event);
}

// A press below the last entry selects none: the directory stays marked, as
// its model still has it.
void DirectoryListView::mousePressEvent(QMouseEvent* event) {
    if (!indexAt(event->position().toPoint()).isValid()) {
        // The focus is still taken, so the dotted frame and the keys work as after a click on an
        // entry.
        setFocus(Qt::MouseFocusReason);
        return;
    }
    ListBoxWidget::mousePressEvent(event);
}

void DirectoryListView::OpenSelected() {
    if (Status opened = model_.OpenSelected(); !opened.ok()) {
        // On failure the message is shown and the list is rebuilt, so the view shows what the
        // model kept rather than the half-made selection.
        desktop_.Failure(opened.error().message);
        Refresh();
    }
}

}  // namespace twinfold::qt
