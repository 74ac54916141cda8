// How true the rows' times are, and what an idle open port costs, each for the port worker (the
// real SThread over the POSIX device) beside a plain loop in the same run.
//
// Row times: a peer writes 80 bursts of 8 bytes into the master end of a pseudo-terminal, at
// seeded gaps of 100 to 300 ms, noting the tick of each write. The worker's rows are the
// OnReceive notices that start a new row, timed by the tick they carry; the plain loop polls and
// reads the slave and stamps a burst when its first bytes are read, 4 ms of silence ending it.
// Interval error i = |(row[i] - row[i-1]) - (write[i] - write[i-1])|, so a constant lag costs
// nothing; its p50, p90 and max are reported in ms.
//
// Idle cost: the CPU time (user + system, of the whole process) over 10 s of an open port on a
// pseudo-terminal that receives nothing: the worker, and a loop that does what the worker's
// idle turn used to do (GetInputLines, a 4 ms timed read, then 50 ms of sleep in 10 ms steps).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/ProcessCpu.h"
#include "bench/RawSlave.h"
#include "bench/StartWorker.h"
#include "monitor/threads/SThread.h"
#include "platform/TickCount.h"
#include "serial/SerialPort.h"
#include "tests/support/PtyPair.h"

namespace baudrill {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr int Bursts = 80;
constexpr std::size_t BurstBytes = 8;
constexpr int MinGapMs = 100;
constexpr int MaxGapMs = 300;
constexpr unsigned GapSeed = 7411;
constexpr int Baud = 9600;
constexpr int ReadTimeoutMs = 4;  // the port's
constexpr int BurstEndMs = 4;     // the plain loop's silence that ends a burst
constexpr auto Linger = 500ms;    // after the last write, for the receivers to see it
constexpr auto Settle = 200ms;    // before an idle measurement
constexpr auto IdleSpan = 10s;

// The peer: writes the bursts into the master end on a thread of its own, noting the tick of
// each write.
class BurstingPeer {
public:
    explicit BurstingPeer(int fd)
    {
        writeTicks.reserve(Bursts);
        thread = std::thread([this, fd] { Run(fd); });
    }
    ~BurstingPeer() { Join(); }
    BurstingPeer(const BurstingPeer&) = delete;
    BurstingPeer& operator=(const BurstingPeer&) = delete;

    bool Done() const { return done.load(); }
    void Join()
    {
        if (thread.joinable())
            thread.join();
    }
    // After Join.
    const std::vector<uint32_t>& WriteTicks() const { return writeTicks; }
    bool Failed() const { return failed; }

private:
    void Run(int fd)
    {
        std::mt19937 random(GapSeed);
        std::uniform_int_distribution<int> gapMs(MinGapMs, MaxGapMs);
        auto next = SteadyClock::now();
        for (int i = 0; i < Bursts; ++i) {
            next += std::chrono::milliseconds(gapMs(random));
            std::this_thread::sleep_until(next);
            const std::string burst(BurstBytes, static_cast<char>('A' + i % 26));
            const uint32_t tick = platform::TickCount();
            if (::write(fd, burst.data(), burst.size()) != static_cast<ssize_t>(burst.size()))
                failed = true;
            writeTicks.push_back(tick);
        }
        done = true;
    }

    std::vector<uint32_t> writeTicks;
    bool failed = false;
    std::atomic<bool> done{false};
    std::thread thread;
};

// Nearest rank of the sorted values.
double Percentile(const std::vector<double>& sorted, double share)
{
    if (sorted.empty())
        return 0;
    const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

// Reports the rows and their interval errors; pairs as many rows with writes as there are of both.
void ReportRows(benchmark::State& state, const std::vector<uint32_t>& rows, const std::vector<uint32_t>& writes)
{
    std::vector<double> errors;
    for (std::size_t i = 1; i < std::min(rows.size(), writes.size()); ++i) {
        const auto rowGap = static_cast<int64_t>(platform::TicksBetween(rows[i - 1], rows[i]));
        const auto writeGap = static_cast<int64_t>(platform::TicksBetween(writes[i - 1], writes[i]));
        errors.push_back(static_cast<double>(std::llabs(rowGap - writeGap)));
    }
    std::sort(errors.begin(), errors.end());
    state.counters["rows"] = static_cast<double>(rows.size());
    state.counters["err_p50_ms"] = Percentile(errors, 0.5);
    state.counters["err_p90_ms"] = Percentile(errors, 0.9);
    state.counters["err_max_ms"] = errors.empty() ? 0 : errors.back();
    if (rows.size() != writes.size()) {
        const std::string error =
            std::to_string(rows.size()) + " rows for " + std::to_string(writes.size()) + " bursts";
        state.SkipWithError(error.c_str());
    }
}

bool OpenPort(const test::PtyPair& pty, SerialPort& port)
{
    SerialSettings settings;
    settings.baud = Baud;
    return pty.Ok() && port.Open(pty.SlavePath().c_str(), &settings) == OpenResult::Opened;
}

void RowTimesPlainLoop(benchmark::State& state)
{
    test::PtyPair pty;
    const int fd = bench::OpenRawSlave(pty, Baud);
    if (fd < 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    std::vector<uint32_t> rows;
    std::vector<uint32_t> writes;
    bool failed = false;
    for (auto _ : state) {
        BurstingPeer peer(pty.MasterFd());
        std::vector<char> buffer(1024);
        bool inBurst = false;
        SteadyClock::time_point doneAt{};
        for (;;) {
            if (peer.Done() && doneAt == SteadyClock::time_point{})
                doneAt = SteadyClock::now();
            if (doneAt != SteadyClock::time_point{} && SteadyClock::now() - doneAt > Linger)
                break;
            pollfd p{fd, POLLIN, 0};
            const int ready = poll(&p, 1, inBurst ? BurstEndMs : 50);
            if (ready == 0) {
                inBurst = false;
            } else if (ready > 0 && ::read(fd, buffer.data(), buffer.size()) > 0 && !inBurst) {
                rows.push_back(platform::TickCount());
                inBurst = true;
            }
        }
        peer.Join();
        writes = peer.WriteTicks();
        failed = peer.Failed();
    }
    ::close(fd);
    if (failed)
        state.SkipWithError("a write failed");
    else
        ReportRows(state, rows, writes);
}
BENCHMARK(RowTimesPlainLoop)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Notes the tick of every notice that starts a row.
class RowNotifier : public SThread::Notifier {
public:
    void OnReceive(std::string, uint32_t tick, bool newRow) override
    {
        if (newRow)
            rows.push_back(tick);
    }
    void OnSent(std::string, uint32_t) override {}
    void OnLineStatus(int) override {}
    void OnSendDone(unsigned) override {}
    void OnHangUp() override {}

    std::vector<uint32_t> rows;
};

void RowTimesWorker(benchmark::State& state)
{
    test::PtyPair pty;
    SerialPort port;
    if (!OpenPort(pty, port)) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    RowNotifier notifier;
    const std::unique_ptr<SThread> worker = bench::StartWorker(port, notifier, ReadTimeoutMs);
    std::vector<uint32_t> writes;
    bool failed = false;
    for (auto _ : state) {
        BurstingPeer peer(pty.MasterFd());
        // In place of the GUI thread. The row times come with the notices, so how often the
        // queue is emptied does not matter.
        while (!peer.Done()) {
            notifier.ProcessAll();
            std::this_thread::sleep_for(10ms);
        }
        const auto doneAt = SteadyClock::now();
        while (SteadyClock::now() - doneAt < Linger) {
            notifier.ProcessAll();
            std::this_thread::sleep_for(10ms);
        }
        peer.Join();
        writes = peer.WriteTicks();
        failed = peer.Failed();
    }
    worker->ClosePort();
    notifier.ProcessAll();
    if (failed)
        state.SkipWithError("a write failed");
    else
        ReportRows(state, notifier.rows, writes);
}
BENCHMARK(RowTimesWorker)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

using bench::ProcessCpuMs;

// The CPU time spent over IdleSpan while the calling thread only sleeps.
double IdleCpuMs()
{
    std::this_thread::sleep_for(Settle);
    const double before = ProcessCpuMs();
    std::this_thread::sleep_for(IdleSpan);
    return ProcessCpuMs() - before;
}

double oldLoopCpuMs = 0;  // of this run, for the worker's ratio

void IdleCpuOldLoop(benchmark::State& state)
{
    test::PtyPair pty;
    SerialPort port;
    if (!OpenPort(pty, port)) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    double cpuMs = 0;
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::thread loop([&] {
            std::vector<char> buffer(1024);
            while (!stop) {
                port.GetInputLines();
                port.ReadTimed(buffer.data(), static_cast<int>(buffer.size()), ReadTimeoutMs);
                for (int i = 0; i < 5 && !stop; ++i)
                    port.GetClock().Sleep(10);
            }
        });
        cpuMs = IdleCpuMs();
        stop = true;
        loop.join();
    }
    port.Close();
    oldLoopCpuMs = cpuMs;
    state.counters["cpu_ms"] = cpuMs;
}
BENCHMARK(IdleCpuOldLoop)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void IdleCpuWorker(benchmark::State& state)
{
    test::PtyPair pty;
    SerialPort port;
    if (!OpenPort(pty, port)) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    RowNotifier notifier;
    double cpuMs = 0;
    {
        const std::unique_ptr<SThread> worker = bench::StartWorker(port, notifier, ReadTimeoutMs);
        for (auto _ : state)
            cpuMs = IdleCpuMs();
        worker->ClosePort();
    }
    notifier.ProcessAll();
    state.counters["cpu_ms"] = cpuMs;
    if (oldLoopCpuMs > 0)
        state.counters["of_old_loop"] = cpuMs / oldLoopCpuMs;
}
BENCHMARK(IdleCpuWorker)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace baudrill
