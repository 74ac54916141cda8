// How soon an automatic answer goes out. A port (SerPort) on a pseudo-terminal decodes Modbus
// function 3 requests with the program's own protocol file and answers each with the response
// protocol after the set delay; its queue is emptied as the main window does it, by a 100 ms
// timer on a running event loop. The baseline, in the same run, is a plain thread on another
// pseudo-terminal that polls, reads the request and writes a fixed answer at once (or after the
// delay, slept precisely).
//
// The peer writes 50 requests at seeded gaps of 150 to 400 ms plus the delay, and polls the
// master end for the first byte of the answer. Reported: p50, p90 and max of the latency less
// the set delay, in ms, and the answers that had not begun when the next request was due.
// The argument is the answer delay in ms.
#include "bench/BenchApplication.h"
#include "bench/RawSlave.h"
#include "grammar/ArticleNamespace.h"
#include "grammar/compiler/GrammarBuiltins.h"
#include "monitor/port/SerPort.h"
#include "monitor/protocols/ProtoFileSet.h"
#include "monitor/send/ProtoEncoder.h"
#include "monitor/text/ProgramTexts.h"
#include "serial/PreciseSleep.h"
#include "tests/support/PtyPair.h"
#include "tests/support/gui/PortHarness.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace baudrill {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr int Requests = 50;
constexpr int MinGapMs = 150;
constexpr int MaxGapMs = 400;
constexpr unsigned GapSeed = 5273;
constexpr unsigned RequestSeed = 1907;
constexpr int PumpPeriodMs = 100;  // the main window's
constexpr auto Settle = 300ms;     // before the first request
// The answer is composed from the request's values: the first register's number becomes the
// response's byte count, so register 2 makes a response of one register (the request's count).
constexpr int FirstRegister = 2;
const std::string FixedAnswer("\x01\x03\x02\x00\x2A\x39\x9B", 7);

// The ids of the program's Modbus protocols, loaded once from its main protocol file.
struct ModbusProtocols {
    Uuid request;
    Uuid response;
    bool Ok() const { return !request.IsNull() && !response.IsNull(); }
};

const ModbusProtocols& Protocols()
{
    static const ModbusProtocols protocols = [] {
        InitGrammarBuiltins();
        const std::string folder = BAUDRILL_DATA_SOURCE;
        ProtoFileSet files(folder, folder);
        ModbusProtocols found;
        if (!files.LoadFile(folder + "/" + ProtoFileName))
            return found;
        ArticleNamespace& space = ProtocolNamespace();
        found.request = space.GetKey(space.FindName("Modbus03Request"));
        found.response = space.GetKey(space.FindName("Modbus03Response"));
        return found;
    }();
    return protocols;
}

// Valid function 3 requests, composed by the request protocol (which appends the CRC).
std::vector<std::string> MakeRequests()
{
    const BNFarticle* protocol = FindProtocol(Protocols().request);
    std::vector<std::string> requests;
    if (!protocol)
        return requests;
    std::mt19937 random(RequestSeed);
    std::uniform_int_distribution<int> address(1, 247);
    std::uniform_int_distribution<int> count(1, 125);
    for (int i = 0; i < Requests; ++i) {
        std::string frame;
        if (!ComposeFrame(*protocol, ValueList{address(random), FirstRegister, count(random)}, frame))
            return {};
        requests.push_back(std::move(frame));
    }
    return requests;
}

struct Latencies {
    std::vector<double> lateMs;  // latency less the set delay, of the answers that came
    int missing = 0;
};

// The peer on the master end: writes each request and polls for the answer's first byte until
// the next request is due.
Latencies RunPeer(int fd, const std::vector<std::string>& requests, int delayMs)
{
    std::mt19937 random(GapSeed);
    std::uniform_int_distribution<int> gapMs(MinGapMs, MaxGapMs);
    Latencies result;
    std::vector<char> buffer(256);
    auto next = SteadyClock::now() + Settle;
    for (const std::string& request : requests) {
        std::this_thread::sleep_until(next);
        while (::read(fd, buffer.data(), buffer.size()) > 0) {}  // the rest of the last answer
        const auto written = SteadyClock::now();
        next = written + std::chrono::milliseconds(gapMs(random) + delayMs);
        if (::write(fd, request.data(), request.size()) != static_cast<ssize_t>(request.size())) {
            ++result.missing;
            continue;
        }
        bool answered = false;
        for (auto now = SteadyClock::now(); now < next; now = SteadyClock::now()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - now);
            pollfd p{fd, POLLIN, 0};
            const int ready = poll(&p, 1, static_cast<int>(left.count()));
            if (ready > 0 && (p.revents & POLLIN)) {
                const std::chrono::duration<double, std::milli> latency = SteadyClock::now() - written;
                result.lateMs.push_back(latency.count() - delayMs);
                answered = true;
                break;
            }
            const bool failed = ready > 0 || (ready < 0 && errno != EINTR);  // hung up, say
            if (failed)
                break;
        }
        if (!answered)
            ++result.missing;
    }
    return result;
}

// Nearest rank of the sorted values.
double Percentile(const std::vector<double>& sorted, double share)
{
    if (sorted.empty())
        return 0;
    const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

void Report(benchmark::State& state, Latencies latencies)
{
    std::sort(latencies.lateMs.begin(), latencies.lateMs.end());
    state.counters["late_p50_ms"] = Percentile(latencies.lateMs, 0.5);
    state.counters["late_p90_ms"] = Percentile(latencies.lateMs, 0.9);
    state.counters["late_max_ms"] = latencies.lateMs.empty() ? 0 : latencies.lateMs.back();
    state.counters["missing"] = latencies.missing;
}

// The baseline: the slave opened raw, polled; each whole request is answered by a fixed frame.
void PlainResponder(benchmark::State& state)
{
    const int delayMs = static_cast<int>(state.range(0));
    const std::vector<std::string> requests = MakeRequests();
    test::PtyPair pty;
    const int fd = bench::OpenRawSlave(pty, 9600);
    if (fd < 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    if (requests.empty()) {
        state.SkipWithError("no Modbus protocols");
        ::close(fd);
        return;
    }
    const std::size_t requestSize = requests.front().size();
    Latencies latencies;
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::thread responder([&] {
            std::vector<char> buffer(256);
            std::size_t pending = 0;
            while (!stop) {
                pollfd p{fd, POLLIN, 0};
                if (poll(&p, 1, 50) <= 0)
                    continue;
                const ssize_t n = ::read(fd, buffer.data(), buffer.size());
                if (n <= 0)
                    continue;
                pending += static_cast<std::size_t>(n);
                if (pending < requestSize)
                    continue;
                pending = 0;
                if (delayMs > 0)
                    PreciseSleep(delayMs);
                if (::write(fd, FixedAnswer.data(), FixedAnswer.size()) < 0)
                    return;
            }
        });
        latencies = RunPeer(pty.MasterFd(), requests, delayMs);
        stop = true;
        responder.join();
    }
    ::close(fd);
    Report(state, std::move(latencies));
}
BENCHMARK(PlainResponder)->Arg(0)->Arg(300)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// A port on the slave, in PROTO mode, whose current slot decodes requests and answers them.
struct AnsweringPort {
    AnsweringPort(const std::string& device, int delayMs)
    {
        bench::EnsureApplication();
        harness = std::make_unique<test::PortHarness>();
        port = harness->MakePortOn(std::make_unique<SerialPort>(), device);
        test::PortHarness::SendOf(*port).SetMode(SerPort::ModeProto);
        SendSlot& slot = test::PortHarness::SendOf(*port).CurrentProtoSlot();
        slot.protoName = "Modbus03Request";
        slot.protoId = Protocols().request;
        slot.isParse = true;
        slot.isActionAnswer = true;
        slot.answerProtoName = "Modbus03Response";
        slot.answerId = Protocols().response;
        slot.actionDelay = delayMs;
    }

    std::unique_ptr<test::PortHarness> harness;
    std::unique_ptr<SerPort> port;
};

void PortAnswer(benchmark::State& state)
{
    const int delayMs = static_cast<int>(state.range(0));
    const std::vector<std::string> requests = MakeRequests();
    test::PtyPair pty;
    if (!pty.Ok()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    if (requests.empty()) {
        state.SkipWithError("no Modbus protocols");
        return;
    }
    AnsweringPort answering(pty.SlavePath(), delayMs);
    SerPort& port = *answering.port;
    if (port.Device().State() != SerPort::StateOpen) {
        state.SkipWithError("the port did not open");
        return;
    }
    Latencies latencies;
    for (auto _ : state) {
        QEventLoop loop;
        QTimer pump;
        pump.setInterval(PumpPeriodMs);
        QObject::connect(&pump, &QTimer::timeout, [&port] { port.ProcessAll(); });
        pump.start();
        std::thread peer([&] {
            latencies = RunPeer(pty.MasterFd(), requests, delayMs);
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
        peer.join();
    }
    Report(state, std::move(latencies));
}
BENCHMARK(PortAnswer)->Arg(0)->Arg(300)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace baudrill
