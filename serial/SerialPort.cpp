/*
 * Adapts a CommDevice to the SerialPortBase calls. Open configures the device in a fixed order:
 * name, line settings, abort event, timeouts, then queue sizes. Each refusal returns its own
 * OpenResult code, and the device stays open after it. Read drains the put-back bytes before
 * asking the device for more. lineState mirrors DTR and RTS as last driven, because toggling
 * depends on it. Control queries clear the driver's error bits and fold them into errorCounts, and
 * baud changes rewrite only the rate in the device's current line settings.
 */
#include "serial/SerialPort.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/PlatformCodes.h"
#include "platform/PosixCommDevice.h"
#include "serial/ControlCode.h"
#include "serial/LineFlags.h"
#include "serial/LineSettingsFor.h"

namespace baudrill {

namespace pf = platform;

namespace {

// Passed as both the input and the output queue size to SetupQueues.
constexpr int QueueSize = 4096;
// PulseBreak holds the break for n of these units: n = 2 gives 500 ms, and n <= 0 still gives one
// unit, 250 ms.
constexpr int BreakUnitMs = 250;

}  // namespace

bool SerialPort::IsStandardRate(int rate)
{
    return std::find(StandardRates.begin(), StandardRates.end(), rate) != StandardRates.end();
}

// The header's default argument supplies SystemClock::Instance() as the clock.
SerialPort::SerialPort() : SerialPort(std::make_unique<pf::PosixCommDevice>()) {}

SerialPort::SerialPort(std::unique_ptr<pf::CommDevice> device, pf::Clock& clock)
    : SerialPortBase(clock), device(std::move(device))
{
}

SerialPort::~SerialPort() { SerialPort::Close(); }

int SerialPort::Open(const char* name, const SerialSettings* newSettings)
{
    // Refused before settings are touched, so an open port keeps its current settings.
    if (device->IsOpen())
        return OpenResult::CannotOpen;
    // Stored before the open is tried, so they stay even when the open fails; a null pointer keeps
    // the previous settings.
    if (newSettings)
        settings = *newSettings;
    if (!name || !device->Open(name))
        return OpenResult::CannotOpen;
    // strncpy leaves no terminator when the name fills the buffer; the next line forces one,
    // cutting long names short.
    std::strncpy(deviceName, name, sizeof deviceName - 1);
    deviceName[sizeof deviceName - 1] = 0;
    // Starting line levels that ToggleLines later reads to decide each line's direction.
    lineState = settings.rtsCts ? LineFlags::Dtr : LineFlags::Dtr | LineFlags::Rts;
    if (!device->SetState(LineSettingsFor(settings)))
        return OpenResult::SettingsRefused;
    if (!device->CreateAbortEvent())
        return OpenResult::NoAbortEvent;
    if (!device->SetTimeouts(pf::CommTimeouts{}))
        return OpenResult::TimeoutsRefused;
    if (!device->SetupQueues(QueueSize, QueueSize))
        return OpenResult::QueueSizesRefused;
    // Counts restart only on a successful open; a failed open leaves the old counts in place.
    errorCounts = {};
    return OpenResult::Opened;
}

int SerialPort::Close()
{
    if (device->IsOpen())
        device->Close();
    return 0;
}

bool SerialPort::IsOpen() { return device->IsOpen(); }

int SerialPort::Read(char* buffer, int length)
{
    if (length < 0 || (length > 0 && !buffer))
        return -1;
    if (length == 0)
        return 0;
    // Example: with length 10 and 3 put-back bytes, the device is asked for 7, and if it fails, 3
    // is returned instead of -1.
    int taken = PutBack().PopBytes(buffer, length);
    if (taken == length)
        return taken;
    int n = device->Read(buffer + taken, length - taken);
    if (n < 0)
        return taken > 0 ? taken : -1;
    return taken + n;
}

int SerialPort::Write(const char* data, int length)
{
    if (length < 0 || (length > 0 && !data))
        return -1;
    // The time allowed for this write comes from its length, the current line settings and the
    // write-bound policy.
    int bound = pf::WriteBoundMs(length, LineSettingsFor(settings), writeBound);
    return device->Write(data, length, bound);
}

// Only output not yet sent: received bytes are never discarded, so what arrives while a write
// is prepared reaches the next read.
int SerialPort::DiscardBuffers() { return device->Purge(pf::PurgeTxClear) ? 1 : 0; }

// Waiting put-back bytes make the port readable without asking the device.
bool SerialPort::WaitReadable(int ms) { return PutBack().Count() > 0 || device->WaitReadable(ms); }

bool SerialPort::WaitWritable(int ms) { return device->WaitWritable(ms); }

int SerialPort::QuietTimeMs(int minimumMs) const { return pf::QuietTimeMs(LineSettingsFor(settings), minimumMs); }

void SerialPort::AbortIo() { device->AbortIo(); }

void SerialPort::ResumeIo() { device->ResumeIo(); }

int SerialPort::DriveLines(int lines, LineAction action)
{
    struct Line {
        int bit, setCode, clearCode;
    };
    // Maps each line bit to its set and clear escape codes; only the bits listed here are driven.
    static constexpr Line Lines[] = {
        {LineFlags::Dtr, pf::EscapeSetDtr, pf::EscapeClearDtr},
        {LineFlags::Rts, pf::EscapeSetRts, pf::EscapeClearRts},
    };
    bool named = false;
    bool failed = false;
    for (const Line& line : Lines) {
        if (!(lines & line.bit))
            continue;
        named = true;
        // Toggle raises a line only when lineState records it as down, and lowers it otherwise.
        bool raise = action == LineAction::Raise || (action == LineAction::Toggle && !(lineState & line.bit));
        if (!device->Escape(raise ? line.setCode : line.clearCode))
            failed = true;
        lineState = raise ? (lineState | line.bit) : (lineState & ~line.bit);
    }
    // -1 when lines names neither DTR nor RTS, or when any escape fails; with Dtr|Rts and a
    // failing RTS escape, DTR is still driven.
    return named && !failed ? 0 : -1;
}

int SerialPort::ToggleLines(int lines) { return DriveLines(lines, LineAction::Toggle); }
int SerialPort::LowerLines(int lines) { return DriveLines(lines, LineAction::Lower); }
int SerialPort::RaiseLines(int lines) { return DriveLines(lines, LineAction::Raise); }

int SerialPort::GetInputLines()
{
    uint32_t status = 0;
    if (!device->GetModemStatus(status))
        return -1;
    int lines = 0;
    if (status & pf::ModemCtsOn)
        lines |= LineFlags::Cts;
    if (status & pf::ModemDsrOn)
        lines |= LineFlags::Dsr;
    if (status & pf::ModemRingOn)
        lines |= LineFlags::Ring;
    // The receive-line-signal-detect bit is reported as Dcd.
    if (status & pf::ModemRlsdOn)
        lines |= LineFlags::Dcd;
    return lines;
}

// Every query clears the driver's error state, so whatever it reports is counted, whichever
// code asked.
void SerialPort::CountErrors(uint32_t errorBits)
{
    if (errorBits & pf::ErrorBreak)
        ++errorCounts.breaks;
    if (errorBits & pf::ErrorFrame)
        ++errorCounts.framing;
    if (errorBits & pf::ErrorOverrun)
        ++errorCounts.overrun;
    if (errorBits & pf::ErrorParity)
        ++errorCounts.parity;
}

int SerialPort::Control(int code, void* out)
{
    // The out pointer is not used; PulseBreak(0) is clamped to one 250 ms unit.
    if (code == SendBreak)
        return PulseBreak(0);
    // A code in this range that no case names falls to the default branch, which reports the input
    // queue length.
    if (code < GetErrorCounts || code > GetInputQueue || !out)
        return -1;
    uint32_t errors = 0;
    pf::CommStatus status;
    // ClearError reads and clears the error bits in one call, so they are counted before the
    // switch, whichever code was asked.
    if (!device->ClearError(errors, status))
        return -1;
    CountErrors(errors);
    auto flag = [&](uint32_t bit) { return (errors & bit) ? 1 : 0; };
    switch (code) {
    case GetErrorCounts: *static_cast<LineErrorCounts*>(out) = errorCounts; break;
    case GetBreakFlag: *static_cast<int*>(out) = flag(pf::ErrorBreak); break;
    case GetFramingFlag: *static_cast<int*>(out) = flag(pf::ErrorFrame); break;
    case GetOverrunFlag: *static_cast<int*>(out) = flag(pf::ErrorOverrun); break;
    case GetParityFlag: *static_cast<int*>(out) = flag(pf::ErrorParity); break;
    // The queue length is capped at INT_MAX so it fits the int result.
    default: *static_cast<int*>(out) = static_cast<int>(std::min<uint32_t>(status.inQueue, INT_MAX)); break;
    }
    return 0;
}

int SerialPort::PulseBreak(int n)
{
    if (!device->SetBreak())
        return -1;
    // The upper clamp keeps n * BreakUnitMs from overflowing int.
    GetClock().Sleep(std::clamp(n, 1, INT_MAX / BreakUnitMs) * BreakUnitMs);
    return device->ClearBreak() ? 0 : -1;
}

int SerialPort::ChangeBaud(int rate)
{
    // Read-modify-write: only the rate changes, and every other line setting stays as the device
    // reports it.
    pf::LineSettings line;
    if (rate <= 0 || !device->GetState(line))
        return -1;
    line.baudRate = rate;
    if (!device->SetState(line))
        return -1;
    // Updated only after the device accepts the rate, so settings never show a rate the device
    // refused.
    settings.baud = rate;
    return 0;
}

// A rate not in StandardRates gives -1 without touching the device.
int SerialPort::SetStandardBaud(int rate) { return IsStandardRate(rate) ? ChangeBaud(rate) : -1; }

int SerialPort::SetAnyBaud(int rate) { return ChangeBaud(rate); }

}  // namespace baudrill
