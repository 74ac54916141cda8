#include "monitor/protocols/ProtoSection.h"

#include <string_view>

#include "grammar/BNFarticle.h"
#include "grammar/ArticleNamespace.h"
#include "grammar/ParseContext.h"
#include "grammar/compiler/ArticleFactory.h"
#include "grammar/compiler/CompileScope.h"
#include "monitor/text/ProgramTexts.h"
#include "monitor/protocols/ProtoFileSet.h"

namespace baudrill {

const char* const ProtoSectionRule =
    "<BNFwhite> {\"***\" <BNFwhite> (BNFstr10:\"BNF\" BNFstr:\" \n\r\t\" BNFnewScheme | "
    "BNFstr:\" \n\r\t:\" \"::\" BNFstr:\" \n\r\t\" BNFnewScheme) <BNFwhite> <BNFscheme> BNFresume}";

namespace {

// The name the section text gives the article it makes. The section grammar reads a name only
// up to a blank, tab or line end and replaces escapes in it, so a protocol named "Sp Ace", or
// one not named yet, would never get an article of its own name: its rule would not compile
// while the program runs, though loading its file compiles it. This name reads back whole, and
// the article takes the protocol's name afterwards.
constexpr std::string_view SectionTargetName = "BNFPROTOtarget";

}  // namespace

BNFarticle* CreateSectionParser() { return CreateArticle(GrammarNamespace, "BNFPROTOparser", ProtoSectionRule); }

RuleState CompileProtocol(const BNFarticle& sectionParser, const Uuid& uid, const std::string& ruleText)
{
    ArticleNamespace& protocols = ProtocolNamespace();
    BNFarticle* article = uid.IsNull() ? nullptr : protocols.Get(uid);
    if (!article)
        return RuleState::NoProtocol;
    article->desc = ruleText;
    if (ruleText.empty())
        return RuleState::Failed;

    const std::string name = article->name;
    const std::string comment = article->comment;
    const std::string target(SectionTargetName);
    const std::string section = "*** " + target + " " + ruleText + ";";
    const int before = protocols.GetCount();

    ParseContext ctx(section);
    const CompileScope compiling;  // the section grammar makes the protocol's article
    const bool parsed = sectionParser.Parse(ctx) && !ctx.NestingExceeded();

    // The first article the compile made is the one of this section. Only such an article may
    // take the protocol's place: one that was there before is in use under its own uid.
    int made = parsed && protocols.GetCount() > before && protocols.At(before)->name == target ? before : -1;
    if (made < 0) {
        protocols.Trim(before);
        return RuleState::Failed;
    }

    const int old = protocols.Find(uid);
    if (old < made) {
        protocols.Remove(old);
        --made;
    }
    protocols.SetKey(made, uid);
    BNFarticle* replacement = protocols.At(made);
    replacement->name = name;
    replacement->uid = uid;
    replacement->desc = ruleText;
    replacement->comment = comment;

    const bool whole = ctx.state.pos == static_cast<int>(target.size() + ruleText.size() + 6);
    return whole ? RuleState::Compiled : RuleState::Failed;
}

}  // namespace baudrill
