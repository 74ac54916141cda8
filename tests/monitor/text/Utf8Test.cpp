/*
 * Checks AppendUtf8 against a table of code points: the first and last values of each UTF-8
 * length, and values that are no character (both ends of the surrogate range and the first value
 * above 0x10FFFF). Every case appends to a non-empty string, so a refused value must return false
 * and leave the existing text exactly as it was.
 */
#include "monitor/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/NamedCase.h"

namespace baudrill {
namespace {

struct Utf8Case : test::NamedCase {
    char32_t code;
    const char* bytes;  // null: no character
};

// The ends of each length, and the values that are no character.
const Utf8Case Cases[] = {
    {"NulIsOneByte", 0x00, "\0"},
    {"LastOneByte", 0x7F, "\x7F"},
    {"FirstTwoBytes", 0x80, "\xC2\x80"},
    {"LastTwoBytes", 0x7FF, "\xDF\xBF"},
    {"FirstThreeBytes", 0x800, "\xE0\xA0\x80"},
    {"BoxDrawing", 0x2502, "\xE2\x94\x82"},
    {"LastBeforeSurrogates", 0xD7FF, "\xED\x9F\xBF"},
    {"FirstAfterSurrogates", 0xE000, "\xEE\x80\x80"},
    {"LastThreeBytes", 0xFFFF, "\xEF\xBF\xBF"},
    {"FirstFourBytes", 0x10000, "\xF0\x90\x80\x80"},
    {"LastCharacter", 0x10FFFF, "\xF4\x8F\xBF\xBF"},
    {"HighSurrogate", 0xD800, nullptr},
    {"LowSurrogate", 0xDFFF, nullptr},
    {"AboveUnicode", 0x110000, nullptr},
};

class Utf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8, AppendsTheCharacterOrNothing)
{
    const Utf8Case& c = GetParam();
    std::string out = "kept";
    const bool appended = AppendUtf8(out, c.code);
    EXPECT_EQ(appended, c.bytes != nullptr);
    // The NUL case's C string reads as empty, so its expected single zero byte is built
    // explicitly.
    const std::string bytes = !c.bytes ? "" : c.code == 0 ? std::string(1, '\0') : std::string(c.bytes);
    EXPECT_EQ(out, "kept" + bytes);
}

INSTANTIATE_TEST_SUITE_P(Table, Utf8, ::testing::ValuesIn(Cases), test::CaseName<Utf8Case>);

}  // namespace
}  // namespace baudrill
