#include "monitor/traffic/RowBytes.h"
#include "monitor/settings/SettingsStream.h"

#include <string>

namespace baudrill {

void RowBytes::Serialize(SettingsStream& stream)
{
    // Stored from where the bytes are: a row may hold gigabytes.
    if (stream.IsStoring()) {
        stream.StoreString(view());
        return;
    }
    // A failed load leaves the bytes as they were.
    std::string text;
    stream.Serialize(text);
    if (!stream.IsError())
        *this = RowBytes(text);
}

}  // namespace baudrill
