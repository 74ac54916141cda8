/*
 * Builds a settings file that fits its limits by running the caller's serialize twice. The first,
 * measuring pass keeps no bytes and notes the bytes each port's rows would take. The second,
 * storing pass gets a per-port row budget from what the other items leave of the file.
 * SettingsFileBytes only joins the pieces that StoredSettingsFile returns.
 */
#include "monitor/settings/SettingsFileBytes.h"

#include <cstdint>
#include <vector>

#include "monitor/settings/PortRows.h"

namespace baudrill {

namespace {

// A port's row count in its short form; what a long one takes more is reckoned with the rows.
constexpr std::uint64_t CountBytes = 1;

}  // namespace

std::optional<FramedPieces> StoredSettingsFile(const SettingsLimits& limits,
                                               const std::function<void(SettingsStream&)>& serialize)
{
    SettingsStream sizing = SettingsStream::Measuring(limits);
    sizing.Rows().sizing = true;
    serialize(sizing);
    if (sizing.IsError())
        return std::nullopt;
    const std::vector<std::vector<std::uint64_t>>& ports = sizing.Rows().newestRowBytes;
    const std::uint64_t fileBytes = sizing.Limits().fileBytes;
    // Frame, the items other than rows, and one count byte per port: with FrameBytes 12, content
    // 300 and 3 ports this is 315, and rows may share what is left.
    const std::uint64_t withoutRows = SettingsStream::FrameBytes + sizing.ContentSize() + CountBytes * ports.size();
    if (withoutRows > fileBytes)
        return std::nullopt;

    SettingsStream stream(limits);
    stream.Rows().bytesPerPort = RowBytesPerPort(ports, fileBytes - withoutRows);
    serialize(stream);
    // The stored file is checked against the limit again, and any storing error becomes none.
    if (stream.IsError() || SettingsStream::FrameBytes + stream.ContentSize() > fileBytes)
        return std::nullopt;
    return stream.TakeFramedPieces();
}

std::optional<std::string> SettingsFileBytes(const SettingsLimits& limits,
                                             const std::function<void(SettingsStream&)>& serialize)
{
    const std::optional<FramedPieces> file = StoredSettingsFile(limits, serialize);
    if (!file)
        return std::nullopt;
    return file->Joined();
}

}  // namespace baudrill
