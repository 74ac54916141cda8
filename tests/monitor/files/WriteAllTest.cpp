/*
 * Tests WriteAll with fake write callbacks standing in for the system write; the descriptor -1
 * only passes through to them. ChoppyFile takes at most `most` bytes a call and fails with EINTR
 * on every other call, starting with the first, so WriteAll has to retry interrupted calls and go
 * on after short ones. A call that takes nothing, or fails with another error, makes WriteAll
 * return false, and empty data makes no call at all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "monitor/files/WriteAll.h"

namespace baudrill::test {
namespace {

// A file that takes at most `most` bytes a call and is interrupted before every other call.
struct ChoppyFile {
    FileWrite Writer()
    {
        // The lambda captures this, so it must not outlive the ChoppyFile.
        return [this](int, const void* bytes, std::size_t count) -> ssize_t {
            if (interruptNext) {
                interruptNext = false;
                errno = EINTR;
                return -1;
            }
            // Set before a successful return, so the call after each accepted write is
            // interrupted.
            interruptNext = true;
            const std::size_t taken = std::min(count, most);
            content.append(static_cast<const char*>(bytes), taken);
            return static_cast<ssize_t>(taken);
        };
    }

    std::size_t most = 3;
    bool interruptNext = true;
    std::string content;
};

TEST(WriteAll, GoesOnAfterShortAndInterruptedWrites)
{
    ChoppyFile file;
    // Ten bytes at 3 a call take four accepted writes (3, 3, 3, 1), each after an interrupted
    // call: eight calls.
    EXPECT_TRUE(WriteAll(-1, "ten bytes!", file.Writer()));
    EXPECT_EQ(file.content, "ten bytes!");
}

TEST(WriteAll, FailsWhenAWriteTakesNothing)
{
    ChoppyFile file;
    // After the first interrupted call a write returns 0, and WriteAll gives up instead of
    // looping.
    file.most = 0;
    EXPECT_FALSE(WriteAll(-1, "bytes", file.Writer()));
}

TEST(WriteAll, FailsWithTheWriteThatFails)
{
    const FileWrite full = [](int, const void*, std::size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    EXPECT_FALSE(WriteAll(-1, "bytes", full));
}

TEST(WriteAll, NothingToWriteWritesNothing)
{
    ChoppyFile file;
    EXPECT_TRUE(WriteAll(-1, "", file.Writer()));
    // The first call would have cleared the flag.
    EXPECT_TRUE(file.interruptNext);  // no call made
}

}  // namespace
}  // namespace baudrill::test
