/*
 * Tests how a port is stored to and loaded from a SettingsStream. The same Serialize call writes
 * into a fresh stream and reads from one made by LoadingContent. The round trip stores a fully set
 * port, loads the bytes into a second port, and checks that storing that port again gives the same
 * bytes. Hand-built contents from PortContent then check what a load mends, resolves by protocol
 * name, forgets or keeps when cut short. The last two tests check that a loaded baud reaches an
 * open device through the worker, while a closed device only keeps it for later.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "grammar/BNFarticle.h"
#include "grammar/compiler/ArticleFactory.h"
#include "monitor/text/ProgramTexts.h"
#include "monitor/port/SerPort.h"
#include "monitor/settings/LoadedPortItems.h"
#include "monitor/settings/SettingsStream.h"
#include "tests/support/gui/PortHarness.h"
#include "tests/support/monitor/SettingsBytes.h"

namespace baudrill::test {
namespace {

// Serializes the port into an empty stream and returns that stream's content, which is the exact
// byte string the loads below take back.
std::string StoredPort(SerPort& port)
{
    SettingsStream out;
    port.Serialize(out);
    return std::string(out.Content());
}

// Loads the content into the port; true when it loaded without an error.
bool LoadPort(SerPort& port, const std::string& content)
{
    // Serialize reads here because the stream comes from LoadingContent; items read before an
    // error stay in the port, which the cut-short test relies on.
    SettingsStream in = LoadingContent(content);
    port.Serialize(in);
    return !in.IsError();
}

// Opens the port's device under the worker's lock as the port does, unless it is open already.
void EnsureOpen(SerPort& port)
{
    // A failing ASSERT inside this void helper returns only from the helper, so the calling test
    // goes on with a closed device.
    if (port.Device().IsOpen())
        return;
    ASSERT_TRUE(test::PortHarness::OpenBehindThePort(port));
}

// The items of a port, written by hand: the five settings, three slot vectors and the rows.
std::string PortContent(int baud, int mode, int slot, const std::vector<SendSlot>& ascii,
                        const std::vector<SendSlot>& hex, const std::vector<SendSlot>& proto,
                        const std::vector<LogLine>& rows)
{
    // The fixed head is fourteen bytes (4 baud + 2 flag bytes + 4 mode + 4 slot), the same prefix
    // the round-trip test compares; each vector then follows in the form StoredBytes gives it.
    return Int32Bytes(baud) + Bytes({1, 0}) + Int32Bytes(mode) + Int32Bytes(slot) + StoredBytes(ascii) +
           StoredBytes(hex) + StoredBytes(proto) + StoredBytes(rows);
}

// Each test gets its own harness, so ports and the fake device behind harness.device start fresh
// per test.
class SerPortSettings : public testing::Test {
protected:
    PortHarness harness;
};

TEST_F(SerPortSettings, RoundTripKeepsSettingsAllThirtySlotsAndRows)
{
    const std::string protoName = "portSettingsProto";
    // Only the name is put on the stored slots, so the uid kept here is what the load must find
    // again by that name.
    const Uuid protoId = CreateArticle(GrammarNamespace, protoName, "")->uid;

    auto stored = harness.MakePort("/dev/ttyFAKE0");
    test::PortHarness::SettingsOf(*stored).baud = 115200;
    test::PortHarness::SettingsOf(*stored).rtsCts = true;
    test::PortHarness::SettingsOf(*stored).xonXoff = true;
    // ModeProto is stored as mode 0, as the prefix check below expects, while a stored 2 loads as
    // ModeHex.
    test::PortHarness::SendOf(*stored).SetMode(SerPort::ModeProto);
    test::PortHarness::SendOf(*stored).SetSlot(7);
    // Word length, parity and stop bits are not written, so the loaded port must keep its own
    // values for them.
    test::PortHarness::SettingsOf(*stored).wordLength = 7;
    test::PortHarness::SettingsOf(*stored).parity = 2;
    test::PortHarness::SettingsOf(*stored).stopBits = 2;
    // Every slot of every mode gets values tied to its index, so a slot loaded into the wrong
    // place or mode fails the comparison.
    for (int i = 0; i < SendSlotCount; ++i) {
        test::PortHarness::SendOf(*stored).Slots(SerPort::ModeAscii)[i].entry = "ascii" + std::to_string(i);
        test::PortHarness::SendOf(*stored).Slots(SerPort::ModeAscii)[i].isCR = i % 2 == 0;
        test::PortHarness::SendOf(*stored).Slots(SerPort::ModeAscii)[i].repeatPeriod = 10 + i;
        test::PortHarness::SendOf(*stored).Slots(SerPort::ModeHex)[i].entry = "0" + std::to_string(i);
        test::PortHarness::SendOf(*stored).Slots(SerPort::ModeHex)[i].isRepeat = i == 3;
        test::PortHarness::SendOf(*stored).Slots(SerPort::ModeProto)[i].entry = "values " + std::to_string(i);
        test::PortHarness::SendOf(*stored).Slots(SerPort::ModeProto)[i].protoName = protoName;
        test::PortHarness::SendOf(*stored).Slots(SerPort::ModeProto)[i].answerProtoName = i == 5 ? protoName : "";
        test::PortHarness::SendOf(*stored).Slots(SerPort::ModeProto)[i].isActionAnswer = i == 5;
        test::PortHarness::SendOf(*stored).Slots(SerPort::ModeProto)[i].actionDelay = i;
    }
    for (int i = 0; i < 3; ++i) {
        LogLine row;
        row.direction = i % 2;
        // Row data lengths are 0, 100 and 200 bytes, so an empty row and longer ones are both
        // stored.
        row.data = std::string(static_cast<std::size_t>(100 * i), static_cast<char>('a' + i));
        row.timeText = "00:0" + std::to_string(i) + ".000";
        row.logged = i == 0;  // logged or not, every row is stored
        PortHarness::AddRows(*stored, {row});
    }
    const std::string bytes = StoredPort(*stored);
    ASSERT_GT(bytes.size(), 14u);
    // Baud 115200, both flag bytes 1, mode 0 for PROTO, then slot 7.
    EXPECT_EQ(bytes.substr(0, 14), Int32Bytes(115200) + Bytes({1, 1}) + Int32Bytes(0) + Int32Bytes(7));
    EXPECT_EQ(bytes[14], 0x0B);  // ten ASCII slots

    auto loaded = harness.MakePort("/dev/ttyFAKE1");
    test::PortHarness::SettingsOf(*loaded).wordLength = 6;  // not in the file: a load leaves them alone
    ASSERT_TRUE(LoadPort(*loaded, bytes));
    // Each loaded value is checked against what was set on the stored port, not against the loaded
    // port's defaults.
    EXPECT_EQ(loaded->Device().Settings().baud, 115200);
    EXPECT_TRUE(loaded->Device().Settings().rtsCts);
    EXPECT_TRUE(loaded->Device().Settings().xonXoff);
    EXPECT_EQ(loaded->Sends().Mode(), SerPort::ModeProto);
    EXPECT_EQ(loaded->Sends().Slot(), 7);
    EXPECT_EQ(loaded->Device().Settings().wordLength, 6);
    // Parity 0 and stop bits 1 come from the fresh port, not the 2 and 2 set on the stored one.
    EXPECT_EQ(loaded->Device().Settings().parity, 0);
    EXPECT_EQ(loaded->Device().Settings().stopBits, 1);
    ASSERT_EQ(loaded->Sends().Slots(SerPort::ModeAscii).size(), 10u);
    ASSERT_EQ(loaded->Sends().Slots(SerPort::ModeHex).size(), 10u);
    ASSERT_EQ(loaded->Sends().Slots(SerPort::ModeProto).size(), 10u);
    for (int i = 0; i < SendSlotCount; ++i) {
        EXPECT_EQ(loaded->Sends().Slots(SerPort::ModeAscii)[i].entry,
                  stored->Sends().Slots(SerPort::ModeAscii)[i].entry);
        EXPECT_EQ(loaded->Sends().Slots(SerPort::ModeAscii)[i].isCR, stored->Sends().Slots(SerPort::ModeAscii)[i].isCR);
        EXPECT_EQ(loaded->Sends().Slots(SerPort::ModeAscii)[i].repeatPeriod, 10 + i);
        EXPECT_EQ(loaded->Sends().Slots(SerPort::ModeHex)[i].entry, stored->Sends().Slots(SerPort::ModeHex)[i].entry);
        EXPECT_EQ(loaded->Sends().Slots(SerPort::ModeHex)[i].isRepeat, i == 3);
        EXPECT_EQ(loaded->Sends().Slots(SerPort::ModeProto)[i].entry,
                  stored->Sends().Slots(SerPort::ModeProto)[i].entry);
        // protoId was never set on the stored slots; the load finds it through protoName.
        EXPECT_EQ(loaded->Sends().Slots(SerPort::ModeProto)[i].protoId, protoId);
        // An empty answerProtoName leaves answerId null; only slot 5 named an answer protocol.
        EXPECT_EQ(loaded->Sends().Slots(SerPort::ModeProto)[i].answerId.IsNull(), i != 5);
        EXPECT_EQ(loaded->Sends().Slots(SerPort::ModeProto)[i].isActionAnswer, i == 5);
        EXPECT_EQ(loaded->Sends().Slots(SerPort::ModeProto)[i].actionDelay, i);
    }
    ASSERT_EQ(loaded->Traffic().Rows().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded->Traffic().Rows()[i].direction, stored->Traffic().Rows()[i].direction);
        EXPECT_EQ(loaded->Traffic().Rows()[i].data, stored->Traffic().Rows()[i].data);
        EXPECT_EQ(loaded->Traffic().Rows()[i].timeText, stored->Traffic().Rows()[i].timeText);
        // Rows stored with logged false also load as logged.
        EXPECT_TRUE(loaded->Traffic().Rows()[i].logged);
    }
    // What was loaded stores the same bytes again.
    EXPECT_EQ(StoredPort(*loaded), bytes);
}

TEST_F(SerPortSettings, PortWithEmptyVectorsTakesTheLeastBytes)
{
    auto port = harness.MakePort();
    // With all three slot vectors cleared and no rows, the port stores its smallest output, which
    // must match MinStoredPortBytes exactly.
    test::PortHarness::SendOf(*port).Slots(SerPort::ModeAscii).clear();
    test::PortHarness::SendOf(*port).Slots(SerPort::ModeHex).clear();
    test::PortHarness::SendOf(*port).Slots(SerPort::ModeProto).clear();
    EXPECT_EQ(StoredPort(*port).size(), static_cast<std::size_t>(MinStoredPortBytes));
}

TEST_F(SerPortSettings, ProtocolsAreFoundByNameOrForgotten)
{
    // Two articles share the name portTwin; the load must pick the first one's uid.
    const Uuid first = CreateArticle(GrammarNamespace, "portTwin", "")->uid;
    CreateArticle(GrammarNamespace, "portTwin", "");
    const Uuid answer = CreateArticle(GrammarNamespace, "portAnswer", "")->uid;

    std::vector<SendSlot> proto(SendSlotCount);
    proto[0].protoName = "portTwin";
    proto[0].answerProtoName = "portAnswer";
    // Neither name has an article, so both names are cleared and both ids stay null.
    proto[1].protoName = "portDeleted";
    proto[1].answerProtoName = "portDeletedToo";
    auto port = harness.MakePort();
    ASSERT_TRUE(
        LoadPort(*port, PortContent(9600, 0, 0, std::vector<SendSlot>(10), std::vector<SendSlot>(10), proto, {})));
    EXPECT_EQ(port->Sends().Slots(SerPort::ModeProto)[0].protoId, first);
    EXPECT_EQ(port->Sends().Slots(SerPort::ModeProto)[0].answerId, answer);
    EXPECT_EQ(port->Sends().Slots(SerPort::ModeProto)[0].protoName, "portTwin");
    EXPECT_EQ(port->Sends().Slots(SerPort::ModeProto)[1].protoName, "");
    EXPECT_EQ(port->Sends().Slots(SerPort::ModeProto)[1].answerProtoName, "");
    EXPECT_TRUE(port->Sends().Slots(SerPort::ModeProto)[1].protoId.IsNull());
    EXPECT_TRUE(port->Sends().Slots(SerPort::ModeProto)[1].answerId.IsNull());
}

TEST_F(SerPortSettings, OutOfRangeValuesAreMended)
{
    // Three ASCII slots and twelve HEX slots test padding and cutting to ten; repeat period 0,
    // action delay -7 and row height -3 are out of range.
    std::vector<SendSlot> ascii(3);
    ascii[2].entry = "third";
    ascii[2].repeatPeriod = 0;
    std::vector<SendSlot> hex(12);
    hex[11].entry = "twelfth";
    hex[0].actionDelay = -7;
    std::vector<LogLine> rows(2);
    rows[0].height = -3;
    rows[0].lineCount = 1;
    rows[1].height = 40;
    rows[1].lineCount = 3;

    auto port = harness.MakePort();
    // Baud -5, mode 7 and slot 12 are also out of range.
    ASSERT_TRUE(LoadPort(*port, PortContent(-5, 7, 12, ascii, hex, {}, rows)));
    // Each bad value is replaced: -5 gives 9600, mode 7 gives ASCII, slot 12 gives 0, period 0 and
    // delay -7 give 100, and height -3 gives 0.
    EXPECT_EQ(port->Device().Settings().baud, 9600);
    EXPECT_EQ(port->Sends().Mode(), SerPort::ModeAscii);
    EXPECT_EQ(port->Sends().Slot(), 0);
    ASSERT_EQ(port->Sends().Slots(SerPort::ModeAscii).size(), 10u);
    ASSERT_EQ(port->Sends().Slots(SerPort::ModeHex).size(), 10u);
    ASSERT_EQ(port->Sends().Slots(SerPort::ModeProto).size(), 10u);
    EXPECT_EQ(port->Sends().Slots(SerPort::ModeAscii)[2].entry, "third");
    EXPECT_EQ(port->Sends().Slots(SerPort::ModeAscii)[2].repeatPeriod, 100);
    EXPECT_EQ(port->Sends().Slots(SerPort::ModeHex)[0].actionDelay, 100);
    // The HEX vector is cut to ten, so "twelfth" is gone and slot 9 is a default empty slot.
    EXPECT_EQ(port->Sends().Slots(SerPort::ModeHex)[9].entry, "");
    ASSERT_EQ(port->Traffic().Rows().size(), 2u);
    EXPECT_EQ(port->Traffic().Rows()[0].height, 0);
    EXPECT_EQ(port->Traffic().Rows()[1].height, 40);
    EXPECT_TRUE(port->Traffic().Rows()[0].logged && port->Traffic().Rows()[1].logged);
}

TEST_F(SerPortSettings, LoadCutShortKeepsWhatWasReadAndStaysInRange)
{
    std::vector<LogLine> rows(2);
    rows[0].data = "first";
    rows[1].data = "second";
    std::vector<SendSlot> ascii(10);
    ascii[4].entry = "kept";
    std::string content = PortContent(19200, 2, 4, ascii, std::vector<SendSlot>(10), std::vector<SendSlot>(10), rows);
    content.resize(content.size() - 2);  // into the second row's line count

    auto port = harness.MakePort();
    // The load reports an error, yet baud, mode, the ASCII entry and both rows are kept; the
    // second row's line count is 0 because its bytes are missing.
    EXPECT_FALSE(LoadPort(*port, content));
    EXPECT_EQ(port->Device().Settings().baud, 19200);
    EXPECT_EQ(port->Sends().Mode(), SerPort::ModeHex);
    EXPECT_EQ(port->Sends().Slots(SerPort::ModeAscii)[4].entry, "kept");
    ASSERT_EQ(port->Traffic().Rows().size(), 2u);
    EXPECT_EQ(port->Traffic().Rows()[0].data, "first");
    EXPECT_EQ(port->Traffic().Rows()[1].data, "second");
    EXPECT_EQ(port->Traffic().Rows()[1].lineCount, 0);
    EXPECT_TRUE(port->Traffic().Rows()[1].logged);

    // A row count that the rest of the file cannot hold loads no row at all.
    auto lying = harness.MakePort();
    // Ten bytes fewer leaves the row count promising two rows the remaining bytes cannot hold. No
    // row is loaded, but the slots read before are kept.
    EXPECT_FALSE(LoadPort(*lying, content.substr(0, content.size() - 10)));
    EXPECT_EQ(lying->Sends().Slots(SerPort::ModeAscii)[4].entry, "kept");
    EXPECT_TRUE(lying->Traffic().Rows().empty());

    // A file that breaks off in the slots still leaves ten of each.
    auto early = harness.MakePort();
    EXPECT_FALSE(LoadPort(*early, content.substr(0, 14 + 1 + 18 * 4 + 5)));
    // Vectors that were only partly read, or not read at all, still end with ten slots each.
    EXPECT_EQ(early->Sends().Slots(SerPort::ModeAscii).size(), 10u);
    EXPECT_EQ(early->Sends().Slots(SerPort::ModeHex).size(), 10u);
    EXPECT_TRUE(early->Traffic().Rows().empty());
}

TEST_F(SerPortSettings, LoadedRateIsAppliedToAnOpenDevice)
{
    auto port = harness.MakePort();
    // The device must be open for the loaded rate to go to it.
    EnsureOpen(*port);
    ASSERT_TRUE(LoadPort(*port, PortContent(57600, 1, 0, {}, {}, {}, {})));
    EXPECT_EQ(port->Device().Settings().baud, 57600);
    // The port's settings change as soon as the load returns, but the device gets the rate only
    // once the worker runs, hence the pumping.
    EXPECT_TRUE(PortHarness::PumpUntil(*port, [&] { return harness.device->State().baudRate == 57600; }));

    // A rate the device refuses: the device keeps its rate, the port the loaded one for the
    // next open.
    harness.device->FailCall(platform::FakeCommDevice::Call::SetState);
    ASSERT_TRUE(LoadPort(*port, PortContent(4800, 1, 0, {}, {}, {}, {})));
    // Counting the calls first lets the wait below tell the refused call for 4800 apart from the
    // earlier call that set 57600.
    const int refusals = harness.device->CallCount(platform::FakeCommDevice::Call::SetState);
    // Waits for a new SetState call and for port->Count() to reach 0.
    ASSERT_TRUE(PortHarness::PumpUntil(*port, [&] {
        return harness.device->CallCount(platform::FakeCommDevice::Call::SetState) > refusals && port->Count() == 0;
    }));
    EXPECT_EQ(port->Device().Settings().baud, 4800);
    // The refused call left the device at 57600.
    EXPECT_EQ(harness.device->State().baudRate, 57600);
}

TEST_F(SerPortSettings, LoadedRateOnAClosedDeviceIsOnlyStored)
{
    auto port = harness.MakePort("/dev/ttyMISSING", false);
    // The port was made on a missing path, so its device is not open.
    ASSERT_NE(port->Device().State(), SerPort::StateOpen);
    ASSERT_TRUE(LoadPort(*port, PortContent(38400, 1, 0, {}, {}, {}, {})));
    EXPECT_EQ(port->Device().Settings().baud, 38400);
    // No SetState call at all: a load on a closed device only keeps the rate in the port's
    // settings.
    EXPECT_EQ(harness.device->CallCount(platform::FakeCommDevice::Call::SetState), 0);
}

}  // namespace
}  // namespace baudrill::test
