#include "monitor/settings/PortRows.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "monitor/settings/SettingsStream.h"

namespace baudrill {

namespace {

// A string in the file: its length in 1 byte below 127, else in 5, then its bytes.
std::uint64_t StringBytes(std::uint64_t length) { return (length < 127 ? 1 : 5) + length; }

// Direction, height and line count.
constexpr std::uint64_t RowIntBytes = 12;

// What a count of stored rows takes beyond its one byte: the long form from 254 rows on.
std::uint64_t CountBytesBeyondOne(std::uint64_t pieces) { return pieces + 1 < 255 ? 0 : 4; }

std::size_t PieceBytesOf(SettingsStream& stream) { return std::max<std::size_t>(stream.Limits().stringBytes, 1); }

// One piece of a long row, in the items and order of LogLine::Serialize.
void StorePiece(SettingsStream& stream, const LogLine& row, std::string_view bytes, bool first)
{
    int direction = row.direction;
    int noHeight = 0;
    stream % direction;
    stream.StoreStringInPlace(bytes);
    stream.StoreString(first ? std::string_view(row.protoName) : std::string_view());
    stream.StoreString(first ? std::string_view(row.protoValues) : std::string_view());
    stream.StoreString(row.timeText);
    stream % noHeight % noHeight;
}

void StoreRow(SettingsStream& stream, LogLine& row, std::size_t pieceBytes)
{
    if (row.data.size() <= pieceBytes) {
        stream % row;
        return;
    }
    const std::string_view bytes = row.data.view();
    for (std::size_t at = 0; at < bytes.size() && !stream.IsError(); at += pieceBytes)
        StorePiece(stream, row, bytes.substr(at, pieceBytes), at == 0);
}

// The bytes that a port keeps of its rows under the share.
std::uint64_t KeptBytes(const std::vector<std::uint64_t>& newestRowBytes, std::uint64_t share)
{
    const auto past = std::upper_bound(newestRowBytes.begin(), newestRowBytes.end(), share);
    return past == newestRowBytes.begin() ? 0 : *(past - 1);
}

std::uint64_t KeptBytes(const std::vector<std::vector<std::uint64_t>>& ports, std::uint64_t share)
{
    std::uint64_t total = 0;
    for (const std::vector<std::uint64_t>& port : ports)
        total += KeptBytes(port, share);
    return total;
}

}  // namespace

std::uint64_t StoredPieceCount(const LogLine& row, std::size_t pieceBytes)
{
    const std::uint64_t size = row.data.size();
    pieceBytes = std::max<std::size_t>(pieceBytes, 1);
    return size <= pieceBytes ? 1 : (size + pieceBytes - 1) / pieceBytes;
}

std::uint64_t StoredRowBytes(const LogLine& row, std::size_t pieceBytes)
{
    pieceBytes = std::max<std::size_t>(pieceBytes, 1);
    const std::uint64_t pieces = StoredPieceCount(row, pieceBytes);
    const std::uint64_t size = row.data.size();
    const std::uint64_t rest = size - (pieces - 1) * pieceBytes;
    // Every piece has the direction, the time and the two ints; the first the protocol and the
    // values, the others empty ones.
    return pieces * (RowIntBytes + StringBytes(row.timeText.size())) + StringBytes(row.protoName.size()) +
           StringBytes(row.protoValues.size()) + (pieces - 1) * (2 * StringBytes(0) + StringBytes(pieceBytes)) +
           StringBytes(rest);
}

void SerializeRows(SettingsStream& stream, std::vector<LogLine>& rows)
{
    if (stream.IsLoading()) {
        stream % rows;
        return;
    }
    const std::size_t pieceBytes = PieceBytesOf(stream);
    RowShare& share = stream.Rows();
    if (share.sizing) {
        std::vector<std::uint64_t>& sizes = share.newestRowBytes.emplace_back();
        sizes.reserve(rows.size());
        std::uint64_t bytes = 0;
        std::uint64_t pieces = 0;
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            bytes += StoredRowBytes(*row, pieceBytes);
            pieces += StoredPieceCount(*row, pieceBytes);
            sizes.push_back(bytes + CountBytesBeyondOne(pieces));
        }
        return;
    }
    // The newest rows within the share, none skipped: the file holds the end of the log. The
    // same sums as the sizing pass's, so the file is exactly as large as planned.
    std::size_t first = rows.size();
    std::uint64_t bytes = 0;
    std::uint64_t pieces = 0;
    for (; first > 0; --first) {
        const LogLine& row = rows[first - 1];
        const std::uint64_t rowPieces = StoredPieceCount(row, pieceBytes);
        const std::uint64_t more = StoredRowBytes(row, pieceBytes);
        if (bytes + more + CountBytesBeyondOne(pieces + rowPieces) > share.bytesPerPort)
            break;
        bytes += more;
        pieces += rowPieces;
    }
    // A count the file cannot hold makes the store fail rather than wrap.
    int count = pieces < static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(pieces) : -1;
    stream.SerializeCount(count, 0);
    for (std::size_t i = first; i < rows.size() && !stream.IsError(); ++i)
        StoreRow(stream, rows[i], pieceBytes);
}

std::uint64_t RowBytesPerPort(const std::vector<std::vector<std::uint64_t>>& newestRowBytes, std::uint64_t budget)
{
    constexpr std::uint64_t all = std::numeric_limits<std::uint64_t>::max();
    if (KeptBytes(newestRowBytes, all) <= budget)
        return all;
    // The kept bytes grow with the share: the largest share within the budget. `fits` always
    // fits (no row at all), `tooMuch` never does (every row).
    std::uint64_t fits = 0;
    std::uint64_t tooMuch = 0;
    for (const std::vector<std::uint64_t>& port : newestRowBytes)
        if (!port.empty())
            tooMuch = std::max(tooMuch, port.back());
    while (tooMuch - fits > 1) {
        const std::uint64_t share = fits + (tooMuch - fits) / 2;
        (KeptBytes(newestRowBytes, share) <= budget ? fits : tooMuch) = share;
    }
    return fits;
}

}  // namespace baudrill
