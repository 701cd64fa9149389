/*
 * Gives list widgets a dotted focus frame, a context menu that opens from the keyboard, and a
 * throttled redraw hook for subclasses. FocusItem picks the current item or, failing that, the
 * first one. FocusFrame turns it into the rectangle used by both paintEvent and
 * RequestContextMenu, so the frame and the menu position agree. RequestRedraw calls Redraw at once
 * while the list is enabled. While it is disabled, RequestRedraw sets redrawPending_ and starts a
 * 100 ms timer, and either the timer or re-enabling runs the one pending redraw.
 */
#include "qt/ListBoxWidget.h"

#include <QTimer>

#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

namespace twinfold::qt {

QListWidgetItem* AppendItem(QListWidget& list, const QString& text, const QIcon& icon) {
    auto* item = new QListWidgetItem(icon, text);
    // The item is built without a list and added afterwards, which is the linear-time path
    // explained in the header.
    list.addItem(item);
    return item;
}

ListBoxWidget::ListBoxWidget(QWidget* parent) : QListWidget(parent) {}

QListWidgetItem* ListBoxWidget::FocusItem() const {
    if (QListWidgetItem* current = currentItem()) return current;
    // This is null only when the list is empty.
    return count() > 0 ? item(0) : nullptr;
}

namespace {

constexpr int kDisabledRedrawMs = 100;

}  // namespace

void ListBoxWidget::RequestRedraw() {
    if (isEnabled()) {
        // Clearing the flag turns a timer that is already queued into a no-op when it fires.
        redrawPending_ = false;
        Redraw();
        return;
    }
    // Further requests add no timer: 500 model changes within 100 ms lead to one Redraw.
    if (redrawPending_) return;
    redrawPending_ = true;
    // Ten times a second is more than anyone reads a list that runs past.
    QTimer::singleShot(kDisabledRedrawMs, this, [this] { RedrawPending(); });
}

void ListBoxWidget::RedrawPending() {
    // The flag may already be false because re-enabling or an enabled request drew the list before
    // the timer fired.
    if (!redrawPending_) return;
    redrawPending_ = false;
    Redraw();
}

void ListBoxWidget::changeEvent(QEvent* event) {
    QListWidget::changeEvent(event);
    // On re-enable the pending redraw runs now instead of waiting for the timer.
    if (event->type() == QEvent::EnabledChange && isEnabled()) RedrawPending();
}

QRect ListBoxWidget::FocusFrame() const {
    if (QListWidgetItem* at = FocusItem()) return visualItemRect(at);
    // An empty list gets a frame inset by one pixel inside the viewport.
    return viewport()->rect().adjusted(1, 1, -1, -1);
}

void ListBoxWidget::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);
    // The frame is drawn only with the focus; focusInEvent and focusOutEvent repaint the viewport
    // to add or remove it.
    if (!hasFocus()) return;
    QPainter painter(viewport());
    const QListWidgetItem* at = FocusItem();
    const auto role =
        at != nullptr && at->isSelected() ? QPalette::HighlightedText : QPalette::Text;
    painter.setPen(QPen(palette().color(role), 1, Qt::DotLine));
    // A rectangle outline drawn with a one-pixel pen is one pixel wider and taller than the
    // rectangle, so shrinking it keeps the frame inside the item.
    painter.drawRect(FocusFrame().adjusted(0, 0, -1, -1));
}

void ListBoxWidget::keyPressEvent(QKeyEvent* event) {
    const bool menuKey = event->key() == Qt::Key_Menu ||
                         (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (!menuKey) return QListWidget::keyPressEvent(event);
    event->accept();
    RequestContextMenu();
}

void ListBoxWidget::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    viewport()->update();
}

void ListBoxWidget::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    viewport()->update();
}

void ListBoxWidget::RequestContextMenu() {
    if (QListWidgetItem* at = FocusItem()) scrollToItem(at);
    const QRect frame = FocusFrame();
    // The point is placed half a row height in from the left edge, vertically centred. For a
    // 20-pixel row at x 0, that is x 10.
    const QPoint at(frame.left() + frame.height() / 2, frame.center().y());
    // AttachContextMenu sets CustomContextMenu, so lists that use it get the signal. Others get a
    // synthesized keyboard context-menu event carrying the global position.
    if (contextMenuPolicy() == Qt::CustomContextMenu) {
        emit customContextMenuRequested(at);
        return;
    }
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, viewport()->mapToGlobal(at));
    contextMenuEvent(&request);
}

void AttachContextMenu(QListWidget* list, QMenu* menu) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        list, &QWidget::customContextMenuRequested, menu,
        [list, menu](const QPoint& at) { menu->exec(list->viewport()->mapToGlobal(at)); });
}

}  // namespace twinfold::qt
