// The ports' rows within what the settings file can hold, with small limits in place of the
// format's 2 GiB.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "monitor/send/SendSlot.h"
#include "monitor/settings/PortItems.h"
#include "monitor/settings/PortRows.h"
#include "monitor/settings/SettingsFileBytes.h"
#include "monitor/settings/SettingsStream.h"
#include "monitor/settings/WindowItems.h"
#include "monitor/text/ProgramTexts.h"
#include "tests/support/NamedCase.h"
#include "tests/support/monitor/RecordedSettings.h"
#include "tests/support/monitor/SettingsBytes.h"

namespace baudrill::test {
namespace {

LogLine Row(int direction, std::string bytes, std::string time, std::string name = "", std::string values = "")
{
    LogLine row;
    row.direction = direction;
    row.data = bytes;
    row.protoName = std::move(name);
    row.protoValues = std::move(values);
    row.timeText = std::move(time);
    row.height = 60;
    row.lineCount = 3;
    return row;
}

// Bytes that tell their place: the byte at i is i modulo 251.
std::string Counting(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

std::string Joined(const std::vector<LogLine>& rows)
{
    std::string bytes;
    for (const LogLine& row : rows)
        bytes += row.data.str();
    return bytes;
}

TEST(PortRows, LongRowIsStoredAsConsecutiveRowsOfAtMostTheLongestString)
{
    const std::string long40 = Counting(40);
    const std::string exactly16 = Counting(16);
    std::vector<LogLine> rows{Row(RowReceived, long40, "00:01.002", "P", " 5"), Row(RowSent, exactly16, "00:01.100")};

    SettingsStream out(SettingsLimits{16, SettingsLimits{}.fileBytes});
    SerializeRows(out, rows);
    ASSERT_FALSE(out.IsError());
    // Pieces of 16, 16 and 8 bytes, with the row's direction and time; the first keeps the
    // protocol and values, none a height. A row of exactly the longest string stays as it is.
    LogLine first = Row(RowReceived, long40.substr(0, 16), "00:01.002", "P", " 5");
    LogLine second = Row(RowReceived, long40.substr(16, 16), "00:01.002");
    LogLine third = Row(RowReceived, long40.substr(32), "00:01.002");
    for (LogLine* piece : {&first, &second, &third})
        piece->height = piece->lineCount = 0;
    const std::string stored(out.Content());
    EXPECT_EQ(stored,
              Bytes({4 + 1}) + StoredBytes(first) + StoredBytes(second) + StoredBytes(third) + StoredBytes(rows[1]));
    EXPECT_EQ(StoredRowBytes(rows[0], 16), stored.size() - 1 - StoredBytes(rows[1]).size());
    EXPECT_EQ(StoredPieceCount(rows[0], 16), 3u);

    SettingsStream in = LoadingContent(stored);
    std::vector<LogLine> loaded;
    SerializeRows(in, loaded);
    EXPECT_TRUE(in.IsFrameComplete());
    ASSERT_EQ(loaded.size(), 4u);
    EXPECT_EQ(Joined({loaded[0], loaded[1], loaded[2]}), long40);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::tie(loaded[i].direction, loaded[i].timeText), std::tie(rows[0].direction, rows[0].timeText));
    EXPECT_EQ(loaded[3], rows[1]);
}

struct ShareCase : NamedCase {
    // Per port, the bytes of its newest 1, 2, ... rows.
    std::vector<std::vector<std::uint64_t>> newestRowBytes;
    std::uint64_t budget;
    // What each port keeps under the share.
    std::vector<std::uint64_t> kept;
};

const ShareCase shareCases[] = {
    {"every row fits", {{10, 20}, {5}, {}}, 35, {20, 5, 0}},
    {"a quiet port keeps its rows while a flood loses its oldest", {{10, 20, 30, 40, 50}, {5, 10}}, 35, {20, 10}},
    {"floods of the same rows share the budget evenly", {{10, 20, 30, 40}, {10, 20, 30, 40}}, 65, {30, 30}},
    {"a budget below every newest row keeps none", {{50, 60}, {40}}, 30, {0, 0}},
    // The file holds the end of a log: a newest row too large is not skipped for older ones.
    {"a large newest row keeps the older rows out", {{10, 110, 111}, {100, 101, 102}}, 60, {10, 0}},
};

class RowShares : public testing::TestWithParam<ShareCase> {};

TEST_P(RowShares, KeepEachPortsNewestRowsWithinTheBudget)
{
    const ShareCase& c = GetParam();
    const std::uint64_t share = RowBytesPerPort(c.newestRowBytes, c.budget);
    std::vector<std::uint64_t> kept;
    for (const std::vector<std::uint64_t>& port : c.newestRowBytes) {
        std::uint64_t bytes = 0;
        for (std::uint64_t b : port)
            if (b <= share)
                bytes = b;
        kept.push_back(bytes);
    }
    EXPECT_EQ(kept, c.kept);
}

INSTANTIATE_TEST_SUITE_P(RowShares, RowShares, testing::ValuesIn(shareCases), CaseName<ShareCase>);

using Port = RecordedPort;

// A window's settings, stored with limits and loaded back.
struct Settings : RecordedSettings {
    std::optional<std::string> Stored(const SettingsLimits& limits)
    {
        return SettingsFileBytes(limits, [this](SettingsStream& stream) { Serialize(stream); });
    }

    // True when the whole file loaded.
    bool Load(std::string file)
    {
        SettingsStream stream = SettingsStream::ForLoading(std::move(file));
        Serialize(stream);
        return stream.IsFrameComplete();
    }
};

// Three ports: a quiet one, one under a flood of rows and one without rows.
Settings ThreePorts()
{
    Settings s;
    s.names = {"ttyQUIET", "ttyFLOOD", "ttyIDLE"};
    s.ports.resize(3);
    for (int i = 0; i < 3; ++i)
        s.ports[static_cast<std::size_t>(i)].baud = 1200 * (i + 1);
    s.ports[0].rows = {Row(RowSent, "AT\r", "00:00.500"), Row(RowReceived, "OK\r\n", "00:00.510", "reply", " OK")};
    for (int i = 0; i < 200; ++i)
        s.ports[1].rows.push_back(Row(i % 2, Counting(30 + i % 7), "00:02.000"));
    s.ports[1].asciiSlots[3].entry = "kept with every slot";
    return s;
}

TEST(SettingsFileBytes, RowsPastTheFileLeaveOutTheOldestAndKeepEveryPort)
{
    Settings stored = ThreePorts();
    const std::optional<std::string> unlimited = stored.Stored(SettingsLimits{});
    ASSERT_TRUE(unlimited);
    const SettingsLimits limits{64, 2000};
    ASSERT_GT(unlimited->size(), limits.fileBytes);

    const std::optional<std::string> file = stored.Stored(limits);
    ASSERT_TRUE(file);
    EXPECT_LE(file->size(), limits.fileBytes);
    Settings loaded;
    ASSERT_TRUE(loaded.Load(*file));
    ASSERT_EQ(loaded.names, stored.names);
    ASSERT_EQ(loaded.ports.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(loaded.ports[i].baud, stored.ports[i].baud);
    EXPECT_EQ(loaded.ports[1].asciiSlots[3].entry, "kept with every slot");

    // The quiet port keeps all its rows, the flood its newest, the idle port none.
    const auto fields = [](const std::vector<LogLine>& rows, std::size_t from) {
        std::vector<std::tuple<int, std::string, std::string, std::string, std::string>> out;
        for (std::size_t i = from; i < rows.size(); ++i)
            out.emplace_back(rows[i].direction, rows[i].data.str(), rows[i].protoName, rows[i].protoValues,
                             rows[i].timeText);
        return out;
    };
    EXPECT_EQ(fields(loaded.ports[0].rows, 0), fields(stored.ports[0].rows, 0));
    const std::vector<LogLine>& flood = loaded.ports[1].rows;
    ASSERT_FALSE(flood.empty());
    ASSERT_LT(flood.size(), stored.ports[1].rows.size());
    const std::size_t firstKept = stored.ports[1].rows.size() - flood.size();
    EXPECT_EQ(fields(flood, 0), fields(stored.ports[1].rows, firstKept));
    EXPECT_TRUE(loaded.ports[2].rows.empty());
    // Only what the file cannot hold is left out: the next older row would not have fitted.
    EXPECT_GT(file->size() + StoredRowBytes(stored.ports[1].rows[firstKept - 1], 64), limits.fileBytes);
}

TEST(SettingsFileBytes, FileWithinTheLimitsIsStoredAsWithoutThem)
{
    Settings stored = ThreePorts();
    stored.ports[0].rows.push_back(Row(RowReceived, Counting(300), "00:03.000", "P", " 1 2"));
    SettingsStream plain;
    stored.Serialize(plain);
    EXPECT_EQ(stored.Stored(SettingsLimits{}), plain.FramedBytes());
    EXPECT_EQ(stored.Stored(SettingsLimits{300, plain.FramedBytes().size()}), plain.FramedBytes());
}

TEST(SettingsFileBytes, ItemsBesideTheRowsThatTheFileCannotHoldStoreNothing)
{
    Settings stored = ThreePorts();
    // The ports and the window's items alone are larger than the file.
    EXPECT_FALSE(stored.Stored(SettingsLimits{64, 200}));
    // An entry longer than a string can be.
    stored.ports[2].hexSlots[0].entry = std::string(65, 'x');
    EXPECT_FALSE(stored.Stored(SettingsLimits{64, SettingsLimits{}.fileBytes}));
}

}  // namespace
}  // namespace baudrill::test
