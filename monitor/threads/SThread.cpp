#include "monitor/threads/SThread.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "platform/TickCount.h"
#include "serial/LineFlags.h"

namespace baudrill {

namespace {

constexpr int ClosedPauseMs = 100;
constexpr int PauseStepMs = 10;  // how soon a pausing worker notices that it is to stop

int LengthOf(const std::string& bytes) { return static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX)); }

}  // namespace

SThread::Notifier::Notifier() : CallbackQueue(QueueBound) {}

void SThread::Notifier::OnBaudRateRefused(int, int) {}

SThread::SThread(SerialPort* port, Notifier* notifier, int readTimeoutMs)
    : notifier(notifier), port(port), readTimeout(std::max(readTimeoutMs, 1))
{
    thread = std::thread(&SThread::RunLoop, this);
}

SThread::~SThread()
{
    {
        std::lock_guard guard(commandLock);
        open = false;
        stop = true;
        CutWrite();
    }
    port->Wake();
    thread.join();
    std::lock_guard guard(lock);
    port->ResumeIo();  // the cut has been served; leave the port as it was
}

unsigned SThread::Send(std::string bytes)
{
    unsigned send;
    {
        std::lock_guard guard(commandLock);
        command = Command::SendOnce;
        period = 0;
        data = std::move(bytes);
        send = ++sends;
    }
    port->Wake();  // a quiet worker starts at once
    return send;
}

unsigned SThread::SendRepeat(int periodMs, std::string bytes)
{
    unsigned send;
    {
        std::lock_guard guard(commandLock);
        command = Command::SendRepeatedly;
        period = periodMs;
        data = std::move(bytes);
        send = ++sends;
    }
    port->Wake();
    return send;
}

void SThread::Stop()
{
    std::lock_guard guard(commandLock);
    CutWrite();
    EndSend();
}

// Under the command lock.
void SThread::EndSend()
{
    command = Command::Read;
    period = 0;
    data.clear();
    notifier->Post(&Notifier::OnSendDone, sends);
}

// Under the command lock, where the worker also clears a cut before it writes: a cut asked for
// before the worker took its command only ever meets an older write.
void SThread::CutWrite()
{
    ++cutsAsked;
    port->AbortIo();
}

int SThread::SetBaudRate(int rate)
{
    if (!open)
        return -1;
    {
        std::lock_guard guard(commandLock);
        pendingRate = rate;
    }
    port->Wake();
    return 0;
}

void SThread::SetLineState(int lines)
{
    if (!open)
        return;
    {
        std::lock_guard guard(commandLock);
        pendingLines = lines;
    }
    port->Wake();
}

bool SThread::IsStandardBaud(int rate)
{
    switch (rate) {
    case 9600:
    case 19200:
    case 38400:
    case 57600:
    case 115200: return true;
    default: return false;
    }
}

int SThread::WriteTimeoutMs(int length) { return std::max(length, MinWriteTimeoutMs); }

// The worker waits outside this lock; woken, it leaves the device alone before the owner uses
// it (or closes it under the waiter).
std::unique_lock<std::mutex> SThread::LockPort()
{
    port->Wake();
    return std::unique_lock(lock);
}

void SThread::SetOpen(bool isOpen)
{
    std::lock_guard guard(commandLock);
    open = isOpen;
    hungUp = false;  // a device opened again is a new one
    pendingRate.reset();
    pendingLines.reset();
    if (isOpen)
        return;
    // Closing ends a send: it must not start again by itself when the device is opened again.
    ++closings;
    if (command != Command::Read)
        EndSend();
}

void SThread::AbortWrite()
{
    {
        std::lock_guard guard(commandLock);
        open = false;
        CutWrite();
    }
    port->Wake();
}

void SThread::ClosePort()
{
    AbortWrite();
    auto locked = LockPort();
    SetOpen(false);
    port->Close();
}

uint32_t SThread::Tick() { return port->GetClock().Tick(); }

void SThread::PauseWhileClosed()
{
    platform::Clock& clock = port->GetClock();
    for (int left = ClosedPauseMs; left > 0 && !stop && !Usable(); left -= PauseStepMs)
        clock.Sleep(std::min(left, PauseStepMs));
}

void SThread::IdleWait(int ms)
{
    if (ms > 0 && !stop)
        port->WaitForInput(ms);
}

void SThread::RunLoop()
{
    bool newRow = true;
    while (!stop) {
        // A device that hung up is left alone, as a closed one, until its owner closes it.
        if (!Usable()) {
            PauseWhileClosed();
            continue;
        }
        std::optional<Turn> turn = BeginTurn();
        if (!turn)
            continue;
        if (turn->command == Command::Read)
            ReadTurn(newRow);
        else
            WriteTurn(*turn, newRow);
        ReportHangUp();
    }
}

std::optional<SThread::Turn> SThread::BeginTurn()
{
    std::lock_guard guard(lock);
    if (!Usable())
        return std::nullopt;
    ApplySettings();
    PollLines();
    std::lock_guard commandGuard(commandLock);
    return Turn{command, sends};
}

// Under the lock. A failed reading (-1) is compared like any other value.
void SThread::PollLines()
{
    int lines = port->GetInputLines();
    if (lines == lastLines)
        return;
    lastLines = lines;
    notifier->OnLineStatus(lines);
}

void SThread::ApplySettings()
{
    std::optional<int> rate, lines;
    {
        std::lock_guard guard(commandLock);
        rate = std::exchange(pendingRate, std::nullopt);
        lines = std::exchange(pendingLines, std::nullopt);
    }
    if (rate) {
        const int result = IsStandardBaud(*rate) ? port->SetStandardBaud(*rate) : port->SetAnyBaud(*rate);
        if (result < 0)
            notifier->Post(&Notifier::OnBaudRateRefused, *rate, port->Settings().baud);
    }
    if (lines)
        DriveLines(*lines);
}

void SThread::DriveLines(int lines)
{
    for (int line : {LineFlags::Dtr, LineFlags::Rts}) {
        if (lines & line)
            port->RaiseLines(line);
        else
            port->LowerLines(line);
    }
}

std::optional<SThread::PolledRead> SThread::PollRead(bool& newRow)
{
    std::lock_guard guard(lock);
    if (!Usable())
        return std::nullopt;
    NoteReopen(newRow);
    ApplySettings();
    PolledRead read;
    read.quietMs = port->QuietTimeMs(readTimeout);
    read.count = port->ReadWindow(readBuffer.data(), ReadBufferSize, readTimeout, &read.firstTick);
    NoteHangUp();
    return read;
}

// Bytes are posted with the tick at which they were read. A read that found nothing ends the
// row only once the line has been silent for the quiet time; a failed read ends it at once.
// Bytes read before the device went are posted, and its row ends: whatever comes after a
// reopen is another burst.
SThread::ReadOutcome SThread::ReadAndPost(bool& newRow)
{
    std::optional<PolledRead> read = PollRead(newRow);
    if (!read)
        return {ReadResult::Closed};
    const uint32_t now = Tick();
    if (read->count > 0) {
        PostReceive(std::string(readBuffer.data(), static_cast<std::size_t>(read->count)), read->firstTick, newRow);
        lastInputTick = now;
    }
    if (hungUp) {
        newRow = true;
        return {ReadResult::Closed};
    }
    if (read->count > 0)
        return {ReadResult::Delivered};
    const uint32_t silence = platform::TicksBetween(lastInputTick, now);
    if (newRow || read->count < 0 || silence >= static_cast<uint32_t>(read->quietMs)) {
        newRow = true;
        return {ReadResult::Quiet};
    }
    return {ReadResult::Silent, read->quietMs - static_cast<int>(silence)};
}

// Plain reading: on a quiet line the worker waits on the device until bytes or a command come,
// at most QuietPauseMs, so that the input lines are still polled now and then.
void SThread::ReadTurn(bool& newRow)
{
    const ReadOutcome read = ReadAndPost(newRow);
    if (read.result == ReadResult::Quiet)
        IdleWait(QuietPauseMs);
    else if (read.result == ReadResult::Silent)
        IdleWait(read.silenceLeftMs);
}

// The reads before a close need not have been quiet, yet what is read after the device was
// opened again is another burst: it must not join the row of before the close.
void SThread::NoteReopen(bool& newRow)
{
    if (closings == closingsSeen)
        return;
    closingsSeen = closings;
    newRow = true;
}

void SThread::NoteHangUp()
{
    if (hungUp || !port->HasHungUp())
        return;
    hungUp = true;
    hangUpToReport = true;
}

// After the turn's own posts, so the owner has every byte read before it closes the device.
void SThread::ReportHangUp()
{
    if (!std::exchange(hangUpToReport, false))
        return;
    notifier->Post(&Notifier::OnHangUp);
}

// Reads that do not wait, until the driver holds nothing more. The write keeps received bytes,
// but a write ends the received row: what arrived before it belongs in the row before the sent
// one, and bytes left behind would be posted after it. Not capped, for the same reason; no
// serial line delivers faster than these reads take it, so the drain ends soon.
std::string SThread::DrainInput()
{
    std::string waiting;
    for (;;) {
        int n = port->Read(readBuffer.data(), ReadBufferSize);
        if (n <= 0)
            break;
        waiting.append(readBuffer.data(), static_cast<std::size_t>(n));
        if (n < ReadBufferSize)
            break;
    }
    return waiting;
}

std::optional<SThread::WriteStep> SThread::WriteData(const Turn& turn, bool& newRow)
{
    std::lock_guard guard(lock);
    if (!Usable())
        return std::nullopt;
    WriteStep step;
    std::string block;
    {
        std::lock_guard commandGuard(commandLock);
        // A command handed over since the turn took its command replaces it; the next turn
        // runs it. A closing under way lets no write start.
        if (!open || stop || command != turn.command || sends != turn.send)
            return std::nullopt;
        block = data;
        step.period = period;
        step.send = sends;
        if (turn.command == Command::SendOnce)
            command = Command::Read;  // a send handed over during the write stays in force
        // Cuts asked for so far met earlier writes; from here on a cut meets this one.
        if (cutsServed != cutsAsked) {
            cutsServed = cutsAsked;
            port->ResumeIo();
        }
    }
    NoteReopen(newRow);
    step.closings = closings;
    // What arrived before the write is posted before the sent row.
    step.waiting = DrainInput();
    step.waitingTick = Tick();
    const int length = LengthOf(block);
    const int written = port->WriteTimed(block.data(), length, WriteTimeoutMs(length));
    if (written > 0)
        step.sent = block.substr(0, static_cast<std::size_t>(written));
    NoteHangUp();
    ApplySettings();  // a rate or line change handed over during the write
    return step;
}

void SThread::PostWriteStep(WriteStep& step, bool& newRow)
{
    if (!step.waiting.empty())
        PostReceive(std::move(step.waiting), step.waitingTick, newRow);
    if (!step.sent.empty())
        notifier->Post(&Notifier::OnSent, std::move(step.sent), Tick());
    newRow = true;
}

// Bytes of the row whose notice is still queued join that notice, so however fast the line is,
// received bytes take one place in the queue and its bound never drops them. When the GUI
// thread falls that far behind, the worker waits for it: the driver holds what comes meanwhile,
// as it does for any slow reader.
void SThread::PostReceive(std::string bytes, uint32_t tick, bool& newRow)
{
    std::size_t waiting = 0;
    const bool joined = !newRow && queuedReceive != 0 &&
                        notifier->UpdateNewest(queuedReceive, &Notifier::OnReceive, [&](auto& arguments) {
                            std::string& queued = std::get<0>(arguments);
                            queued += bytes;
                            waiting = queued.size();
                        });
    if (!joined)
        queuedReceive = notifier->Post(&Notifier::OnReceive, std::move(bytes), tick, newRow);
    newRow = false;
    if (waiting < MaxQueuedReceiveBytes)
        return;
    platform::Clock& clock = port->GetClock();
    while (!stop && notifier->IsQueued(queuedReceive))
        clock.Sleep(1);
}

// A single send writes once and reports that it is done; a repeated send writes, then reads
// as plain reading does until the period has passed since the write began.
void SThread::WriteTurn(const Turn& turn, bool& newRow)
{
    const uint32_t start = Tick();
    std::optional<WriteStep> step = WriteData(turn, newRow);
    if (!step)
        return;
    const int periodMs = step->period;
    PostWriteStep(*step, newRow);
    if (turn.command == Command::SendOnce)
        notifier->Post(&Notifier::OnSendDone, step->send);
    else
        FinishPeriod(start, periodMs, step->closings, newRow);
}

// Replies get rows with the time they came: the period is spent in poll reads and waits on the
// device as in plain reading, cut short where the period ends. A command does not end the
// period (a Stop takes effect when it has passed); only the thread's end, a close (which ended
// the send) or a device gone do.
void SThread::FinishPeriod(uint32_t start, int periodMs, unsigned closedBefore, bool& newRow)
{
    auto left = [&] {
        return static_cast<int64_t>(periodMs) - static_cast<int64_t>(platform::TicksBetween(start, Tick()));
    };
    while (!stop && closings == closedBefore && left() > 0) {
        const ReadOutcome read = ReadAndPost(newRow);
        if (read.result == ReadResult::Closed)
            return;
        if (read.result == ReadResult::Delivered)
            continue;
        const int64_t rest = left();
        const int wait = read.result == ReadResult::Quiet ? QuietPauseMs : read.silenceLeftMs;
        if (rest > 0)
            IdleWait(static_cast<int>(std::min<int64_t>(rest, wait)));
    }
}

}  // namespace baudrill
