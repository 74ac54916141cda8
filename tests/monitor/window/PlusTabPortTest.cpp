// A port whose tab is left for the "+" tab keeps working behind it: its send ends, its device
// hangs up, it receives, answers and hears of protocol and line changes. None of that may
// enable, fill or bind the shared panes, which stay empty and disabled until a port tab is
// selected again; then they show the port as it is now. A real main window, its ports on
// pseudo-terminals whose master side the test plays as the peer.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>

#include "grammar/BNFarticle.h"
#include "grammar/compiler/ArticleFactory.h"
#include "grammar/compiler/GrammarBuiltins.h"
#include "monitor/grid/view/GridFont.h"
#include "monitor/port/PortBindings.h"
#include "monitor/text/ProgramTexts.h"
#include "monitor/widgets/ProtoListKeys.h"
#include "monitor/window/MainWindow.h"
#include "serial/LineFlags.h"
#include "tests/support/gui/PortHarness.h"
#include "tests/support/NamedCase.h"
#include "tests/support/PtyPair.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/WindowTestSupport.h"

namespace baudrill::test {
namespace {

using namespace std::chrono_literals;

constexpr int ProtoTab = 2;

// Far more than a pty holds while its peer does not read, so the write waits for the peer.
constexpr std::size_t BigBlock = 100000;

// Far longer than the worker's quiet time: bytes sent after it start a row of their own.
constexpr auto RowGap = 200ms;

// Long enough for whatever a port has posted to be run, when the test looks for something
// that must not happen.
constexpr auto Settle = 500ms;

// Runs the window's pump and the event loop, as the program's timer and loop do.
void Pump(MainWindow& window)
{
    window.PumpPorts();
    QCoreApplication::processEvents();
}

bool PumpUntil(MainWindow& window, const std::function<bool()>& done)
{
    return WaitUntil(done, GenerousWait, [&window] { Pump(window); });
}

void PumpFor(MainWindow& window, std::chrono::milliseconds span)
{
    WaitUntil([] { return false; }, span, [&window] { Pump(window); });
}

void SelectPlusTab(MainWindow& window) { window.mainTabs.setCurrentIndex(window.mainTabs.count() - 1); }

// The "+" screen: no port, every pane disabled and empty, nothing of a port bound.
void ExpectPlusScreen(MainWindow& window)
{
    EXPECT_EQ(window.SelectedPort(), nullptr);
    EXPECT_TRUE(AllGroupsEnabled(window, false));
    EXPECT_EQ(PortBindings::Current(&window.settingsGroup), nullptr);
    EXPECT_EQ(window.logGrid.rowCount(), 0);
    EXPECT_FALSE(window.logGrid.WhenLayout);
    EXPECT_FALSE(window.logGrid.WhenHover);
    EXPECT_FALSE(window.logGrid.WhenHeaderLayout);
    EXPECT_FALSE(window.logGrid.WhenLeftDouble);
    EXPECT_TRUE(window.settingsGroup.flowLabel.isHidden());
    EXPECT_TRUE(window.settingsGroup.flowNone.isHidden());
    EXPECT_EQ(window.settingsGroup.settingBaud.currentIndex(), -1);
    EXPECT_FALSE(window.settingsGroup.statusButton.isChecked());
    EXPECT_FALSE(window.settingsGroup.stateCTS.isChecked());
    EXPECT_FALSE(window.settingsGroup.stateDCD.isChecked());
    EXPECT_EQ(window.asciiSendGroup.entry.text().toStdString(), "");
    EXPECT_EQ(window.asciiSendGroup.preview.toPlainText().toStdString(), "");
    EXPECT_EQ(window.protoSendGroup.entry.text().toStdString(), "");
    EXPECT_EQ(window.protoSendGroup.proto.shownText().toStdString(), "");
    EXPECT_EQ(window.protoSendGroup.actionProto.shownText().toStdString(), "");
    EXPECT_FALSE(window.sendGroup.sendButton.isChecked());
    EXPECT_EQ(window.sendGroup.sendButton.text(), QString::fromUtf8(SendCaption));
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8(VersionText));
}

// Every row of the shown port is as tall as its dump needs, on the grid too.
void ExpectRowHeights(MainWindow& window, const SerPort& port)
{
    ASSERT_EQ(window.logGrid.rowCount(), static_cast<int>(port.Traffic().Rows().size()));
    const int l = GridLineHeight();
    for (std::size_t i = 0; i < port.Traffic().Rows().size(); ++i) {
        const LogLine& row = port.Traffic().Rows()[i];
        const int dumpLines =
            static_cast<int>((row.data.size() + static_cast<std::size_t>(port.Dump().BytesPerRow()) - 1) /
                             static_cast<std::size_t>(port.Dump().BytesPerRow()));
        const int twoTextLines = !row.protoName.empty() && !row.protoValues.empty() ? 2 : 1;
        EXPECT_EQ(row.lineCount, std::max({dumpLines, twoTextLines, 1})) << "row " << i;
        EXPECT_EQ(row.height, row.lineCount * l + l / 2) << "row " << i;
        EXPECT_EQ(window.logGrid.rowHeight(static_cast<int>(i)), row.height) << "row " << i;
    }
}

class PlusTabWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitGrammarBuiltins(); }

    // A port tab on the pty's slave, opened and shown.
    SerPort* AddPort(const PtyPair& pty)
    {
        window.AddPort(pty.SlavePath());
        SerPort* port = window.ports.FindPtr(pty.SlavePath());
        EXPECT_NE(port, nullptr);
        if (port) {
            EXPECT_EQ(port->Device().State(), SerPort::StateOpen);
        }
        return port;
    }

    // Sends `bytes` from the peer after a gap, and waits for them as the port's newest row.
    void ReceiveRow(PtyPair& pty, SerPort& port, const std::string& bytes)
    {
        const std::size_t before = port.Traffic().Rows().size();
        std::this_thread::sleep_for(RowGap);
        ASSERT_TRUE(pty.Send(bytes));
        ASSERT_TRUE(PumpUntil(window, [&] {
            return port.Traffic().Rows().size() == before + 1 && port.Traffic().Rows().back().data == bytes;
        }));
    }

    MainWindow window;
};

#define SKIP_WITHOUT_PTY(pty) \
    if (!(pty).Ok())          \
    GTEST_SKIP() << "no pseudo-terminals here"

TEST_F(PlusTabWindow, SendThatEndsBehindThePlusTabLeavesTheSendPaneDisabledAndSendSendsNothing)
{
    PtyPair pty;
    SKIP_WITHOUT_PTY(pty);
    SerPort* port = AddPort(pty);
    ASSERT_NE(port, nullptr);
    port->AttachBytes(SerPort::AttachAscii, std::string(BigBlock, 'x'));
    ASSERT_EQ(port->Sends().Output().size(), BigBlock);

    window.sendGroup.sendButton.click();
    ASSERT_TRUE(port->Sends().IsSending());
    EXPECT_FALSE(window.sendGroup.isEnabled());
    // The write is under way; the peer reads no more for now, so it cannot end.
    ASSERT_EQ(pty.Receive(1000, GenerousWait).size(), 1000u);

    SelectPlusTab(window);
    ExpectPlusScreen(window);
    // Back on the port while the send still runs: its pane waits for the send's end.
    window.mainTabs.setCurrentIndex(0);
    EXPECT_TRUE(port->Sends().IsSending());
    EXPECT_FALSE(window.sendGroup.isEnabled());
    EXPECT_TRUE(window.sendGroup.sendButton.isChecked());
    EXPECT_EQ(window.sendGroup.sendButton.text(), QString::fromUtf8(StopCaption));

    SelectPlusTab(window);
    PumpFor(window, Settle);
    ASSERT_TRUE(port->Sends().IsSending());
    // The peer takes the rest: the send ends behind the "+" tab.
    ASSERT_EQ(pty.Receive(BigBlock - 1000, GenerousWait).size(), BigBlock - 1000);
    ASSERT_TRUE(PumpUntil(window, [&] { return port->Traffic().Rows().size() == 1 && !port->Sends().IsSending(); }));
    PumpFor(window, Settle);
    ExpectPlusScreen(window);

    window.sendGroup.sendButton.click();
    PumpFor(window, Settle);
    EXPECT_EQ(pty.ReceiveAll(200ms).size(), 0u);
    EXPECT_EQ(port->Traffic().Rows().size(), 1u);
    EXPECT_FALSE(port->Sends().IsSending());
    ExpectPlusScreen(window);

    // Shown again: ready for the next send, the sent row in the grid.
    window.mainTabs.setCurrentIndex(0);
    EXPECT_TRUE(AllGroupsEnabled(window, true));
    EXPECT_TRUE(window.sendGroup.sendButton.isEnabled());
    EXPECT_FALSE(window.sendGroup.sendButton.isChecked());
    EXPECT_EQ(window.sendGroup.sendButton.text(), QString::fromUtf8(SendCaption));
    EXPECT_EQ(static_cast<std::size_t>(window.asciiSendGroup.entry.text().size()), BigBlock);
    ExpectRowHeights(window, *port);
}

TEST_F(PlusTabWindow, HangUpBehindThePlusTabLeavesThePanesEmptyAndTheRowsGetTheirHeightsWhenShownAgain)
{
    PtyPair pty;
    SKIP_WITHOUT_PTY(pty);
    showResized(window, 700, 476);
    SerPort* port = AddPort(pty);
    ASSERT_NE(port, nullptr);
    port->AttachBytes(SerPort::AttachAscii, "typed");
    // Rows of many dump lines, which the grid's default height would clip.
    ReceiveRow(pty, *port, std::string(300, 'a'));
    ReceiveRow(pty, *port, std::string(300, 'b'));
    ASSERT_EQ(window.logGrid.rowCount(), 2);
    ASSERT_GT(port->Traffic().Rows()[0].lineCount, 1);

    SelectPlusTab(window);
    ExpectPlusScreen(window);
    ReceiveRow(pty, *port, std::string(300, 'c'));
    ExpectPlusScreen(window);

    pty.CloseMaster();
    ASSERT_TRUE(PumpUntil(window, [&] { return port->Device().State() == SerPort::StateClosed; }));
    PumpFor(window, Settle);
    ExpectPlusScreen(window);
    EXPECT_TRUE(port->Active());  // the "+" tab leaves the flag as it was

    window.mainTabs.setCurrentIndex(0);
    EXPECT_TRUE(AllGroupsEnabled(window, true));
    EXPECT_FALSE(window.settingsGroup.statusButton.isChecked());
    EXPECT_FALSE(window.sendGroup.sendButton.isEnabled());
    EXPECT_FALSE(window.settingsGroup.settingWord0.isHidden());
    EXPECT_EQ(window.asciiSendGroup.entry.text().toStdString(), "typed");
    ASSERT_EQ(port->Traffic().Rows().size(), 3u);
    ExpectRowHeights(window, *port);
}

// What a port does behind the "+" tab, beyond its send's end and a hang-up.
struct HiddenEvent : NamedCase {
    // Makes the hidden port do it, and waits until it is done.
    std::function<void(MainWindow&, SerPort&, PtyPair&)> happen;
    // What the port's screen shows of it once its tab is selected again.
    std::function<void(MainWindow&, SerPort&)> shownAfter;
};

class PortBehindThePlusTab : public PlusTabWindow, public ::testing::WithParamInterface<HiddenEvent> {
protected:
    // The port decodes frames "Q" byte and answers each at once with "R" and the same byte.
    void SetUpAnsweringPort(SerPort& port)
    {
        window.sendTabs.setCurrentIndex(ProtoTab);
        ASSERT_EQ(port.Sends().Mode(), SerPort::ModeProto);
        WithProtoLayout& pane = window.protoSendGroup;
        Choose(pane.proto, frame);
        if (pane.isIgnoreStarting.isChecked())
            pane.isIgnoreStarting.click();
        pane.isActionAnswer.click();
        Choose(pane.actionProto, answer);
        pane.actionDelay.setData(0);
        emit pane.actionDelay.dataChanged();
        ASSERT_EQ(test::PortHarness::SendOf(port).CurrentProtoSlot().protoId, frame);
        ASSERT_EQ(test::PortHarness::SendOf(port).CurrentProtoSlot().answerId, answer);
        ASSERT_TRUE(test::PortHarness::SendOf(port).CurrentProtoSlot().isActionAnswer);
        ASSERT_EQ(test::PortHarness::SendOf(port).CurrentProtoSlot().actionDelay, 0);
    }

    // As the user's choice from the list.
    static void Choose(DropList& list, const Uuid& key)
    {
        const int at = FindProtoListKey(list, key);
        ASSERT_GE(at, 0);
        list.setCurrentIndex(at);
        emit list.activated(at);
    }

    const Uuid frame = CreateArticle(GrammarNamespace, "plusTabFrame", "\"Q\" byte")->uid;
    const Uuid answer = CreateArticle(GrammarNamespace, "plusTabAnswer", "\"R\" byte")->uid;
};

TEST_P(PortBehindThePlusTab, LeavesThePanesEmptyAndShowsItOnceSelected)
{
    PtyPair pty;
    SKIP_WITHOUT_PTY(pty);
    window.ProtocolsChanged();
    SerPort* port = AddPort(pty);
    ASSERT_NE(port, nullptr);
    SetUpAnsweringPort(*port);

    SelectPlusTab(window);
    ExpectPlusScreen(window);
    GetParam().happen(window, *port, pty);
    PumpFor(window, Settle);
    ExpectPlusScreen(window);

    window.mainTabs.setCurrentIndex(0);
    EXPECT_TRUE(AllGroupsEnabled(window, true));
    EXPECT_EQ(window.protoSendGroup.proto.shownText().toStdString(), "plusTabFrame");
    EXPECT_EQ(window.protoSendGroup.actionProto.shownText().toStdString(), "plusTabAnswer");
    EXPECT_FALSE(window.sendGroup.sendButton.isChecked());
    EXPECT_TRUE(window.sendGroup.sendButton.isEnabled());
    ExpectRowHeights(window, *port);
    if (GetParam().shownAfter)
        GetParam().shownAfter(window, *port);
}

// clang-format off
const HiddenEvent HiddenEvents[] = {
    {"an automatic answer",
     [](MainWindow& window, SerPort& port, PtyPair& pty) {
         ASSERT_TRUE(pty.Send("Q\x07"));
         ASSERT_TRUE(PumpUntil(window, [&] { return port.Traffic().Rows().size() == 2 && !port.Sends().IsSending(); }));
         EXPECT_EQ(pty.Receive(2, GenerousWait), "R\x07");
     },
     [](MainWindow&, SerPort& port) {
         EXPECT_EQ(port.Traffic().Rows()[0].protoName, "plusTabFrame");
         EXPECT_EQ(port.Traffic().Rows()[1].data, "R\x07");
     }},
    {"a received row",
     [](MainWindow& window, SerPort& port, PtyPair& pty) {
         ASSERT_TRUE(pty.Send(std::string(200, 'z')));
         ASSERT_TRUE(PumpUntil(window, [&] { return port.Traffic().Rows().size() == 1 && port.Traffic().Rows()[0].data.size() == 200; }));
     },
     {}},
    {"a protocol change",
     [](MainWindow& window, SerPort&, PtyPair&) { window.ProtocolsChanged(); },
     {}},
    {"a line change",
     // As the worker reports it (a pty has no modem lines of its own to change).
     [](MainWindow&, SerPort& port, PtyPair&) { port.OnLineStatus(LineFlags::Cts | LineFlags::Dcd); },
     // Kept while hidden, shown with the port.
     [](MainWindow& window, SerPort&) {
         EXPECT_TRUE(window.settingsGroup.stateCTS.isChecked());
         EXPECT_TRUE(window.settingsGroup.stateDCD.isChecked());
         EXPECT_FALSE(window.settingsGroup.stateDSR.isChecked());
     }},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Events, PortBehindThePlusTab, ::testing::ValuesIn(HiddenEvents), CaseName<HiddenEvent>);

}  // namespace
}  // namespace baudrill::test
