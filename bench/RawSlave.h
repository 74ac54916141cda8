#pragma once

#include <fcntl.h>
#include <unistd.h>

#include "platform/Termios2.h"
#include "tests/support/PtyPair.h"

namespace baudrill::bench {

// The slave of the pair opened non-blocking and set raw at `baudRate`, 8N1, as the port
// does; -1 when it fails. For the plain loops the benchmarks set beside the port's own.
inline int OpenRawSlave(const test::PtyPair& pty, int baudRate)
{
    const int fd = pty.Ok() ? ::open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC) : -1;
    platform::LineSettings line;
    line.baudRate = baudRate;
    platform::TermiosImage raw;
    if (fd >= 0 && (!platform::ToTermios(line, raw) || !platform::WriteTermios(fd, raw))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace baudrill::bench
