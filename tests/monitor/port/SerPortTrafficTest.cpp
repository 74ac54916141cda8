// Traffic rows of a port: received bursts and sent blocks, decoding, the log file, answers.

#include "grammar/ActionRegistry.h"
#include "grammar/BNFarticle.h"
#include "grammar/ComposeContext.h"
#include "grammar/compiler/ArticleFactory.h"
#include "grammar/compiler/GrammarBuiltins.h"
#include "monitor/log/Logger.h"
#include "monitor/text/ProgramTexts.h"
#include "monitor/traffic/TrafficText.h"
#include "platform/TickCount.h"
#include "tests/support/gui/PortHarness.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/NamedCase.h"

#include <QCoreApplication>

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace baudrill::test {
namespace {

std::atomic<int> answersComposed{0};

// A compose action that counts the answers composed and writes "!".
bool CountAnswer(ComposeContext& ctx, Value)
{
    ++answersComposed;
    ctx.Write("!");
    return true;
}

// Rows handed to a log writer on a folder of the test's own; the file is read once the writer
// has ended (which writes every row handed over).
class LogCapture {
public:
    LogCapture() : logger(std::make_unique<Logger>(folder.Path(), std::tm{}))
    {
        logger->Start();
        theLogger = logger.get();
    }
    ~LogCapture() { End(); }

    std::string Read(const std::string& device)
    {
        const std::string name = logger ? logger->FileName(device) : std::string();
        End();
        std::ifstream in(name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    void End()
    {
        theLogger = nullptr;
        logger.reset();
    }

    test::TempFolder folder;
    std::unique_ptr<Logger> logger;
};

class SerPortTraffic : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        InitGrammarBuiltins();
        ComposeActionRegistry::Instance().Register("port_test_count", CountAnswer);
    }

    SerPortTraffic() : port(harness.MakePort()) { answersComposed = 0; }

    // A protocol of the user's namespace, set as the current PROTO slot's.
    SendSlot& UseProtocol(const std::string& name, const std::string& rule)
    {
        test::PortHarness::SendOf(*port).SetMode(SerPort::ModeProto);
        SendSlot& slot = test::PortHarness::SendOf(*port).CurrentProtoSlot();
        slot.protoName = name;
        slot.protoId = CreateArticle(GrammarNamespace, name, rule)->uid;
        return slot;
    }
    static Uuid Answer(const std::string& rule) { return CreateArticle(GrammarNamespace, "answer", rule)->uid; }
    // A slot that decodes with `rule` and answers with `answerRule` after `delayMs`.
    SendSlot& UseAnswer(const std::string& name, const std::string& rule, const std::string& answerRule, int delayMs)
    {
        SendSlot& slot = UseProtocol(name, rule);
        slot.isActionAnswer = true;
        slot.actionDelay = delayMs;
        slot.answerId = Answer(answerRule);
        return slot;
    }

    const LogLine& Last() const { return port->Traffic().Rows().back(); }

    static constexpr uint32_t tick = 12345;
    PortHarness harness;
    std::unique_ptr<SerPort> port;
};

TEST_F(SerPortTraffic, DecodingWithoutValuesHasNoLogText)
{
    LogCapture log;
    UseProtocol("hello", "\"HI\"");
    port->OnReceive("HI", tick, true);
    EXPECT_EQ(Last().protoName, "hello");
    EXPECT_EQ(Last().protoValues, "");
    port->FlushLog();
    const std::string text = log.Read(port->Device().DeviceName());
    EXPECT_EQ(text.substr(0, text.find('\n')), RowTimeText(tick, StartTick) + " >> ");
}

TEST_F(SerPortTraffic, SentRowsDecodeInProtoModeEvenWithoutParse)
{
    SendSlot& slot = UseAnswer("frame", "\"AB\" byte", "port_test_count", 0);
    slot.isParse = false;
    port->OnSent("AB\x09", tick);
    ASSERT_EQ(port->Traffic().Rows().size(), 1u);
    EXPECT_EQ(Last().direction, RowSent);
    EXPECT_EQ(Last().protoName, "frame");
    EXPECT_EQ(Last().protoValues, " 9");
    EXPECT_EQ(answersComposed, 0);  // a sent row is never answered
}

TEST_F(SerPortTraffic, SingleSendEndsWithItsSentRow)
{
    test::PortHarness::SetSending(*port, true);
    port->OnSent("", tick);  // an empty block adds nothing and changes nothing
    EXPECT_TRUE(port->Traffic().Rows().empty());
    EXPECT_TRUE(port->Sends().IsSending());
    port->OnSent("x", tick);
    EXPECT_FALSE(port->Sends().IsSending());

    // Whether a send repeats is the started send's: a slot chosen since changes nothing.
    test::PortHarness::SendOf(*port).CurrentSlot().isRepeat = true;
    test::PortHarness::SetSending(*port, true, false);
    port->OnSent("y", tick);
    EXPECT_FALSE(port->Sends().IsSending());
    test::PortHarness::SendOf(*port).CurrentSlot().isRepeat = false;
    test::PortHarness::SetSending(*port, true, true);
    port->OnSent("z", tick);
    EXPECT_TRUE(port->Sends().IsSending());
    EXPECT_EQ(port->Traffic().Rows().size(), 3u);
}

TEST_F(SerPortTraffic, LogGetsTheReceivedRowBeforeTheSentOne)
{
    LogCapture log;
    port->OnReceive("in", tick, true);
    EXPECT_FALSE(Last().logged);
    port->OnSent("out", tick + 1);
    for (const LogLine& row : port->Traffic().Rows())
        EXPECT_TRUE(row.logged);
    const std::string text = log.Read(port->Device().DeviceName());
    const std::size_t received = text.find(" >> ");
    const std::size_t sent = text.find(" << ");
    ASSERT_NE(received, std::string::npos) << text;
    ASSERT_NE(sent, std::string::npos) << text;
    EXPECT_LT(received, sent);
    EXPECT_NE(text.find("in"), std::string::npos);
    EXPECT_NE(text.find("out"), std::string::npos);
}

TEST_F(SerPortTraffic, AnswerWithoutDelayIsSentAtOnce)
{
    SendSlot& slot = UseAnswer("frame", "\"AB\" {byte}", "\"R\" {byte}", 0);
    slot.isIgnoreStarting = false;
    test::PortHarness::SetSending(*port, true);  // an answer goes out even while another send runs
    port->OnReceive("AB\x05", tick, true);
    EXPECT_EQ(port->Sends().Output(), "R\x05");
    EXPECT_TRUE(PortHarness::PumpUntil(*port, [&] { return harness.device->Output() == "R\x05"; }));
    port->OnReceive("\x06", tick, false);  // every later match answers again
    EXPECT_EQ(port->Sends().Output(), "R\x05\x06");
    EXPECT_TRUE(PortHarness::PumpUntil(*port, [&] { return harness.device->Output() == "R\x05R\x05\x06"; }));
}

TEST_F(SerPortTraffic, AnswerResolvesTheEscapesItsProtocolWrote)
{
    UseAnswer("text", "str_quoted", "str_quoted", 0);
    port->OnReceive("\"a\\0Ab\"", tick, true);
    EXPECT_EQ(port->Sends().Output(), "\"a\nb\"");
}

TEST_F(SerPortTraffic, AnswerThatDoesNotComposeSendsNothing)
{
    SendSlot& slot = UseAnswer("frame", "\"AB\" byte", "\"R\" str_quoted", 0);  // needs a string, gets an int
    test::PortHarness::SetOutput(*port, "before");
    test::PortHarness::SetSending(*port, true);
    port->OnReceive("AB\x05", tick, true);
    EXPECT_EQ(port->Sends().Output(), "before");
    EXPECT_TRUE(port->Sends().IsSending());
    slot.answerId = Uuid();
    port->OnReceive("AB\x05", tick, true);
    EXPECT_EQ(port->Sends().Output(), "before");
}

// A frame behind any amount of junk, arriving in chunks as a worker reads them, is decoded and
// answered: each chunk tries again only the starts that are still open.
struct JunkCase : test::NamedCase {
    std::size_t junk;
};

class FrameBehindJunk : public SerPortTraffic, public ::testing::WithParamInterface<JunkCase> {};

TEST_P(FrameBehindJunk, IsDecodedAndAnswered)
{
    UseAnswer("counted", "byte set_rep {rep byte} \"Z\"", "port_test_count", 0);
    const std::string row = std::string(GetParam().junk, '\xFF') + "\x02\x07\x08Z";
    for (std::size_t at = 0; at < row.size(); at += 64)
        port->OnReceive(row.substr(at, 64), tick, at == 0);
    ASSERT_EQ(port->Traffic().Rows().size(), 1u);
    EXPECT_EQ(Last().protoName, "counted");
    EXPECT_EQ(Last().protoValues.substr(Last().protoValues.size() - 4), " 7 8");
    EXPECT_GE(answersComposed, 1);
}

const JunkCase JunkCases[] = {{"Behind800Bytes", 800}, {"Behind2000Bytes", 2000}, {"Behind4000Bytes", 4000}};
INSTANTIATE_TEST_SUITE_P(Rows, FrameBehindJunk, ::testing::ValuesIn(JunkCases), test::CaseName<JunkCase>);

TEST_F(SerPortTraffic, DelayedAnswerIsSentWhenTheDelayEnds)
{
    UseAnswer("frame", "\"AB\" byte", "port_test_count", 30);
    port->OnReceive("AB\x05", platform::TickCount(), true);
    EXPECT_EQ(answersComposed, 0);
    EXPECT_TRUE(PortHarness::PumpUntil(*port, [] { return answersComposed == 1; }));
    EXPECT_EQ(port->Sends().Output(), "!");
}

// The delay counts from the arrival of the bytes, not from when the window ran their notice:
// bytes that waited longer than the delay are answered at once.
TEST_F(SerPortTraffic, AnswerDelayCountsFromTheArrivalOfTheBytes)
{
    UseAnswer("frame", "\"AB\" byte", "port_test_count", 300);
    port->OnReceive("AB\x05", platform::TickCount() - 400, true);
    EXPECT_EQ(answersComposed, 1);
}

TEST_F(SerPortTraffic, DelayedAnswerOfAClosedTabIsDropped)
{
    UseAnswer("frame", "\"AB\" byte", "port_test_count", 20);
    port->OnReceive("AB\x05", platform::TickCount(), true);
    port.reset();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(120);
    while (std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(answersComposed, 0);
}

TEST_F(SerPortTraffic, ClosingTheTabLogsEveryRowAndWhatWasStillQueued)
{
    LogCapture log;
    UseAnswer("frame", "\"AB\" byte", "port_test_count", 0);
    port->OnReceive("pending", tick, true);
    // Posted by the worker, not yet run by the main window's timer.
    port->Post(&SThread::Notifier::OnReceive, std::string("AB\x05"), tick + 1, true);
    port->Post(&SThread::Notifier::OnSendDone, port->Sends().RunningSend());
    const std::string device = port->Device().DeviceName();
    port.reset();
    const std::string text = log.Read(device);
    EXPECT_NE(text.find("pending"), std::string::npos) << text;
    EXPECT_NE(text.find("frame :  5"), std::string::npos) << text;  // decoded...
    EXPECT_EQ(answersComposed, 0);                                  // ...but not answered
}

// The worker's notice wakes the GUI thread: it runs as soon as the event loop does, without the
// main window's timer (which this test has not got).
TEST_F(SerPortTraffic, NoticeIntoAnEmptyQueueRunsWithoutWaitingForTheTimer)
{
    port->Post(&SThread::Notifier::OnReceive, std::string("woken"), platform::TickCount(), true);
    EXPECT_TRUE(test::WaitUntil([&] { return !port->Traffic().Rows().empty(); }, test::GenerousWait,
                                [] { QCoreApplication::processEvents(); }));
    EXPECT_EQ(Last().data, "woken");
}

TEST_F(SerPortTraffic, WorkerBurstBecomesADecodedRow)
{
    UseProtocol("frame", "\"AB\" byte");
    harness.device->AddInput("xAB\x05");
    ASSERT_TRUE(
        PortHarness::PumpUntil(*port, [&] { return !port->Traffic().Rows().empty() && !Last().protoName.empty(); }));
    EXPECT_EQ(Last().data, "xAB\x05");
    EXPECT_EQ(Last().protoValues, " 5");
}

}  // namespace
}  // namespace baudrill::test
