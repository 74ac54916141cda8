#include "monitor/send/ComposedBytes.h"

#include "grammar/ComposeContext.h"

namespace baudrill {

std::string ResolveComposedEscapes(std::string_view output, const std::vector<std::size_t>& escapes)
{
    std::string bytes;
    bytes.reserve(output.size());
    std::size_t copied = 0;
    for (std::size_t at : escapes) {
        const int byte = ComposedEscapeByte(output, at);
        if (at < copied || byte < 0)
            continue;  // not an escape of this output: leave the bytes as they are
        bytes.append(output.substr(copied, at - copied));
        bytes.push_back(static_cast<char>(byte));
        copied = at + 3;
    }
    bytes.append(output.substr(copied));
    return bytes;
}

}  // namespace baudrill
