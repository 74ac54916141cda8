#include "monitor/traffic/RowBytes.h"

#include "monitor/traffic/LogLine.h"
#include "monitor/settings/SettingsStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

namespace baudrill {
namespace {

std::string Pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

TEST(RowBytes, AppendsInPiecesAndComparesAsText)
{
    RowBytes bytes;
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(bytes, "");
    bytes += "AB";
    bytes.append(std::string_view("\0C", 2));
    EXPECT_EQ(bytes.size(), 4u);
    EXPECT_EQ(bytes, std::string_view("AB\0C", 4));
    EXPECT_FALSE(bytes == "AB");
    bytes.assign(3, 'x');
    EXPECT_EQ(bytes, "xxx");
    bytes.clear();
    EXPECT_EQ(bytes, "");
    EXPECT_EQ(RowBytes("text").str(), "text");
}

TEST(RowBytes, GrowsFarWithoutLosingAByte)
{
    // Notices of a flood, from a few bytes into mapped memory of many megabytes.
    const std::string all = Pattern(48 << 20);
    RowBytes bytes;
    std::size_t at = 0;
    for (std::size_t piece = 1; at < all.size(); piece = piece * 3 + 1) {
        const std::size_t n = std::min(piece, all.size() - at);
        bytes += std::string_view(all).substr(at, n);
        at += n;
    }
    EXPECT_TRUE(bytes.view() == all);
}

TEST(RowBytes, AppendingItsOwnBytesReadsThemBeforeGrowing)
{
    RowBytes bytes("abc");
    for (int i = 0; i < 20; ++i)
        bytes += bytes.view();
    EXPECT_EQ(bytes.size(), 3u << 20);
    EXPECT_EQ(bytes.view().substr(bytes.size() - 6), "abcabc");
}

// A copy of a row, as handed to the log writer, shares its bytes and keeps its own value.
TEST(RowBytes, CopiesShareTheBytesYetEachKeepsItsOwnValue)
{
    LogLine row;
    row.data = "first";
    const LogLine handedOver = row;
    EXPECT_EQ(handedOver.data.data(), row.data.data()) << "the bytes are shared, not copied";

    row.data += " second";
    EXPECT_EQ(row.data, "first second");
    EXPECT_EQ(handedOver.data, "first");

    // The copy that lags behind appends bytes of its own; neither sees the other's.
    RowBytes lagging = handedOver.data;
    lagging += " other";
    EXPECT_EQ(lagging, "first other");
    EXPECT_EQ(row.data, "first second");
    EXPECT_EQ(handedOver.data, "first");
    row.data += " third";
    EXPECT_EQ(row.data, "first second third");
}

// A view of the shared memory may run past this copy's end, over bytes that another copy
// appended; this copy then takes bytes of its own and must still read the whole view.
TEST(RowBytes, AppendsAViewThatRunsPastItsEndIntoAnotherCopysBytes)
{
    RowBytes a("abcde");
    a.append("f");
    RowBytes b = a;
    b.append("gh");
    a.append(b.view().substr(4));
    EXPECT_EQ(a, "abcdefefgh");
    EXPECT_EQ(b, "abcdefgh");
}

TEST(RowBytes, ACopyReadOnAnotherThreadStaysWhileTheRowGrowsOn)
{
    const std::string all = Pattern(8 << 20);
    const std::size_t first = (1 << 20) + 1;  // one byte past a megabyte leaves room to grow into
    RowBytes row(std::string_view(all).substr(0, 1 << 20));
    row += std::string_view(all).substr(1 << 20, 1);
    const RowBytes handedOver = row;
    bool intact = false;
    std::thread writer([&] { intact = handedOver.view() == std::string_view(all).substr(0, first); });
    // In place while there is room, then in bytes of the row's own.
    for (std::size_t at = first; at < all.size(); at += 4096)
        row += std::string_view(all).substr(at, 4096);
    writer.join();
    EXPECT_TRUE(intact);
    EXPECT_TRUE(row.view() == all);
    EXPECT_TRUE(handedOver.view() == std::string_view(all).substr(0, first));
}

// A row written in place, as a load from a file writes it: no byte is copied in between.
TEST(RowBytes, OverwritesInPlaceKeepingItsFrontAndWhatOpKeeps)
{
    const std::string all = Pattern(1 << 20);
    RowBytes row;
    row.resize_and_overwrite(all.size(), [&all](char* bytes, std::size_t count) {
        std::copy(all.begin(), all.end(), bytes);
        return count;
    });
    EXPECT_TRUE(row.view() == all);
    row += "end";
    EXPECT_EQ(row.view().substr(all.size()), "end");

    // Longer: the front stays; shorter: the front that fits; op keeps fewer than it was given.
    RowBytes text("front");
    text.resize_and_overwrite(8, [](char* bytes, std::size_t) {
        std::copy_n("!!!", 3, bytes + 5);
        return 8;
    });
    EXPECT_EQ(text, "front!!!");
    text.resize_and_overwrite(3, [](char*, std::size_t count) { return count; });
    EXPECT_EQ(text, "fro");
    text.resize_and_overwrite(10, [](char* bytes, std::size_t) {
        bytes[3] = 'g';
        return 4;
    });
    EXPECT_EQ(text, "frog");
    text.resize_and_overwrite(0, [](char*, std::size_t count) { return count; });
    EXPECT_TRUE(text.empty());
}

TEST(RowBytes, OverwritingACopyLeavesTheOtherCopysBytes)
{
    RowBytes row("shared bytes");
    const RowBytes handedOver = row;
    row.resize_and_overwrite(6, [](char* bytes, std::size_t count) {
        std::copy_n("SHARED", 6, bytes);
        return count;
    });
    EXPECT_EQ(row, "SHARED");
    EXPECT_EQ(handedOver, "shared bytes");
    EXPECT_NE(row.data(), handedOver.data());
}

TEST(RowBytes, StoresAndLoadsAsAString)
{
    SettingsStream out;
    RowBytes stored(std::string_view("A\0B", 3));
    out % stored;
    SettingsStream in = SettingsStream::ForLoading(out.FramedBytes());
    RowBytes loaded("old");
    in % loaded;
    EXPECT_FALSE(in.IsError());
    EXPECT_EQ(loaded, std::string_view("A\0B", 3));
}

}  // namespace
}  // namespace baudrill
