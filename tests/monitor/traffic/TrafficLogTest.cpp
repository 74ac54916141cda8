// A port's traffic log: received bursts and sent blocks, their decoding, the hand-over of
// finished rows and the answers decoded rows ask for.

#include "monitor/traffic/TrafficLog.h"

#include "grammar/BNFarticle.h"
#include "grammar/compiler/ArticleFactory.h"
#include "grammar/compiler/GrammarBuiltins.h"
#include "monitor/traffic/TrafficText.h"
#include "platform/FakeClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace baudrill {
namespace {

class TrafficLogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitGrammarBuiltins(); }

    TrafficLogTest()
        : log(clock, startTick, [this](const LogLine& row) {
              if (!writer)
                  return false;
              handed.push_back(row.data.str());
              return true;
          })
    {
    }

    // PROTO mode, parse on, the protocol of `rule` named `name` (in namespace `space`).
    static DecodeSetup Proto(const char* name, const std::string& rule, const char* space = "trafficlog_test")
    {
        DecodeSetup setup;
        setup.protocol = CreateArticle(space, name, rule);
        setup.protoName = name;
        setup.protoMode = true;
        setup.parse = true;
        setup.ignoreStarting = true;
        return setup;
    }
    // That setup answering with a protocol of its own after `delayMs`.
    static DecodeSetup Answering(const std::string& rule, int delayMs)
    {
        DecodeSetup setup = Proto("frame", rule);
        setup.answer = true;
        setup.answerId = CreateArticle("trafficlog_test", "answer", "\"R\" byte")->uid;
        setup.answerDelayMs = delayMs;
        return setup;
    }

    const LogLine& Last() const { return log.Rows().back(); }

    static constexpr uint32_t startTick = 1000;
    static constexpr uint32_t tick = 12345;
    platform::FakeClock clock{platform::FakeClock::Mode::Manual, tick};
    bool writer = true;
    std::vector<std::string> handed;
    TrafficLog log;
};

TEST_F(TrafficLogTest, FrameOverTwoChunksDecodesOnceComplete)
{
    DecodeSetup setup = Proto("frame", "\"AB\" {byte}");
    setup.ignoreStarting = false;
    log.Receive("A", tick, true, setup);
    ASSERT_EQ(log.Rows().size(), 1u);
    EXPECT_EQ(Last().direction, RowReceived);
    EXPECT_EQ(Last().timeText, RowTimeText(tick, startTick));
    EXPECT_EQ(Last().protoName, "");

    log.Receive("B\x05", tick + 5, false, setup);
    ASSERT_EQ(log.Rows().size(), 1u);
    EXPECT_EQ(Last().data, "AB\x05");
    EXPECT_EQ(Last().protoName, "frame");
    EXPECT_EQ(Last().protoValues, " 5");

    log.Receive("\x06", tick + 9, false, setup);  // still decodes: the values are replaced
    EXPECT_EQ(Last().protoValues, " 5 6");
    EXPECT_EQ(Last().timeText, RowTimeText(tick, startTick));

    log.Receive("AB\x07", tick + 90, true, setup);
    ASSERT_EQ(log.Rows().size(), 2u);
    EXPECT_EQ(Last().protoValues, " 7");
}

TEST_F(TrafficLogTest, FailedDecodingKeepsWhatAnEarlierChunkStored)
{
    DecodeSetup setup = Proto("frame", "\"AB\" byte \"Z\"");
    setup.ignoreStarting = false;
    log.Receive("AB\x01Z", tick, true, setup);
    EXPECT_EQ(Last().protoValues, " 1");
    setup.protocol = CreateArticle("trafficlog_test", "other", "\"Q\"");  // a protocol that no longer matches
    log.Receive("more", tick, false, setup);
    EXPECT_EQ(Last().protoName, "frame");
    EXPECT_EQ(Last().protoValues, " 1");
}

TEST_F(TrafficLogTest, IgnoringStartingJunkPicksTheLongestTail)
{
    DecodeSetup setup = Proto("a", "\"A\" byte");
    log.Receive("zAA\x07", tick, true, setup);
    EXPECT_EQ(Last().protoValues, " 65");  // from the first "A", not " 7" from the second

    setup.ignoreStarting = false;
    log.Receive("zAA\x07", tick, true, setup);
    EXPECT_EQ(Last().protoName, "");
}

TEST_F(TrafficLogTest, DisplayHexShowsIntsInHexadecimal)
{
    DecodeSetup setup = Proto("hex", "byte byte word_be");
    setup.displayHex = true;
    log.Receive(std::string("\x0a\xff\x10\x00", 4), tick, true, setup);
    EXPECT_EQ(Last().protoValues, " 0x0a 0xff 0x1000");
}

TEST_F(TrafficLogTest, NothingDecodesWithoutParseProtocolOrProtoMode)
{
    DecodeSetup setup = Proto("frame", "\"AB\" byte");
    setup.parse = false;
    log.Receive("AB\x01", tick, true, setup);
    setup.parse = true;
    setup.protoMode = false;
    log.Receive("AB\x02", tick, true, setup);
    setup.protoMode = true;
    setup.protocol = nullptr;  // deleted meanwhile
    log.Receive("AB\x03", tick, true, setup);
    ASSERT_EQ(log.Rows().size(), 3u);
    for (const LogLine& row : log.Rows())
        EXPECT_EQ(row.protoName, "") << row.data;
}

TEST_F(TrafficLogTest, RowsAreHandedOverOnceWhenTheNextRowStarts)
{
    log.Receive("one", tick, true, {});
    log.Receive("two", tick, true, {});  // the first row is finished
    EXPECT_TRUE(log.Rows()[0].logged);
    EXPECT_FALSE(log.Rows()[1].logged);
    log.Flush();
    log.Flush();
    EXPECT_EQ(handed, (std::vector<std::string>{"one", "two"}));
}

TEST_F(TrafficLogTest, NoWriterLogsNothing)
{
    writer = false;
    log.Receive("one", tick, true, {});
    log.Flush();
    EXPECT_FALSE(Last().logged);  // kept for a writer that may come
}

TEST_F(TrafficLogTest, BytesOfAClearedBurstStartANewRow)
{
    log.Receive("ab", tick, true, {});
    log.Clear();  // the log was cleared in the middle of the burst
    log.Receive("cd", tick + 3, false, {});
    ASSERT_EQ(log.Rows().size(), 1u);
    EXPECT_EQ(Last().direction, RowReceived);
    EXPECT_EQ(Last().data, "cd");
}

TEST_F(TrafficLogTest, BytesOfABurstJoinItsRowPastASentRow)
{
    log.Receive("ab", tick, true, {});
    log.Sent("x", tick, {});
    log.Receive("cd", tick, false, {});
    ASSERT_EQ(log.Rows().size(), 2u);
    EXPECT_EQ(log.Rows()[0].data, "abcd");
}

// Protocols whose loops push a register at every turn run until their budget is spent: the
// received row and the sent row give up (nothing decoded) instead of holding the window; the
// answer's own protocol gives up in SendState.
TEST_F(TrafficLogTest, EndlessProtocolsGiveUpWhenTheBudgetIsSpent)
{
    // As the editor's section grammar leaves it, beside the built-in rules it calls: the
    // unclosed loop is built all the same.
    const DecodeSetup setup = Proto("endless", "byte set_rep {BNFrv", "BNF");
    log.Receive(std::string(22, '\x03'), tick, true, setup);
    EXPECT_EQ(Last().protoName, "");
    log.Sent("\x01\x02", tick, setup);
    EXPECT_EQ(Last().protoName, "");

    log.Receive("AB\x05", tick, true, Answering("\"AB\" byte", 0));
    EXPECT_EQ(Last().protoName, "frame");
}

TEST_F(TrafficLogTest, DecodedRowAsksForTheAnswerAfterTheDelayLeft)
{
    const DecodeSetup setup = Answering("\"AB\" byte", 100);
    clock.Advance(30);  // the notice runs 30 ms after the bytes arrived
    const std::optional<AnswerRequest> answer = log.Receive("AB\x05", tick, true, setup);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->values, ValueList{Value(5)});
    EXPECT_EQ(answer->answerId, setup.answerId);
    EXPECT_EQ(answer->delayMs, 70);
    EXPECT_EQ(Last().timeText, RowTimeText(tick, startTick));
}

TEST_F(TrafficLogTest, AnswerDelayUsedUpBeforeTheNoticeRunsLeavesNone)
{
    const DecodeSetup setup = Answering("\"AB\" byte", 300);
    clock.Advance(400);
    const std::optional<AnswerRequest> answer = log.Receive("AB\x05", tick, true, setup);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->delayMs, 0);
}

TEST_F(TrafficLogTest, OnlyADecodedRowOfAnAnsweringSlotAsksForAnAnswer)
{
    DecodeSetup setup = Answering("\"AB\" byte", 0);
    EXPECT_FALSE(log.Receive("xy", tick, true, setup).has_value());  // does not decode
    setup.answer = false;
    EXPECT_FALSE(log.Receive("AB\x05", tick, true, setup).has_value());
    EXPECT_EQ(Last().protoValues, " 5");
}

// The decoder knows its row by address, and a cleared vector puts the next row where the old
// one was: a row of the same time text and length must not take the old row's decoding.
TEST_F(TrafficLogTest, RowAfterAClearIsDecodedAfresh)
{
    const DecodeSetup setup = Proto("frame", "\"AB\" byte");
    log.Receive("AB\x01", tick, true, setup);
    EXPECT_EQ(Last().protoValues, " 1");
    log.Clear();
    log.Receive("AB\x02", tick, true, setup);
    ASSERT_EQ(log.Rows().size(), 1u);
    EXPECT_EQ(Last().protoValues, " 2");
}

TEST_F(TrafficLogTest, ClearHandsTheUnloggedRowsOverFirst)
{
    log.Receive("one", tick, true, {});
    log.Clear();
    EXPECT_TRUE(log.Rows().empty());
    EXPECT_EQ(handed, std::vector<std::string>{"one"});
}

TEST_F(TrafficLogTest, RowsTakenOutAndLoadedBackAreKept)
{
    log.Receive("in", tick, true, {});
    log.SetRowSize(0, 42, 3);
    log.SetRowSize(5, 1, 1);  // no such row: ignored
    std::vector<LogLine> rows = log.TakeRows();
    EXPECT_TRUE(log.Rows().empty());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].height, 42);
    EXPECT_EQ(rows[0].lineCount, 3);
    log.Load(std::move(rows));
    ASSERT_EQ(log.Rows().size(), 1u);
    EXPECT_EQ(Last().data, "in");
    log.Flush();
    EXPECT_EQ(handed, std::vector<std::string>{"in"});  // still unlogged until now
}

TEST_F(TrafficLogTest, EmptySentBlockAddsNoRow)
{
    EXPECT_FALSE(log.Sent("", tick, {}));
    EXPECT_TRUE(log.Rows().empty());
    EXPECT_TRUE(log.Sent("x", tick, {}));
    EXPECT_EQ(Last().direction, RowSent);
    EXPECT_TRUE(Last().logged);  // a sent row is handed over at once
}

}  // namespace
}  // namespace baudrill
