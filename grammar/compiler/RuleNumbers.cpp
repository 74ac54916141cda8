#include "grammar/compiler/RuleNumbers.h"

#include "grammar/NumberText.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace baudrill {

namespace {

bool IsBlank(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x01 && b <= 0x20;
}

// The text without the blanks around it.
std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// True when the unsigned number (digits, an optional point, an optional exponent, as from_chars
// took it whole) is below one, so that a number out of range is one too small, not too large.
bool BelowOne(std::string_view number)
{
    const std::size_t exponentAt = number.find_first_of("eE");
    const std::string_view mantissa = number.substr(0, exponentAt);
    const std::size_t pointAt = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t firstDigit = mantissa.find_first_of("123456789");
    if (firstDigit == std::string_view::npos)
        return true;  // zero
    // The power of ten of the first nonzero digit, then the exponent's, capped far beyond any
    // double so that a long exponent cannot overflow the sum.
    std::int64_t order = firstDigit < pointAt ? static_cast<std::int64_t>(pointAt - firstDigit) - 1
                                              : -static_cast<std::int64_t>(firstDigit - pointAt);
    if (exponentAt != std::string_view::npos) {
        std::string_view exponent = number.substr(exponentAt + 1);
        const bool negative = !exponent.empty() && exponent.front() == '-';
        if (!exponent.empty() && (exponent.front() == '-' || exponent.front() == '+'))
            exponent.remove_prefix(1);
        std::int64_t power = 0;
        for (char c : exponent)
            power = std::min<std::int64_t>(power * 10 + (c - '0'), std::int64_t{1} << 40);
        order += negative ? -power : power;
    }
    return order < 0;
}

}  // namespace

std::optional<std::int32_t> ConvertBoundedInt(std::string_view text, std::int32_t min, std::int32_t max)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (char c : text) {
        if (!IsDigit(c))
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > (std::int64_t{1} << 32))
            return std::nullopt;  // far outside any int range; stop before it could overflow
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < min || value > max)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<double> ConvertBoundedDouble(std::string_view text, double min, double max)
{
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars would also take "inf" and "nan": a number starts with a digit or a point.
    if (text.empty() || !(IsDigit(text.front()) || text.front() == '.'))
        return std::nullopt;
    double value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (stop != end)
        return std::nullopt;
    if (error == std::errc::result_out_of_range && BelowOne(text))
        value = 0.0;  // too small to tell from zero is zero, as the value actions read it
    else if (error != std::errc())
        return std::nullopt;
    if (negative)
        value = -value;
    if (value < min || value > max)
        return std::nullopt;
    return value;
}

std::optional<Value> ConvertRuleArgument(std::string_view word)
{
    if (word.find('.') != std::string_view::npos) {
        std::optional<double> d = ConvertBoundedDouble(word, -1e307, 1e307);
        return d ? std::optional<Value>(Value(*d)) : std::nullopt;
    }
    if (word.size() > 2 && word[0] == '0' && word[1] == 'x')
        return Value(ScanInt(word.substr(2), 16));
    std::optional<std::int32_t> i = ConvertBoundedInt(word, -2147483647, 2147483647);
    return i ? std::optional<Value>(Value(*i)) : std::nullopt;
}

}  // namespace baudrill
