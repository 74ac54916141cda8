// A port's device: opening and closing with its settings, the rate on an open and a closed
// device and its refusal, the line bits of both threads, loaded settings.

#include "monitor/device/PortDevice.h"

#include "platform/FakeCommDevice.h"
#include "platform/SystemClock.h"
#include "serial/LineFlags.h"
#include "tests/support/monitor/WorkerTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace baudrill::test {
namespace {

class PortDeviceTest : public ::testing::Test {
protected:
    PortDeviceTest()
    {
        auto fake = std::make_unique<platform::FakeCommDevice>(platform::SystemClock::Instance());
        fakeDevice = fake.get();
        device = std::make_unique<PortDevice>(std::make_unique<SerialPort>(std::move(fake)), "/dev/ttyFAKE0");
        device->Start(&notifier, 4);
    }
    ~PortDeviceTest() override { device->EndWorker(); }

    RecordingNotifier notifier;
    platform::FakeCommDevice* fakeDevice = nullptr;
    std::unique_ptr<PortDevice> device;
};

TEST_F(PortDeviceTest, OpensWithItsSettingsAndClosesAgain)
{
    EXPECT_EQ(device->State(), StateClosed);
    EXPECT_EQ(device->Settings().baud, 9600);
    EXPECT_EQ(device->Settings().wordLength, 8);
    EXPECT_EQ(device->DeviceName(), "/dev/ttyFAKE0");
    ASSERT_TRUE(device->Open());
    EXPECT_TRUE(device->IsOpen());
    EXPECT_TRUE(fakeDevice->IsOpen());
    device->Close();
    EXPECT_EQ(device->State(), StateClosed);
    EXPECT_FALSE(fakeDevice->IsOpen());
}

TEST_F(PortDeviceTest, DeviceThatCannotOpenIsLeftClosed)
{
    fakeDevice->FailCall(platform::FakeCommDevice::Call::Open);
    EXPECT_FALSE(device->Open());
    EXPECT_EQ(device->State(), StateClosed);
}

TEST_F(PortDeviceTest, RateOnAClosedDeviceIsOnlyStored)
{
    device->SetBaud(19200);
    EXPECT_EQ(device->Settings().baud, 19200);
    device->SetBaud(0);  // would hang the line up
    device->SetBaud(-5);
    EXPECT_EQ(device->Settings().baud, 19200);
    EXPECT_FALSE(device->TakeRefusal(19200, 9600));  // nothing was handed to the worker
}

TEST_F(PortDeviceTest, RefusalGivesWayOnlyToTheRateChosenLast)
{
    ASSERT_TRUE(device->Open());
    device->SetBaud(38400);
    device->SetBaud(57600);
    EXPECT_FALSE(device->TakeRefusal(38400, 9600));  // a later choice has the last word
    EXPECT_EQ(device->Settings().baud, 57600);
    EXPECT_TRUE(device->TakeRefusal(57600, 9600));
    EXPECT_EQ(device->Settings().baud, 9600);
    EXPECT_FALSE(device->TakeRefusal(57600, 9600));  // taken once
}

TEST_F(PortDeviceTest, SettingsForTheNextOpenAreStored)
{
    device->SetParity(platform::ParityEven);
    device->SetWordLength(7);
    device->SetStopBits(StopBitsOneAndHalf);
    device->SetFlow(true, true);
    EXPECT_EQ(device->Settings().parity, platform::ParityEven);
    EXPECT_EQ(device->Settings().wordLength, 7);
    EXPECT_EQ(device->Settings().stopBits, StopBitsOneAndHalf);
    EXPECT_TRUE(device->Settings().rtsCts);
    EXPECT_TRUE(device->Settings().xonXoff);
    EXPECT_TRUE(device->Open());
}

TEST_F(PortDeviceTest, InputLinesAreNotedOnlyWhileShownAndOpen)
{
    EXPECT_FALSE(device->NoteInputLines(LineFlags::Cts, true));  // closed
    ASSERT_TRUE(device->Open());
    device->SetOutputLines(true, false);
    EXPECT_FALSE(device->NoteInputLines(LineFlags::Cts, false));  // not shown
    EXPECT_FALSE(device->NoteInputLines(-1, true));               // a failed reading
    EXPECT_EQ(device->LineBits() & LineFlags::Cts, 0);
    // The input bits are the worker's; DTR and RTS stay as the user wants them.
    EXPECT_TRUE(device->NoteInputLines(LineFlags::Cts | LineFlags::Rts, true));
    EXPECT_EQ(device->LineBits(), LineFlags::Cts | LineFlags::Dtr);
}

TEST_F(PortDeviceTest, LoadedRateAppliesToAnOpenDeviceAtOnce)
{
    EXPECT_FALSE(device->LoadSettings(4800, true, false));  // closed: kept for the next Open
    EXPECT_EQ(device->Settings().baud, 4800);
    EXPECT_TRUE(device->Settings().rtsCts);
    ASSERT_TRUE(device->Open());
    EXPECT_FALSE(device->LoadSettings(4800, false, false));  // the same rate: nothing to apply
    EXPECT_TRUE(device->LoadSettings(115200, false, false));
    EXPECT_EQ(device->Settings().baud, 115200);
}

// The worker reports lines inside its port lock while the GUI thread opens, closes and changes
// the rate and the lines: noting them touches atomics only, so neither waits on the other.
TEST_F(PortDeviceTest, LinesNotedWhileTheDeviceOpensClosesAndChangesRate)
{
    std::atomic<bool> done{false};
    std::thread reporter([&] {
        for (int i = 0; !done; ++i)
            device->NoteInputLines(i % 2 ? LineFlags::Cts : LineFlags::Dcd, true);
    });
    for (int i = 0; i < 50; ++i) {
        EXPECT_TRUE(device->Open());
        device->SetBaud(i % 2 ? 19200 : 9600);
        device->SetOutputLines(i % 2 == 0, true);
        device->Close();
    }
    done = true;
    reporter.join();
    EXPECT_EQ(device->LineBits() & LineFlags::Rts, LineFlags::Rts);
}

}  // namespace
}  // namespace baudrill::test
