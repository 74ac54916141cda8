// Numbers and strings in text form, called on a context.

#include "tests/support/grammar/ActionTestSupport.h"
#include "tests/support/grammar/GrammarTestSupport.h"

#include "grammar/actions/TextActions.h"

#include <clocale>
#include <cstdio>
#include <limits>
#include <sstream>

namespace baudrill {
namespace {

using test::ComposeCase;
using test::ParseCase;

// Being the int 0, NoArg takes the same path as an explicit count of 0: ParseHex with NoArg
// consumes nothing and pushes the int null, just as a count of -3 does.
const Value NoArg(0);  // what a rule passes for an action written without an argument

// ParseHex takes exactly the number of bytes its count names and converts the leading hex digits
// among them. So "1g23" with 4 consumes all four bytes but yields only 1. Eight digits are read
// into 32 bits, which makes "ffffffff" the int -1.
TEST(TextActions, ParseHex)
{
    // Each case gives a name, the action, the input and the count argument, then whether the call
    // succeeds and, when it does, the bytes consumed and the values pushed. A count that is no int
    // fails outright, while a negative one behaves as 0. The 70000-byte input shows that a count
    // above a bound is refused even when the bytes are there.
    const ParseCase cases[] = {
        {"lower case", ParseHex, "7f", Value(2), true, 2, {Value(127)}},
        {"upper case", ParseHex, "7F", Value(2), true, 2, {Value(127)}},
        {"eight digits wrap to -1", ParseHex, "ffffffff", Value(8), true, 8, {Value(-1)}},
        {"stops at a non-digit yet consumes N", ParseHex, "1g23", Value(4), true, 4, {Value(1)}},
        {"no leading digit gives the int null", ParseHex, "zz", Value(2), true, 2, {Value(Value::IntNull)}},
        {"too few bytes", ParseHex, "7f", Value(4), false},
        {"no argument", ParseHex, "7f", NoArg, true, 0, {Value(Value::IntNull)}},
        {"a negative count counts as 0", ParseHex, "7f", Value(-3), true, 0, {Value(Value::IntNull)}},
        {"a count that is no int", ParseHex, "7f", Value("2"), false},
        {"a count above the bound", ParseHex, std::string(70000, '0'), Value(70000), false},
    };
    for (const ParseCase& c : cases)
        test::ExpectParse(c);
}

// ComposeHex writes exactly count lowercase digits taken from the low end of the int, so 0x1ABC
// with 2 gives "bc" and the upper digits are dropped. Wider counts pad with zeros on the left: -1
// is eight f digits in 32 bits, so with 10 it gives "00ffffffff". ComposeHexUpper differs only in
// letter case.
TEST(TextActions, ComposeHex)
{
    // Only a plain int value is accepted: a double or an int64 value fails even when it would fit,
    // and so does a count given as a double. A count of 0 (NoArg) or a negative count succeeds
    // with no output.
    const ComposeCase cases[] = {
        {"two digits", ComposeHex, {Value(0x1ABC)}, Value(2), true, "bc", 1},
        {"two upper-case digits", ComposeHexUpper, {Value(0x1ABC)}, Value(2), true, "BC", 1},
        {"zero-filled", ComposeHex, {Value(10)}, Value(4), true, "000a", 1},
        {"wider than eight digits", ComposeHex, {Value(-1)}, Value(10), true, "00ffffffff", 1},
        {"upper case, wide", ComposeHexUpper, {Value(-1)}, Value(10), true, "00FFFFFFFF", 1},
        {"no argument writes nothing", ComposeHex, {Value(5)}, NoArg, true, "", 1},
        {"a negative count writes nothing", ComposeHex, {Value(5)}, Value(-2), true, "", 1},
        {"a count above the bound", ComposeHex, {Value(5)}, Value(70000), false},
        {"a count that is no int", ComposeHex, {Value(5)}, Value(2.0), false},
        {"a double value", ComposeHex, {Value(5.0)}, Value(2), false},
        {"an int64 value", ComposeHexUpper, {Value(std::int64_t{5})}, Value(2), false},
    };
    for (const ComposeCase& c : cases)
        test::ExpectCompose(c);
}

// ParseStrInt reads an optional sign and decimal digits, or, after a lowercase "0x", at least one
// hex digit. The hex form wraps modulo 2^32, so "0x100000001" gives 1 and "0x80000000" lands on
// the int null's bit pattern. The decimal form instead turns any out-of-range number into the int
// null.
TEST(TextActions, ParseStrInt)
{
    // "-2147483648" counts as out of range because that value is the int null itself, which
    // ComposeStrInt writes as exactly that text. The accepted decimal range is therefore
    // -2147483647 to 2147483647. A sign with no digits still succeeds, consuming the sign and
    // pushing the null, but input starting with neither sign nor digit fails.
    const ParseCase cases[] = {
        {"negative, stops before ';'", ParseStrInt, "-42;", NoArg, true, 3, {Value(-42)}},
        {"hexadecimal", ParseStrInt, "0x1F,", NoArg, true, 4, {Value(31)}},
        {"hexadecimal wraps modulo 2^32", ParseStrInt, "0x100000001", NoArg, true, 11, {Value(1)}},
        {"hexadecimal all ones", ParseStrInt, "0xffffffff", NoArg, true, 10, {Value(-1)}},
        {"hexadecimal int null", ParseStrInt, "0x80000000", NoArg, true, 10, {Value(Value::IntNull)}},
        // Only a lower-case x starts the hexadecimal form: 0X1F is the number 0.
        {"upper-case X", ParseStrInt, "0X1F", NoArg, true, 1, {Value(0)}},
        {"0x without digits", ParseStrInt, "0xg", NoArg, false},
        // With fewer than three bytes left "0x" is read as decimal.
        {"0x at the end", ParseStrInt, "0x", NoArg, true, 1, {Value(0)}},
        {"plus sign", ParseStrInt, "+7", NoArg, true, 2, {Value(7)}},
        {"a sign only first", ParseStrInt, "1-2", NoArg, true, 1, {Value(1)}},
        {"letters", ParseStrInt, "abc", NoArg, false},
        {"end of input", ParseStrInt, "", NoArg, false},
        {"a sign alone", ParseStrInt, "-", NoArg, true, 1, {Value(Value::IntNull)}},
        {"eleven nines", ParseStrInt, "99999999999", NoArg, true, 11, {Value(Value::IntNull)}},
        {"largest", ParseStrInt, "2147483647", NoArg, true, 10, {Value(2147483647)}},
        {"smallest", ParseStrInt, "-2147483647", NoArg, true, 11, {Value(-2147483647)}},
        {"below the range", ParseStrInt, "-2147483648", NoArg, true, 11, {Value(Value::IntNull)}},
        {"leading zeros", ParseStrInt, "007", NoArg, true, 3, {Value(7)}},
    };
    for (const ParseCase& c : cases)
        test::ExpectParse(c);
}

// ComposeStrInt pads a width below 10 with zeros placed after the sign, so -42 at width 5 gives
// "-0042"; from width 10 on it pads with leading blanks. A shorter width never truncates. Unlike
// ComposeHex, a width that is no int or is negative is ignored rather than failing, and int64
// values are written with all their bits.
TEST(TextActions, ComposeStrInt)
{
    // Only int and int64 values are accepted; a double or a string fails even when it holds a
    // whole number.
    const ComposeCase cases[] = {
        {"no width", ComposeStrInt, {Value(42)}, NoArg, true, "42", 1},
        {"zero-filled", ComposeStrInt, {Value(42)}, Value(5), true, "00042", 1},
        {"blank-filled from 10 on", ComposeStrInt, {Value(42)}, Value(12), true, "          42", 1},
        {"zeros after the sign", ComposeStrInt, {Value(-42)}, Value(5), true, "-0042", 1},
        {"never cut", ComposeStrInt, {Value(12345)}, Value(3), true, "12345", 1},
        {"width that is no int", ComposeStrInt, {Value(42)}, Value("5"), true, "42", 1},
        {"negative width", ComposeStrInt, {Value(42)}, Value(-5), true, "42", 1},
        {"int64, all 64 bits", ComposeStrInt, {Value(std::int64_t{1} << 40)}, NoArg, true, "1099511627776", 1},
        {"int64 with a width", ComposeStrInt, {Value(std::int64_t{-1})}, Value(5), true, "-0001", 1},
        {"the int null is a number", ComposeStrInt, {Value(Value::IntNull)}, NoArg, true, "-2147483648", 1},
        {"a double", ComposeStrInt, {Value(42.0)}, NoArg, false},
        {"a string", ComposeStrInt, {Value("42")}, NoArg, false},
        {"a width above the bound", ComposeStrInt, {Value(42)}, Value(70000), false},
    };
    for (const ComposeCase& c : cases)
        test::ExpectCompose(c);
}

// ParseStrFloat needs a separator, '.' or ',', somewhere in a run of sign, digits and separators,
// so "12" fails for lack of one. It consumes the whole run but converts only up to a second
// separator. It reads no exponent, so "1.5e3" stops after three bytes.
TEST(TextActions, ParseStrFloat)
{
    // The long cases count bytes. A 1, 308 zeros and ".0" make 311 bytes, which exceed the bound
    // and give the double null. "-0.", 400 zeros and "1" make 404 bytes, which give 0.0 instead of
    // failing. "-." has no digit, so it succeeds with two bytes and the double null.
    const ParseCase cases[] = {
        {"point", ParseStrFloat, "3.14", NoArg, true, 4, {Value(3.14)}},
        {"comma", ParseStrFloat, "1,5", NoArg, true, 3, {Value(1.5)}},
        {"separator first", ParseStrFloat, ".5", NoArg, true, 2, {Value(0.5)}},
        {"minus, separator first", ParseStrFloat, "-.5", NoArg, true, 3, {Value(-0.5)}},
        {"plus and comma", ParseStrFloat, "+2,25x", NoArg, true, 5, {Value(2.25)}},
        {"separator last", ParseStrFloat, "5.", NoArg, true, 2, {Value(5.0)}},
        {"no separator", ParseStrFloat, "12", NoArg, false},
        {"no exponent", ParseStrFloat, "1.5e3", NoArg, true, 3, {Value(1.5)}},
        // The whole run is consumed, though only 1.2 is a number.
        {"two separators", ParseStrFloat, "1.2.3", NoArg, true, 5, {Value(1.2)}},
        {"comma then point", ParseStrFloat, "1,2.3", NoArg, true, 5, {Value(1.2)}},
        {"no digit", ParseStrFloat, "-.", NoArg, true, 2, {Value(Value::DoubleNull)}},
        {"letter", ParseStrFloat, "e1.5", NoArg, false},
        {"end of input", ParseStrFloat, "", NoArg, false},
        {"above 1e307",
         ParseStrFloat,
         "1" + std::string(308, '0') + ".0",
         NoArg,
         true,
         311,
         {Value(Value::DoubleNull)}},
        {"below the smallest double",
         ParseStrFloat,
         "-0." + std::string(400, '0') + "1",
         NoArg,
         true,
         404,
         {Value(0.0)}},
    };
    for (const ParseCase& c : cases)
        test::ExpectParse(c);
}

// ComposeStrFloat writes six decimals with a point and pads like ComposeStrInt: zeros for widths
// below 10 ("03.500000" at 9), blanks from 10 on. Infinity is padded with blanks even at width 5.
// A width shorter than the text, such as 2, changes nothing and does not set the number of
// decimals.
TEST(TextActions, ComposeStrFloat)
{
    // Only a double value is accepted; the int 3 fails although it converts exactly.
    const ComposeCase cases[] = {
        {"no width", ComposeStrFloat, {Value(3.5)}, NoArg, true, "3.500000", 1},
        {"zero-filled", ComposeStrFloat, {Value(3.5)}, Value(9), true, "03.500000", 1},
        {"blank-filled from 10 on", ComposeStrFloat, {Value(3.5)}, Value(12), true, "    3.500000", 1},
        {"the width is no count of decimals", ComposeStrFloat, {Value(3.5)}, Value(2), true, "3.500000", 1},
        {"rounded to six decimals", ComposeStrFloat, {Value(2.0 / 3)}, NoArg, true, "0.666667", 1},
        {"negative zero", ComposeStrFloat, {Value(-0.0)}, NoArg, true, "-0.000000", 1},
        {"large", ComposeStrFloat, {Value(1e20)}, NoArg, true, "100000000000000000000.000000", 1},
        {"infinity is blank-filled",
         ComposeStrFloat,
         {Value(std::numeric_limits<double>::infinity())},
         Value(5),
         true,
         "  inf",
         1},
        {"an int", ComposeStrFloat, {Value(3)}, NoArg, false},
        {"a string", ComposeStrFloat, {Value("3.5")}, NoArg, false},
        {"a width above the bound", ComposeStrFloat, {Value(3.5)}, Value(65537), false},
    };
    for (const ComposeCase& c : cases)
        test::ExpectCompose(c);
}

// The double null is written as a number like any other double, so the expected text is made with
// the same "%f" format.
TEST(TextActions, ComposeStrFloatWritesTheDoubleNullInFull)
{
    const test::ActionCompose r = test::RunCompose(ComposeStrFloat, {Value(Value::DoubleNull)});
    ASSERT_TRUE(r.ok);
    // 400 bytes hold "%f" of any finite double: at most 309 integer digits plus the sign, the
    // point and six decimals.
    char expected[400];
    std::snprintf(expected, sizeof expected, "%f", Value::DoubleNull);
    EXPECT_EQ(r.output, expected);
}

// DecimalCommaLocale puts a decimal-comma locale in force for the test; when none can be
// installed, the test is skipped rather than run under a point locale.
TEST(TextActions, FloatTextIgnoresADecimalCommaLocale)
{
    test::DecimalCommaLocale comma;
    if (!comma.CommaActive())
        GTEST_SKIP() << "no locale with a decimal comma could be installed";
    // The locale is really in force for the C library and for streams.
    char printed[16];
    // These assertions show the comma locale really governs snprintf and iostreams, so the checks
    // below exercise the actions under it.
    std::snprintf(printed, sizeof printed, "%.1f", 3.5);
    ASSERT_STREQ(printed, "3,5");
    std::ostringstream streamed;
    streamed << 3.5;
    ASSERT_EQ(streamed.str(), "3,5");

    // The actions still write a point and read both separators, so their text does not follow the
    // process locale. At width 12, "-2.250000" (9 characters) gets three leading blanks.
    const test::ActionCompose composed = test::RunCompose(ComposeStrFloat, {Value(3.5)});
    ASSERT_TRUE(composed.ok);
    EXPECT_EQ(composed.output, "3.500000");
    EXPECT_EQ(test::RunCompose(ComposeStrFloat, {Value(-2.25)}, Value(12)).output, "   -2.250000");
    const test::ActionParse point = test::RunParse(ParseStrFloat, "3.14");
    ASSERT_TRUE(point.ok);
    EXPECT_EQ(point.values, ValueList{Value(3.14)});
    EXPECT_EQ(test::RunParse(ParseStrFloat, "1,5").values, ValueList{Value(1.5)});
}

// ParseStrQuoted needs an opening quote and consumes through the closing one. A backslash followed
// by a quote, by a backslash or by two hex digits of either case is unescaped, so "\41" gives "A"
// and "\0a" a line feed. Bytes above 0x7F pass through unchanged.
TEST(TextActions, ParseStrQuoted)
{
    const ParseCase cases[] = {
        {"escaped quote and backslash", ParseStrQuoted, R"("a\"b\\c")", NoArg, true, 9, {Value("a\"b\\c")}},
        {"two hexadecimal digits", ParseStrQuoted, R"("\41")", NoArg, true, 5, {Value("A")}},
        {"lower-case digits", ParseStrQuoted, R"("x\0ay")", NoArg, true, 7, {Value("x\ny")}},
        // The escape takes the 5 and the closing quote, so the string never closes.
        {"escape eats the closing quote", ParseStrQuoted, R"("\5")", NoArg, false},
        {"never closes", ParseStrQuoted, R"("abc)", NoArg, false},
        {"a backslash too near the end", ParseStrQuoted, R"("\)", NoArg, false},
        {"empty string", ParseStrQuoted, R"(""rest)", NoArg, true, 2, {Value("")}},
        {"stops after the closing quote", ParseStrQuoted, R"("a"b")", NoArg, true, 3, {Value("a")}},
        {"no opening quote", ParseStrQuoted, R"(a")", NoArg, false},
        {"end of input", ParseStrQuoted, "", NoArg, false},
        {"bytes above 0x7F unchanged", ParseStrQuoted, "\"\xC3\xA9\"", NoArg, true, 4, {Value("\xC3\xA9")}},
    };
    for (const ParseCase& c : cases)
        test::ExpectParse(c);
}

// ComposeStrQuoted escapes only bytes below 0x20, as a backslash and two uppercase hex digits
// ("\0A" for a line feed). Quotes, backslashes and bytes from 0x7F up are written as they are. The
// value must be a string; an int or a void value fails.
TEST(TextActions, ComposeStrQuoted)
{
    const ComposeCase cases[] = {
        {"a control byte is escaped", ComposeStrQuoted, {Value("a\nb")}, NoArg, true, R"("a\0Ab")", 1},
        {"0x00 and 0x1F", ComposeStrQuoted, {Value(std::string("\0\x1F", 2))}, NoArg, true, R"("\00\1F")", 1},
        {"a quote is not escaped", ComposeStrQuoted, {Value("say \"hi\"")}, NoArg, true, R"("say "hi"")", 1},
        {"nor a backslash", ComposeStrQuoted, {Value("a\\b")}, NoArg, true, R"("a\b")", 1},
        {"nor bytes above 0x7F", ComposeStrQuoted, {Value("\x7F\x80\xFF")}, NoArg, true, "\"\x7F\x80\xFF\"", 1},
        {"empty string", ComposeStrQuoted, {Value("")}, NoArg, true, R"("")", 1},
        {"an int", ComposeStrQuoted, {Value(1)}, NoArg, false},
        {"void", ComposeStrQuoted, {Value()}, NoArg, false},
    };
    for (const ComposeCase& c : cases)
        test::ExpectCompose(c);
}

// Besides the text, the compose state keeps in escapes the output offset of each backslash the
// action wrote as an escape.
TEST(TextActions, ComposeStrQuotedRecordsOnlyTheEscapesItWrote)
{
    ComposeContext ctx(ValueList{Value("\\x\r\n"), Value("a\\0Ab")});
    ASSERT_TRUE(ComposeStrQuoted(ctx, NoArg));
    ASSERT_TRUE(ComposeStrQuoted(ctx, NoArg));
    // In the output, offset 0 is the opening quote, 1 the string's own backslash, and 3 and 6 the
    // escapes for CR and LF. The second string's own backslash sits at offset 12.
    EXPECT_EQ(ctx.state.output, R"("\x\0D\0A""a\0Ab")");
    // The backslashes that were in the strings themselves are no escapes.
    EXPECT_EQ(ctx.state.escapes, (std::vector<std::size_t>{3, 6}));
}

TEST(TextActions, EscapesOfAnAbandonedPathAreForgotten)
{
    // (str_quoted arg:1 | str_quoted): the first branch writes an escape, then
    // finds no value for "arg"; only the second branch's escape is left.
    test::RegisterValueActions();
    BNFarticle a;
    test::RuleBuilder r(a);
    r.Group([&] { r.Code("str_quoted").Code("arg", Value(1)).Or([&] { r.Code("str_quoted"); }); });
    ComposeContext ctx(ValueList{Value("\t")});
    ASSERT_TRUE(a.Compose(ctx));
    // Only one quoted tab ("\09", escape at offset 1) remains, so the failed first branch lost
    // both its text and its escape record.
    EXPECT_EQ(ctx.state.output, R"("\09")");
    EXPECT_EQ(ctx.state.escapes, std::vector<std::size_t>{1});
}

// ParseStrNonctrl takes bytes from 0x20 to 0x7F inclusive and stops before any other byte. It
// never fails: at a control byte, at a byte above 0x7F or at the end of input it consumes nothing
// and pushes an empty string.
TEST(TextActions, ParseStrNonctrl)
{
    const ParseCase cases[] = {
        {"stops at CR", ParseStrNonctrl, "AB\r\n", NoArg, true, 2, {Value("AB")}},
        {"standing on CR", ParseStrNonctrl, "\r\n", NoArg, true, 0, {Value("")}},
        {"UTF-8 is not printable", ParseStrNonctrl, "\xC3\xA9", NoArg, true, 0, {Value("")}},
        {"blank and DEL are printable", ParseStrNonctrl, "a \x7F\tb", NoArg, true, 3, {Value("a \x7F")}},
        {"end of input", ParseStrNonctrl, "", NoArg, true, 0, {Value("")}},
    };
    for (const ParseCase& c : cases)
        test::ExpectParse(c);
}

// ComposeStrNonctrl writes the string up to its first tab or byte above 0x7F and drops the rest
// instead of failing; a value that is no string fails.
TEST(TextActions, ComposeStrNonctrl)
{
    const ComposeCase cases[] = {
        {"cut at TAB", ComposeStrNonctrl, {Value("ok\tx")}, NoArg, true, "ok", 1},
        {"cut at a byte above 0x7F", ComposeStrNonctrl, {Value("ab\xC3\xA9")}, NoArg, true, "ab", 1},
        {"all printable", ComposeStrNonctrl, {Value("a b~")}, NoArg, true, "a b~", 1},
        {"an int", ComposeStrNonctrl, {Value(1)}, NoArg, false},
    };
    for (const ComposeCase& c : cases)
        test::ExpectCompose(c);
}

// Every compose action fails when no value is left to take: once with an empty list, and once with
// one value and 1 passed as RunCompose's last argument.
TEST(TextActions, EveryComposeFailsWithoutAValueLeft)
{
    const ComposeAction actions[] = {ComposeHex,      ComposeHexUpper,  ComposeStrInt,
                                     ComposeStrFloat, ComposeStrQuoted, ComposeStrNonctrl};
    for (ComposeAction action : actions) {
        EXPECT_FALSE(test::RunCompose(action, {}, Value(2)).ok);
        EXPECT_FALSE(test::RunCompose(action, {Value(1)}, Value(2), 1).ok);
    }
}

}  // namespace
}  // namespace baudrill
