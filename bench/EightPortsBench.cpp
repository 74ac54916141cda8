// What eight busy ports cost: eight pseudo-terminals, each fed 300 KB/s in 100-byte writes by a
// peer in a child process (so its CPU time is not counted), read by eight port workers whose
// notices the main thread runs every 10 ms. Reported: the CPU time of this process (workers and
// queue runs) over the span, as a share of one core. The baseline, in the same run, is the
// worker's former read turn: a timed read that waits on the device for every piece the line
// delivers, a post per read, and the same wait on a quiet line.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/ProcessCpu.h"
#include "bench/StartWorker.h"
#include "monitor/threads/SThread.h"
#include "serial/SerialPort.h"
#include "tests/support/PtyPair.h"

namespace baudrill {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr int Ports = 8;
constexpr std::size_t WriteSize = 100;
constexpr auto WriteEvery = std::chrono::microseconds(333);  // 300 KB/s in 100-byte writes
constexpr auto Span = 5s;
constexpr int ReadTimeoutMs = 4;

class CountingNotifier : public SThread::Notifier {
public:
    void OnReceive(std::string bytes, uint32_t, bool) override { received += bytes.size(); }
    void OnSent(std::string, uint32_t) override {}
    void OnLineStatus(int) override {}
    void OnSendDone(unsigned) override {}
    void OnHangUp() override {}

    uint64_t received = 0;
};

using bench::ProcessCpuMs;

// Eight pty pairs and their ports, opened at 115200 baud.
struct Lines {
    Lines()
    {
        for (int i = 0; i < Ports; ++i) {
            SerialSettings settings;
            settings.baud = 115200;
            if (!ptys[i].Ok() || ports[i].Open(ptys[i].SlavePath().c_str(), &settings) != OpenResult::Opened)
                ok = false;
        }
    }
    std::array<test::PtyPair, Ports> ptys;
    std::array<SerialPort, Ports> ports;
    bool ok = true;
};

// The peers: a child process writes 100 bytes to every master every WriteEvery until killed.
pid_t StartPeers(const Lines& lines)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    const std::string block(WriteSize, 'p');
    for (auto next = SteadyClock::now();; next += WriteEvery) {
        std::this_thread::sleep_until(next);
        for (const test::PtyPair& pty : lines.ptys)
            [[maybe_unused]] ssize_t n = ::write(pty.MasterFd(), block.data(), block.size());
    }
}

void StopPeers(pid_t pid)
{
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Runs the notices every 10 ms over the span; the CPU time the process spent meanwhile.
double MeasureSpan(std::array<CountingNotifier, Ports>& notifiers)
{
    std::this_thread::sleep_for(500ms);  // settle
    const double before = ProcessCpuMs();
    for (const auto end = SteadyClock::now() + Span; SteadyClock::now() < end;) {
        for (CountingNotifier& notifier : notifiers)
            notifier.ProcessAll();
        std::this_thread::sleep_for(10ms);
    }
    return ProcessCpuMs() - before;
}

void Report(benchmark::State& state, double cpuMs, const std::array<CountingNotifier, Ports>& notifiers)
{
    uint64_t received = 0;
    for (const CountingNotifier& notifier : notifiers)
        received += notifier.received;
    const double spanMs = std::chrono::duration<double, std::milli>(Span).count();
    state.counters["cpu_ms"] = cpuMs;
    state.counters["core_share"] = cpuMs / spanMs;
    state.counters["received_MB"] = static_cast<double>(received) / 1e6;
}

double formerCpuMs = 0;  // of this run, for the workers' ratio

// The worker's former read turn, on the same ports: lines, a timed read, a post, a quiet wait.
void FormerReadTurns(benchmark::State& state)
{
    Lines lines;
    if (!lines.ok) {
        state.SkipWithError("no pseudo-terminals");
        return;
    }
    std::array<CountingNotifier, Ports> notifiers;
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::vector<std::thread> loops;
        for (int i = 0; i < Ports; ++i) {
            loops.emplace_back([&, i] {
                std::vector<char> buffer(SThread::ReadBufferSize);
                SerialPort& port = lines.ports[i];
                while (!stop) {
                    port.GetInputLines();
                    uint32_t first = 0;
                    const int n = port.ReadTimed(buffer.data(), SThread::ReadBufferSize, ReadTimeoutMs, &first);
                    if (n > 0)
                        notifiers[i].Post(&SThread::Notifier::OnReceive, std::string(buffer.data(), n), first, false);
                    else
                        port.WaitForInput(SThread::QuietPauseMs);
                }
            });
        }
        const pid_t peers = StartPeers(lines);
        formerCpuMs = MeasureSpan(notifiers);
        StopPeers(peers);
        stop = true;
        for (std::thread& loop : loops)
            loop.join();
    }
    Report(state, formerCpuMs, notifiers);
}
BENCHMARK(FormerReadTurns)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void PortWorkers(benchmark::State& state)
{
    Lines lines;
    if (!lines.ok) {
        state.SkipWithError("no pseudo-terminals");
        return;
    }
    std::array<CountingNotifier, Ports> notifiers;
    double cpuMs = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<SThread>> workers;
        for (int i = 0; i < Ports; ++i) {
            workers.push_back(bench::StartWorker(lines.ports[i], notifiers[i], ReadTimeoutMs));
        }
        const pid_t peers = StartPeers(lines);
        cpuMs = MeasureSpan(notifiers);
        StopPeers(peers);
        for (auto& worker : workers)
            worker->ClosePort();
    }
    Report(state, cpuMs, notifiers);
    if (formerCpuMs > 0)
        state.counters["of_former"] = cpuMs / formerCpuMs;
}
BENCHMARK(PortWorkers)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace baudrill
