/*
 * Test scaffolding for the serial worker thread. HeldClock wraps an auto-advancing fake clock and
 * adds two ways to stop the worker: a hold, under which long sleeps wait for a release, and a
 * gate, under which one thread's next Tick waits for OpenGate. RecordingPort sits between the
 * worker and SerialPort; it logs rate calls and the fake times of polls and writes, and it can arm
 * gates and slow or stall writes. RecordingNotifier collects what the worker reports. WorkerTest
 * builds the clock, the device and the port first and leaves the worker to each test, which must
 * open the port while the worker idles in a held sleep.
 */
#include "tests/support/monitor/WorkerTestSupport.h"
#include "tests/support/WaitUntil.h"

#include <thread>
#include <utility>

namespace baudrill::test {

using namespace std::chrono_literals;

namespace {

// Every real-time wait here is bounded by this limit, so a stuck worker fails the test instead of
// hanging it.
constexpr auto RealTimeLimit = 10s;

}  // namespace

uint32_t HeldClock::Tick()
{
    {
        std::unique_lock lock(mutex);
        // gatedThread is cleared before the wait, so the gate stops one Tick only; gateOpen is
        // never cleared, so once OpenGate has run, later gates pass at once.
        if (gatedThread == std::this_thread::get_id()) {
            gatedThread.reset();
            // Setting and announcing gateWaiting is what wakes WaitForGatedTick.
            gateWaiting = true;
            changed.notify_all();
            changed.wait(lock, [&] { return gateOpen; });
            gateWaiting = false;
        }
    }
    // The inner Tick is called after the mutex is released.
    return inner.Tick();
}

void HeldClock::Sleep(int ms)
{
    // Only pauses of HeldPauseMs (10) or more wait: with the clock held, Sleep(10) blocks while
    // Sleep(9) goes straight to the inner clock.
    if (ms >= HeldPauseMs) {
        std::unique_lock lock(mutex);
        // The sleeper is counted before it waits, so WaitForHeldSleeper can see it.
        ++heldSleepers;
        changed.notify_all();
        changed.wait(lock, [&] { return !IsHeld(); });
        --heldSleepers;
    }
    // Fake time advances only here, after any hold ends, so a held pause moves no time.
    inner.Sleep(ms);
}

platform::TimerId HeldClock::StartTimer(unsigned ms, platform::TimerCallback callback)
{
    return inner.StartTimer(ms, std::move(callback));
}

void HeldClock::KillTimer(platform::TimerId id) { inner.KillTimer(id); }

void HeldClock::Hold()
{
    std::lock_guard lock(mutex);
    // Elapsed is never below 0, so every pause from now on is held.
    holdFrom = 0;
}

void HeldClock::Release() { ReleaseFor(UINT64_MAX); }

void HeldClock::ReleaseFor(uint64_t ms)
{
    std::lock_guard lock(mutex);
    const uint64_t now = inner.Elapsed();
    // Saturates instead of wrapping: at now=50, ReleaseFor(20) sets holdFrom to 70, and a pause
    // that starts at 70 or later is held; Release never holds again.
    holdFrom = ms > UINT64_MAX - now ? UINT64_MAX : now + ms;
    changed.notify_all();
}

bool HeldClock::IsHeld() const { return inner.Elapsed() >= holdFrom; }

bool HeldClock::WaitForHeldSleeper()
{
    std::unique_lock lock(mutex);
    // Both conditions must hold: a counted sleeper that has since been released does not count.
    return changed.wait_for(lock, RealTimeLimit, [&] { return IsHeld() && heldSleepers > 0; });
}

void HeldClock::GateNextTickOfThisThread()
{
    std::lock_guard lock(mutex);
    gatedThread = std::this_thread::get_id();
}

bool HeldClock::WaitForGatedTick()
{
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, RealTimeLimit, [&] { return gateWaiting; });
}

void HeldClock::OpenGate()
{
    std::lock_guard lock(mutex);
    gateOpen = true;
    changed.notify_all();
}

bool HeldClock::WaitForTimeToPass(uint64_t ms)
{
    // The target is fake time, which moves only as code sleeps on the clock, so while the clock is
    // held this can run out its real-time limit and return false.
    const uint64_t until = Elapsed() + ms;
    return test::WaitUntil([&] { return Elapsed() >= until; }, RealTimeLimit);
}

RecordingPort::RecordingPort(std::unique_ptr<platform::CommDevice> device, HeldClock& clock)
    : SerialPort(std::move(device), clock), heldClock(clock)
{
}

int RecordingPort::SetStandardBaud(int rate)
{
    {
        std::lock_guard lock(mutex);
        // The rate is recorded before the call, so a refused rate is logged too.
        standardRates.push_back(rate);
    }
    return SerialPort::SetStandardBaud(rate);
}

int RecordingPort::SetAnyBaud(int rate)
{
    {
        std::lock_guard lock(mutex);
        anyRates.push_back(rate);
    }
    return SerialPort::SetAnyBaud(rate);
}

int RecordingPort::GetInputLines()
{
    bool gate;
    {
        std::lock_guard lock(mutex);
        linePollTicks.push_back(GetClock().Tick());
        // std::exchange disarms the flag, so only one poll sets a gate.
        gate = std::exchange(gateArmed, false);
    }
    if (gate)
        heldClock.GateNextTickOfThisThread();
    return SerialPort::GetInputLines();
}

int RecordingPort::Read(char* buffer, int length)
{
    const int n = SerialPort::Read(buffer, length);
    // Only a read that returns exactly ReadBufferSize bytes can trigger the gate; shorter reads
    // leave it armed.
    if (n != SThread::ReadBufferSize)
        return n;
    bool gate;
    {
        std::lock_guard lock(mutex);
        gate = std::exchange(readGateArmed, false);
    }
    if (gate)
        heldClock.GateNextTickOfThisThread();
    return n;
}

int RecordingPort::Write(const char* data, int length)
{
    int takesMs;
    {
        std::lock_guard lock(mutex);
        // The write time is logged even when sendNothing makes the write return 0 without reaching
        // the device.
        writeTicks.push_back(GetClock().Tick());
        if (sendNothing)
            return 0;
        takesMs = writeMs;
    }
    // WriteTakes(3) gives three 1 ms sleeps, which move fake time 3 ms; each is below HeldPauseMs
    // and is never held.
    for (int i = 0; i < takesMs; ++i)
        GetClock().Sleep(1);
    return SerialPort::Write(data, length);
}

void RecordingPort::SendNothing(bool on)
{
    std::lock_guard lock(mutex);
    sendNothing = on;
}

void RecordingPort::WriteTakes(int ms)
{
    std::lock_guard lock(mutex);
    writeMs = ms;
}

void RecordingPort::GateTurnAfterNextLinePoll()
{
    std::lock_guard lock(mutex);
    gateArmed = true;
}

void RecordingPort::GateAfterNextFullRead()
{
    std::lock_guard lock(mutex);
    readGateArmed = true;
}

std::vector<int> RecordingPort::StandardRates() const
{
    std::lock_guard lock(mutex);
    return standardRates;
}

std::vector<int> RecordingPort::AnyRates() const
{
    std::lock_guard lock(mutex);
    return anyRates;
}

std::vector<uint32_t> RecordingPort::LinePollTicks() const
{
    std::lock_guard lock(mutex);
    return linePollTicks;
}

std::vector<uint32_t> RecordingPort::WriteTicks() const
{
    std::lock_guard lock(mutex);
    return writeTicks;
}

int OpenForWorker(SThread& worker, SerialPort& port, SerialSettings settings)
{
    auto lock = worker.LockPort();
    int result = port.Open("/dev/fake0", &settings);
    // The worker is marked open only when Open returns 0.
    if (result == 0)
        worker.SetOpen(true);
    return result;
}

void CloseForWorker(SThread& worker, SerialPort& port)
{
    // The write is aborted before the lock is taken, and the open flag is cleared before Close, so
    // under the lock the worker sees the port closed before the device is.
    worker.AbortWrite();
    auto lock = worker.LockPort();
    worker.SetOpen(false);
    port.Close();
}

void RecordingNotifier::OnReceive(std::string bytes, uint32_t tick, bool newRow)
{
    // This is not locked: posted notices run only on the test thread, through ProcessAll, unlike
    // OnLineStatus, which runs on the worker thread.
    notices.push_back({Notice::Receive, std::move(bytes), tick, newRow});
}

void RecordingNotifier::OnSent(std::string bytes, uint32_t tick)
{
    notices.push_back({Notice::Sent, std::move(bytes), tick, false});
}

void RecordingNotifier::OnLineStatus(int value)
{
    std::lock_guard lock(linesMutex);
    lines.push_back(value);
}

// The send number goes into `send`; tick and flag stay 0.
void RecordingNotifier::OnSendDone(unsigned send) { notices.push_back({Notice::SendDone, {}, 0, false, send}); }

void RecordingNotifier::OnHangUp() { notices.push_back({Notice::HangUp, {}, 0, false}); }

void RecordingNotifier::OnBaudRateRefused(int rate, int rateInForce)
{
    notices.push_back({Notice::RateRefused, {}, 0, false, 0, rate, rateInForce});
}

bool RecordingNotifier::RunUntil(const std::function<bool()>& done)
{
    // Posted notices are run between checks of `done`.
    return test::WaitUntil(done, RealTimeLimit, [this] { ProcessAll(); });
}

std::vector<Notice> RecordingNotifier::Of(Notice::Kind kind) const
{
    std::vector<Notice> found;
    for (const Notice& notice : notices)
        if (notice.kind == kind)
            found.push_back(notice);
    return found;
}

std::string RecordingNotifier::Received() const
{
    std::string bytes;
    // The bytes are joined in the order the notices arrived.
    for (const Notice& notice : Of(Notice::Receive))
        bytes += notice.bytes;
    return bytes;
}

std::vector<int> RecordingNotifier::Lines() const
{
    std::lock_guard lock(linesMutex);
    return lines;
}

WorkerTest::WorkerTest()
{
    auto fake = std::make_unique<platform::FakeCommDevice>(clock);
    // The port owns the device, so this pointer lives only as long as `port`.
    device = fake.get();
    port = std::make_unique<RecordingPort>(std::move(fake), clock);
}

WorkerTest::~WorkerTest()
{
    clock.Release();  // a held worker could not end
    // Opening the gate lets a worker stopped at a gated Tick go on, so resetting it can finish.
    clock.OpenGate();
    worker.reset();
}

// This is kept apart from the constructor so each test decides when the worker is made.
void WorkerTest::MakeWorker() { worker = std::make_unique<SThread>(port.get(), &notifier, 4); }

void WorkerTest::Open(SerialSettings settings)
{
    if (!worker)
        MakeWorker();
    // The clock starts held, so the worker's first long pause waits; opening only then means the
    // open happens while the worker holds no lock.
    ASSERT_TRUE(clock.WaitForHeldSleeper());
    ASSERT_EQ(OpenForWorker(*worker, *port, settings), 0);
}

void WorkerTest::OpenAndRun()
{
    Open();
    // From here on the worker's pauses run unheld.
    clock.Release();
}

// This needs a worker that already exists, and it opens with default settings.
void WorkerTest::Reopen() { ASSERT_EQ(OpenForWorker(*worker, *port), 0); }

void WorkerTest::LetTimePass(uint64_t ms)
{
    // The notices posted during those turns run only after that fake time has passed.
    ASSERT_TRUE(clock.WaitForTimeToPass(ms));
    notifier.ProcessAll();
}

}  // namespace baudrill::test
