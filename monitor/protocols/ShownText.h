#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace baudrill {

// A stored text (a protocol's rule text or comment: bytes, UTF-8 as a rule) as a plain-text
// editor shows it, and the user's edit of what is shown taken back into the stored bytes.
//
// The editor cannot hold every byte string: it shows CR, LF, CR LF and U+2029 alike as a line
// break, and a byte that is not UTF-8 as U+FFFD. Reading its text back whole would turn those
// into other bytes (and a literal " " of a rule into a blank), although the user touched none
// of them. So the stored text stays the truth: an edit replaces only the stored bytes under the
// units it changed, with the UTF-8 of what the editor now shows there.

// The shown form of a stored text: UTF-16 units, a line break as '\n'.
struct ShownText {
    std::u16string units;
    // For each unit the offset of the stored bytes it shows, then the stored text's size (both
    // units of a surrogate pair give their character's offset).
    std::vector<std::size_t> starts;
};

ShownText ShowStoredText(std::string_view stored);

// How far an edit can have reached, as the editor reports it: the units it left alone at the
// start and at the end of the text. A report that does not hold for the texts compared is not
// trusted; the default trusts nothing, and the texts' own difference decides alone.
struct EditReach {
    std::size_t keepPrefix = 0;
    std::size_t keepSuffix = 0;
};

// The stored text after the user's edit: `edited` is the editor's whole text now (line breaks
// as '\n'), which showed `stored` before. The stored bytes under the changed units give way to
// the UTF-8 of the new units (a new line break is LF); the rest stay as they were. Where a kept
// byte would join new bytes into another character (a CR before a new LF, say), the neighbouring
// unit is taken from the editor too, so the result always shows as `edited` (a lone surrogate,
// which UTF-8 cannot hold, as U+FFFD).
std::string ApplyShownEdit(std::string_view stored, std::u16string_view edited, EditReach reach = {});

}  // namespace baudrill
