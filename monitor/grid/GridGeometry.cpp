/*
 * Computes the pixel layout of the log grid's Dump column: how many bytes fit on a dump line, how
 * many dump lines and pixels a row takes, which part of a row and which of its dump lines the
 * scrolled view shows, and which line and byte lie under a point. The functions keep no state and
 * share only DumpMargin. The hit tests use the same widths as BytesPerDumpLine and HexOffset. Sums
 * of positions and heights are formed in 64 bits so they cannot overflow int.
 */
#include "monitor/grid/GridGeometry.h"

#include <algorithm>
#include <cstdint>

namespace baudrill {

namespace {

// Rounds toward minus infinity where `/` truncates: FloorDiv(-3, 4) has q = 0 and a nonzero
// remainder with mixed signs, so it gives -1, which DumpByteAt turns into -1 for a point left of
// the margin.
int FloorDiv(int a, int b)
{
    const int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

int BytesPerDumpLine(int dumpWidth, int charWidth)
{
    if (charWidth <= 0)
        return 1;
    // Example: dumpWidth 406 and charWidth 8 give ((400 / 8) - 2) / 4 = 12 bytes, whose 12
    // characters, gap of 2 and 36 hex characters fill exactly 50 characters.
    const int n = ((dumpWidth - 6) / charWidth - 2) / 4;
    return n > 1 ? n : 1;
}

int HexOffset(int bytesPerRow, int charWidth) { return (bytesPerRow + 2) * charWidth; }

int DumpLineCount(const LogLine& row, int bytesPerRow)
{
    const std::size_t perLine = static_cast<std::size_t>(std::max(bytesPerRow, 1));
    // Rounds up: 17 bytes at 8 per line give (17 + 7) / 8 = 3 lines; a row without bytes gives 0,
    // which the clamp raises to 1.
    const std::size_t lines = (row.data.size() + perLine - 1) / perLine;
    int count = static_cast<int>(std::clamp<std::size_t>(lines, 1, INT32_MAX));
    if (!row.protoName.empty() && !row.protoValues.empty())
        count = std::max(count, 2);
    return count;
}

RowSize SizeOfRow(const LogLine& row, int bytesPerRow, int lineHeight)
{
    RowSize size;
    size.lineCount = DumpLineCount(row, bytesPerRow);
    // Example: 3 lines of 16 pixels give 48 + 8 = 56.
    const std::int64_t height = std::int64_t{size.lineCount} * lineHeight + lineHeight / 2;
    size.height = static_cast<int>(std::min<std::int64_t>(height, INT32_MAX));
    return size;
}

void MeasureRow(LogLine& row, int bytesPerRow, int lineHeight)
{
    const RowSize size = SizeOfRow(row, bytesPerRow, lineHeight);
    row.lineCount = size.lineCount;
    row.height = size.height;
}

RowBand VisibleBand(int y, int height, int scroll, int viewHeight)
{
    const std::int64_t end = std::int64_t{y} + height;
    const std::int64_t viewEnd = std::int64_t{scroll} + viewHeight;
    RowBand band;
    band.visible = end >= scroll && y <= viewEnd;
    band.top = std::max(y, scroll);
    band.bottom = static_cast<int>(std::min(end, viewEnd));
    return band;
}

LineRange VisibleDumpLines(int y, int height, int scroll, int viewHeight, int lineHeight, int lineCount)
{
    const std::int64_t viewEnd = std::int64_t{scroll} + viewHeight;
    if (lineHeight <= 0 || lineCount <= 0 || viewEnd < y)
        return {};
    LineRange range;
    range.first = y >= scroll ? 0 : static_cast<int>((std::int64_t{scroll} - y) / lineHeight);
    // When the row ends inside the view every line to the end is shown; otherwise with viewEnd 150
    // and y 60 the last is 90 / 16 = 5.
    range.last = std::int64_t{y} + height <= viewEnd ? lineCount - 1 : static_cast<int>((viewEnd - y) / lineHeight);
    // The half line of room below the last dump line holds no line of its own.
    range.last = std::min(range.last, lineCount - 1);
    return range;
}

int DumpLineAt(int yInRow, int lineHeight)
{
    if (lineHeight <= 0)
        return -1;
    // Truncating, so the margin above the first line still counts as that line.
    return (yInRow - DumpMargin) / lineHeight;
}

int DumpByteAt(int x, int charWidth, int bytesPerRow)
{
    if (charWidth <= 0)
        return -1;
    // Example: 12 bytes per line at width 8 put the hex part at 14 * 8 + 4 = 116, while the
    // characters end at 12 * 8 + 4 = 100; x from 101 to 115 falls in the gap and stays -1.
    const int hexStart = HexOffset(bytesPerRow, charWidth) + DumpMargin;
    int byte = -1;
    // The characters are drawn from the margin on, so byte k stands at margin + k * width.
    if (x <= bytesPerRow * charWidth + DumpMargin)
        byte = FloorDiv(x - DumpMargin, charWidth);
    else if (x >= hexStart)
        byte = (x - hexStart) / (3 * charWidth);
    // Each hex byte takes three characters, so x = 130 gives 14 / 24 = byte 0, and a point past
    // the last byte gives bytesPerRow or more, hence -1.
    return byte >= 0 && byte < bytesPerRow ? byte : -1;
}

bool AtScrollEdge(int scroll, int totalHeight, int controlHeight)
{
    return scroll == 0 || std::int64_t{scroll} >= std::int64_t{totalHeight} - controlHeight;
}

}  // namespace baudrill
