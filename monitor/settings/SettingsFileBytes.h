#pragma once

#include <functional>
#include <optional>
#include <string>

#include "monitor/settings/SettingsStream.h"

namespace baudrill {

// The whole settings file that `serialize` stores, kept within `limits` so that it loads back:
// when the ports' rows would make the file too large, each port stores only its newest rows
// (RowBytesPerPort), while the ports, their settings and slots and the window's items are
// always stored; a row too long for a string is stored in pieces (PortRows.h). `serialize` runs
// twice: once to size what is stored, without keeping a byte, once to store it. The rows' bytes
// stay where the rows keep them (FramedPieces): write the file before a row changes. None when
// the items without any row do not fit the file, or one of them is longer than a string can be.
std::optional<FramedPieces> StoredSettingsFile(const SettingsLimits& limits,
                                               const std::function<void(SettingsStream&)>& serialize);
// The same file in one string.
std::optional<std::string> SettingsFileBytes(const SettingsLimits& limits,
                                             const std::function<void(SettingsStream&)>& serialize);

}  // namespace baudrill
