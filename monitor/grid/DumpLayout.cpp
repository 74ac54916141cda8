/*
 * Keeps a dump column's row heights current for its width and tracks the byte under the mouse.
 * Update recomputes bytes per line, then measures every row through Measure, which stores each
 * height with SetRowSize, or, at an unchanged width, only the trailing heightless rows; the
 * returned span tells the grid which heights to take.
 */
#include "monitor/grid/DumpLayout.h"

#include "monitor/grid/GridGeometry.h"

#include <algorithm>
#include <climits>

namespace baudrill {

RowSpan DumpLayout::Update(TrafficLog& traffic, int width, int charWidth, int lineHeight, bool all)
{
    bytesPerRow_ = BytesPerDumpLine(width, charWidth);
    const std::vector<LogLine>& rows = traffic.Rows();
    // Rows are indexed by int, so a longer log is clamped to INT_MAX.
    const int count = static_cast<int>(std::min<std::size_t>(rows.size(), INT_MAX));
    if (!all && width == dumpWidth_) {
        int first = count;
        // Walks back from the newest row and stops at the first that has a height: with ten rows
        // and the last two heightless, the span is {8, 10}.
        while (first > 0 && rows[static_cast<std::size_t>(first - 1)].height <= 0)
            Measure(traffic, --first, false, lineHeight);
        return {first, count};
    }
    // Stored before measuring, so the next call at this width takes the short path.
    dumpWidth_ = width;
    for (int i = 0; i < count; ++i)
        Measure(traffic, i, all, lineHeight);
    return {0, count};
}

int DumpLayout::Measure(TrafficLog& traffic, int i, bool keep, int lineHeight) const
{
    if (i < 0 || static_cast<std::size_t>(i) >= traffic.Rows().size())
        return -1;
    const LogLine& row = traffic.Rows()[static_cast<std::size_t>(i)];
    if (!keep || row.height <= 0) {
        const RowSize size = SizeOfRow(row, bytesPerRow_, lineHeight);
        traffic.SetRowSize(i, size.height, size.lineCount);
    }
    return row.height;
}

bool DumpLayout::HoverAt(int row, int yInRow, int xInDump, int charWidth, int lineHeight)
{
    const int line = DumpLineAt(yInRow, lineHeight);
    if (line < 0)
        return false;
    hover_.row = row;
    hover_.line = line;
    hover_.byte = DumpByteAt(xInDump, charWidth, bytesPerRow_);
    return true;
}

}  // namespace baudrill
