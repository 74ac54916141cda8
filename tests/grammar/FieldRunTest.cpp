// Fields one after another ("byte byte", "any any") are read as one field, and a counted loop
// whose count is spent is left without going round its elements. Both must do what their
// elements do one by one: each random rule is compiled twice, once as is and once with every
// field action under another name of the same function (which the matcher runs element by
// element), and both runs must agree on everything a caller or the budget can see.

#include "grammar/ActionRegistry.h"
#include "grammar/BNFarticle.h"
#include "grammar/ParseContext.h"
#include "grammar/actions/BinaryActions.h"
#include "grammar/compiler/ArticleFactory.h"
#include "grammar/compiler/GrammarBuiltins.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

namespace baudrill {
namespace {

// The field actions under names the matcher does not know as fields.
void RegisterPlainFields()
{
    auto& actions = ParseActionRegistry::Instance();
    actions.Register("plain_byte", [](ParseContext& ctx, Value arg) { return ParseByte(ctx, arg); });
    actions.Register("plain_word", [](ParseContext& ctx, Value arg) { return ParseWord(ctx, arg); });
    actions.Register("plain_word_be", [](ParseContext& ctx, Value arg) { return ParseWordBe(ctx, arg); });
    actions.Register("plain_dword_be", [](ParseContext& ctx, Value arg) { return ParseDwordBe(ctx, arg); });
    actions.Register("plain_any", [](ParseContext& ctx, Value arg) { return ParseAny(ctx, arg); });
}

class FieldRuleGenerator {
public:
    explicit FieldRuleGenerator(std::uint32_t seed) : random_(seed) {}

    // The rule's text, its fields under their own names or the plain ones.
    std::pair<std::string, std::string> Rule()
    {
        for (int k = 1 + Below(5); k > 0; --k)
            Item(0);
        return {fused_.str(), plain_.str()};
    }
    int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }

private:
    void Field()
    {
        static const char* const Fields[] = {"byte", "word", "word_be", "dword_be", "any"};
        const char* field = Fields[Below(5)];
        fused_ << field << ' ';
        plain_ << "plain_" << field << ' ';
    }
    void Both(const char* text)
    {
        fused_ << text;
        plain_ << text;
    }
    void Item(int depth)
    {
        switch (Below(depth > 1 ? 4 : 9)) {
        case 0:
        case 1:
        case 2:  // a run of fields
            for (int k = 1 + Below(4); k > 0; --k)
                Field();
            break;
        case 3: Both(Below(2) ? "\"A\" " : "crc_start "); break;
        case 4:
            Both("[ ");
            Item(depth + 1);
            Both("] ");
            break;
        case 5:
            Both("{ ");
            Item(depth + 1);
            Both("} ");
            break;
        case 6:
            Both("( ");
            Item(depth + 1);
            Both("| ");
            Item(depth + 1);
            Both(") ");
            break;
        case 7: Both("byte:\"an argument of a string\" "); break;  // a field the run ends at
        default: Both("crc_end crc_modbus "); break;
        }
    }

    std::mt19937 random_;
    std::ostringstream fused_;
    std::ostringstream plain_;
};

// What a run shows: its result and state, how far it looked and the budget it left.
struct RunView {
    bool matched;
    int pos;
    ValueList values;
    std::int64_t stepsLeft;
    bool aborted;
    std::size_t reach;
    std::size_t changesAt;
    std::size_t openChoices;
    std::string current;  // the element run last, by kind and action
};

RunView Look(const BNFarticle& rule, std::string_view input, std::int64_t budget)
{
    ParseContext ctx(input);
    ctx.stepsLeft = budget;
    RunView view{};
    view.matched = rule.Parse(ctx);
    view.pos = ctx.state.pos;
    view.values = ctx.state.values;
    view.stepsLeft = ctx.stepsLeft;
    view.aborted = ctx.BudgetExhausted();
    view.reach = ctx.Reach();
    view.changesAt = ctx.ChangesAt();
    view.openChoices = ctx.OpenChoices();
    if (const BNFelement* e = ctx.state.current) {
        std::string text = e->GetText();
        if (text.rfind("plain_", 0) == 0)
            text.erase(0, 6);
        view.current = std::to_string(e->type) + ":" + text;
    }
    return view;
}

void ExpectSame(const RunView& fused, const RunView& plain)
{
    EXPECT_EQ(fused.matched, plain.matched);
    EXPECT_EQ(fused.pos, plain.pos);
    EXPECT_EQ(fused.values, plain.values);
    EXPECT_EQ(fused.stepsLeft, plain.stepsLeft);
    EXPECT_EQ(fused.aborted, plain.aborted);
    EXPECT_EQ(fused.reach, plain.reach);
    EXPECT_EQ(fused.changesAt, plain.changesAt);
    EXPECT_EQ(fused.openChoices, plain.openChoices);
    EXPECT_EQ(fused.current, plain.current);
}

TEST(FieldRuns, ReadAsTheirFieldsOneByOne)
{
    InitGrammarBuiltins();
    RegisterPlainFields();
    for (std::uint32_t seed = 1; seed <= 800; ++seed) {
        FieldRuleGenerator generator(seed);
        const auto [fusedText, plainText] = generator.Rule();
        const BNFarticle& fused = *CreateArticle("field_run_test", "fused", fusedText);
        const BNFarticle& plain = *CreateArticle("field_run_test", "plain", plainText);
        for (int run = 0; run < 8; ++run) {
            std::string input;
            for (int k = generator.Below(16); k > 0; --k)
                input += "A\x01\x02\xFF"[generator.Below(4)];
            // Budgets that end the run anywhere, and one that lets most runs finish (a loop that
            // pushes a register on every turn runs until the budget ends it).
            const std::int64_t budget = run % 2 ? generator.Below(40) : 5000;
            SCOPED_TRACE(::testing::Message() << "seed " << seed << ": " << fusedText << " on "
                                              << ::testing::PrintToString(input) << ", budget " << budget);
            ExpectSame(Look(fused, input, budget), Look(plain, input, budget));
            if (::testing::Test::HasFailure())
                return;  // the first disagreement, with its seed, rule and input, is enough
        }
    }
}

// A spent count ends the loop as the count of a loop of another item would end it: the same
// steps, the loop's choice point left on the stack, the count the element run last.
TEST(CountedLoops, ASpentCountLeavesItsLoopAsItsElementsWould)
{
    InitGrammarBuiltins();
    RegisterPlainFields();
    const char* const tails[] = {"", "\"Z\"", "crc_end crc_modbus any any", "[\"Z\"] byte"};
    for (const char* tail : tails) {
        const BNFarticle& fused =
            *CreateArticle("field_run_test", "spent", std::string("crc_start byte set_rep {rep byte} ") + tail);
        const BNFarticle& plain = *CreateArticle("field_run_test", "spent_plain",
                                                 std::string("crc_start byte set_rep {rep plain_byte} ") + tail);
        for (const std::string& input :
             {std::string(1, '\0'), std::string("\0Z", 2), std::string("\0\xFF\xFF\x01", 4)}) {
            for (const std::int64_t budget : {std::int64_t{3}, std::int64_t{6}, std::int64_t{9}, DefaultStepBudget}) {
                SCOPED_TRACE(::testing::Message()
                             << "tail " << tail << " on " << ::testing::PrintToString(input) << ", budget " << budget);
                ExpectSame(Look(fused, input, budget), Look(plain, input, budget));
            }
        }
    }
}

}  // namespace
}  // namespace baudrill
