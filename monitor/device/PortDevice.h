#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "monitor/threads/SThread.h"
#include "platform/Clock.h"
#include "serial/SerialPort.h"
#include "serial/SerialSettings.h"

namespace baudrill {

namespace test {
class PortHarness;
}

// Device states.
enum DeviceState : int { StateOpen = 0, StateClosed = 1, StateOpening = 2 };

// The line settings of a port, as the user chose them. The rate and the DTR/RTS lines apply to
// an open device at once, the rest at the next Open.
struct PortSettings {
    int baud = 9600;
    int wordLength = 8;  // 8, 7 or 6
    int parity = platform::ParityNone;
    int stopBits = StopBitsOne;  // StopBitsOne, StopBitsOneAndHalf or StopBitsTwo
    bool rtsCts = false;
    bool xonXoff = false;
};

// A port's serial device and the worker that reads and writes it: its name, its line settings,
// its state and the known line bits. Only this class takes the worker's port lock. GUI thread,
// but for NoteInputLines, which the worker calls inside its port lock.
class PortDevice {
public:
    PortDevice(std::unique_ptr<SerialPort> port, std::string deviceName);
    ~PortDevice();
    PortDevice(const PortDevice&) = delete;
    PortDevice& operator=(const PortDevice&) = delete;

    // Starts the worker, which reports to `notifier`; its owner calls this once the notifier is
    // whole, so the worker never sees a half-built one.
    void Start(SThread::Notifier* notifier, int readTimeoutMs);
    // Closes the device and joins the worker: nothing is posted after it.
    void EndWorker();

    // Opens the device with the current settings (closing it first when open); a device that
    // cannot be opened is left closed.
    bool Open();
    void Close();

    int State() const { return state_.load(); }
    bool IsOpen() const { return state_.load() == StateOpen; }
    const PortSettings& Settings() const { return settings_; }
    const std::string& DeviceName() const { return deviceName_; }
    // Known line state: the input bits as last reported by the worker, DTR and RTS as last
    // wanted by the user.
    int LineBits() const { return lineBits_.load(); }

    // The worker applies the rate when its current write ends, and posts a refusal back. A
    // rate of 0 or less is ignored (B0 would hang the line up).
    void SetBaud(int rate);
    // The worker's refusal of `rate`: true when it is the rate the user chose last on the open
    // device, which then gives way to `rateInForce`; false when a later choice, a loaded rate
    // or a reopen since then has the last word.
    bool TakeRefusal(int rate, int rateInForce);
    void SetParity(int parity) { settings_.parity = parity; }
    void SetWordLength(int wordLength) { settings_.wordLength = wordLength; }
    void SetStopBits(int stopBits) { settings_.stopBits = stopBits; }
    void SetFlow(bool rtsCts, bool xonXoff);
    // Drives DTR and RTS to the wanted state; the input bits stay as reported.
    void SetOutputLines(bool dtr, bool rts);
    // Worker thread, inside its port lock, so atomics only: records the input lines of a
    // reading (-1: failed) while the port is shown and open. True when they were recorded.
    bool NoteInputLines(int lines, bool shown);
    // A hang-up posted while this device is still open (not one the user closed or reopened
    // since): closes it. True when it did.
    bool TakeHangUp();

    unsigned Send(std::string bytes) { return worker_->Send(std::move(bytes)); }
    unsigned SendRepeat(int periodMs, std::string bytes) { return worker_->SendRepeat(periodMs, std::move(bytes)); }
    void Stop() { worker_->Stop(); }
    // The clock the device and its worker tick on.
    platform::Clock& Clock() { return port_->GetClock(); }

    // The settings file's items: the flow flags wait for the next Open; a new rate applies to
    // an open device at once (true when handed over), and a refused one is kept for the next
    // Open.
    bool LoadSettings(int baud, bool rtsCts, bool xonXoff);

private:
    // The GUI tests mark a device open or change its settings behind the worker's back.
    friend class test::PortHarness;

    std::string deviceName_;
    PortSettings settings_;
    SerialSettings serialSettings_;  // filled from settings_ by every Open
    std::atomic<int> state_{StateClosed};
    std::atomic<int> lineBits_{0};
    // The rate the user chose last on the open device, until the worker has applied it; 0 for
    // none.
    int rateChosen_ = 0;
    std::unique_ptr<SerialPort> port_;
    std::unique_ptr<SThread> worker_;
};

}  // namespace baudrill
