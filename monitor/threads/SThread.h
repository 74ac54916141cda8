#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "monitor/threads/CallbackQueue.h"
#include "serial/SerialPort.h"

namespace baudrill {

// The worker of one port: on a thread of its own it polls the device for received bytes,
// writes the blocks handed to it once or repeatedly, and watches the modem input lines. It
// touches the port only under its port lock and only while the owner has marked the device
// open. Received bytes, sent blocks, the end of a send, a refused rate and a device that went
// away are posted into the owner's queue; line changes are reported by a direct call, inside
// the port lock.
//
// Commands (send, repeat, stop, rate, DTR/RTS) are handed over under a command lock of their
// own, never the port lock, so no caller waits on a write in progress: a send starts, and a
// rate or line change is applied, when the current write ends. Only Stop and closing cut a
// write. Lock order: the port lock, then the command lock, then a queue's lock.
//
// Rows: the worker reads in windows of the read time-out; a read that found nothing ends the
// received row only once the line has been silent for 3.5 character times at its settings (at
// least the read time-out), so a slow line's frame stays one row. Between reads on a quiet line
// it waits on the device, so a burst is read, and stamped, when it arrives; a command ends that
// wait at once.
class SThread {
public:
    // How a worker reports to its port; the port is this queue, emptied by the GUI thread.
    class Notifier : public CallbackQueue {
    public:
        Notifier();

        // Posted: bytes read, the tick count at which the first of them were read, whether they
        // start a new row.
        virtual void OnReceive(std::string bytes, uint32_t tick, bool newRow) = 0;
        // Posted: the bytes a write actually sent, the tick count after the write.
        virtual void OnSent(std::string bytes, uint32_t tick) = 0;
        // Called on the worker thread, inside the worker's port lock: the input lines changed
        // (LineFlags; -1 when they could not be read).
        virtual void OnLineStatus(int lines) = 0;
        // Posted: a single send has finished, or a send was stopped or ended by closing. `send`
        // is the number Send or SendRepeat gave it (a stop while idle: the last one's), so the
        // owner can tell the end of an older send from that of the one it started since.
        virtual void OnSendDone(unsigned send) = 0;
        // Posted once the device has hung up (a read or write found it gone). The worker then
        // leaves it alone until the owner has closed it and opened it again.
        virtual void OnHangUp() = 0;
        // Posted when the open device refused a rate handed over by SetBaudRate; `rateInForce`
        // is the rate the device still runs at.
        virtual void OnBaudRateRefused(int rate, int rateInForce);
    };

    static constexpr int ReadBufferSize = 1024;
    static constexpr int MinWriteTimeoutMs = 300;
    // The longest wait on a quiet line between two polls of the input lines.
    static constexpr int QuietPauseMs = 50;
    // Received bytes that may wait in one queued notice before the worker waits for the GUI
    // thread to take it.
    static constexpr std::size_t MaxQueuedReceiveBytes = std::size_t{8} << 20;

    // Starts the thread at once; it idles until the owner marks the device open. Each poll read
    // lasts `readTimeoutMs`, which is also the shortest silence that ends a row.
    SThread(SerialPort* port, Notifier* notifier, int readTimeoutMs);
    // Frees a held write, then ends the thread; returns when the current read, write or short
    // sleep has ended. Nothing is posted after it.
    ~SThread();
    SThread(const SThread&) = delete;
    SThread& operator=(const SThread&) = delete;

    // Each hands the command over at once and returns the number of the send (counting from 1);
    // the worker starts it when its current write, if any, has ended.
    unsigned Send(std::string bytes);
    unsigned SendRepeat(int periodMs, std::string bytes);
    // Ends any send (a write in progress is cut) and posts OnSendDone, also when idle.
    void Stop();
    // Hands the rate over, to be applied when the current write ends: 0, or -1 while the device
    // is closed. A rate the device refuses is posted back (OnBaudRateRefused).
    int SetBaudRate(int rate);
    // Drives DTR (0x002) and RTS (0x004) to the state of those bits, when the current write
    // ends; nothing while closed.
    void SetLineState(int lines);

    static bool IsStandardBaud(int rate);
    static int WriteTimeoutMs(int length);

    // For the owner, which opens and closes the device under the worker's port lock:
    // LockPort, Open the port, SetOpen(true) on success; to close, ClosePort (or AbortWrite,
    // then LockPort, SetOpen(false) and Close the port).
    [[nodiscard]] std::unique_lock<std::mutex> LockPort();
    // Under LockPort. Marking the device closed ends a running or pending send (posting
    // OnSendDone, as Stop does), so that it does not resume when the device is opened again,
    // and drops a rate or line change not applied yet.
    void SetOpen(bool isOpen);
    bool IsOpen() const { return open.load(); }
    // The device hung up since it was last marked open (OnHangUp was or is being posted).
    bool HasHungUp() const { return hungUp.load(); }
    // The first step of closing, from any thread: the worker stops using the device, a write in
    // progress is cut and none starts until the device is marked open again.
    void AbortWrite();
    void ClosePort();

private:
    enum class Command { Read, SendOnce, SendRepeatedly };

    // The command a turn took, and the number of the send it belongs to.
    struct Turn {
        Command command;
        unsigned send;
    };

    // What one locked write step did.
    struct WriteStep {
        std::string waiting;  // read just before the write: it is posted before the sent row
        uint32_t waitingTick = 0;
        std::string sent;
        int period = 0;
        unsigned send = 0;
        unsigned closings = 0;  // of the device, up to the write
    };

    // One locked poll read.
    struct PolledRead {
        int count = 0;
        uint32_t firstTick = 0;
        int quietMs = 0;  // the silence that ends a row at the line's settings
    };

    enum class ReadResult {
        Closed,     // or gone: nothing more to read now
        Delivered,  // bytes were posted
        Quiet,      // nothing, and the line has been silent long enough: the row has ended
        Silent,     // nothing yet, but a frame may still be coming: the row goes on
    };
    struct ReadOutcome {
        ReadResult result;
        int silenceLeftMs = 0;  // Silent: how long until the line counts as quiet
    };

    void RunLoop();
    // Open and not hung up: the worker may call the port.
    bool Usable() const { return open && !hungUp; }
    // Under the port lock: applies handed-over settings, polls the lines, takes the command.
    std::optional<Turn> BeginTurn();
    void PollLines();
    // Under the port lock: the rate and DTR/RTS changes handed over since the last call.
    void ApplySettings();
    void DriveLines(int lines);
    // One poll read; what arrived is posted, a quiet read ends the row.
    ReadOutcome ReadAndPost(bool& newRow);
    void ReadTurn(bool& newRow);
    void WriteTurn(const Turn& turn, bool& newRow);
    // The rest of a repeat period that began at `start`.
    void FinishPeriod(uint32_t start, int periodMs, unsigned closedBefore, bool& newRow);
    // Under the command lock.
    void EndSend();
    // Under the command lock: a write in progress fails at once, and the next write first
    // clears that (see WriteData).
    void CutWrite();
    // The locked steps; nullopt when the device was closed or gone meanwhile, or (a write) when
    // another command was handed over since the turn began: nothing done.
    // Both start a new row when the device was closed since the worker last used it.
    std::optional<PolledRead> PollRead(bool& newRow);
    std::optional<WriteStep> WriteData(const Turn& turn, bool& newRow);
    // Under the lock: a device closed (and opened again) since the last read or write ends
    // the row.
    void NoteReopen(bool& newRow);
    // Under the lock, after a port call: notes a hang-up that call found.
    void NoteHangUp();
    void ReportHangUp();
    std::string DrainInput();
    void PostWriteStep(WriteStep& step, bool& newRow);
    void PostReceive(std::string bytes, uint32_t tick, bool& newRow);
    // Waits on the device, outside the port lock, until input comes, a command wakes the
    // worker, or `ms` have passed.
    void IdleWait(int ms);
    // Sleeps on the port's clock in short steps while the device is closed, ending early when
    // it is opened or the thread is to stop.
    void PauseWhileClosed();
    uint32_t Tick();

    Notifier* notifier;
    SerialPort* port;
    const int readTimeout;
    std::mutex lock;  // the port lock: every port call
    // The command lock: what the owner hands over (command, period, data, sends, the pending
    // settings) and the cuts of writes.
    std::mutex commandLock;
    Command command = Command::Read;
    int period = 0;
    std::string data;
    unsigned sends = 0;  // the number of the send handed over last
    std::optional<int> pendingRate;
    std::optional<int> pendingLines;
    unsigned cutsAsked = 0;   // writes cut by Stop or closing
    unsigned cutsServed = 0;  // of those, the ones the port has been cleared of
    std::atomic<bool> open{false};
    std::atomic<bool> stop{false};
    std::atomic<unsigned> closings{0};  // how often the device was marked closed
    unsigned closingsSeen = 0;          // `closings` at the worker's last read or write; under the lock
    // The device hung up since the owner last marked it open; set under the lock.
    std::atomic<bool> hungUp{false};
    bool hangUpToReport = false;  // worker thread only
    uint32_t lastInputTick = 0;   // worker thread only: when the last bytes were read
    uint64_t queuedReceive = 0;   // worker thread only: the number of its last receive notice
    std::array<char, ReadBufferSize> readBuffer{};
    int lastLines = -1;
    std::thread thread;  // last, so it starts with every other member ready
};

}  // namespace baudrill
