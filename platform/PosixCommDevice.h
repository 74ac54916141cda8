#pragma once

#include <atomic>
#include <cstdint>

#include "platform/CommDevice.h"
#include "platform/ReadAheadBuffer.h"

struct pollfd;

namespace baudrill::platform {

// A serial device (or pseudo-terminal) through POSIX calls: exclusive open, termios2 settings,
// reads that never wait, bounded and abortable writes that wait for the output to drain.
class PosixCommDevice final : public CommDevice {
public:
    PosixCommDevice();
    ~PosixCommDevice() override;
    PosixCommDevice(const PosixCommDevice&) = delete;
    PosixCommDevice& operator=(const PosixCommDevice&) = delete;

    bool Open(const char* path) override;
    void Close() override;
    bool IsOpen() const override;

    bool GetState(LineSettings& out) override;
    bool SetState(const LineSettings& settings) override;
    bool CreateAbortEvent() override;
    bool SetTimeouts(const CommTimeouts& timeouts) override;
    bool SetupQueues(int inBytes, int outBytes) override;

    int Read(char* buffer, int length) override;
    int Write(const char* data, int length, int boundMs) override;
    bool WaitReadable(int timeoutMs) override;
    bool WaitWritable(int timeoutMs) override;
    // Polls the device and the wake event; the caller waits only after a Read that found
    // nothing, so no byte read ahead is left behind.
    bool WaitForInput(int timeoutMs) override;
    void Wake() override;
    void AbortIo() override;
    void ResumeIo() override;
    bool HasHungUp() const override;

    bool Purge(uint32_t flags) override;
    bool Escape(int code) override;
    bool GetModemStatus(uint32_t& status) override;
    bool ClearError(uint32_t& errors, CommStatus& status) override;
    bool SetBreak() override;
    bool ClearBreak() override;

    // True while a write waits for the line to take or send its bytes (flow control, a full
    // queue, the drain): the state in which AbortIo has to wake it. Safe from any thread.
    bool WriteIsWaiting() const;

private:
    struct ErrorCounters {
        int frame = 0, overrun = 0, parity = 0, brk = 0, bufferOverrun = 0;
    };
    enum class WaitResult { Ready, Aborted, TimedOut, Failed };

    // What the line discipline holds fits one read; a smaller one would cost a system call
    // for every piece a caller asks for.
    static constexpr std::size_t ReadAheadSize = 4096;

    int ReadDriver();
    bool ReadCounters(ErrorCounters& out) const;
    bool DeviceIsGone() const;
    // A write's waits note the output queue's count in lastQueued as they go (see NoteQueued).
    WaitResult WaitForRoom(long long deadlineMs, int& lastQueued);
    WaitResult WaitDrained(long long deadlineMs, int& lastQueued);
    int PollWaiting(pollfd* fds, int count, int timeoutMs);
    int OutputQueued() const;
    int NoteQueued(int& lastQueued);
    int DiscardQueuedOutput();
    void DrainAbortEvent();
    void DrainWakeEvent();
    bool DriveLine(int modemBit, bool high);
    void ApplyLineControls(const LineSettings& settings);

    int fd_ = -1;
    // Made once and kept until destruction, so AbortIo never touches a closed descriptor.
    std::atomic<int> abortFd_{-1};
    std::atomic<bool> aborted_{false};
    // The same for Wake; and fd_ as WaitForInput sees it, without the owner's serialisation.
    std::atomic<int> wakeFd_{-1};
    std::atomic<int> waitFd_{-1};
    std::atomic<bool> writeWaiting_{false};
    ReadAheadBuffer<ReadAheadSize> readAhead_;
    bool noModemLines_ = false;  // the driver has none (a pty): not asked again until reopened
    LineSettings applied_;
    bool controlsApplied_ = false;  // DTR/RTS driven since the last open
    bool hungUp_ = false;           // a read or write found the device gone since the open
    ErrorCounters lastCounters_;
};

}  // namespace baudrill::platform
