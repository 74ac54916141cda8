#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "monitor/traffic/LogLine.h"

namespace baudrill {

class SettingsStream;

// A port's rows in the settings file. Rows have no length limit in memory; the file has. A row
// longer than a string of the file can be is stored as consecutive rows of at most that many
// bytes (its pieces), each with the row's direction and time, the first with its protocol and
// values, none with a height (loading computes it again): every byte comes back, in order.

// The rows that the row is stored as.
std::uint64_t StoredPieceCount(const LogLine& row, std::size_t pieceBytes);
// The bytes that the row takes in the file, its pieces together.
std::uint64_t StoredRowBytes(const LogLine& row, std::size_t pieceBytes);

// Loads the rows, or stores them as the stream's RowShare says: the sizing pass notes what they
// would take and writes nothing; a store writes the newest rows that fit the port's share, each
// cut into pieces of at most the stream's longest string.
void SerializeRows(SettingsStream& stream, std::vector<LogLine>& rows);

// The share of each port: the most bytes per port for which the newest rows of every port, as
// many as fit the share (`newestRowBytes`: per port, the bytes of its newest 1, 2, ... rows),
// take at most `budget` bytes together. Rows carry no date, only a time of the hour, so there is
// no order across ports: a port whose rows fit keeps them all, and the ports with more rows
// than the share lose their oldest. The largest number when every row fits.
std::uint64_t RowBytesPerPort(const std::vector<std::vector<std::uint64_t>>& newestRowBytes, std::uint64_t budget);

}  // namespace baudrill
