/*
 * Draws a two-pixel strip down the left edge of a rich-text control as a child widget of that
 * control, and keeps it placed by filtering the control's resize events. attach makes at most one
 * strip per control, found again through of among direct children, and widens the control's left
 * viewport margin by the strip's width so the text starts to its right. place sizes the strip to
 * the control's height less any bottom separator, then raises it.
 */
#include "monitor/protocols/editor/LeftSeparatorFrame.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

#include "monitor/layouts/BottomSeparatorFrame.h"
#include "monitor/widgets/RichTextCtrl.h"

namespace baudrill {

LeftSeparatorFrame::LeftSeparatorFrame(RichTextCtrl& control) : QWidget(&control)
{
    setObjectName(QStringLiteral("leftSeparatorFrame"));
    // eventFilter returns false, so the control still gets every event the strip watches.
    control.installEventFilter(this);
    place();
}

void LeftSeparatorFrame::attach(RichTextCtrl& control)
{
    if (of(control))
        return;
    new LeftSeparatorFrame(control);
    control.setViewportMargins(control.viewportMargins() + QMargins(thickness, 0, 0, 0));
}

LeftSeparatorFrame* LeftSeparatorFrame::of(const QWidget& control)
{
    return control.findChild<LeftSeparatorFrame*>(QString(), Qt::FindDirectChildrenOnly);
}

void LeftSeparatorFrame::place()
{
    const QWidget* control = parentWidget();
    // The layout's bottom separator lies outside this frame and runs the control's full width.
    const int below = BottomSeparatorFrame::isAttached(control) ? BottomSeparatorFrame::thickness : 0;
    // std::max turns a control shorter than the bottom separator into a zero-height strip instead
    // of a negative one.
    setGeometry(0, 0, thickness, std::max(control->height() - below, 0));
    raise();
}

bool LeftSeparatorFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        place();
    return false;
}

void LeftSeparatorFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Column 0 is dark and column 1 light, each the strip's full height; together they fill the
    // width of thickness 2.
    painter.fillRect(0, 0, 1, height(), palette().color(QPalette::Dark));
    painter.fillRect(1, 0, 1, height(), palette().color(QPalette::Light));
}

}  // namespace baudrill
