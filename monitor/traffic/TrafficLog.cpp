#include "monitor/traffic/TrafficLog.h"

#include "monitor/traffic/TrafficText.h"
#include "platform/Clock.h"
#include "platform/TickCount.h"

#include <algorithm>

namespace baudrill {

TrafficLog::TrafficLog(platform::Clock& clock, uint32_t startTick, RowHandOver handOver)
    : clock_(clock), startTick_(startTick), handOver_(std::move(handOver))
{
}

LogLine TrafficLog::NewRow(int direction, uint32_t tick) const
{
    LogLine row;
    row.direction = direction;
    row.timeText = RowTimeText(tick, startTick_);
    row.height = 0;
    return row;
}

// The newest received row, passing over the sent rows after it; -1 when there is none.
int TrafficLog::LastReceivedRow() const
{
    for (std::size_t i = rows_.size(); i-- > 0;)
        if (rows_[i].direction != RowSent)
            return static_cast<int>(i);
    return -1;
}

void TrafficLog::Decoded(LogLine& row, const RowDecoding& decoding, const DecodeSetup& setup)
{
    row.protoName = setup.protoName;
    row.protoValues = ValuesText(decoding.values, setup.displayHex);
}

std::optional<AnswerRequest> TrafficLog::Receive(std::string_view bytes, uint32_t tick, bool newRow,
                                                 const DecodeSetup& setup)
{
    int index = newRow ? -1 : LastReceivedRow();
    if (index < 0) {
        // A new burst; or bytes of a burst whose row is gone (the log was cleared): they start
        // a row of their own rather than being lost.
        Flush();
        rows_.push_back(NewRow(RowReceived, tick));
        index = static_cast<int>(rows_.size()) - 1;
    }
    LogLine& row = rows_[static_cast<std::size_t>(index)];
    row.data += bytes;
    row.height = 0;

    if (!setup.protocol || !setup.protoMode || !setup.parse)
        return std::nullopt;
    RowDecoding decoding = receivedDecoder_.Decode(*setup.protocol, row, setup.ignoreStarting);
    if (!decoding.decoded)
        return std::nullopt;
    Decoded(row, decoding, setup);
    if (!setup.answer)
        return std::nullopt;
    // The delay counts from the arrival of the bytes that completed the frame.
    const uint32_t since = platform::TicksBetween(tick, clock_.Tick());
    const int64_t left = static_cast<int64_t>(setup.answerDelayMs) - static_cast<int64_t>(since);
    return AnswerRequest{std::move(decoding.values), setup.answerId, static_cast<int>(std::max<int64_t>(left, 0))};
}

bool TrafficLog::Sent(std::string bytes, uint32_t tick, const DecodeSetup& setup)
{
    if (bytes.empty())
        return false;
    rows_.push_back(NewRow(RowSent, tick));
    LogLine& row = rows_.back();
    row.data = std::move(bytes);
    if (setup.protoMode && setup.protocol) {
        const RowDecoding decoding = DecodeRow(*setup.protocol, row, false);
        if (decoding.decoded)
            Decoded(row, decoding, setup);
    }
    Flush();
    return true;
}

void TrafficLog::Flush()
{
    std::size_t first = rows_.size();
    while (first > 0 && !rows_[first - 1].logged)
        --first;
    for (std::size_t i = first; i < rows_.size(); ++i) {
        if (!handOver_ || !handOver_(rows_[i]))
            return;
        rows_[i].logged = true;
    }
}

void TrafficLog::Clear()
{
    // The log file keeps every row: the unlogged ones go to the log writer before they go.
    Flush();
    rows_.clear();
    receivedDecoder_ = RowDecoder();
}

void TrafficLog::SetRowSize(int i, int height, int lineCount)
{
    if (i < 0 || static_cast<std::size_t>(i) >= rows_.size())
        return;
    LogLine& row = rows_[static_cast<std::size_t>(i)];
    row.height = height;
    row.lineCount = lineCount;
}

std::vector<LogLine> TrafficLog::TakeRows()
{
    receivedDecoder_ = RowDecoder();
    return std::move(rows_);
}

void TrafficLog::Load(std::vector<LogLine> rows)
{
    rows_ = std::move(rows);
    receivedDecoder_ = RowDecoder();
}

}  // namespace baudrill
