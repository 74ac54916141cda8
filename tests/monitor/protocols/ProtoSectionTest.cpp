// Compiling a protocol's rule text through the section grammar, and the article that takes the
// protocol's place.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/support/monitor/ProtoTestSupport.h"
#include "grammar/BNFarticle.h"
#include "grammar/ArticleNamespace.h"
#include "grammar/ParseContext.h"
#include "grammar/compiler/ArticleFactory.h"
#include "grammar/compiler/GrammarBuiltins.h"
#include "monitor/protocols/ProtoFileSet.h"
#include "monitor/protocols/ProtoSection.h"
#include "tests/support/NamedCase.h"

namespace baudrill {
namespace {

using test::UniqueName;

// Each test gets a fresh section parser from SetUp, and TearDown removes only that parser from the
// protocol namespace. Protocols the tests add stay behind, which is why every name comes from
// UniqueName.
class ProtoSectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The builtins are set up before the section parser is made; the rule texts below use
        // builtin items such as byte, word and dword.
        InitGrammarBuiltins();
        parser = CreateSectionParser();
    }
    void TearDown() override { ns.Remove(ns.Find(parser->uid)); }

    // A protocol as the editor makes one, with a name and a comment.
    Uuid AddProtocol(const std::string& name, const std::string& text = "")
    {
        BNFarticle* article = CreateArticle("BNF", name, text);
        // desc is set here as well as passed to CreateArticle. The comment "note" is what the
        // tests later check has survived a compile.
        article->desc = text;
        article->comment = "note";
        return article->uid;
    }

    // Bytes the protocol's rule consumes from `input`, or -1 when it does not match.
    int Consumed(const Uuid& uid, const std::string& input) const
    {
        ParseContext ctx(input);
        // The protocol is looked up by uid on each call, because a compile puts a new article in
        // its place. ctx.state.pos counts the bytes the rule read; for example, "byte word" reads
        // 1 + 2 = 3.
        return ns.Get(uid)->Parse(ctx) ? ctx.state.pos : -1;
    }

    ArticleNamespace& ns = ProtocolNamespace();
    BNFarticle* parser = nullptr;
};

// Each case compiles text into a fresh protocol, then checks the returned state and how many of
// four input bytes the protocol's new form reads.
struct StateCase : test::NamedCase {
    const char* text;
    RuleState state;
    int consumed;  // of "\x01\x02\x03\x04" by the new form
};

// A Failed compile still leaves a rule in place, and the consumed count shows how much of it:
// "byte;;word" keeps only byte (1), while "byte word;" keeps both items (1 + 2 = 3). Text after
// "***" opens a further section, so the protocol keeps only byte.
const StateCase stateCases[] = {
    {"items", "byte word", RuleState::Compiled, 3},
    {"';' between items", "byte ; word", RuleState::Compiled, 3},
    {"line breaks and tabs", "byte\n\tword\r\n", RuleState::Compiled, 3},
    {"ending in ';'", "byte word;", RuleState::Failed, 3},
    {"two ';' in a row", "byte;;word", RuleState::Failed, 1},
    {"a stray bracket", "byte ) word", RuleState::Failed, 1},
    {"a further section", "byte *** helper word", RuleState::Compiled, 1},
};

class RuleStates : public ::testing::TestWithParam<StateCase> {};

TEST_P(RuleStates, ShowWhetherTheWholeTextCompiled)
{
    InitGrammarBuiltins();
    ArticleNamespace& ns = ProtocolNamespace();
    BNFarticle* parser = CreateSectionParser();
    BNFarticle* article = CreateArticle("BNF", UniqueName("rule"), "");
    const Uuid uid = article->uid;

    EXPECT_EQ(CompileProtocol(*parser, uid, GetParam().text), GetParam().state);
    ParseContext ctx(std::string_view("\x01\x02\x03\x04"));
    // The protocol is fetched again by uid rather than through article, since the compile replaces
    // it.
    ASSERT_TRUE(ns.Get(uid)->Parse(ctx));
    EXPECT_EQ(ctx.state.pos, GetParam().consumed);
}

INSTANTIATE_TEST_SUITE_P(Cases, RuleStates, ::testing::ValuesIn(stateCases), test::CaseName<StateCase>);

TEST_F(ProtoSectionTest, TheNewFormKeepsUidTextAndCommentAndMovesToTheEnd)
{
    const std::string name = UniqueName("moved");
    const Uuid uid = AddProtocol(name, "byte");
    const Uuid after = AddProtocol(UniqueName("after"), "byte");
    const int count = ns.GetCount();
    // The protocol must start ahead of another one so that its move to the end can be seen.
    ASSERT_LT(ns.Find(uid), ns.Find(after));

    EXPECT_EQ(CompileProtocol(*parser, uid, "word word"), RuleState::Compiled);

    // The count stays the same and the uid now sits at the last index: the old article was
    // replaced, not joined by a second one.
    EXPECT_EQ(ns.GetCount(), count);
    EXPECT_EQ(ns.Find(uid), count - 1);
    const BNFarticle* article = ns.Get(uid);
    EXPECT_EQ(article->uid, uid);
    EXPECT_EQ(article->name, name);
    EXPECT_EQ(article->desc, "word word");
    EXPECT_EQ(article->comment, "note");
    EXPECT_EQ(Consumed(uid, "12345"), 4);
}

TEST_F(ProtoSectionTest, AReferenceFollowsTheProtocolItNames)
{
    const std::string inner = UniqueName("inner");
    const Uuid innerUid = AddProtocol(inner, "byte");
    // The reference reads inner's byte and then its own byte, 1 + 1 = 2. Once inner is recompiled
    // as dword, the same reference reads 4 + 1 = 5.
    const Uuid outer = AddProtocol(UniqueName("outer"), "<" + inner + "> byte");
    ASSERT_EQ(Consumed(outer, "abcdef"), 2);

    ASSERT_EQ(CompileProtocol(*parser, innerUid, "dword"), RuleState::Compiled);
    EXPECT_EQ(Consumed(outer, "abcdef"), 5);
}

// Unclosed brackets behind '|' stop the compile; the article that takes the protocol's place
// keeps at most six elements per byte of the text (see the rule-compiler tests).
TEST_F(ProtoSectionTest, UnclosedBracketsBehindAlternativesStaySmall)
{
    std::string text;
    for (int i = 0; i < 16; ++i)
        text += "|[";
    const Uuid uid = AddProtocol(UniqueName("nested"), "byte");
    EXPECT_EQ(CompileProtocol(*parser, uid, text), RuleState::Failed);
    // The text is 16 × 2 = 32 bytes long, so the bound is 3 + 6 × 32 = 195 elements.
    EXPECT_LE(ns.Get(uid)->elements.size(), 3 + 6 * text.size());
}

TEST_F(ProtoSectionTest, AnEmptyTextIsStoredAndTheCompiledFormKept)
{
    const Uuid uid = AddProtocol(UniqueName("cleared"), "word");
    // The empty text is stored as desc, but the earlier "word" form still parses, reading 2 bytes
    // of "abc".
    EXPECT_EQ(CompileProtocol(*parser, uid, ""), RuleState::Failed);
    EXPECT_EQ(ns.Get(uid)->desc, "");
    EXPECT_EQ(Consumed(uid, "abc"), 2);
}

TEST_F(ProtoSectionTest, ARuleCompilesWhateverItsProtocolIsNamed)
{
    // Names the section grammar would not read back: it stops a name at a blank and replaces
    // escapes in it. Another protocol of the same name must not take this one's place.
    const std::string name = UniqueName(" two words");
    const Uuid other = AddProtocol(name, "byte");
    const Uuid uid = AddProtocol(name, "word");
    const Uuid unnamed = AddProtocol("", "dword");
    const std::string escapedName = UniqueName("\\41");
    const Uuid escaped = AddProtocol(escapedName, "word");
    // The three compiles below must add no article, even though other and uid share one name.
    const int count = ns.GetCount();

    EXPECT_EQ(CompileProtocol(*parser, uid, "byte byte byte"), RuleState::Compiled);
    EXPECT_EQ(CompileProtocol(*parser, unnamed, "byte"), RuleState::Compiled);
    EXPECT_EQ(CompileProtocol(*parser, escaped, "dword"), RuleState::Compiled);

    EXPECT_EQ(ns.GetCount(), count);
    EXPECT_EQ(Consumed(uid, "abcdef"), 3);
    EXPECT_EQ(Consumed(unnamed, "abcdef"), 1);
    EXPECT_EQ(Consumed(escaped, "abcdef"), 4);
    EXPECT_EQ(Consumed(other, "abcdef"), 1);
    EXPECT_EQ(ns.Get(uid)->name, name);
    EXPECT_EQ(ns.Get(uid)->comment, "note");
    EXPECT_EQ(ns.Get(unnamed)->name, "");
    EXPECT_EQ(ns.Get(escaped)->name, escapedName);
}

TEST_F(ProtoSectionTest, AFurtherSectionMakesOneMoreArticleEachTime)
{
    const Uuid uid = AddProtocol(UniqueName("host"), "");
    const std::string extra = UniqueName("extra");
    const int count = ns.GetCount();
    const std::string text = "byte *** " + extra + " word";
    ASSERT_EQ(CompileProtocol(*parser, uid, text), RuleState::Compiled);
    ASSERT_EQ(CompileProtocol(*parser, uid, text), RuleState::Compiled);
    // Compiling the same text twice adds two articles, one per compile, and FindName still reaches
    // one named extra.
    EXPECT_EQ(ns.GetCount(), count + 2);
    EXPECT_EQ(ns.At(ns.FindName(extra))->name, extra);
}

TEST_F(ProtoSectionTest, AnUnknownUidChangesNothing)
{
    const int count = ns.GetCount();
    // Both a fresh random uid and the null Uuid are reported as NoProtocol, and neither adds an
    // article.
    EXPECT_EQ(CompileProtocol(*parser, Uuid::Create(), "byte"), RuleState::NoProtocol);
    EXPECT_EQ(CompileProtocol(*parser, Uuid(), "byte"), RuleState::NoProtocol);
    EXPECT_EQ(ns.GetCount(), count);
}

}  // namespace
}  // namespace baudrill
