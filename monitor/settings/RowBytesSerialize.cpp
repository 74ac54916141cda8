#include "monitor/traffic/RowBytes.h"
#include "monitor/settings/SettingsStream.h"

#include <cstddef>
#include <utility>

namespace baudrill {

void RowBytes::Serialize(SettingsStream& stream)
{
    // A row may hold gigabytes: stored from where its bytes are, loaded straight into them.
    if (stream.IsStoring()) {
        stream.StoreStringInPlace(view());
        return;
    }
    std::size_t length = 0;
    if (!stream.TakeStringLength(length))
        return;
    RowBytes loaded;
    loaded.resize_and_overwrite(
        length, [&stream](char* bytes, std::size_t count) { return stream.TakeBytes(bytes, count) ? count : 0; });
    // A failed load leaves the bytes as they were.
    if (!stream.IsError())
        *this = std::move(loaded);
}

}  // namespace baudrill
