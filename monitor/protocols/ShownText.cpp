#include "monitor/protocols/ShownText.h"

#include <algorithm>

#include "monitor/text/Utf8.h"

namespace baudrill {

namespace {

constexpr char16_t Replacement = 0xFFFD;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The code point of the well-formed UTF-8 sequence at `at` and its length; 0 when the byte
// there starts none (overlong forms and surrogates included).
std::size_t DecodeUtf8(std::string_view text, std::size_t at, char32_t& code)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        least = 0x80;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        least = 0x800;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        least = 0x10000;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() - at < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// Characters the editor turns into a line break: the paragraph separator and the two that its
// document keeps for frames.
bool BreaksLine(char32_t code) { return code == 0x2029 || code == 0xFDD0 || code == 0xFDD1; }

std::string Utf8Of(std::u16string_view units)
{
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t code = units[i];
        if (IsHighSurrogate(units[i]) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(out, code);  // a lone surrogate gives nothing
    }
    return out;
}

std::u16string WithoutLoneSurrogates(std::u16string_view units)
{
    std::u16string out(units);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (IsHighSurrogate(out[i]) && i + 1 < out.size() && IsLowSurrogate(out[i + 1]))
            ++i;
        else if (IsHighSurrogate(out[i]) || IsLowSurrogate(out[i]))
            out[i] = Replacement;
    }
    return out;
}

}  // namespace

ShownText ShowStoredText(std::string_view stored)
{
    ShownText shown;
    shown.units.reserve(stored.size());
    shown.starts.reserve(stored.size() + 1);
    const auto add = [&](char16_t unit, std::size_t start) {
        shown.units += unit;
        shown.starts.push_back(start);
    };
    for (std::size_t at = 0; at < stored.size();) {
        if (stored[at] == '\r' || stored[at] == '\n') {
            add(u'\n', at);
            at += stored.compare(at, 2, "\r\n") == 0 ? 2 : 1;
            continue;
        }
        char32_t code = 0;
        const std::size_t length = DecodeUtf8(stored, at, code);
        if (length == 0) {
            add(Replacement, at++);  // one mark for each byte, so each stays its own unit
            continue;
        }
        if (BreaksLine(code)) {
            add(u'\n', at);
        } else if (code >= 0x10000) {
            add(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)), at);
            add(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)), at);
        } else {
            add(static_cast<char16_t>(code), at);
        }
        at += length;
    }
    shown.starts.push_back(stored.size());
    return shown;
}

std::string ApplyShownEdit(std::string_view stored, std::u16string_view edited, EditReach reach)
{
    const ShownText before = ShowStoredText(stored);
    const std::u16string_view old = before.units;
    const std::u16string now = WithoutLoneSurrogates(edited);
    const std::size_t shorter = std::min(old.size(), now.size());

    // What the edit left alone at both ends: as reported where that holds, then as far as the
    // texts still agree (a report may take in more than was changed).
    std::size_t prefix = std::min(reach.keepPrefix, shorter);
    if (old.substr(0, prefix) != std::u16string_view(now).substr(0, prefix))
        prefix = 0;
    std::size_t suffix = std::min(reach.keepSuffix, shorter - prefix);
    if (old.substr(old.size() - suffix) != std::u16string_view(now).substr(now.size() - suffix))
        suffix = 0;
    while (prefix + suffix < shorter && old[prefix] == now[prefix])
        ++prefix;
    while (prefix + suffix < shorter && old[old.size() - 1 - suffix] == now[now.size() - 1 - suffix])
        ++suffix;

    // A kept byte may join the new ones into another character (a CR and a new LF make one
    // line end): then the kept unit next to the edit is taken from the editor as well. A few
    // units cover every such join; the whole text is the last resort.
    constexpr int joinReach = 4;
    for (int widened = 0;; ++widened) {
        // Never between the two units of one character.
        if (prefix > 0 && IsHighSurrogate(old[prefix - 1]))
            --prefix;
        if (suffix > 0 && IsLowSurrogate(old[old.size() - suffix]))
            --suffix;
        std::string result(stored.substr(0, before.starts[prefix]));
        result += Utf8Of(std::u16string_view(now).substr(prefix, now.size() - suffix - prefix));
        result += stored.substr(before.starts[old.size() - suffix]);
        if ((prefix == 0 && suffix == 0) || ShowStoredText(result).units == now)
            return result;
        if (widened == joinReach) {
            prefix = 0;
            suffix = 0;
            continue;
        }
        prefix -= prefix > 0 ? 1 : 0;
        suffix -= suffix > 0 ? 1 : 0;
    }
}

}  // namespace baudrill
