// The whole program on pseudo-terminals: a real main window whose ports open the slave side of
// a pty while the test is the peer on the master side, driven through the controls as a user
// drives them and pumped as the window's timer pumps.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "grammar/BNFarticle.h"
#include "grammar/GrammarRegistry.h"
#include "grammar/compiler/ArticleFactory.h"
#include "grammar/compiler/GrammarBuiltins.h"
#include "monitor/log/Logger.h"
#include "monitor/text/ProgramTexts.h"
#include "monitor/widgets/ProtoListKeys.h"
#include "monitor/window/MainWindow.h"
#include "tests/support/gui/PortHarness.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

namespace baudrill::test {
namespace {

using namespace std::chrono_literals;
using test::PtyPair;

// The send tabs go ASCII, HEX, PROTO.
constexpr int AsciiTab = 0;
// Index of the PROTO send tab. Switching sendTabs to it is what puts the shown port's sends into
// ModeProto in the proto test.
constexpr int ProtoTab = 2;

// gtest builds a new fixture for each test, so every test starts with its own fresh MainWindow and
// no ports.
class EndToEnd : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, so that the grammars the proto test creates
    // from text can use the builtins.
    static void SetUpTestSuite() { InitGrammarBuiltins(); }

    // Runs the window's pump and the event loop until `done` holds or ten seconds have passed.
    bool PumpUntil(const std::function<bool()>& done)
    {
        // Each round runs the window's port pump as its timer would, then lets Qt deliver queued
        // events. The rows, the log grid and the Send button are only seen to change after these
        // have run.
        return WaitUntil(done, GenerousWait, [this] {
            window.PumpPorts();
            QCoreApplication::processEvents();
        });
    }

    // A port tab on the pty's slave, opened and shown.
    SerPort& AddPort(const PtyPair& pty)
    {
        // The window keys its port map by the string passed to AddPort, so the slave path finds
        // the new port again.
        window.AddPort(pty.SlavePath());
        SerPort* port = window.ports.FindPtr(pty.SlavePath());
        EXPECT_NE(port, nullptr);
        EXPECT_EQ(port->Device().State(), SerPort::StateOpen);
        return *port;
    }

    void TypeAscii(const char* text)
    {
        // keyClicks types at the cursor, so the entry is cleared first to make it hold exactly
        // `text`.
        window.asciiSendGroup.entry.clear();
        // Typed as key events, so the window sees an edit as if from a user and copies it into the
        // port's current slot at once, before any send.
        QTest::keyClicks(&window.asciiSendGroup.entry, QString::fromLatin1(text));
    }

    void ChooseFrom(DropList& list, const Uuid& key)
    {
        // Finds the row of the list whose key is this UUID. The ASSERT returns from this helper
        // when the key is not offered.
        const int at = FindProtoListKey(list, key);
        ASSERT_GE(at, 0);
        list.setCurrentIndex(at);
        // In Qt, setCurrentIndex alone never emits activated. It is emitted by hand so that the
        // window's handler for a user's choice runs.
        emit list.activated(at);  // as the user's choice
    }

    void ChooseBaud(int rate)
    {
        DropList& rates = window.settingsGroup.settingBaud;
        // findData gives -1 when the list offers no row for this rate, which the ASSERT turns into
        // a failure.
        const int at = rates.findData(rate);
        ASSERT_GE(at, 0);
        rates.setCurrentIndex(at);
        emit rates.activated(at);
    }

    // Clicks Send and waits until the bytes are written and the button is released again.
    void ClickSend(SerPort& port)
    {
        // The row count is taken before the click so the wait needs a new row. Otherwise the
        // second click in a test would see the earlier row and stop at once.
        const std::size_t before = port.Traffic().Rows().size();
        window.sendGroup.sendButton.click();
        EXPECT_TRUE(PumpUntil([&] { return port.Traffic().Rows().size() > before && !port.Sends().IsSending(); }));
        EXPECT_TRUE(PumpUntil([&] { return !window.sendGroup.sendButton.isChecked(); }));
    }

    // Every byte of the port's received rows, in order.
    static std::string Received(const SerPort& port)
    {
        // Sent rows are skipped. Joining the data of the received rows gives the same bytes
        // however the worker split them into rows.
        std::string bytes;
        for (const LogLine& row : port.Traffic().Rows())
            if (row.direction == RowReceived)
                bytes += row.data;
        return bytes;
    }

    MainWindow window;
};

// A plain if with no braces, so it must be used as a statement of its own in a test body. Tests
// end as skipped where no pseudo-terminal pair can be opened.
#define SKIP_WITHOUT_PTY(pty) \
    if (!(pty).Ok())          \
    GTEST_SKIP() << "no pseudo-terminals here"

TEST_F(EndToEnd, TypedAsciiSendReachesThePeerAndLogsASentRow)
{
    PtyPair pty;
    SKIP_WITHOUT_PTY(pty);
    SerPort& port = AddPort(pty);
    ASSERT_EQ(window.sendTabs.currentIndex(), AsciiTab);
    // The entry holds the five characters A, B, backslash, 0, D. The wire bytes expected below
    // show the escape \0D going out as one carriage return, three bytes in all.
    TypeAscii("AB\\0D");
    EXPECT_EQ(test::PortHarness::SendOf(port).CurrentSlot().entry, "AB\\0D");

    ClickSend(port);
    // Reads the three bytes the peer should have got on the master side, waiting up to five
    // seconds.
    EXPECT_EQ(pty.Receive(3, 5s), "AB\r");
    ASSERT_EQ(port.Traffic().Rows().size(), 1u);
    EXPECT_EQ(port.Traffic().Rows()[0].direction, RowSent);
    EXPECT_EQ(port.Traffic().Rows()[0].data, "AB\r");
    // The grid shows this port's one row because the port is the shown one.
    EXPECT_EQ(window.logGrid.rowCount(), 1);
    EXPECT_FALSE(window.sendGroup.sendButton.isChecked());
    // Once the send ends, the button is unchecked and shows the ordinary caption again.
    EXPECT_EQ(window.sendGroup.sendButton.text(), QString::fromUtf8(SendCaption));
    EXPECT_TRUE(window.sendGroup.isEnabled());

    // A second click sends again.
    ClickSend(port);
    // The entry still holds the same text after the first send, so the second click puts the same
    // three bytes on the wire.
    EXPECT_EQ(pty.Receive(3, 5s), "AB\r");
    EXPECT_EQ(port.Traffic().Rows().size(), 2u);
    EXPECT_EQ(window.logGrid.rowCount(), 2);
}

TEST_F(EndToEnd, ReceivedRowsAndSentRowsReachTheLogFileInOrderWhenTheTabCloses)
{
    PtyPair pty;
    SKIP_WITHOUT_PTY(pty);
    TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    // Started and made the global logger before the port is added, so the port hands every row of
    // this test to it.
    auto logger = std::make_unique<Logger>(folder.Path(), std::tm{});
    logger->Start();
    theLogger = logger.get();

    SerPort& port = AddPort(pty);
    // Copied now, because closing the tab below removes the port and leaves `port` dangling.
    const std::string device = port.Device().DeviceName();
    ASSERT_TRUE(pty.Send("first"));
    // Waits for a received row holding exactly "first", not just for any row.
    ASSERT_TRUE(
        PumpUntil([&] { return !port.Traffic().Rows().empty() && port.Traffic().Rows().back().data == "first"; }));
    EXPECT_EQ(port.Traffic().Rows().back().direction, RowReceived);
    EXPECT_EQ(window.logGrid.rowCount(), 1);

    TypeAscii("sent");
    ClickSend(port);
    EXPECT_EQ(pty.Receive(4, 5s), "sent");
    ASSERT_TRUE(pty.Send("last"));
    ASSERT_TRUE(
        PumpUntil([&] { return port.Traffic().Rows().size() == 3 && port.Traffic().Rows().back().data == "last"; }));
    EXPECT_EQ(window.logGrid.rowCount(), 3);

    // Closing the shown tab removes the only port, as the count of 0 checks.
    window.OnCloseTab();
    EXPECT_EQ(window.ports.GetCount(), 0);
    // The file name is asked of the logger while it still exists. The global is cleared before the
    // reset so nothing reaches a destroyed logger.
    const std::string file = logger->FileName(device);
    theLogger = nullptr;
    logger.reset();  // writes every row handed over

    // The log is read whole and in binary. The three texts must appear in the order they crossed
    // the line: received, sent, received.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string log = text.str();
    const auto first = log.find("first");
    const auto sent = log.find("sent");
    const auto last = log.find("last");
    ASSERT_NE(first, std::string::npos) << log;
    ASSERT_NE(sent, std::string::npos) << log;
    ASSERT_NE(last, std::string::npos) << log;
    EXPECT_LT(first, sent);
    EXPECT_LT(sent, last);
}

TEST_F(EndToEnd, ProtoModeDecodesTheReceivedFrameAndAnswersIt)
{
    PtyPair pty;
    SKIP_WITHOUT_PTY(pty);
    // Two grammars: a frame of the letter Q followed by one byte, and an answer of R followed by
    // one byte.
    const Uuid frame = CreateArticle(GrammarNamespace, "e2eFrame", "\"Q\" byte")->uid;
    const Uuid answer = CreateArticle(GrammarNamespace, "e2eAnswer", "\"R\" byte")->uid;
    // Lets the window refill its protocol lists, so ChooseFrom can find the two new articles.
    window.ProtocolsChanged();

    SerPort& port = AddPort(pty);
    // Switching the tab is the user's way to put the shown port into proto mode.
    window.sendTabs.setCurrentIndex(ProtoTab);
    ASSERT_EQ(port.Sends().Mode(), SerPort::ModeProto);
    ASSERT_FALSE(window.protoSendGroup.isHidden());
    WithProtoLayout& pane = window.protoSendGroup;
    ChooseFrom(pane.proto, frame);
    EXPECT_EQ(test::PortHarness::SendOf(port).CurrentProtoSlot().protoId, frame);
    ASSERT_TRUE(pane.isParse.isChecked());
    // click toggles, so it is clicked only when checked. This leaves starting bytes not ignored
    // whatever the default is.
    if (pane.isIgnoreStarting.isChecked())
        pane.isIgnoreStarting.click();
    pane.isActionAnswer.click();
    ASSERT_TRUE(test::PortHarness::SendOf(port).CurrentProtoSlot().isActionAnswer);
    ChooseFrom(pane.actionProto, answer);
    EXPECT_EQ(test::PortHarness::SendOf(port).CurrentProtoSlot().answerId, answer);
    // The new value is set and then dataChanged is emitted, as an edit would do, so the window
    // copies the zero delay into the slot and the answer goes out without waiting.
    pane.actionDelay.setData(0);
    emit pane.actionDelay.dataChanged();
    EXPECT_EQ(test::PortHarness::SendOf(port).CurrentProtoSlot().actionDelay, 0);

    // Q then the byte 7 match e2eFrame. The row shows the decoded value as " 7".
    ASSERT_TRUE(pty.Send("Q\x07"));
    ASSERT_TRUE(
        PumpUntil([&] { return !port.Traffic().Rows().empty() && !port.Traffic().Rows()[0].protoName.empty(); }));
    EXPECT_EQ(port.Traffic().Rows()[0].direction, RowReceived);
    EXPECT_EQ(port.Traffic().Rows()[0].data, "Q\x07");
    EXPECT_EQ(port.Traffic().Rows()[0].protoName, "e2eFrame");
    EXPECT_EQ(port.Traffic().Rows()[0].protoValues, " 7");
    // The answer reaches the peer as R followed by 0x07, the same byte the frame carried.
    EXPECT_EQ(pty.Receive(2, 5s), "R\x07");
    // The answer is logged as the second row, a sent one, once the send is over.
    ASSERT_TRUE(PumpUntil([&] { return port.Traffic().Rows().size() == 2 && !port.Sends().IsSending(); }));
    EXPECT_EQ(port.Traffic().Rows()[1].direction, RowSent);
    EXPECT_EQ(port.Traffic().Rows()[1].data, "R\x07");
    ASSERT_TRUE(PumpUntil([&] { return !window.sendGroup.sendButton.isChecked(); }));
    EXPECT_EQ(window.sendGroup.sendButton.text(), QString::fromUtf8(SendCaption));
}

TEST_F(EndToEnd, EachPortKeepsItsRowsAndSettingsAcrossTabSwitches)
{
    // Two pairs, one for each port tab. Either one missing skips the test.
    PtyPair ptyA, ptyB;
    SKIP_WITHOUT_PTY(ptyA);
    SKIP_WITHOUT_PTY(ptyB);
    SerPort& a = AddPort(ptyA);
    // The rate is chosen while A is shown, so only A's settings take it.
    ChooseBaud(19200);
    EXPECT_EQ(a.Device().Settings().baud, 19200);
    TypeAscii("toA");
    ASSERT_TRUE(ptyA.Send("a"));
    ASSERT_TRUE(PumpUntil([&] { return a.Traffic().Rows().size() == 1; }));

    SerPort& b = AddPort(ptyB);
    EXPECT_FALSE(a.Active());
    // Adding B makes it the shown port. The controls then show B's own state: the default rate of
    // 9600, an empty entry and an empty grid.
    EXPECT_EQ(window.settingsGroup.settingBaud.currentData().toInt(), 9600);
    EXPECT_EQ(window.asciiSendGroup.entry.text(), "");
    EXPECT_EQ(window.logGrid.rowCount(), 0);
    TypeAscii("toB");
    ASSERT_TRUE(ptyB.Send("bb"));
    ASSERT_TRUE(ptyA.Send("aa"));  // the hidden port goes on receiving
    // Bytes that follow within the worker's quiet time join the burst's row, so A's rows are
    // compared by their bytes.
    ASSERT_TRUE(PumpUntil([&] { return Received(b) == "bb" && Received(a) == "aaa"; }))
        << Received(a) << " / " << Received(b);
    // Taken here because A's row count depends on how its bursts were joined.
    const std::size_t rowsOfA = a.Traffic().Rows().size();
    // Only B's one row is in the grid while B is shown, though A received meanwhile.
    EXPECT_EQ(window.logGrid.rowCount(), 1);

    // Tab 0 is A, the port added first.
    window.mainTabs.setCurrentIndex(0);
    EXPECT_TRUE(a.Active());
    EXPECT_FALSE(b.Active());
    EXPECT_EQ(window.settingsGroup.settingBaud.currentData().toInt(), 19200);
    EXPECT_EQ(window.asciiSendGroup.entry.text(), "toA");
    // Switching back fills the grid with all of A's rows again.
    EXPECT_EQ(window.logGrid.rowCount(), static_cast<int>(rowsOfA));
    EXPECT_EQ(Received(a), "aaa");
    ASSERT_EQ(b.Traffic().Rows().size(), 1u);
    EXPECT_EQ(b.Traffic().Rows()[0].data, "bb");

    // Back to B's tab, where the entry still holds what was typed for B.
    window.mainTabs.setCurrentIndex(1);
    EXPECT_EQ(window.settingsGroup.settingBaud.currentData().toInt(), 9600);
    EXPECT_EQ(window.asciiSendGroup.entry.text(), "toB");
    EXPECT_EQ(window.logGrid.rowCount(), 1);
    ClickSend(b);
    EXPECT_EQ(ptyB.Receive(3, 5s), "toB");
    // A quiet wait on A's peer shows that Send writes only to the shown port.
    EXPECT_EQ(ptyA.ReceiveAll(50ms), "");
    EXPECT_EQ(a.Traffic().Rows().size(), rowsOfA);
}

}  // namespace
}  // namespace baudrill::test
