// Loading and storing the settings file a flood left: one port whose rows hold about a gigabyte
// (BAUDRILL_BENCH_SETTINGS_MB sets the size in MiB, 1024 when unset), made here in a temporary
// folder. Each iteration times the baseline and the operation one after the other on the same
// file: loading beside a plain read of the file into fresh memory, storing beside a plain write
// of the same bytes into a file of its own, flushed to the disk as the store flushes its file.
// Reported: the operation's wall time, the baseline's (read_ms, write_ms) and their ratio.
//
// Loading and storing run the program's own steps without the window: the stream over the file,
// the window's items and each port's (as MainWindow::Serialize), the backup of a file that does
// not load whole; the two-pass store into pieces and the replacing write.
#include "tests/support/monitor/RecordedSettings.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "monitor/files/WholeFile.h"
#include "monitor/settings/PortItems.h"
#include "monitor/settings/SettingsFileBytes.h"
#include "monitor/settings/SettingsStream.h"
#include "monitor/settings/WindowItems.h"
#include "monitor/text/ProgramTexts.h"

namespace baudrill {
namespace {

using SteadyClock = std::chrono::steady_clock;

double SecondsSince(SteadyClock::time_point start)
{
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

std::size_t FloodBytes()
{
    const char* mb = std::getenv("BAUDRILL_BENCH_SETTINGS_MB");
    const long value = mb ? std::strtol(mb, nullptr, 10) : 0;
    return static_cast<std::size_t>(value > 0 ? value : 1024) << 20;
}

using Port = test::RecordedPort;

// The window's settings, with what the bench counts of them.
struct Settings : test::RecordedSettings {
    std::size_t RowByteCount() const
    {
        std::size_t bytes = 0;
        for (const Port& port : ports)
            for (const LogLine& row : port.rows)
                bytes += row.data.size();
        return bytes;
    }
};

LogLine Row(int direction, std::size_t size, const char* time)
{
    LogLine row;
    row.direction = direction;
    row.data.resize_and_overwrite(size, [](char* bytes, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            bytes[i] = static_cast<char>(i * 31 + (i >> 12));
        return count;
    });
    row.timeText = time;
    return row;
}

// A port that was asked a few times and then flooded: the flood is one row, as the port makes it.
Settings FloodedPort(std::size_t floodBytes)
{
    Settings s;
    s.names = {"ttyUSB0"};
    s.ports.resize(1);
    std::vector<LogLine>& rows = s.ports[0].rows;
    for (int i = 0; i < 5; ++i) {
        rows.push_back(Row(RowSent, 8, "00:01.000"));
        rows.push_back(Row(RowReceived, 40, "00:01.020"));
    }
    rows.push_back(Row(RowReceived, floodBytes, "00:02.000"));
    return s;
}

bool Store(Settings& settings, const std::string& path)
{
    const std::optional<FramedPieces> file =
        StoredSettingsFile(SettingsLimits{}, [&settings](SettingsStream& stream) { settings.Serialize(stream); });
    return file && WriteFileReplacing(path, file->Pieces());
}

// As LoadSettingsFile: false when the file did not load whole.
bool Load(const std::string& path, Settings& settings)
{
    std::optional<SettingsStream> stream = SettingsStream::ForLoadingFile(path);
    if (!stream)
        return false;
    settings.version.clear();
    settings.Serialize(*stream);
    if (stream->IsFrameComplete())
        return true;
    if (const std::optional<std::string_view> file = stream->FileBytes())
        KeepBackup(path, *file);
    return false;
}

// The baselines: the file's bytes read once into fresh memory, and written once.
std::unique_ptr<char[]> PlainRead(const std::string& path, std::size_t size)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::unique_ptr<char[]> bytes(new char[size]);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, bytes.get() + got, size - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return got == size ? std::move(bytes) : nullptr;
}

bool PlainWrite(const std::string& path, const char* bytes, std::size_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::size_t put = 0;
    while (put < size) {
        const ssize_t n = ::write(fd, bytes + put, size - put);
        if (n <= 0)
            break;
        put += static_cast<std::size_t>(n);
    }
    const bool ok = put == size && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// The settings file, made once for both benchmarks and removed at exit with its folder.
class FloodFile {
public:
    static FloodFile& Get()
    {
        static FloodFile file;
        return file;
    }
    ~FloodFile()
    {
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }

    std::string folder;
    std::string path;       // Baudrill.cfg
    std::string plainPath;  // the plain write's file
    std::size_t floodBytes = FloodBytes();
    std::size_t size = 0;
    bool made = false;

private:
    FloodFile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "baudrill-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            return;
        folder = pattern;
        path = folder + "/" + std::string(SettingsFileName);
        plainPath = folder + "/plain.cfg";
        Settings flooded = FloodedPort(floodBytes);
        made = Store(flooded, path);
        std::error_code error;
        size = made ? static_cast<std::size_t>(std::filesystem::file_size(path, error)) : 0;
        made = made && !error;
    }
};

void LoadBesideRead(benchmark::State& state)
{
    FloodFile& file = FloodFile::Get();
    if (!file.made) {
        state.SkipWithError("the settings file could not be made");
        return;
    }
    // Both read the file from the page cache, as a start soon after the last exit does.
    if (!PlainRead(file.path, file.size)) {
        state.SkipWithError("the file cannot be read");
        return;
    }
    double read = 0;
    double load = 0;
    for (auto _ : state) {
        SteadyClock::time_point start = SteadyClock::now();
        std::unique_ptr<char[]> bytes = PlainRead(file.path, file.size);
        const double readOnce = SecondsSince(start);
        benchmark::DoNotOptimize(bytes.get());
        bytes.reset();

        Settings loaded;
        start = SteadyClock::now();
        const bool whole = Load(file.path, loaded);
        const double loadOnce = SecondsSince(start);
        if (!whole || loaded.RowByteCount() < file.floodBytes) {
            state.SkipWithError("the settings file did not load whole");
            break;
        }
        state.SetIterationTime(loadOnce);
        read += readOnce;
        load += loadOnce;
    }
    state.counters["read_ms"] = benchmark::Counter(read * 1000, benchmark::Counter::kAvgIterations);
    state.counters["load_ms"] = benchmark::Counter(load * 1000, benchmark::Counter::kAvgIterations);
    state.counters["load/read"] = read > 0 ? load / read : 0;
    state.counters["file_MB"] = static_cast<double>(file.size) / (1 << 20);
}
BENCHMARK(LoadBesideRead)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void StoreBesideWrite(benchmark::State& state)
{
    FloodFile& file = FloodFile::Get();
    Settings loaded;
    if (!file.made || !Load(file.path, loaded)) {
        state.SkipWithError("the settings file could not be made or loaded");
        return;
    }
    std::unique_ptr<char[]> bytes = PlainRead(file.path, file.size);
    if (!bytes) {
        state.SkipWithError("the file cannot be read");
        return;
    }
    double write = 0;
    double store = 0;
    for (auto _ : state) {
        SteadyClock::time_point start = SteadyClock::now();
        const bool written = PlainWrite(file.plainPath, bytes.get(), file.size);
        const double writeOnce = SecondsSince(start);

        start = SteadyClock::now();
        const bool stored = Store(loaded, file.path);
        const double storeOnce = SecondsSince(start);
        if (!written || !stored) {
            state.SkipWithError("a file could not be written");
            break;
        }
        state.SetIterationTime(storeOnce);
        write += writeOnce;
        store += storeOnce;
    }
    std::error_code error;
    if (std::filesystem::file_size(file.path, error) != file.size || error)
        state.SkipWithError("the store wrote a file of another size");
    std::filesystem::remove(file.plainPath, error);
    state.counters["write_ms"] = benchmark::Counter(write * 1000, benchmark::Counter::kAvgIterations);
    state.counters["store_ms"] = benchmark::Counter(store * 1000, benchmark::Counter::kAvgIterations);
    state.counters["store/write"] = write > 0 ? store / write : 0;
    state.counters["file_MB"] = static_cast<double>(file.size) / (1 << 20);
}
BENCHMARK(StoreBesideWrite)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace baudrill
