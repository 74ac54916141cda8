#pragma once

#include <QWidget>

namespace baudrill {

class RichTextCtrl;

// A frame of two lines along a rich-text control's left edge (a dark one beside a light one),
// inside the frames the control has from its layout: it ends above a bottom separator frame.
// The control's text keeps clear of it. A child widget of its own rather than a painting filter,
// so that it draws beside the bottom separator's filter instead of in its way.
class LeftSeparatorFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int thickness = 2;

    // Gives `control` the frame (once; the frame lives as the control's child).
    static void attach(RichTextCtrl& control);
    // The control's frame, or null.
    static LeftSeparatorFrame* of(const QWidget& control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    explicit LeftSeparatorFrame(RichTextCtrl& control);
    void place();
};

}  // namespace baudrill
