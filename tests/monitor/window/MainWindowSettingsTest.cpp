/*
 * Settings files are stored from a MainWindow and loaded back into one, and the bytes are compared
 * with fixtures built by the SettingsBytes helpers. A file is a frame starting with "data" around
 * this content: the version text, a 34-byte window placement, the grid header, the current tab,
 * the port names and each port's items. Ports sit on fake devices put straight into the window's
 * map, so no device is opened. The tests cover loading the geometry, window states and column
 * shares, and what a load does with another version, damage, size limits and symlinks. On a file
 * that does not load whole, a .bak copy is kept beside it. Each test works in its own temporary
 * folder and data home.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "monitor/text/ProgramTexts.h"
#include "monitor/window/SettingsFile.h"
#include "monitor/files/WholeFile.h"
#include "monitor/window/MainWindow.h"
#include "platform/FakeCommDevice.h"
#include "platform/SystemClock.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/PortHarness.h"
#include "tests/support/gui/SettingsWindowSupport.h"
#include "tests/support/monitor/SettingsBytes.h"
#include "tests/support/NamedCase.h"
#include "tests/support/TempFolder.h"

namespace baudrill::test {
namespace {

namespace fs = std::filesystem;

// A std::string is stored as one length byte and then its characters. "Baudrill v1.1.8" takes 1 +
// 15 bytes, as the first store test checks.
std::string StringBytes(const std::string& s) { return StoredBytes(s); }

// The placement of a normal window whose normal and current rectangles are the same.
std::string NormalPlacement(int x, int y, int w, int h)
{
    // The placement holds edges, not sizes. For example, (40, 50, 1200, 700) becomes {40, 50,
    // 1240, 750}, layout version 1, no state flags.
    return PlacementFixture(1, {x, y, x + w, y + h}, {x, y, x + w, y + h}, 0);
}

// The header of the main window's grid as it is made: four columns of ratios 4, 11, 11, 90.
const std::vector<double> defaultRatios{4, 11, 11, 90};

// Members are made in their order of declaration: dataHome, then temp, then folder and path, which
// read temp, then the window.
class MainWindowSettings : public testing::Test {
protected:
    // A port put straight into the window's map, on a fake device.
    SerPort& AddFakePort(const std::string& name)
    {
        // The fake device runs on the system clock, so the port never opens a real device. The
        // SerPort shares the window's grid and control groups like a port the window made.
        auto serial =
            std::make_unique<SerialPort>(std::make_unique<platform::FakeCommDevice>(platform::SystemClock::Instance()));
        // The map key is the bare name, while the port's device path is "/dev/" plus the name.
        return window.ports.Add(
            name, std::make_unique<SerPort>(std::move(serial), "/dev/" + name, &window, &window.logGrid,
                                            &window.settingsGroup, &window.sendGroup, &window.protoSendGroup,
                                            &window.asciiSendGroup, &window.hexSendGroup));
    }

    std::string StoredFile()
    {
        // The bytes read back include the four-byte frame start, so they compare with FramedFile
        // output.
        EXPECT_TRUE(StoreSettingsFile(window, path));
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(path, bytes));
        return bytes;
    }

    // A failed ASSERT ends only this helper, and the calling test goes on.
    void WriteFile(const std::string& content) { ASSERT_TRUE(WriteFileReplacing(path, FramedFile(content))); }

    // The content from the version text up to the port names, as the window holds it now.
    std::string HeadOfContent(int tab)
    {
        // The placement is built from the window's current geometry, written as a normal window
        // whose two rectangles are equal. The header is always the grid's default, since these
        // tests leave the columns untouched.
        const QRect g = window.geometry();
        return StringBytes(VersionText) + NormalPlacement(g.x(), g.y(), g.width(), g.height()) +
               HeaderFixture(defaultRatios) + Int32Bytes(tab);
    }

    // A file whose header holds these ratios, with no tab and no ports after it.
    void WriteHeader(const std::vector<double>& ratios)
    {
        // A tab of -1 and a name count byte of 1 mean no ports. The count byte is one more than
        // the number of names: 2 for one port, 3 for two.
        WriteFile(StringBytes(VersionText) + NormalPlacement(40, 50, 1200, 700) + HeaderFixture(ratios) +
                  Int32Bytes(-1) + Bytes({1}));
    }

    // Rows stored as they would come back: without the grid's height and line count.
    static std::vector<std::tuple<int, std::string, std::string, std::string, std::string>> RowFields(
        const std::vector<LogLine>& rows, std::size_t from = 0)
    {
        // Rows before `from` are skipped, so the rows of a stored port can be lined up with the
        // last rows of a longer original.
        std::vector<std::tuple<int, std::string, std::string, std::string, std::string>> fields;
        for (std::size_t i = from; i < rows.size(); ++i)
            fields.emplace_back(rows[i].direction, rows[i].data.str(), rows[i].protoName, rows[i].protoValues,
                                rows[i].timeText);
        return fields;
    }

    static LogLine Row(int direction, std::string bytes, std::string time)
    {
        // Only direction, bytes and time are set. Every other field keeps LogLine's defaults.
        LogLine row;
        row.direction = direction;
        row.data = bytes;
        row.timeText = std::move(time);
        return row;
    }

    // The file of a window with one port on a missing device and a few rows, stored at `where`.
    std::string StoreOnePortFile(const std::string& where)
    {
        // The version is set as a run of this program would have it, so a later load accepts the
        // stored file.
        window.storedVersion = VersionText;
        SerPort& port = AddFakePort("ttyNOPE0");
        test::PortHarness::SettingsOf(port).baud = 19200;
        // Five rows of 40 bytes each, of the letters a to e, with directions 0, 1, 0, 1, 0.
        for (int i = 0; i < 5; ++i)
            PortHarness::AddRows(port, {Row(i % 2, std::string(40, static_cast<char>('a' + i)), "00:01.000")});
        EXPECT_TRUE(StoreSettingsFile(window, where));
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(where, bytes));
        return bytes;
    }

    // Loads the file into a window as the next run does, then stores it as that run ends.
    static void LoadAndStore(const std::string& at)
    {
        // The load's result is ignored on purpose. Damaged files fail to load, and the store must
        // still happen, since that is when the program keeps the .bak copy.
        std::unique_ptr<MainWindow> next = ProgramWindow();
        LoadSettingsFile(*next, at);
        next->storedVersion = VersionText;
        EXPECT_TRUE(StoreSettingsFile(*next, at));
    }

    // The protocol editor of every window reads and writes its files in here.
    TemporaryDataHome dataHome;
    TempFolder temp;
    const fs::path folder = temp.Path();
    const std::string path = (folder / SettingsFileName).string();
    // A plain window, never shown unless a test shows it, with no ports until AddFakePort adds
    // them.
    MainWindow window;
};

TEST_F(MainWindowSettings, StoreWritesVersionPlacementHeaderTabAndPorts)
{
    window.storedVersion = VersionText;
    window.setGeometry(40, 50, 1200, 700);
    SerPort& first = AddFakePort("ttyS7");
    SerPort& second = AddFakePort("ttyUSB0");
    test::PortHarness::SettingsOf(second).baud = 115200;
    // Two default rows on the second port. These go into its items, not into the window's part of
    // the file.
    PortHarness::SetRows(second, std::vector<LogLine>(2));

    const std::string file = StoredFile();
    const std::string head = HeadOfContent(window.mainTabs.currentIndex());
    // The frame begins with the four bytes "data".
    ASSERT_EQ(file.substr(0, 4), "data");
    // Content starts after the frame's 4 bytes: 1 + 15 bytes of version, 34 of placement, then 54
    // of header, which is 2 + 13 bytes for each of the four columns.
    EXPECT_EQ(file.substr(4, 1 + 15 + 34 + 54), StringBytes("Baudrill v1.1.8") +
                                                    PlacementFixture(1, {40, 50, 1240, 750}, {40, 50, 1240, 750}, 0) +
                                                    HeaderFixture({4, 11, 11, 90}));
    EXPECT_EQ(file.substr(4, head.size()), head);

    SettingsStream firstItems, secondItems;
    first.Serialize(firstItems);
    second.Serialize(secondItems);
    // Count byte 3 for two names, each after its length byte (5 for ttyS7, 7 for ttyUSB0). Then
    // each port's items follow, in the order the ports were added.
    const std::string content = head + Bytes({3, 5}) + "ttyS7" + Bytes({7}) + "ttyUSB0" +
                                std::string(firstItems.Content()) + std::string(secondItems.Content());
    EXPECT_EQ(file, FramedFile(content));
}

TEST_F(MainWindowSettings, StoreReplacesTheOldFile)
{
    // The old file is 5000 bytes of junk, so a store that only overwrote its start would leave a
    // tail.
    ASSERT_TRUE(WriteFileReplacing(path, std::string(5000, 'x')));
    window.storedVersion = VersionText;
    const std::string file = StoredFile();
    // With no ports, the content ends at the name count byte of 1.
    EXPECT_EQ(file, FramedFile(HeadOfContent(window.mainTabs.currentIndex()) + Bytes({1})));
    // Only the settings file is left in the folder, with no copy or temporary file beside it.
    EXPECT_EQ(temp.EntryCount(), 1);
}

TEST_F(MainWindowSettings, AnotherVersionLoadsNothingMore)
{
    window.setGeometry(40, 50, 1200, 700);
    WriteFile(StringBytes("Baudrill v1.1.7") + PlacementFixture(1, {10, 10, 310, 210}, {10, 10, 310, 210}, 0x40) +
              HeaderFixture(defaultRatios) + Int32Bytes(0) + Bytes({2, 4}) + "COM1");
    // A version text other than this program's makes the load return false. The version read is
    // kept in storedVersion, and the placement, state and ports that follow are not applied.
    EXPECT_FALSE(LoadSettingsFile(window, path));
    EXPECT_EQ(window.storedVersion, "Baudrill v1.1.7");
    EXPECT_EQ(window.geometry(), QRect(40, 50, 1200, 700));
    EXPECT_FALSE(window.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window.ports.GetCount(), 0);
}

TEST_F(MainWindowSettings, MissingOrForeignFileLoadsNothing)
{
    window.setGeometry(40, 50, 1200, 700);
    // Loading a file that does not exist fails and changes nothing.
    EXPECT_FALSE(LoadSettingsFile(window, path));
    std::string foreign = FramedFile(StringBytes(VersionText) + NormalPlacement(10, 10, 300, 200));
    // The first byte of the frame start is changed, so the frame is no longer recognised.
    foreign[0] = 'D';
    ASSERT_TRUE(WriteFileReplacing(path, foreign));
    EXPECT_FALSE(LoadSettingsFile(window, path));
    EXPECT_EQ(window.geometry(), QRect(40, 50, 1200, 700));
}

TEST_F(MainWindowSettings, NormalRectangleStatesAndColumnSharesAreLoaded)
{
    window.setGeometry(40, 50, 1200, 700);
    // Maximised: the current rectangle is the screen's, the normal one is what comes back.
    WriteFile(StringBytes(VersionText) + PlacementFixture(0, {30, 40, 1130, 690}, {0, 0, 800, 800}, 0x40) +
              HeaderFixture({1, 1, 1, 3}) + Int32Bytes(-1) + Bytes({1}));
    // Version 0 placements load too. The geometry comes from the normal rectangle: {30, 40, 1130,
    // 690} gives QRect(30, 40, 1100, 650).
    EXPECT_TRUE(LoadSettingsFile(window, path));
    EXPECT_EQ(window.geometry(), QRect(30, 40, 1100, 650));
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(window.windowState() & Qt::WindowMinimized);
    EXPECT_EQ(window.logGrid.columnRatios(), (std::vector<double>{1, 1, 1, 3}));
    // Shares become widths only once the grid is shown at a size. With ratios 1, 1, 1, 3, the last
    // column is about three times the first, within rounding.
    showResized(window, 1200, 700);
    const std::vector<int> loaded = window.logGrid.columnWidths();
    EXPECT_NEAR(loaded.back(), 3 * loaded.front(), 3);

    // Minimised after maximised keeps both; full screen alone is not restored.
    WriteFile(StringBytes(VersionText) + PlacementFixture(1, {30, 40, 1130, 690}, {30, 40, 1130, 690}, 0xC0) +
              HeaderFixture(defaultRatios) + Int32Bytes(-1) + Bytes({1}));
    // 0xC0 is 0x80 and 0x40 together, and both states are set.
    EXPECT_TRUE(LoadSettingsFile(window, path));
    EXPECT_TRUE(window.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
    WriteFile(StringBytes(VersionText) + PlacementFixture(1, {30, 40, 1130, 690}, {0, 0, 800, 800}, 0x20) +
              HeaderFixture(defaultRatios) + Int32Bytes(-1) + Bytes({1}));
    // 0x20 alone gives no restored state: not minimised, not maximised, not full screen.
    EXPECT_TRUE(LoadSettingsFile(window, path));
    EXPECT_EQ(window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen),
              Qt::WindowNoState);

    // A placement of no size is left alone, state and all.
    window.setWindowState(Qt::WindowMaximized);
    WriteFile(StringBytes(VersionText) + PlacementFixture(1, {10, 10, 10, 10}, {10, 10, 10, 10}, 0) +
              HeaderFixture(defaultRatios) + Int32Bytes(-1) + Bytes({1}));
    // Left equals right and top equals bottom, so the placement has no size. The load still
    // succeeds and leaves the maximised state in place.
    EXPECT_TRUE(LoadSettingsFile(window, path));
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
}

struct RatioCase : NamedCase {
    std::vector<double> ratios;
    // True when the load should apply the ratios; false when the grid should keep the widths it
    // had.
    bool taken;  // the grid takes them as its shares
};

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double huge = std::numeric_limits<double>::max();

// The cases that are taken all have exactly four finite, non-negative ratios, not all zero, whose
// sum stays finite. {huge, 1, 1, 1} still sums to a finite value, while two huge ratios overflow.
const RatioCase ratioCases[] = {
    {"UserWidths", {38, 120, 210, 732}, true},
    {"FractionsAndAZero", {0.25, 0, 1.5, 10}, true},
    {"OneHugeRatio", {huge, 1, 1, 1}, true},
    {"Subnormals", {5e-324, 5e-324, 1e-323, 2e-323}, true},
    {"NotANumber", {4, nan, 11, 90}, false},
    {"Negative", {4, -11, 11, 90}, false},
    {"Infinite", {4, 11, inf, 90}, false},
    {"AllZero", {0, 0, 0, 0}, false},
    {"SumPastTheLargestDouble", {huge, huge, 1, 1}, false},
    {"FewerColumns", {4, 11, 90}, false},
    {"MoreColumns", {4, 11, 11, 90, 20}, false},
};

// The settings fixture with a RatioCase parameter, so every case gets a fresh window and folder.
class LoadedRatios : public MainWindowSettings, public testing::WithParamInterface<RatioCase> {};

TEST_P(LoadedRatios, GiveTheGridItsSharesOrLeaveItsWidths)
{
    const RatioCase& c = GetParam();
    showResized(window, 1000, 600);
    // Known widths are set first, so a rejected header can be seen leaving them as they were.
    window.logGrid.setColumnWidths({50, 100, 150, 200});
    const std::vector<double> before = window.logGrid.columnRatios();
    const std::vector<int> widthsBefore = window.logGrid.columnWidths();
    WriteHeader(c.ratios);
    // The rest of the file loads either way.
    EXPECT_TRUE(LoadSettingsFile(window, path));
    // Shown again so the loaded shares, if taken, are turned into widths at this size.
    showResized(window, 1000, 600);

    const std::vector<int> widths = window.logGrid.columnWidths();
    const int viewWidth = window.logGrid.viewport()->width();
    // Whether the ratios were taken or not, the widths fill the viewport exactly.
    EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), viewWidth);
    for (int w : widths)
        EXPECT_GE(w, 0);
    if (!c.taken) {
        EXPECT_EQ(window.logGrid.columnRatios(), before);
        EXPECT_EQ(widths, widthsBefore);
        return;
    }
    EXPECT_EQ(window.logGrid.columnRatios(), c.ratios);
    // Shares taken relative to the largest ratio, so that neither huge nor subnormal ratios
    // lose them.
    const double largest = *std::max_element(c.ratios.begin(), c.ratios.end());
    double sum = 0;
    for (double r : c.ratios)
        sum += r / largest;
    for (std::size_t i = 0; i < widths.size(); ++i)
        EXPECT_NEAR(widths[i], c.ratios[i] / largest / sum * viewWidth, 1.0) << i;
}

// Each RatioCase runs as its own named test on a fresh fixture.
INSTANTIATE_TEST_SUITE_P(MainWindowSettings, LoadedRatios, testing::ValuesIn(ratioCases), CaseName<RatioCase>);

TEST_F(MainWindowSettings, PlacementOutsideEveryScreenIsMovedOntoOne)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The rectangle lies 5000 pixels left of and above the primary screen's available area, so no
    // screen holds it.
    WriteFile(StringBytes(VersionText) + NormalPlacement(screen.x() - 5000, screen.y() - 5000, 1100, 650) +
              HeaderFixture(defaultRatios) + Int32Bytes(-1) + Bytes({1}));
    EXPECT_TRUE(LoadSettingsFile(window, path));
    // Made no larger than the screen, then no smaller than the window's minimum size.
    EXPECT_EQ(window.geometry().topLeft(), screen.topLeft());
    // With a 1920-wide screen, 1100 fits and stays 1100, unless the window's minimum width is
    // larger.
    EXPECT_EQ(window.width(), std::max(std::min(1100, screen.width()), window.minimumWidth()));
}

TEST_F(MainWindowSettings, DamageAfterTheVersionKeepsWhatWasRead)
{
    window.setGeometry(40, 50, 1200, 700);
    // Header errors: another version, a count past the end, more than 10000 columns. The
    // placement stays, nothing after the header is read.
    const std::string headers[] = {
        Bytes({0x04}) + HeaderFixture(defaultRatios).substr(1),
        Bytes({0x05, 0x30, 0x01}),
        Bytes({0x05, 0xFF}) + Int32Bytes(10002) + std::string(10001 * 13, '\1'),
    };
    for (const std::string& header : headers) {
        WriteFile(StringBytes(VersionText) + NormalPlacement(60, 70, 1300, 750) + header + Int32Bytes(0) +
                  StoredBytes(std::vector<std::string>{"ttyNOPE0"}) + std::string(18, '\1'));
        // The load still reports success. The placement read before the damaged header is applied,
        // the ratios stay at the grid's defaults and no port is added.
        EXPECT_TRUE(LoadSettingsFile(window, path));
        EXPECT_EQ(window.geometry(), QRect(60, 70, 1300, 750));
        EXPECT_EQ(window.logGrid.columnRatios(), defaultRatios);
        EXPECT_EQ(window.ports.GetCount(), 0);
        // Reset between cases, so each case must apply its own placement.
        window.setGeometry(40, 50, 1200, 700);
    }
}

TEST_F(MainWindowSettings, SmallLimitsKeepEveryPortAndTheNewestRowsWithLongOnesInPieces)
{
    window.storedVersion = VersionText;
    SerPort& quiet = AddFakePort("ttyNOPE0");
    SerPort& flood = AddFakePort("ttyNOPE1");
    SerPort& idle = AddFakePort("ttyNOPE2");
    test::PortHarness::SettingsOf(quiet).baud = 4800;
    test::PortHarness::SettingsOf(flood).baud = 115200;
    test::PortHarness::SettingsOf(idle).baud = 2400;
    PortHarness::SetRows(quiet, {Row(RowSent, "AT\r", "00:00.500"), Row(RowReceived, "OK\r\n", "00:00.510")});
    for (int i = 0; i < 300; ++i)
        PortHarness::AddRows(flood, {Row(i % 2, std::string(40, static_cast<char>(i)), "00:02.000")});
    // The newest row: a burst longer than a string of this file may be.
    std::string burst(1000, '\0');
    for (std::size_t i = 0; i < burst.size(); ++i)
        burst[i] = static_cast<char>(i * 7 % 256);
    PortHarness::AddRows(flood, {Row(RowReceived, burst, "00:09.999")});

    // At most 256 bytes in a string and 8000 bytes in the file. The 300 flood rows alone hold
    // 12000 bytes, so some rows must be dropped.
    const SettingsLimits limits{256, 8000};
    ASSERT_TRUE(StoreSettingsFile(window, path, limits));
    std::string file;
    ASSERT_TRUE(ReadWholeFile(path, file));
    EXPECT_LE(file.size(), limits.fileBytes);

    std::unique_ptr<MainWindow> loaded = ProgramWindow();
    ASSERT_TRUE(LoadSettingsFile(*loaded, path));
    // No .bak copy appears, which shows the load read the whole file.
    EXPECT_FALSE(fs::exists(BackupFileFor(path)));  // the file loaded whole
    ASSERT_EQ(loaded->ports.GetCount(), 3);
    std::vector<int> bauds;
    for (int i = 0; i < 3; ++i) {
        // Ports come back under the same names and in the same order they were stored in.
        EXPECT_EQ(loaded->ports.GetKey(i), window.ports.GetKey(i));
        bauds.push_back(loaded->ports.At(i)->Device().Settings().baud);
    }
    EXPECT_EQ(bauds, (std::vector<int>{4800, 115200, 2400}));
    EXPECT_EQ(RowFields(loaded->ports.At(0)->Traffic().Rows()), RowFields(quiet.Traffic().Rows()));
    // The idle port has no rows and comes back with none.
    EXPECT_TRUE(loaded->ports.At(2)->Traffic().Rows().empty());

    // The burst comes back as consecutive rows of 256, 256, 256 and 232 bytes after the newest
    // rows that fitted before it; the oldest are left out.
    const std::vector<LogLine>& rows = loaded->ports.At(1)->Traffic().Rows();
    ASSERT_GT(rows.size(), 4u);
    std::string pieces;
    for (std::size_t i = rows.size() - 4; i < rows.size(); ++i) {
        // The 1000-byte burst splits into 256 + 256 + 256 + 232. Every piece keeps the burst's
        // direction and time.
        EXPECT_EQ(rows[i].data.size(), i + 1 == rows.size() ? 232u : 256u);
        EXPECT_EQ(std::tie(rows[i].direction, rows[i].timeText),
                  std::make_tuple(RowReceived, std::string("00:09.999")));
        pieces += rows[i].data.str();
    }
    EXPECT_EQ(pieces, burst);
    // Rows kept from before the burst. They must be the newest `before` of the 300 flood rows.
    const std::size_t before = rows.size() - 4;
    ASSERT_LT(before, 300u);
    auto keptRows = RowFields(rows);
    keptRows.resize(before);
    // Starting at 300 - before gives before + 1 rows, the last being the burst. Dropping it leaves
    // exactly the rows to compare.
    auto newestRows = RowFields(flood.Traffic().Rows(), 300 - before);
    newestRows.pop_back();  // the burst
    EXPECT_EQ(keptRows, newestRows);
}

struct DamageCase : NamedCase {
    std::function<std::string(std::string)> damage;
    // True when the load should leave a .bak copy of the damaged file beside the stored one.
    bool kept;  // the file did not load whole, so a copy is kept
};

// Offset 5 skips the four frame bytes and the version's length byte, so the eight bytes replaced
// are the start of the version text. The cut of 70 bytes ends the file inside a row.
const DamageCase damageCases[] = {
    {"whole file", [](std::string f) { return f; }, false},
    {"cut short in a row", [](std::string f) { return f.substr(0, f.size() - 70); }, true},
    {"start magic flipped", [](std::string f) { return f.replace(0, 1, "D"); }, true},
    {"another version", [](std::string f) { return f.replace(5, 8, "Baudrell"); }, true},
    {"bytes after the frame", [](std::string f) { return f + "x"; }, true},
};

class DamagedFile : public MainWindowSettings, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFile, IsKeptAsItWasBesideTheStoredOne)
{
    const DamageCase& c = GetParam();
    // The damage is applied to a file this program stored, so only the damage can stop it from
    // loading whole.
    const std::string damaged = c.damage(StoreOnePortFile(path));
    ASSERT_TRUE(WriteFileReplacing(path, damaged));

    LoadAndStore(path);
    std::string stored;
    ASSERT_TRUE(ReadWholeFile(path, stored));
    // The next run still stores a framed file, whatever it loaded.
    EXPECT_EQ(stored.substr(0, 4), "data");
    std::string kept;
    // The copy exists exactly when the case expects one.
    EXPECT_EQ(ReadWholeFile(path + ".bak", kept), c.kept);
    if (!c.kept)
        return;
    // The copy is the damaged file byte for byte, and the stored file differs from it.
    EXPECT_EQ(kept, damaged);
    EXPECT_NE(stored, damaged);
    // The stored file loads whole: the next run keeps the copy as it is.
    LoadAndStore(path);
    ASSERT_TRUE(ReadWholeFile(path + ".bak", kept));
    // The second run neither replaces nor removes the earlier copy.
    EXPECT_EQ(kept, damaged);
}

INSTANTIATE_TEST_SUITE_P(MainWindowSettings, DamagedFile, testing::ValuesIn(damageCases), CaseName<DamageCase>);

TEST_F(MainWindowSettings, LinkedFileIsStoredIntoItsTargetWithItsCopyBesideIt)
{
    const fs::path target = folder / "real" / SettingsFileName;
    // The real file lives in a subfolder, and the settings path is turned into a relative link to
    // it below.
    fs::create_directories(target.parent_path());
    const std::string whole = StoreOnePortFile(target.string());
    const std::string cut = whole.substr(0, whole.size() - 70);
    ASSERT_TRUE(WriteFileReplacing(target.string(), cut));
    const fs::path linkTo = fs::path("real") / SettingsFileName;
    fs::create_symlink(linkTo, path);

    LoadAndStore(path);
    // The store writes through the link: the link stays a link with the same relative target.
    ASSERT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(fs::read_symlink(path), linkTo);
    std::string kept;
    // The copy of the damaged file is made beside the target, not beside the link.
    ASSERT_TRUE(ReadWholeFile(target.string() + ".bak", kept));
    EXPECT_EQ(kept, cut);
    EXPECT_FALSE(fs::exists(path + ".bak"));
    // The target holds the stored file, with the port that loaded before the cut.
    std::unique_ptr<MainWindow> next = ProgramWindow();
    ASSERT_TRUE(LoadSettingsFile(*next, target.string()));
    // The one port was read before the cut, so it is stored again with its rate of 19200.
    ASSERT_EQ(next->ports.GetCount(), 1);
    EXPECT_EQ(next->ports.GetKey(0), "ttyNOPE0");
    EXPECT_EQ(next->ports.At(0)->Device().Settings().baud, 19200);
}

}  // namespace
}  // namespace baudrill::test
