// The worker's sense of time on the fake device and a fake clock: rows stamped when their bytes
// are read, rows that end only after the line's silence, a quiet wait that input and commands
// end at once, and settings handed over during a held write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "serial/LineFlags.h"
#include "tests/support/monitor/WorkerTestSupport.h"
#include "tests/support/NamedCase.h"

namespace baudrill {
namespace {

using test::Notice;
using test::WorkerTest;

std::vector<Notice> RowStarts(const test::RecordingNotifier& notifier)
{
    std::vector<Notice> starts;
    for (const Notice& notice : notifier.Of(Notice::Receive))
        if (notice.flag)
            starts.push_back(notice);
    return starts;
}

// Bursts come at times that fit no turn of the worker; each row carries the time its bytes came,
// not the end of a read or of a pause.
TEST_F(WorkerTest, RowTimeIsWhenItsFirstBytesCame)
{
    Open();
    const uint32_t arrivals[] = {317, 1203, 1999};
    for (uint32_t at : arrivals)
        device->AddInput("burst", at);
    clock.Release();
    ASSERT_TRUE(notifier.RunUntil([&] { return notifier.Received().size() == 15; }));
    std::vector<Notice> rows = RowStarts(notifier);
    ASSERT_EQ(rows.size(), 3u);
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].tick, arrivals[i]) << i;
}

// Two frames of 24 bytes, one byte every 8 ms, 100 ms apart. A slow line keeps each frame in one
// row; at 9600 baud 8 ms between bytes is silence enough to end a row.
struct SilenceCase : test::NamedCase {
    int baud;
    std::size_t rows;
};

class WorkerSilence : public WorkerTest, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(WorkerSilence, RowEndsOnlyAfterThreeAndAHalfQuietCharacters)
{
    SerialSettings settings;
    settings.baud = GetParam().baud;
    Open(settings);
    std::string input;
    uint32_t at = 50;
    for (int frame = 0; frame < 2; ++frame, at += 100) {
        for (int i = 0; i < 24; ++i, at += 8) {
            input.push_back(static_cast<char>('a' + i));
            device->AddInput(input.substr(input.size() - 1), at);
        }
    }
    clock.Release();
    ASSERT_TRUE(notifier.RunUntil([&] { return notifier.Received() == input; }));
    LetTimePass(100);
    EXPECT_EQ(RowStarts(notifier).size(), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Table, WorkerSilence,
                         ::testing::Values(SilenceCase{"SlowLineKeepsEachFrameInOneRow", 1200, 2},
                                           SilenceCase{"FastLineEndsARowAfterEveryByte", 9600, 48}),
                         test::CaseName<SilenceCase>);

// A worker waiting on a quiet line starts a send at once, not after its pause.
TEST_F(WorkerTest, SendEndsTheQuietWait)
{
    OpenAndRun();
    LetTimePass(200);
    clock.Hold();
    ASSERT_TRUE(clock.WaitForHeldSleeper());  // waiting on the device
    const uint32_t handedOver = clock.Tick();
    worker->Send("x");
    clock.Release();
    ASSERT_TRUE(notifier.RunUntil([&] { return !notifier.Of(Notice::SendDone).empty(); }));
    ASSERT_EQ(port->WriteTicks().size(), 1u);
    // The step of the wait under way ends; the pause of 50 ms does not run out.
    EXPECT_LE(port->WriteTicks()[0] - handedOver, 10u);
}

// A write that the line holds keeps no caller waiting: the rate and the lines are handed over at
// once and applied when the write ends.
TEST_F(WorkerTest, RateAndLinesHandedOverDuringAHeldWriteApplyWhenItEnds)
{
    OpenAndRun();
    device->HoldWrites(2);
    worker->Send("abcdef");
    ASSERT_TRUE(device->WaitForHeldWrite());
    EXPECT_EQ(worker->SetBaudRate(57600), 0);
    worker->SetLineState(LineFlags::Rts);
    const unsigned next = worker->Send("next");
    EXPECT_EQ(device->State().baudRate, SerialSettings{}.baud);
    EXPECT_TRUE(device->Dtr());
    device->ReleaseWrites();
    ASSERT_TRUE(notifier.RunUntil([&] {
        std::vector<Notice> done = notifier.Of(Notice::SendDone);
        return !done.empty() && done.back().send == next;
    }));
    EXPECT_EQ(device->State().baudRate, 57600);
    EXPECT_FALSE(device->Dtr());
    EXPECT_TRUE(device->Rts());
    EXPECT_EQ(device->Output(), "abcdefnext");
}

}  // namespace
}  // namespace baudrill
