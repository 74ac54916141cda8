/*
 * Derives timing from line settings: a block's time on the line, the 3.5-character quiet gap, and
 * one write's bound.
 */
#include "platform/WriteBound.h"

#include <algorithm>
#include <climits>

namespace baudrill::platform {

namespace {

long long BitsPerCharacter(const LineSettings& line)
{
    // Example: 8 data bits, no parity, one stop bit gives 1 + 8 + 0 + 1 = 10 bits.
    return 1 + line.byteSize + (line.parity != ParityNone ? 1 : 0) + (line.stopBits == TwoStopBits ? 2 : 1);
}

}  // namespace

long long LineTimeMs(int length, const LineSettings& line)
{
    if (length <= 0 || line.baudRate <= 0)
        return 0;
    long long bits = BitsPerCharacter(line) * length;
    // Example: 10 bytes at 8N1 and 9600 baud is 100 bits, so (100000 + 9599) / 9600 = 11 ms.
    return (bits * 1000 + line.baudRate - 1) / line.baudRate;  // rounded up
}

int QuietTimeMs(const LineSettings& line, int minimumMs)
{
    if (line.baudRate <= 0)
        return minimumMs;
    const long long halfBits = BitsPerCharacter(line) * 7;  // 3.5 characters, in half bits
    // Example: 8N1 at 9600 gives 70 half bits, so (70000 + 19199) / 19200 = 4 ms.
    const long long ms = (halfBits * 1000 + 2LL * line.baudRate - 1) / (2LL * line.baudRate);
    return static_cast<int>(std::clamp<long long>(ms, minimumMs, INT_MAX));
}

int WriteBoundMs(int length, const LineSettings& line, const WriteBoundPolicy& policy)
{
    long long bound =
        std::max<long long>(static_cast<long long>(std::max(length, 0)) * policy.msPerByte, policy.minimumMs);
    bound += static_cast<long long>(policy.lineTimeFactor) * LineTimeMs(length, line);
    bool flowControl = line.ctsOutFlow || line.rtsControl == LineControl::Handshake || line.outX || line.inX;
    if (flowControl)
        bound += policy.flowControlGraceMs;
    // At least 1, because PosixCommDevice::Write treats a bound of 0 or less as no deadline at
    // all.
    return static_cast<int>(std::clamp<long long>(bound, 1, INT_MAX));
}

}  // namespace baudrill::platform
