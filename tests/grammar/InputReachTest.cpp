// How far a parse looked: one past the furthest input position that an element
// or action read or tested, end-of-input tests included. A run that stayed
// within its input gives the same result on any longer input; one that looked
// past its end, on every longer input shorter than the one it could go
// otherwise on.

#include "grammar/BNFarticle.h"
#include "grammar/ParseContext.h"
#include "grammar/compiler/ArticleFactory.h"
#include "grammar/compiler/GrammarBuiltins.h"
#include "tests/support/NamedCase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace baudrill {
namespace {

struct ReachCase : test::NamedCase {
    const char* rule;
    std::string input;
    bool matched;
    std::size_t reach;  // past the input's length: the run looked at its end
};

class InputReach : public ::testing::TestWithParam<ReachCase> {
protected:
    static void SetUpTestSuite() { InitGrammarBuiltins(); }
};

TEST_P(InputReach, IsTheFurthestPositionLookedAt)
{
    const ReachCase& c = GetParam();
    const BNFarticle& rule = *CreateArticle("reach_test", c.name, c.rule);
    ParseContext ctx(c.input);
    EXPECT_EQ(rule.Parse(ctx), c.matched);
    EXPECT_EQ(ctx.Reach(), c.reach);
    EXPECT_EQ(ctx.ReachedEnd(), c.reach > c.input.size());

    // The same run on the input with more bytes after it gives the same result
    // when it did not look at the end.
    if (!ctx.ReachedEnd()) {
        const std::string longer = c.input + "\x7F\x7F";
        ParseContext again(longer);
        EXPECT_EQ(rule.Parse(again), c.matched);
        EXPECT_EQ(again.Reach(), c.reach);
    }
}

const ReachCase ReachCases[] = {
    {"LiteralThatMatches", "\"AB\"", "ABC", true, 2},
    {"LiteralCutByTheEnd", "\"AB\"", "A", false, 2},
    {"LiteralThatDiffers", "\"AB\"", "AX", false, 2},
    {"FixedFieldsBeyondTheEnd", "byte word", "\x01\x02", false, 3},
    {"DigitsStoppedByALetter", "str_int", "12x", true, 3},
    {"DigitsUpToTheEnd", "str_int", "12", true, 3},
    {"HexDigitsStoppedByALetter", "str_int", "0x1fz", true, 5},
    {"ClosedQuote", "str_quoted", "\"a\\22b\"c", true, 7},
    {"QuoteLeftOpen", "str_quoted", "\"ab", false, 4},
    {"FloatStoppedByABlank", "str_float", "1.5 ", true, 4},
    {"PrintableTextStoppedByAControlByte", "str_nonctrl", "ab\x01", true, 3},
    {"HexCountWithinTheInput", "hex:2", "1F0", true, 2},
    {"CountedLoopThatFailsBeforeTheEnd", "byte set_rep {rep byte} \"Z\"", "\x02\xAA\xBBQZ", false, 4},
    {"CountedLoopCutByTheEnd", "byte set_rep {rep byte} \"Z\"", "\x05\xAA\xBB", false, 4},
    {"ChecksumThatDiffers", "crc_start byte crc_end crc_modbus any any", "\x01\x00\x00\x55", false, 3},
    {"OptionThatFailsInside", "[\"A\" \"B\"] \"C\"", "ACD", false, 2},
    {"LoopToTheEnd", "{byte}", "abc", true, 4},
};
INSTANTIATE_TEST_SUITE_P(Rules, InputReach, ::testing::ValuesIn(ReachCases), test::CaseName<ReachCase>);

// Where a failed run could go otherwise: the shortest input, going on from this one, on which
// a test it made past the end would find bytes; for a count cut short by the end, the input
// that holds the count and what the way out of its loop needs. Every longer input shorter than
// that fails too.
struct ChangeCase : test::NamedCase {
    const char* rule;
    std::string input;
    std::size_t changesAt;
};

class InputChanges : public ::testing::TestWithParam<ChangeCase> {
protected:
    static void SetUpTestSuite() { InitGrammarBuiltins(); }
};

TEST_P(InputChanges, NoShorterInputGivesAnotherResult)
{
    const ChangeCase& c = GetParam();
    const BNFarticle& rule = *CreateArticle("reach_test", c.name, c.rule);
    ParseContext ctx(c.input);
    ASSERT_FALSE(rule.Parse(ctx));
    EXPECT_EQ(ctx.ChangesAt(), c.changesAt);

    const std::size_t longest = std::min(c.changesAt - 1, c.input.size() + 40);
    const std::string fillers[] = {std::string(1, '\0'), "\x01", "\xFF", "A", "B", "Z", "\x7F\x03", "1"};
    for (const std::string& filler : fillers) {
        std::string longer = c.input;
        for (std::size_t k = 0; longer.size() < longest; ++k)
            longer += filler[k % filler.size()];
        for (std::size_t length = c.input.size(); length <= longest; ++length) {
            ParseContext again(std::string_view(longer).substr(0, length));
            EXPECT_FALSE(rule.Parse(again)) << "on " << length << " bytes, filled with " << int(filler[0]);
        }
    }
}

constexpr std::size_t Never = ParseContext::NoChange;
constexpr const char* CountedFrame = "crc_start byte set_rep {rep byte} crc_end crc_modbus any any";

const ChangeCase ChangeCases[] = {
    {"ADifferentByteBeforeTheEnd", "\"AB\"", "AX", Never},
    {"ALiteralCutByTheEnd", "\"AB\"", "A", 2},
    {"FieldsCutByTheEnd", "byte word", "\x01\x02", 3},
    // The count 5 asks for 5 bytes after it, the way out for 2 more.
    {"ACountCutByTheEnd", CountedFrame, "\x05\xAA", 8},
    {"ACountOfWordsCutInAWord", "crc_start byte set_rep {rep word_be} crc_end crc_modbus any any", "\x03\x01\x02\x03",
     9},
    {"ACountWhoseBytesAreThere", CountedFrame, "\x02\xAA\xBB", 5},
    // A way out that is not a plain path, or a choice still open, could go otherwise with the next byte.
    {"AForkAfterTheCount", "byte set_rep {rep byte} (\"Z\" | \"Y\")", "\x03\x01", 3},
    {"AChoiceOpenAroundTheCount", "(byte set_rep {rep byte} \"Z\" | \"Q\" byte)", "\x03\x01", 3},
    // A test made before the count ran short still counts.
    {"AnEarlierLookPastTheEnd", "[\"AB\"] crc_start byte set_rep {rep byte} crc_end crc_modbus any any", "\x05", 2},
};
INSTANTIATE_TEST_SUITE_P(Rules, InputChanges, ::testing::ValuesIn(ChangeCases), test::CaseName<ChangeCase>);

}  // namespace
}  // namespace baudrill
