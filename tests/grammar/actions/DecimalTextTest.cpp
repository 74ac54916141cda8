// The decimal conversions and formats that the text actions are built on.

#include "grammar/Value.h"
#include "grammar/actions/DecimalConversion.h"
#include "grammar/actions/DecimalFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace baudrill {
namespace {

TEST(DecimalConversion, Int)
{
    struct Case {
        const char* text;
        std::int32_t value;
    };
    // ConvertDecimalInt accepts one optional sign, then digits only, and gives IntNull for
    // anything else. That includes an empty string, a doubled sign, stray spaces and trailing
    // letters. The accepted range is symmetric at ±2147483647, and -2147483648 also gives IntNull.
    constexpr std::int32_t IntNull = Value::IntNull;
    const Case cases[] = {
        {"0", 0},
        {"+12", 12},
        {"-12", -12},
        {"2147483647", 2147483647},
        {"-2147483647", -2147483647},
        {"2147483648", IntNull},
        {"-2147483648", IntNull},
        {"99999999999999999999999", IntNull},
        {"", IntNull},
        {"-", IntNull},
        {"+", IntNull},
        {"--5", IntNull},
        {"+-5", IntNull},
        {"5x", IntNull},
        {" 5", IntNull},
        {"5 ", IntNull},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertDecimalInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(DecimalConversion, Double)
{
    struct Case {
        const char* text;
        double value;
    };
    constexpr double DoubleNull = Value::DoubleNull;
    // A dot or a comma is the separator, and digits before it may be left out, as in "-,25" and
    // "+.5". Reading stops at the first character that does not fit, so "1.5abc" and "1.2.3" keep
    // their leading number. "1.5e3" and "1e307" give 1.5 and 1.0, because no exponent is read.
    // Text with no digits at all gives DoubleNull.
    const Case cases[] = {
        {"3.14", 3.14},    {"1,5", 1.5},       {"-,25", -0.25},     {"+.5", 0.5},
        {"7", 7.0},        {"7.", 7.0},        {"1.5abc", 1.5},     {"1.5e3", 1.5},
        {"1.2.3", 1.2},    {"0.1", 0.1},       {"1e307", 1.0},      {"", DoubleNull},
        {".", DoubleNull}, {"-.", DoubleNull}, {"abc", DoubleNull}, {"--1.0", DoubleNull},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertDecimalDouble(c.text), c.value) << '"' << c.text << '"';

    // The range ends at 1e307 on both sides.
    const std::string limit = "1" + std::string(307, '0');
    EXPECT_EQ(ConvertDecimalDouble(limit + ".0"), 1e307);
    EXPECT_EQ(ConvertDecimalDouble("-" + limit), -1e307);
    // 2 followed by 307 zeros is 2e307, just past the 1e307 limit, so it gives DoubleNull. The
    // same holds for a 1 with 400 zeros.
    EXPECT_EQ(ConvertDecimalDouble("2" + std::string(307, '0')), DoubleNull);
    EXPECT_EQ(ConvertDecimalDouble("1" + std::string(400, '0')), DoubleNull);
    // A negative value too small to hold rounds to zero but keeps its minus sign.
    const double tiny = ConvertDecimalDouble("-0." + std::string(400, '0') + "1");
    EXPECT_EQ(tiny, 0.0);
    EXPECT_TRUE(std::signbit(tiny));
}

TEST(DecimalFormat, WidthRule)
{
    struct Case {
        std::int64_t value;
        int width;
        const char* text;
    };
    // A width no larger than the text is ignored. Widths up to 9 pad with zeros after the sign, so
    // -42 at width 5 becomes "-0042". From width 10 on, spaces are added in front instead. The
    // int64 minimum prints in full, with no overflow on negation.
    const Case cases[] = {
        {42, 0, "42"},          {42, -3, "42"},
        {42, 1, "42"},          {42, 5, "00042"},
        {-42, 5, "-0042"},      {-42, 9, "-00000042"},
        {42, 10, "        42"}, {-42, 12, "         -42"},
        {123456, 3, "123456"},  {std::numeric_limits<std::int64_t>::min(), 5, "-9223372036854775808"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDecimal(c.value, c.width), c.text) << c.value << " width " << c.width;
}

TEST(DecimalFormat, Fixed)
{
    struct Case {
        double value;
        int width;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Six decimals are always printed, with rounding: 123.4567896 becomes 123.456790, 0.0000005
    // gives 0.000000, and 0.0000015 gives 0.000002. Width 9 pads with zeros and width 12 with
    // spaces. inf and nan are padded only with spaces, even at widths 6 and 4.
    const Case cases[] = {
        {3.5, 0, "3.500000"},           {3.5, 9, "03.500000"},      {-3.5, 9, "-3.500000"},
        {3.5, 12, "    3.500000"},      {0.0000005, 0, "0.000000"}, {0.0000015, 0, "0.000002"},
        {123.4567896, 0, "123.456790"}, {-inf, 6, "  -inf"},        {inf, 0, "inf"},
        {std::nan(""), 4, " nan"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.width), c.text) << c.value << " width " << c.width;
    // The largest double has 309 integer digits. Adding the point and six decimals gives 316
    // characters when no width is passed.
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::max()).size(), 309u + 7u);
}

}  // namespace
}  // namespace baudrill
