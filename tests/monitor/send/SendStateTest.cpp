// A port's send state: slots, mode and profile, the bytes to send, the run of a send and the
// automatic answer that replaces the bytes.

#include "monitor/send/SendState.h"

#include "grammar/BNFarticle.h"
#include "grammar/compiler/ArticleFactory.h"
#include "grammar/compiler/GrammarBuiltins.h"

#include <gtest/gtest.h>

namespace baudrill {
namespace {

// Each test gets a fresh SendState, because gtest builds the fixture anew per test; the grammar
// builtins are set up once, before any Protocol call compiles a rule.
class SendStateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitGrammarBuiltins(); }

    // A protocol of the namespace "BNF", where the port finds them.
    static Uuid Protocol(const char* name, const char* rule) { return CreateArticle("BNF", name, rule)->uid; }

    SendState state;
};

TEST_F(SendStateTest, StartsInAsciiModeOnTheFirstOfTenSlotsPerMode)
{
    EXPECT_EQ(state.Mode(), ModeAscii);
    EXPECT_EQ(state.Slot(), 0);
    for (int mode : {ModeProto, ModeAscii, ModeHex})
        EXPECT_EQ(state.Slots(mode).size(), static_cast<std::size_t>(SendSlotCount));
    EXPECT_FALSE(state.IsSending());
    EXPECT_TRUE(state.Output().empty());
}

TEST_F(SendStateTest, RebuildEncodesTheCurrentSlotOfTheMode)
{
    // The slot index is shared by the modes, so SlotOf reaches slot 3 of each mode, and each later
    // SetMode picks that mode's slot 3.
    state.SetSlot(3);
    state.SlotOf(ModeAscii).entry = "A";
    state.SlotOf(ModeAscii).isCR = true;
    state.SlotOf(ModeHex).entry = "42 43";
    state.SlotOf(ModeProto).entry = "7";
    state.SlotOf(ModeProto).protoId = Protocol("sendstate_byte", "\"P\" byte");

    // Rebuild encodes the current mode's slot into Output: the ASCII entry "A" with isCR set gives
    // the bytes A and carriage return.
    EXPECT_EQ(state.Rebuild(), "[+70C 41 0D]");
    EXPECT_EQ(state.Output(), "A\r");
    state.SetMode(ModeHex);
    state.Rebuild();
    // The hex entry "42 43" is read as the byte values 0x42 and 0x43, which are B and C.
    EXPECT_EQ(state.Output(), "BC");
    state.SetMode(ModeProto);
    state.Rebuild();
    // The rule puts the literal P before one byte, here the entry's value 7.
    EXPECT_EQ(state.Output(), "P\x07");
    state.SlotOf(ModeProto).protoId = Uuid();  // the protocol is gone: nothing to send
    state.Rebuild();
    EXPECT_TRUE(state.Output().empty());
}

TEST_F(SendStateTest, NothingIsSentOnAClosedDeviceOrWithoutBytes)
{
    EXPECT_FALSE(state.BeginSend(true).has_value());
    state.SlotOf(ModeAscii).entry = "x";
    state.Rebuild();
    // There are bytes but the device is closed: still no request, and no send is marked running.
    EXPECT_FALSE(state.BeginSend(false).has_value());
    EXPECT_FALSE(state.IsSending());
}

TEST_F(SendStateTest, SentRowEndsASingleSendButNotARepeatedOne)
{
    state.SlotOf(ModeAscii).entry = "x";
    state.Rebuild();
    const std::optional<SendRequest> single = state.BeginSend(true);
    ASSERT_TRUE(single.has_value());
    EXPECT_FALSE(single->repeat);
    EXPECT_EQ(single->bytes, "x");
    EXPECT_TRUE(state.SingleSendRuns());
    state.SentRowArrived();
    EXPECT_FALSE(state.IsSending());

    // Mode and slot are unchanged, so CurrentSlot is ASCII slot 0, and the next BeginSend copies
    // its repeat settings into the request.
    state.CurrentSlot().isRepeat = true;
    state.CurrentSlot().repeatPeriod = 250;
    const std::optional<SendRequest> repeated = state.BeginSend(true);
    ASSERT_TRUE(repeated.has_value());
    EXPECT_TRUE(repeated->repeat);
    EXPECT_EQ(repeated->periodMs, 250);
    EXPECT_TRUE(state.RepeatLocked(true));
    EXPECT_FALSE(state.RepeatLocked(false));
    state.CurrentSlot().isRepeat = false;  // a slot changed since: the running send still repeats
    state.SentRowArrived();
    EXPECT_TRUE(state.IsSending());
    state.StopAsked();
    EXPECT_FALSE(state.IsSending());
}

TEST_F(SendStateTest, EndOfAnOlderSendIsPassedOver)
{
    state.SlotOf(ModeAscii).entry = "x";
    state.Rebuild();
    state.BeginSend(true);
    // Started records the running send's id; SendDone ends the send only for that id and returns
    // false for any other, as 6 shows.
    state.Started(7);
    EXPECT_FALSE(state.SendDone(6));
    EXPECT_TRUE(state.IsSending());
    EXPECT_TRUE(state.SendDone(7));
    EXPECT_FALSE(state.IsSending());
}

TEST_F(SendStateTest, AnswerReplacesTheOutputAndFreesTheSend)
{
    const Uuid answer = Protocol("sendstate_answer", "\"R\" {byte}");
    state.SlotOf(ModeAscii).entry = "x";
    state.Rebuild();
    state.BeginSend(true);
    // The literal R followed by one byte per value gives R, 5, 6, which replaces the ASCII bytes.
    EXPECT_TRUE(state.TakeAnswer({Value(5), Value(6)}, answer));
    EXPECT_EQ(state.Output(), "R\x05\x06");
    EXPECT_FALSE(state.IsSending());
}

TEST_F(SendStateTest, AnswerThatDoesNotComposeChangesNothing)
{
    state.SlotOf(ModeAscii).entry = "before";
    state.Rebuild();
    state.BeginSend(true);
    const Uuid needsText = Protocol("sendstate_text", "\"R\" str_quoted");
    // A rule ending in str_quoted cannot compose from the integer 5, and an empty Uuid names no
    // protocol; both return false and the send keeps running.
    EXPECT_FALSE(state.TakeAnswer({Value(5)}, needsText));
    EXPECT_FALSE(state.TakeAnswer({Value(5)}, Uuid()));
    EXPECT_EQ(state.Output(), "before");
    EXPECT_TRUE(state.IsSending());
}

// An answer protocol whose loop pushes a register at every turn runs until its budget is
// spent: nothing is composed, instead of holding the window.
TEST_F(SendStateTest, EndlessAnswerProtocolGivesUpWhenTheBudgetIsSpent)
{
    state.SlotOf(ModeAscii).entry = "before";
    state.Rebuild();
    // No send runs here; the spent budget alone makes TakeAnswer fail.
    EXPECT_FALSE(state.TakeAnswer({Value(5)}, Protocol("sendstate_endless", "{crc_start}")));
    EXPECT_EQ(state.Output(), "before");
}

TEST_F(SendStateTest, AttachingAppendsToTheAsciiOrHexSlotWhateverTheMode)
{
    state.SetMode(ModeProto);
    state.SetSlot(2);
    state.SlotOf(ModeAscii).entry = "a";
    // Attach writes into slot 2 of the ASCII or hex list even in proto mode; the carriage return
    // is stored as a backslash and two hex digits.
    EXPECT_TRUE(state.Attach(SendState::AttachAscii, "b\r"));
    EXPECT_TRUE(state.Attach(SendState::AttachHex, std::string("\x01\xff", 2)));
    EXPECT_FALSE(state.Attach(7, "x"));
    EXPECT_EQ(state.Slots(ModeAscii)[2].entry, "ab\\0D");
    EXPECT_EQ(state.Slots(ModeHex)[2].entry, "01 FF ");  // each byte with its blank
    EXPECT_TRUE(state.Slots(ModeProto)[2].entry.empty());
}

TEST_F(SendStateTest, OnlyAParsingSlotThatDoesNotRepeatCanAnswer)
{
    SendSlot slot;
    // A default slot parses and does not repeat, so it can answer; turning repeat on, or parsing
    // off, each forbids an answer.
    EXPECT_TRUE(SendState::CanAnswer(slot));
    slot.isRepeat = true;
    EXPECT_FALSE(SendState::CanAnswer(slot));
    slot.isRepeat = false;
    slot.isParse = false;
    EXPECT_FALSE(SendState::CanAnswer(slot));
}

TEST_F(SendStateTest, LoadReplacesModeProfileAndSlots)
{
    std::vector<SendSlot> hex(SendSlotCount);
    hex[4].entry = "0A";
    // The second slot list is the hex one, so with ModeHex and slot 4 the current slot is hex[4].
    state.Load(ModeHex, 4, std::vector<SendSlot>(SendSlotCount), std::move(hex), std::vector<SendSlot>(SendSlotCount));
    EXPECT_EQ(state.Mode(), ModeHex);
    EXPECT_EQ(state.Slot(), 4);
    EXPECT_EQ(state.CurrentSlot().entry, "0A");
}

}  // namespace
}  // namespace baudrill
