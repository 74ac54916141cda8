// The dump column's layout: bytes per line for its width, which rows get measured, the byte
// under the mouse.

#include "monitor/grid/DumpLayout.h"

#include "monitor/grid/GridGeometry.h"
#include "platform/FakeClock.h"

#include <gtest/gtest.h>

#include <string>

namespace baudrill {
namespace {

class DumpLayoutTest : public ::testing::Test {
protected:
    DumpLayoutTest() : traffic(clock, 0, nullptr) {}

    // Appends one received row of `bytes` bytes.
    void Add(std::size_t bytes) { traffic.Receive(std::string(bytes, 'x'), 0, true, {}); }
    const LogLine& Row(std::size_t i) const { return traffic.Rows()[i]; }

    static constexpr int charWidth = 10;
    static constexpr int lineHeight = 16;
    // The two widths differ by 160 pixels for 4 bytes, 40 pixels a byte at a charWidth of 10.
    static constexpr int eightBytes = 346;  // the dump column's width for 8 bytes a line
    static constexpr int fourBytes = 186;

    platform::FakeClock clock;
    TrafficLog traffic;
    DumpLayout layout;
};

TEST_F(DumpLayoutTest, WidthGivesTheBytesPerLineAndEveryRowsHeight)
{
    Add(20);
    Add(3);
    // The returned span runs from first up to, not including, end.
    const RowSpan measured = layout.Update(traffic, eightBytes, charWidth, lineHeight, false);
    EXPECT_EQ(layout.BytesPerRow(), 8);
    EXPECT_EQ(measured.first, 0);
    EXPECT_EQ(measured.end, 2);
    // 20 bytes at 8 a line take 3 lines.
    EXPECT_EQ(Row(0).lineCount, 3);
    // Each row is its lines plus half a line: 3 * 16 + 8 = 56.
    EXPECT_EQ(Row(0).height, 3 * lineHeight + lineHeight / 2);
    // 3 bytes fit one line: 16 + 8 = 24.
    EXPECT_EQ(Row(1).height, lineHeight + lineHeight / 2);
}

TEST_F(DumpLayoutTest, OnlyTheNewRowsAreMeasuredWhileTheWidthStays)
{
    Add(20);
    layout.Update(traffic, eightBytes, charWidth, lineHeight, false);
    // Gives row 0 a stored height of 99, which no measurement would produce.
    traffic.SetRowSize(0, 99, 4);
    Add(9);
    Add(1);
    const RowSpan measured = layout.Update(traffic, eightBytes, charWidth, lineHeight, false);
    // Only rows 1 and 2 are new, so row 0 keeps its height of 99.
    EXPECT_EQ(measured.first, 1);
    EXPECT_EQ(measured.end, 3);
    EXPECT_EQ(Row(0).height, 99);
    // 9 bytes at 8 a line take 2 lines.
    EXPECT_EQ(Row(1).lineCount, 2);
}

TEST_F(DumpLayoutTest, NewWidthMeasuresEveryRowAgainWhileAllKeepsStoredHeights)
{
    Add(20);
    layout.Update(traffic, eightBytes, charWidth, lineHeight, false);
    traffic.SetRowSize(0, 99, 4);  // as a row loaded from the settings file brings its own
    // With the last argument true, the same width leaves row 0's stored height alone.
    layout.Update(traffic, eightBytes, charWidth, lineHeight, true);
    EXPECT_EQ(Row(0).height, 99);
    const RowSpan measured = layout.Update(traffic, fourBytes, charWidth, lineHeight, false);
    EXPECT_EQ(layout.BytesPerRow(), 4);
    EXPECT_EQ(measured.first, 0);
    EXPECT_EQ(measured.end, 1);
    // 20 bytes at 4 a line take 5 lines.
    EXPECT_EQ(Row(0).lineCount, 5);
}

TEST_F(DumpLayoutTest, RowThatIsNotThereMeasuresMinusOne)
{
    // No rows yet, so row 0 is not there.
    EXPECT_EQ(layout.Measure(traffic, 0, false, lineHeight), -1);
    Add(1);
    EXPECT_EQ(layout.Measure(traffic, 0, false, lineHeight), lineHeight + lineHeight / 2);
}

TEST_F(DumpLayoutTest, HoverTakesTheLineAndTheByteUnderTheMouse)
{
    Add(20);
    layout.Update(traffic, eightBytes, charWidth, lineHeight, false);
    // y lies 19 pixels below the margin, 3 into the second 16-pixel line; x lies 2 * charWidth + 5
    // past the margin, giving byte 2.
    EXPECT_TRUE(layout.HoverAt(0, DumpMargin + lineHeight + 3, DumpMargin + 2 * charWidth + 5, charWidth, lineHeight));
    EXPECT_EQ(layout.Hover().row, 0);
    EXPECT_EQ(layout.Hover().line, 1);
    EXPECT_EQ(layout.Hover().byte, 2);
    // A miss returns false and leaves the previous hover in place.
    EXPECT_FALSE(layout.HoverAt(1, -2 * lineHeight, 0, charWidth, lineHeight));  // above every line
    EXPECT_EQ(layout.Hover().row, 0);
}

}  // namespace
}  // namespace baudrill
