// A stored text as a plain-text editor shows it, and edits of what is shown taken back into
// the stored bytes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "monitor/protocols/ShownText.h"
#include "tests/support/NamedCase.h"

namespace baudrill {
namespace {

TEST(ShownText, ShowsEachLineEndAsOneBreakAndEachStrayByteAsOneMark)
{
    // CR LF, CR, LF and U+2029 are line breaks; 0xFF and 0xFE are not UTF-8; U+00A0 and U+2028
    // show as themselves; U+1F600 takes two units.
    const std::string stored =
        "a\r\nb\rc\nd\xE2\x80\xA9"
        "e\xFF\xFE\xC2\xA0\xE2\x80\xA8\xF0\x9F\x98\x80";
    const ShownText shown = ShowStoredText(stored);
    EXPECT_EQ(shown.units, u"a\nb\nc\nd\ne\xFFFD\xFFFD\u00A0\u2028\U0001F600");
    const std::vector<std::size_t> starts = {0, 1, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 16, 19, 19, 23};
    EXPECT_EQ(shown.starts, starts);
}

TEST(ShownText, AnUneditedTextKeepsEveryByte)
{
    const std::string stored =
        "\"\xC2\xA0\"\r\nbyte\r\"\xE2\x80\xA8\"\n\xFF\xE2\x80 \xED\xA0\x80\xC0\xAF\xF0\x9F\x98\x80\r";
    EXPECT_EQ(ApplyShownEdit(stored, ShowStoredText(stored).units), stored);
    EXPECT_EQ(ApplyShownEdit(stored, ShowStoredText(stored).units, {3, 5}), stored);
}

struct EditCase : test::NamedCase {
    const char* stored;
    const char16_t* edited;
    EditReach reach;
    const char* result;
};

// clang-format off
const EditCase editCases[] = {
    {"typing beside a CR LF keeps it", "a\r\nb", u"a\nxb", {}, "a\r\nxb"},
    {"a new line break is LF", "a\r\nb", u"a\n\nb", {2, 1}, "a\r\n\nb"},
    // The reported place decides between two breaks that look alike.
    {"a new line break before a CR LF", "a\r\nb", u"a\n\nb", {1, 2}, "a\n\r\nb"},
    {"deleting a CR LF beside a LF", "a\r\n\nb", u"a\nb", {1, 2}, "a\nb"},
    {"deleting a LF beside a CR LF", "a\r\n\nb", u"a\nb", {2, 1}, "a\r\nb"},
    {"a byte that is not UTF-8 stays beside an edit", "\xFF" "ab", u"\xFFFD" "aXb", {}, "\xFF" "aXb"},
    {"a byte that is not UTF-8 goes when it is replaced", "a\xFF" "b", u"a?b", {}, "a?b"},
    {"no-break space and line separator stay", "\xC2\xA0x\xE2\x80\xA8", u"\u00A0xy\u2028", {}, "\xC2\xA0xy\xE2\x80\xA8"},
    // A kept CR would join a new LF into one line end: the CR is taken as shown.
    {"a new line break after a lone CR", "a\rb", u"a\n\nb", {2, 1}, "a\n\nb"},
    {"deleting between a CR and a LF", "a\rx\nb", u"a\n\nb", {2, 2}, "a\n\nb"},
    // E2 80 .. A8 would join into U+2028 once the x is gone.
    {"bytes that would join into a character", "\xE2\x80x\xA8", u"\xFFFD\xFFFD\xFFFD", {2, 1},
     "\xE2\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"a report that does not hold is not trusted", "abc", u"aXc", {2, 2}, "aXc"},
    // U+1F600 and U+1F601 share their first unit.
    {"a character is never split", "\xF0\x9F\x98\x80", u"\U0001F601", {}, "\xF0\x9F\x98\x81"},
    {"a lone surrogate is stored as U+FFFD", "a", u"a\xD800", {}, "a\xEF\xBF\xBD"},
};
// clang-format on

class ShownEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(ShownEdit, ChangesOnlyTheEditedBytes)
{
    const EditCase& c = GetParam();
    EXPECT_EQ(ApplyShownEdit(c.stored, c.edited, c.reach), c.result);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShownEdit, ::testing::ValuesIn(editCases), test::CaseName<EditCase>);

}  // namespace
}  // namespace baudrill
