#include "monitor/device/PortDevice.h"

#include "serial/LineFlags.h"

namespace baudrill {

namespace {

constexpr int OutputLines = LineFlags::Dtr | LineFlags::Rts;

// Replaces the bits of `mask` in `bits` by those of `from`, in one atomic step, so that the
// worker (input bits) and the GUI thread (output bits) never lose each other's change.
void ReplaceBits(std::atomic<int>& bits, int mask, int from)
{
    int old = bits.load();
    while (!bits.compare_exchange_weak(old, (old & ~mask) | (from & mask))) {}
}

}  // namespace

PortDevice::PortDevice(std::unique_ptr<SerialPort> port, std::string deviceName)
    : deviceName_(std::move(deviceName)), port_(std::move(port))
{
}

PortDevice::~PortDevice() { EndWorker(); }

void PortDevice::Start(SThread::Notifier* notifier, int readTimeoutMs)
{
    worker_ = std::make_unique<SThread>(port_.get(), notifier, readTimeoutMs);
}

void PortDevice::EndWorker()
{
    if (!worker_)
        return;
    if (state_ == StateOpen)
        Close();
    state_ = StateClosed;
    worker_.reset();  // joined: nothing is posted any more
}

bool PortDevice::Open()
{
    if (state_ == StateOpen)
        Close();
    serialSettings_.baud = settings_.baud;
    serialSettings_.parity = settings_.parity;
    serialSettings_.wordLength = static_cast<uint8_t>(settings_.wordLength);
    serialSettings_.stopBits = static_cast<uint8_t>(settings_.stopBits);
    serialSettings_.rtsCts = settings_.rtsCts;
    serialSettings_.xonXoff = settings_.xonXoff;
    rateChosen_ = 0;  // opened with the stored rate: a refusal from before does not apply
    state_ = StateOpening;
    {
        auto locked = worker_->LockPort();
        if (port_->Open(deviceName_.c_str(), &serialSettings_) == OpenResult::Opened) {
            // The indicators and the first DTR/RTS click start from the lines as opened.
            ReplaceBits(lineBits_, OutputLines, port_->LineState());
            state_ = StateOpen;
            worker_->SetOpen(true);
            return true;
        }
    }
    Close();
    return false;
}

void PortDevice::Close()
{
    state_ = StateClosed;
    worker_->ClosePort();  // ends a running send at once
}

void PortDevice::SetBaud(int rate)
{
    if (rate <= 0)
        return;
    settings_.baud = rate;
    if (state_ == StateOpen && worker_->SetBaudRate(rate) == 0)
        rateChosen_ = rate;
}

bool PortDevice::TakeRefusal(int rate, int rateInForce)
{
    if (rate != settings_.baud || rate != rateChosen_ || state_ != StateOpen)
        return false;
    rateChosen_ = 0;
    settings_.baud = rateInForce;
    return true;
}

void PortDevice::SetFlow(bool rtsCts, bool xonXoff)
{
    settings_.rtsCts = rtsCts;
    settings_.xonXoff = xonXoff;
}

void PortDevice::SetOutputLines(bool dtr, bool rts)
{
    ReplaceBits(lineBits_, OutputLines, (dtr ? LineFlags::Dtr : 0) | (rts ? LineFlags::Rts : 0));
    worker_->SetLineState(lineBits_.load());
}

bool PortDevice::NoteInputLines(int lines, bool shown)
{
    if (!shown || state_ != StateOpen || lines == -1)
        return false;
    ReplaceBits(lineBits_, ~OutputLines, lines);
    return true;
}

bool PortDevice::TakeHangUp()
{
    if (state_ != StateOpen || !worker_->HasHungUp())
        return false;
    Close();
    return true;
}

bool PortDevice::LoadSettings(int baud, bool rtsCts, bool xonXoff)
{
    SetFlow(rtsCts, xonXoff);
    if (baud == settings_.baud)
        return false;
    settings_.baud = baud;
    rateChosen_ = 0;  // a refusal keeps the loaded rate
    return state_ == StateOpen && worker_->SetBaudRate(baud) >= 0;
}

}  // namespace baudrill
