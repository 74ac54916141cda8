#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/Uuid.h"
#include "grammar/Value.h"
#include "monitor/traffic/LogLine.h"
#include "monitor/traffic/RowDecoder.h"

namespace baudrill {

class BNFarticle;

namespace platform {
class Clock;
}

// What the current PROTO slot says about decoding a row, copied from it by the port. A received
// row decodes only in PROTO mode with `parse` on, a sent row in PROTO mode whatever `parse`
// says; only received rows answer. No protocol: nothing decodes.
struct DecodeSetup {
    const BNFarticle* protocol = nullptr;
    std::string_view protoName;
    bool protoMode = false;
    bool parse = false;
    bool ignoreStarting = false;
    bool displayHex = false;
    bool answer = false;
    Uuid answerId;
    int answerDelayMs = 0;
};

// An automatic answer a decoded received row asks for: compose `values` with the protocol
// `answerId` and send them after `delayMs`.
struct AnswerRequest {
    ValueList values;
    Uuid answerId;
    int delayMs = 0;
};

// Hands one row to the log writer; false when there is none (the row stays unlogged and the
// hand-over stops, so the rows are kept for a writer that may come).
using RowHandOver = std::function<bool(const LogLine&)>;

// A port's traffic log: the rows of received bursts and sent blocks, oldest first, their
// decoding and the hand-over of finished rows to the log writer. The rows not yet logged are
// always the tail. GUI thread only, like the grammar it runs.
class TrafficLog {
public:
    // `clock` ticks as the worker's device does: an answer's delay counts from the bytes'
    // arrival tick on it.
    TrafficLog(platform::Clock& clock, uint32_t startTick, RowHandOver handOver);

    // Bytes the worker read at `tick`. With `newRow` (or when no received row is left, the log
    // having been cleared mid-burst) the unlogged rows are handed over and a received row is
    // started; else the bytes join the newest received row, past the sent rows after it. The
    // row is decoded again; a match whose setup answers asks for an answer.
    std::optional<AnswerRequest> Receive(std::string_view bytes, uint32_t tick, bool newRow, const DecodeSetup& setup);
    // A block the worker wrote, ending at `tick`: a sent row, decoded in PROTO mode, then every
    // unlogged row is handed over. False for an empty block, which adds no row.
    bool Sent(std::string bytes, uint32_t tick, const DecodeSetup& setup);
    // Hands the unlogged rows over, oldest first, each once.
    void Flush();
    // Hands the unlogged rows over, then drops every row.
    void Clear();

    const std::vector<LogLine>& Rows() const { return rows_; }
    // The grid's measure of row `i`; a row out of range is ignored.
    void SetRowSize(int i, int height, int lineCount);

    // The settings file: the rows are moved out to be stored or replaced, then put back.
    std::vector<LogLine> TakeRows();
    void Load(std::vector<LogLine> rows);

private:
    LogLine NewRow(int direction, uint32_t tick) const;
    int LastReceivedRow() const;
    // The row's protocol name and values text from a successful decoding.
    static void Decoded(LogLine& row, const RowDecoding& decoding, const DecodeSetup& setup);

    std::vector<LogLine> rows_;
    // Decodes the received row being filled, chunk by chunk. It knows its row by address, so
    // every change of the vector other than an append resets it.
    RowDecoder receivedDecoder_;
    platform::Clock& clock_;
    uint32_t startTick_;
    RowHandOver handOver_;
};

}  // namespace baudrill
