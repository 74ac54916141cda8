// The worker's timing on a real POSIX device: a pseudo-terminal set to a slow rate whose peer
// delivers frames byte after byte, and a peer that never reads, so that a write is held.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "monitor/threads/SThread.h"
#include "serial/SerialPort.h"
#include "tests/support/PtyPair.h"
#include "tests/support/WaitUntil.h"

namespace baudrill {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// The rows as the port would build them: bytes that start a new row open one.
class RowNotifier : public SThread::Notifier {
public:
    void OnReceive(std::string bytes, uint32_t, bool newRow) override
    {
        std::lock_guard guard(mutex);
        if (newRow || rows.empty())
            rows.emplace_back();
        rows.back() += bytes;
    }
    void OnSent(std::string, uint32_t) override {}
    void OnLineStatus(int) override {}
    void OnSendDone(unsigned send) override { done.push_back(send); }
    void OnHangUp() override {}

    std::vector<std::string> Rows()
    {
        std::lock_guard guard(mutex);
        return rows;
    }

    bool Done(unsigned send) const { return std::find(done.begin(), done.end(), send) != done.end(); }

    std::vector<unsigned> done;  // the sends reported ended, as the queue is run

private:
    std::mutex mutex;
    std::vector<std::string> rows;
};

// A worker on the slave end of a fresh pty, opened at `baud`.
class PtyWorker {
public:
    explicit PtyWorker(int baud)
    {
        if (!pty.Ok())
            return;
        SerialSettings settings;
        settings.baud = baud;
        if (port.Open(pty.SlavePath().c_str(), &settings) != OpenResult::Opened)
            return;
        worker = std::make_unique<SThread>(&port, &notifier, 4);
        auto lock = worker->LockPort();
        worker->SetOpen(true);
    }
    ~PtyWorker()
    {
        if (worker)
            worker->ClosePort();
    }

    bool Ok() const { return worker != nullptr; }
    // Runs the queue, as the GUI thread does, until `done` holds.
    bool RunUntil(const std::function<bool()>& done)
    {
        return test::WaitUntil(done, test::GenerousWait, [this] { notifier.ProcessAll(); });
    }

    test::PtyPair pty;
    SerialPort port;
    RowNotifier notifier;
    std::unique_ptr<SThread> worker;
};

// At 1200 baud a byte takes 8.3 ms on the line: the peer delivers each 24-byte frame byte after
// byte, 8 ms apart, with 100 ms between frames. Each frame is one row, so a protocol can decode it.
TEST(SThreadPtyTiming, SlowLineFrameDeliveredByteAfterByteIsOneRow)
{
    PtyWorker line(1200);
    if (!line.Ok())
        GTEST_SKIP() << "no pseudo-terminals here";
    constexpr int Frames = 5;
    const std::string frame = "0123456789abcdefghijklmn";
    std::thread peer([&] {
        auto next = SteadyClock::now();  // a fixed schedule: one late wake-up does not shift the rest
        for (int f = 0; f < Frames; ++f) {
            for (char c : frame) {
                std::this_thread::sleep_until(next);
                [[maybe_unused]] ssize_t n = ::write(line.pty.MasterFd(), &c, 1);
                next += 8ms;
            }
            next += 100ms;
        }
    });
    peer.join();
    ASSERT_TRUE(
        line.RunUntil([&] { return line.notifier.Rows().size() == Frames && line.notifier.Rows().back() == frame; }));
    for (const std::string& row : line.notifier.Rows())
        EXPECT_EQ(row, frame);
}

// The peer never reads, so the driver holds the block for a long while (its bound is a minute
// at 9600 baud). Every command returns at once all the same; Stop cuts the write.
TEST(SThreadPtyTiming, CommandsReturnAtOnceWhileAWriteIsHeld)
{
    PtyWorker line(9600);
    if (!line.Ok())
        GTEST_SKIP() << "no pseudo-terminals here";
    const unsigned held = line.worker->Send(std::string(200000, 'x'));
    // The write has begun once the peer's end holds bytes; give it time to fill the line.
    pollfd p{line.pty.MasterFd(), POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 5000), 1);
    std::this_thread::sleep_for(200ms);
    line.notifier.ProcessAll();
    ASSERT_FALSE(line.notifier.Done(held)) << "the line took the whole block";

    const std::function<void()> commands[] = {
        [&] { EXPECT_EQ(line.worker->SetBaudRate(19200), 0); },
        [&] { line.worker->SetLineState(0); },
        [&] { line.worker->Send("next"); },
        [&] { line.worker->SendRepeat(100, "again"); },
    };
    // The held write would keep a caller for a minute; a loaded machine may take a while for
    // anything, so the bound is generous.
    for (const auto& command : commands) {
        const auto start = SteadyClock::now();
        command();
        EXPECT_LT(SteadyClock::now() - start, 1s);
    }
    const unsigned stopped = line.worker->SendRepeat(100, "last");
    line.worker->Stop();
    // The stop's report, and that of the held send, which the stop cut.
    EXPECT_TRUE(line.RunUntil([&] { return line.notifier.Done(stopped) && line.notifier.Done(held); }));
}

}  // namespace
}  // namespace baudrill
