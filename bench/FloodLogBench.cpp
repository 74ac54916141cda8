// The whole receive path under a flood, log file included: a peer writes a seeded pseudo-random
// byte stream into the master end of a pseudo-terminal as fast as it goes for 10 s. On the
// slave is a port of the program's main window (ASCII mode, no decoding), shown offscreen at a
// usual size, with the program's log writer running. The GUI thread runs the event loop for
// the flood and until the port has every byte written (or a generous time-out), while a 5 ms
// timer measures the longest stall of the loop. Then the window goes, so its rows are handed
// to the log writer, the writer is deleted as at the program's exit, and the log file is read
// back: its bytes must be the stream, in length and hash (FNV-1a 64).
//
// The baseline, in the same run, is a plain poll-and-read loop on another pseudo-terminal with
// the same peer for 10 s.
//
// Counters of each run: port_MBps (MB = 10^6 bytes, written per second until the port had them
// all), plain_MBps, of_plain (their ratio), sent, received (in the port's rows) and logged
// (in the log file) bytes, equal (1 when the log holds the stream), stall_ms (the longest stall
// beyond the timer's interval), drain_ms (after the flood, until the port had every byte),
// log_rows, log_write_s (closing the window and ending the log writer). The run repeats 5
// times; the "sum" row's `equal` is the count of runs whose log equalled the stream.
#include "bench/BenchApplication.h"
#include "bench/RawSlave.h"
#include "monitor/log/LogFileName.h"
#include "monitor/log/Logger.h"
#include "monitor/port/SerPort.h"
#include "monitor/traffic/LogLine.h"
#include "monitor/window/MainWindow.h"
#include "tests/support/PtyPair.h"
#include "tests/support/gui/SettingsWindowSupport.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace baudrill {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr auto FloodSpan = 10s;
constexpr auto DrainLimit = 120s;  // after the flood, for the port to take what is left
constexpr auto StallProbeInterval = 5ms;
constexpr auto DoneCheckInterval = 20ms;
constexpr std::size_t BlockSize = 64 * 1024;  // a multiple of 8: the generator's step
constexpr uint64_t StreamSeed = 0x5EED'F100'D106'0001;
constexpr int Runs = 5;
constexpr double Mega = 1e6;

// FNV-1a 64.
class Fnv1a {
public:
    void Add(std::string_view bytes)
    {
        for (char c : bytes) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ULL;
        }
    }
    void Add(char c) { Add(std::string_view(&c, 1)); }
    uint64_t Value() const { return hash; }

private:
    uint64_t hash = 14695981039346656037ULL;
};

// The stream: splitmix64 output, 8 bytes a step, handed out in blocks of BlockSize.
class StreamSource {
public:
    explicit StreamSource(uint64_t seed) : state(seed) {}

    void Next(std::vector<char>& block)
    {
        for (std::size_t i = 0; i < block.size(); i += 8) {
            state += 0x9E3779B97F4A7C15ULL;
            uint64_t z = state;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            z ^= z >> 31;
            std::memcpy(block.data() + i, &z, 8);
        }
    }

private:
    uint64_t state;
};

// The hash of the stream's first `length` bytes. The peer hashes what it wrote this way, after
// the flood, so that hashing does not slow the peer down (it would cap the plain loop's rate).
uint64_t StreamHash(uint64_t seed, uint64_t length)
{
    StreamSource source(seed);
    std::vector<char> block(BlockSize);
    Fnv1a hash;
    for (uint64_t done = 0; done < length; done += BlockSize) {
        source.Next(block);
        hash.Add(
            std::string_view(block.data(), static_cast<std::size_t>(std::min<uint64_t>(BlockSize, length - done))));
    }
    return hash.Value();
}

// Writes the stream into the master end as fast as the line takes it for FloodSpan, on a
// thread of its own, counting the bytes written.
class FloodingPeer {
public:
    FloodingPeer(int fd, uint64_t seed) : seed(seed)
    {
        thread = std::thread([this, fd] { Flood(fd); });
    }
    ~FloodingPeer() { Join(); }
    FloodingPeer(const FloodingPeer&) = delete;
    FloodingPeer& operator=(const FloodingPeer&) = delete;

    void Join()
    {
        if (thread.joinable())
            thread.join();
    }
    bool Done() const { return done.load(); }
    // Final once Done.
    uint64_t Written() const { return written.load(); }
    bool Failed() const { return failed.load(); }
    // After Join.
    uint64_t Hash() const { return StreamHash(seed, Written()); }

private:
    void Flood(int fd)
    {
        StreamSource source(seed);
        std::vector<char> block(BlockSize);
        std::size_t offset = BlockSize;
        uint64_t count = 0;
        const auto end = SteadyClock::now() + FloodSpan;
        for (auto now = SteadyClock::now(); now < end; now = SteadyClock::now()) {
            if (offset == BlockSize) {
                source.Next(block);
                offset = 0;
            }
            const ssize_t n = ::write(fd, block.data() + offset, BlockSize - offset);
            if (n > 0) {
                offset += static_cast<std::size_t>(n);
                count += static_cast<uint64_t>(n);
            } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now);
                pollfd p{fd, POLLOUT, 0};
                poll(&p, 1, static_cast<int>(std::min<int64_t>(left.count(), 100)));
            } else {
                failed = true;
                break;
            }
        }
        written = count;
        done = true;
    }

    const uint64_t seed;
    std::atomic<uint64_t> written{0};
    std::atomic<bool> done{false};
    std::atomic<bool> failed{false};
    std::thread thread;
};

// The received bytes of a log file, read back by the form the writer gives it (see
// monitor/log/LogRow.h): a header line per row, "<time> >> <protocol>" ("<<" for a sent row),
// then per 16 bytes an indent of the time's width plus 4, the bytes as 16 characters (below
// 0x20 as '.', blanks for missing bytes), three blanks and "HH " per byte.
class LogReader {
public:
    static constexpr std::size_t BytesPerLine = 16;

    // False when the file cannot be read.
    bool ReadFile(const std::string& path)
    {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file)
            return false;
        std::vector<char> buffer(std::size_t{4} << 20);
        std::string carried;
        std::size_t n = 0;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
            std::string_view text(buffer.data(), n);
            std::size_t end = 0;
            while ((end = text.find('\n')) != std::string_view::npos) {
                if (carried.empty()) {
                    Line(text.substr(0, end));
                } else {
                    carried.append(text.substr(0, end));
                    Line(carried);
                    carried.clear();
                }
                text.remove_prefix(end + 1);
            }
            carried.append(text);
        }
        std::fclose(file);
        if (!carried.empty())
            ++badLines;  // every line ends with LF
        return true;
    }

    uint64_t bytes = 0;  // of received rows
    Fnv1a hash;
    uint64_t rows = 0;
    uint64_t sentRows = 0;
    uint64_t badLines = 0;

private:
    static int HexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    void Line(std::string_view line)
    {
        if (!line.empty() && line.front() != ' ') {
            Header(line);
            return;
        }
        if (timeWidth == 0) {
            ++badLines;
            return;
        }
        const std::size_t indent = timeWidth + 4;
        const std::size_t hexStart = indent + BytesPerLine + 3;
        const std::size_t count = line.size() > hexStart ? (line.size() - hexStart) / 3 : 0;
        if (count == 0 || count > BytesPerLine || hexStart + 3 * count != line.size()) {
            ++badLines;
            return;
        }
        std::string_view characters = line.substr(indent, BytesPerLine);
        for (std::size_t i = 0; i < count; ++i) {
            const char* hex = line.data() + hexStart + 3 * i;
            const int high = HexDigit(hex[0]);
            const int low = HexDigit(hex[1]);
            if (high < 0 || low < 0 || hex[2] != ' ') {
                ++badLines;
                return;
            }
            const auto byte = static_cast<unsigned char>(high * 16 + low);
            const char shown = byte < 0x20 ? '.' : static_cast<char>(byte);
            if (characters[i] != shown) {
                ++badLines;
                return;
            }
        }
        if (inSentRow)
            return;
        for (std::size_t i = 0; i < count; ++i) {
            const char* hex = line.data() + hexStart + 3 * i;
            hash.Add(static_cast<char>(HexDigit(hex[0]) * 16 + HexDigit(hex[1])));
        }
        bytes += count;
    }

    void Header(std::string_view line)
    {
        const std::size_t blank = line.find(' ');
        const std::string_view arrow = blank == std::string_view::npos ? std::string_view() : line.substr(blank, 4);
        if (arrow != " >> " && arrow != " << ") {
            ++badLines;
            timeWidth = 0;
            return;
        }
        ++rows;
        timeWidth = blank;
        inSentRow = arrow == " << ";
        if (inSentRow)
            ++sentRows;
    }

    std::size_t timeWidth = 0;  // of the current row; 0 before the first header
    bool inSentRow = false;
};

// The longest gap between the firings of a timer, beyond its interval.
class StallProbe {
public:
    StallProbe()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(StallProbeInterval);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const auto now = SteadyClock::now();
            longest = std::max(longest, now - last - StallProbeInterval);
            last = now;
        });
    }
    void Start()
    {
        last = SteadyClock::now();
        timer.start();
    }
    double LongestMs() const { return std::chrono::duration<double, std::milli>(longest).count(); }

private:
    QTimer timer;
    SteadyClock::time_point last;
    SteadyClock::duration longest{0};
};

uint64_t ReceivedBytes(const SerPort& port)
{
    return std::accumulate(
        port.Traffic().Rows().begin(), port.Traffic().Rows().end(), uint64_t{0},
        [](uint64_t sum, const LogLine& row) { return row.direction == RowReceived ? sum + row.data.size() : sum; });
}

struct PlainResult {
    double megabytesPerSecond = 0;
    bool ok = false;
};

// The baseline: the slave opened and set raw as the port does, then poll and read into a
// 64 KiB buffer, nothing else.
PlainResult PlainPollAndRead(uint64_t seed)
{
    test::PtyPair pty;
    const int fd = bench::OpenRawSlave(pty, 115200);
    PlainResult result;
    if (fd < 0)
        return result;
    std::vector<char> buffer(BlockSize);
    uint64_t received = 0;
    const auto start = SteadyClock::now();
    FloodingPeer peer(pty.MasterFd(), seed);
    while (!(peer.Done() && received >= peer.Written()) && SteadyClock::now() - start < FloodSpan + DrainLimit) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n > 0)
            received += static_cast<uint64_t>(n);
    }
    const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
    peer.Join();
    ::close(fd);
    result.megabytesPerSecond = static_cast<double>(received) / Mega / seconds;
    result.ok = !peer.Failed() && received == peer.Written();
    return result;
}

struct PortResult {
    double megabytesPerSecond = 0;
    double stallMs = 0;
    double drainMs = 0;          // from the end of the flood until the port had every byte
    double logWriteSeconds = 0;  // closing the window and ending the log writer
    uint64_t sent = 0;
    uint64_t received = 0;  // in the port's rows
    uint64_t logged = 0;    // received bytes in the log file
    uint64_t logRows = 0;
    bool equal = false;
    const char* error = nullptr;
};

PortResult FloodedWindowPort(uint64_t seed)
{
    PortResult result;
    // The protocol editor and the log writer of the window keep their files in it.
    test::TemporaryDataHome dataHome;
    theLogger = new Logger(DefaultLogRoot());
    theLogger->Start();
    auto window = std::make_unique<MainWindow>();
    window->resize(1000, 700);
    window->show();
    QApplication::processEvents();

    test::PtyPair pty;
    SerPort* port = nullptr;
    if (pty.Ok()) {
        window->AddPort(pty.SlavePath());
        port = window->ports.FindPtr(pty.SlavePath());
    }
    QApplication::processEvents();
    std::string logFile;
    if (!port || port->Device().State() != SerPort::StateOpen) {
        result.error = "the port did not open";
    } else {
        logFile = theLogger->FileName(port->Device().DeviceName());
        QEventLoop loop;
        StallProbe probe;
        QTimer doneCheck;
        doneCheck.setInterval(DoneCheckInterval);
        probe.Start();
        const auto start = SteadyClock::now();
        FloodingPeer peer(pty.MasterFd(), seed);
        auto caughtUp = start;
        QObject::connect(&doneCheck, &QTimer::timeout, [&] {
            const auto now = SteadyClock::now();
            if ((peer.Done() && ReceivedBytes(*port) >= peer.Written()) || now - start > FloodSpan + DrainLimit) {
                caughtUp = now;
                loop.quit();
            }
        });
        doneCheck.start();
        loop.exec();
        peer.Join();
        const double seconds = std::chrono::duration<double>(caughtUp - start).count();
        result.sent = peer.Written();
        result.received = ReceivedBytes(*port);
        result.megabytesPerSecond = static_cast<double>(result.received) / Mega / seconds;
        result.stallMs = probe.LongestMs();
        result.drainMs = std::max(0.0, (seconds - std::chrono::duration<double>(FloodSpan).count()) * 1000);
        if (peer.Failed())
            result.error = "the peer could not write";
        const uint64_t streamHash = peer.Hash();

        const auto closing = SteadyClock::now();
        window.reset();    // the ports hand their last rows to the log writer
        delete theLogger;  // writes every row handed over
        theLogger = nullptr;
        result.logWriteSeconds = std::chrono::duration<double>(SteadyClock::now() - closing).count();

        LogReader reader;
        if (!reader.ReadFile(logFile)) {
            result.error = "no log file";
        } else {
            result.equal = reader.bytes == result.sent && reader.hash.Value() == streamHash && reader.badLines == 0 &&
                           reader.sentRows == 0;
            result.logged = reader.bytes;
            result.logRows = reader.rows;
        }
    }
    window.reset();
    delete theLogger;
    theLogger = nullptr;
    return result;
}

void FloodLog(benchmark::State& state)
{
    bench::EnsureApplication();
    static uint64_t run = 0;
    const uint64_t seed = StreamSeed + run++;
    for (auto _ : state) {
        const PlainResult plain = PlainPollAndRead(seed);
        const PortResult port = FloodedWindowPort(seed);
        if (!plain.ok)
            state.SkipWithError("the plain loop lost bytes or had no pseudo-terminal");
        if (port.error)
            state.SkipWithError(port.error);
        state.counters["port_MBps"] = port.megabytesPerSecond;
        state.counters["plain_MBps"] = plain.megabytesPerSecond;
        state.counters["of_plain"] =
            plain.megabytesPerSecond > 0 ? port.megabytesPerSecond / plain.megabytesPerSecond : 0;
        state.counters["sent"] = static_cast<double>(port.sent);
        state.counters["received"] = static_cast<double>(port.received);
        state.counters["logged"] = static_cast<double>(port.logged);
        state.counters["equal"] = port.equal ? 1 : 0;
        state.counters["stall_ms"] = port.stallMs;
        state.counters["drain_ms"] = port.drainMs;
        state.counters["log_rows"] = static_cast<double>(port.logRows);
        state.counters["log_write_s"] = port.logWriteSeconds;
    }
}
BENCHMARK(FloodLog)
    ->Iterations(1)
    ->Repetitions(Runs)
    ->UseRealTime()
    ->Unit(benchmark::kSecond)
    ->ComputeStatistics("sum", [](const std::vector<double>& values) {
        return std::accumulate(values.begin(), values.end(), 0.0);
    });

}  // namespace
}  // namespace baudrill
