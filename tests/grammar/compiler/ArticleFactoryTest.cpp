// The article factories and the engine's one-time initialisation.

#include "grammar/BuiltinNamespace.h"
#include "grammar/GrammarRegistry.h"
#include "grammar/compiler/GrammarBuiltins.h"

#include "tests/support/grammar/CompilerTestSupport.h"

#include <gtest/gtest.h>

namespace baudrill::test {

namespace {

// Creating an article in an unknown namespace creates the namespace and registers the article
// under its uid. Empty text still gives three elements, and this skeleton matches zero bytes of
// any input and succeeds on empty input.
TEST(CreateArticle, EmptyTextGivesARegisteredSkeleton)
{
    BNFarticle* article = CreateArticle("af_new_space", "empty", "");
    ASSERT_NE(article, nullptr);
    ArticleNamespace* space = GrammarRegistry::Instance().FindNamespace("af_new_space");
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->Get(article->uid), article);
    EXPECT_EQ(article->name, "empty");
    EXPECT_TRUE(article->desc.empty());
    EXPECT_EQ(article->elements.size(), 3u);
    EXPECT_EQ(ParseText(*article, "anything").pos, 0);
    EXPECT_TRUE(ParseText(*article, "").ok);
}

// Compiling stops at the unmatched ')', and what was built before it, "A", is kept; the article is
// registered either way.
TEST(CreateArticle, CompilesTheTextAndKeepsWhatAPartialCompileBuilt)
{
    BNFarticle* whole = CreateArticle("af_test", "whole", "\"A\" [\"B\"]");
    EXPECT_EQ(DescribeArticle(*whole), "\"A\" [\"B\"]");
    BNFarticle* partial = CreateArticle("af_test", "partial", "\"A\" ) \"B\"");
    EXPECT_EQ(DescribeArticle(*partial), "\"A\"");
    EXPECT_EQ(GrammarRegistry::Instance().GetAdd("af_test").Get(partial->uid), partial);
}

// Names need not be unique: a second article of the same name gets a new uid, and FindName returns
// the first.
TEST(CreateArticle, SameNameTwiceMakesTwoArticles)
{
    BNFarticle* first = CreateArticle("af_twice", "n", "");
    BNFarticle* second = CreateArticle("af_twice", "n", "");
    ArticleNamespace& space = GrammarRegistry::Instance().GetAdd("af_twice");
    EXPECT_EQ(space.GetCount(), 2);
    EXPECT_NE(first->uid, second->uid);
    EXPECT_EQ(space.At(space.FindName("n")), first);
}

// A supplied uid is used even when another article already has it, so both share one; Get by that
// uid returns the first.
TEST(CreateArticleWithUuid, KeepsTheGivenIdentifierEvenWhenItIsTaken)
{
    const Uuid id = Uuid::Create();
    BNFarticle* first = CreateArticleWithUuid("af_uid", "one", "\"1\"", id);
    BNFarticle* second = CreateArticleWithUuid("af_uid", "two", "\"2\"", id);
    EXPECT_EQ(first->uid, id);
    EXPECT_EQ(second->uid, id);
    ArticleNamespace& space = GrammarRegistry::Instance().GetAdd("af_uid");
    EXPECT_EQ(space.GetCount(), 2);
    EXPECT_EQ(space.Get(id), first);
    EXPECT_EQ(DescribeArticle(*second), "\"2\"");
}

// A reference into a namespace that does not exist creates that namespace empty and leaves the
// article with nothing in it.
TEST(CreateArticle, ReferenceToAMissingNamespaceLeavesItEmpty)
{
    BNFarticle* article = CreateArticle("af_test", "nowhere", "<af_nowhere::x>");
    EXPECT_EQ(DescribeArticle(*article), "");
    ArticleNamespace* space = GrammarRegistry::Instance().FindNamespace("af_nowhere");
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->GetCount(), 0);
}

// CreateArticle leaves buildArticle pointing at the new article. Removing that article from its
// namespace clears buildArticle and buildLink.
TEST(CreateArticle, RemovedArticleLeavesNoBuildPointer)
{
    BNFarticle* article = CreateArticle("af_gone", "a", "\"x\"");
    EXPECT_EQ(buildArticle, article);
    ArticleNamespace& space = GrammarRegistry::Instance().GetAdd("af_gone");
    space.Remove(space.Find(article->uid));
    EXPECT_EQ(buildArticle, nullptr);
    EXPECT_EQ(buildLink, nullptr);
    // Compiling goes on as before.
    EXPECT_EQ(DescribeArticle(*CreateArticle("af_gone", "b", "\"y\"")), "\"y\"");
}

// The first four articles of namespace BNF are these builtins in this order, each with no report
// from CheckGraph. The fourth is the meta-grammar scheme.
TEST(InitGrammarBuiltins, BuildsTheMetaGrammarOnceInNamespaceBNF)
{
    InitGrammarBuiltins();
    GrammarRegistry& registry = GrammarRegistry::Instance();
    const int namespaces = registry.GetCount();
    ArticleNamespace* bnf = registry.FindNamespace("BNF");
    ASSERT_NE(bnf, nullptr);
    const int articles = bnf->GetCount();
    ASSERT_GE(articles, 4);
    const char* names[] = {"BNFarg", "BNFwhite", "BNFstopOnSemicolon", "BNFscheme"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(bnf->At(i), nullptr);
        EXPECT_EQ(bnf->At(i)->name, names[i]);
        EXPECT_TRUE(IsBuiltinRuleName(bnf->At(i)->name)) << names[i];
        EXPECT_EQ(CheckGraph(*bnf->At(i)), "") << names[i];
    }
    EXPECT_EQ(MetaGrammarScheme(), bnf->At(3));

    // A second call adds no namespace and no article, and "BNF" stays the key of exactly one
    // namespace.
    InitGrammarBuiltins();
    EXPECT_EQ(registry.GetCount(), namespaces);
    EXPECT_EQ(bnf->GetCount(), articles);
    int bnfNamespaces = 0;
    for (int i = 0; i < registry.GetCount(); ++i)
        bnfNamespaces += registry.GetKey(i) == "BNF";
    EXPECT_EQ(bnfNamespaces, 1);
}

// A builtin rule name is any name starting with "BNF", compared case-sensitively and without
// trimming.
TEST(BuiltinNamespace, IsBNFAndNamesItsBuiltinRulesByTheirStart)
{
    EXPECT_STREQ(BuiltinNamespace, "BNF");
    for (const char* name : {"BNF", "BNFscheme", "BNFPROTOparser"})
        EXPECT_TRUE(IsBuiltinRuleName(name)) << name;
    for (const char* name : {"", "BN", "bnfscheme", "Bnf", "myBNF", " BNF"})
        EXPECT_FALSE(IsBuiltinRuleName(name)) << name;
}

TEST(MetaGrammar, BuiltinArticlesMatchWhatTheyStandFor)
{
    InitGrammarBuiltins();
    ArticleNamespace& bnf = GrammarRegistry::Instance().GetAdd("BNF");
    const BNFarticle& white = *bnf.At(bnf.FindName("BNFwhite"));
    // BNFwhite takes blank, CR, LF and tab but not a form feed, and matches zero bytes when none
    // is there. BNFstopOnSemicolon takes one semicolon and the whitespace after it, stopping
    // before the second. BNFarg takes a quoted string or a run of digits and fails on letters.
    EXPECT_EQ(ParseText(white, " \r\n\t x").pos, 5);
    EXPECT_EQ(ParseText(white, "\f").pos, 0) << "a form feed is no whitespace";
    EXPECT_EQ(ParseText(white, "").pos, 0);
    const BNFarticle& semicolon = *bnf.At(bnf.FindName("BNFstopOnSemicolon"));
    EXPECT_EQ(ParseText(semicolon, "; \n;").pos, 3);
    EXPECT_EQ(ParseText(semicolon, "x").pos, 0);
    const BNFarticle& arg = *bnf.At(bnf.FindName("BNFarg"));
    EXPECT_EQ(ParseText(arg, "\"a b\"").pos, 5);
    EXPECT_EQ(ParseText(arg, "12;").pos, 2);
    EXPECT_FALSE(ParseText(arg, "abc").ok);
}

}  // namespace

}  // namespace baudrill::test
