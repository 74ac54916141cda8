#pragma once

#include "monitor/traffic/TrafficLog.h"

namespace baudrill {

// The grid position under the mouse: a row, a dump line of it and a byte of that line (-1:
// none).
struct DumpHover {
    int row = -1;
    int line = -1;
    int byte = -1;
};

// The rows [first, end) whose heights were measured, for the grid to take.
struct RowSpan {
    int first = 0;
    int end = 0;
};

// The layout of a port's dump column: bytes per dump line for the column's width, the rows'
// heights at that width, and the byte under the mouse. No Qt: the port reads the widths and
// positions from the grid and hands the heights back to it.
class DumpLayout {
public:
    // Takes the column's `width`. With `all`, or when the width changed, every row is measured
    // again (`all` keeps a height a row already has, as loaded rows bring theirs); otherwise
    // only the newest rows that lack a height: the ones added or grown since.
    RowSpan Update(TrafficLog& traffic, int width, int charWidth, int lineHeight, bool all);
    // Measures row `i` unless `keep` and it has a height; its height, or -1 for no such row.
    int Measure(TrafficLog& traffic, int i, bool keep, int lineHeight) const;
    // The mouse at `yInRow` below the top of `row` and `xInDump` right of the dump column's
    // left edge. False when that is no dump line, which leaves the hover as it was.
    bool HoverAt(int row, int yInRow, int xInDump, int charWidth, int lineHeight);

    int BytesPerRow() const { return bytesPerRow_; }
    const DumpHover& Hover() const { return hover_; }

private:
    int dumpWidth_ = -1;  // matches no real column width
    int bytesPerRow_ = 1;
    DumpHover hover_;
};

}  // namespace baudrill
