/*
 * Checks two timing rules against hand-worked cases, each case naming itself through
 * `test::CaseName`: `WriteBoundMs`, the longest a write of a block may take, and `QuietTimeMs`,
 * the gap that ends a quiet line. Both derive a line time from the rate and the bits in each
 * character, as built by `Line`.
 */
#include "platform/WriteBound.h"

#include <gtest/gtest.h>

#include "tests/support/NamedCase.h"

namespace baudrill::platform {
namespace {

// `expectedMs` is worked by hand: 10 bytes of 8N1 at 9600 baud are 100 bits, 10.4 ms, rounded up
// to 11, so 300 + 2 * 11 = 322.
struct BoundCase : test::NamedCase {
    int length;
    LineSettings line;
    WriteBoundPolicy policy;
    int expectedMs;
};

// Start, parity and stop bits all count toward each character's time, so 8E2 at 1000 baud is 12
// bits, 1.2 ms a byte.
LineSettings Line(int baud, uint8_t bits, uint8_t parity, uint8_t stop, bool rtsCts = false, bool xonXoff = false)
{
    LineSettings line;
    line.baudRate = baud;
    line.byteSize = bits;
    line.parity = parity;
    line.stopBits = stop;
    line.ctsOutFlow = rtsCts;
    // RTS/CTS sets both the CTS output check and handshaking RTS; the cases show either flow
    // control adds 10000 ms under the default policy.
    line.rtsControl = rtsCts ? LineControl::Handshake : LineControl::Enable;
    line.outX = line.inX = xonXoff;
    return line;
}

class WriteBoundRule : public ::testing::TestWithParam<BoundCase> {};

TEST_P(WriteBoundRule, IsTheLargerOfLengthAndMinimumPlusTwiceTheLineTime)
{
    const BoundCase& c = GetParam();
    EXPECT_EQ(WriteBoundMs(c.length, c.line, c.policy), c.expectedMs);
}

// 8N1 is 10 bits a character; line times are rounded up to whole milliseconds.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteBoundRule,
    ::testing::Values(
        BoundCase{"ShortBlockGetsTheMinimum", 10, Line(9600, 8, ParityNone, OneStopBit), {}, 300 + 2 * 11},
        BoundCase{"LongBlockOneMsPerByte", 2000, Line(9600, 8, ParityNone, OneStopBit), {}, 2000 + 2 * 2084},
        BoundCase{"EmptyBlock", 0, Line(9600, 8, ParityNone, OneStopBit), {}, 300},
        BoundCase{"ParityAndTwoStopBitsCount", 100, Line(1000, 8, ParityEven, TwoStopBits), {}, 300 + 2 * 1200},
        BoundCase{"RtsCtsAddsGrace", 10, Line(9600, 8, ParityNone, OneStopBit, true), {}, 10322},
        BoundCase{"XonXoffAddsGrace", 10, Line(9600, 8, ParityNone, OneStopBit, false, true), {}, 10322},
        BoundCase{"ShortenedForTests", 10, Line(115200, 8, ParityNone, OneStopBit, true), {50, 0, 0}, 50 + 2 * 1},
        BoundCase{"HugeBlockClamped", 0x7FFFFFFF, Line(1, 8, ParityNone, OneStopBit), {}, 0x7FFFFFFF}),
    test::CaseName<BoundCase>);

// 7E2 is 11 bits, so 3.5 characters are 38.5 bits, 4.01 ms at 9600, rounded up to 5.
struct QuietCase : test::NamedCase {
    LineSettings line;
    int expectedMs;
};

class QuietTimeRule : public ::testing::TestWithParam<QuietCase> {};

TEST_P(QuietTimeRule, IsThreeAndAHalfCharacterTimesRoundedUpAndNeverBelowTheMinimum)
{
    // 4 is the minimum; a rate of 0 yields no line time, so only the minimum remains.
    EXPECT_EQ(QuietTimeMs(GetParam().line, 4), GetParam().expectedMs);
}

// 3.5 characters of 10 bits (8N1) are 35 bits; 7E2 has 11 bits a character.
INSTANTIATE_TEST_SUITE_P(Cases, QuietTimeRule,
                         ::testing::Values(QuietCase{"SlowLineWaitsLonger", Line(1200, 8, ParityNone, OneStopBit), 30},
                                           QuietCase{"VerySlowLine", Line(300, 8, ParityNone, OneStopBit), 117},
                                           QuietCase{"FastLineKeepsTheMinimum", Line(9600, 8, ParityNone, OneStopBit), 4},
                                           QuietCase{"ParityAndStopBitsCount", Line(9600, 7, ParityEven, TwoStopBits), 5},
                                           QuietCase{"NoRateKeepsTheMinimum", Line(0, 8, ParityNone, OneStopBit), 4}),
                         test::CaseName<QuietCase>);

}  // namespace
}  // namespace baudrill::platform
