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

    // PROTO mode, parse on, the protocol of `rule` named `name`.
    static DecodeSetup Proto(const char* name, const std::string& rule)
    {
        DecodeSetup setup;
        setup.protocol = CreateArticle("trafficlog_test", name, rule);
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
