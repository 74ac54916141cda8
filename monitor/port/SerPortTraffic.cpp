// Traffic rows: the worker's received bursts and sent blocks into the traffic log, its hand-over
// to the log writer, and the answers decoded rows ask for.
#include "monitor/port/SerPort.h"

#include "grammar/BNFarticle.h"
#include "monitor/log/Logger.h"
#include "monitor/send/ProtoEncoder.h"
#include "monitor/traffic/TrafficText.h"

#include <QObject>
#include <QTimer>

namespace baudrill {

DecodeSetup SerPort::CurrentDecodeSetup()
{
    const SendSlot& protoSlot = send_.CurrentProtoSlot();
    DecodeSetup setup;
    setup.protoMode = send_.Mode() == ModeProto;
    setup.protocol = setup.protoMode ? FindProtocol(protoSlot.protoId) : nullptr;
    setup.protoName = protoSlot.protoName;
    setup.parse = protoSlot.isParse;
    setup.ignoreStarting = protoSlot.isIgnoreStarting;
    setup.displayHex = protoSlot.isDisplayHex;
    setup.answer = protoSlot.isActionAnswer;
    setup.answerId = protoSlot.answerId;
    setup.answerDelayMs = protoSlot.actionDelay;
    return setup;
}

void SerPort::OnReceive(std::string bytes, uint32_t tick, bool newRow)
{
    std::optional<AnswerRequest> answer = traffic_.Receive(bytes, tick, newRow, CurrentDecodeSetup());
    if (answer && !closing_)
        ScheduleAnswer(std::move(answer->values), answer->answerId, answer->delayMs);
    if (Shown() && !closing_)
        RefreshGrid(false);
}

void SerPort::OnSent(std::string bytes, uint32_t tick)
{
    if (!traffic_.Sent(std::move(bytes), tick, CurrentDecodeSetup()))
        return;
    send_.SentRowArrived();
    if (Shown() && !closing_)
        RefreshGrid(false);
}

void SerPort::FlushLog() { traffic_.Flush(); }

bool SerPort::HandOver(const LogLine& row) const
{
    if (!theLogger)
        return false;
    theLogger->Post(&Logger::Write, device_.DeviceName(), row.timeText, row.direction != RowSent, row.data,
                    LogProtocolText(row.protoName, row.protoValues));
    return true;
}

void SerPort::ScheduleAnswer(std::vector<Value> values, Uuid answerId, int delayMs)
{
    if (closing_)
        return;
    if (delayMs <= 0) {
        SendAnswer(std::move(values), answerId);
        return;
    }
    // Owned by `callbacks_`: the answer is dropped when the port goes before the delay ends.
    // Precise: a coarse timer may fire 5 % late, which a peer waiting for the answer notices.
    QTimer::singleShot(
        delayMs, Qt::PreciseTimer, callbacks_.get(),
        [this, values = std::move(values), answerId]() mutable { SendAnswer(std::move(values), answerId); });
}

void SerPort::SendAnswer(std::vector<Value> values, Uuid answerId)
{
    if (closing_)
        return;
    if (send_.TakeAnswer(std::move(values), answerId))
        SendNow();
}

}  // namespace baudrill
