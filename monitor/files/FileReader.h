#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/GrowableMemory.h"

namespace baudrill {

// A regular file read from the start as far as its reader has come, into memory of the file's
// size (Data()). A long run of bytes can go from the file straight into memory of the caller's
// instead (ReadInto): a settings file's rows load so, each byte copied once, by the read. No
// byte of the memory is set before a read fills it, and what is never read into takes no room.
class FileReader {
public:
    // The file at `path`; none when it cannot be opened or is no regular file (a named pipe is
    // refused at once, without waiting for a writer).
    static std::unique_ptr<FileReader> Open(const std::string& path);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // The size the file had when it was opened; nothing past it is read.
    std::size_t Size() const { return size_; }
    // The file's bytes as far as they were read here: those before ReadEnd(), but for the runs
    // that ReadInto put elsewhere, and those that ReadAt read.
    const char* Data() const { return memory_.data(); }
    // The first byte of the file not read yet in order.
    std::size_t ReadEnd() const { return end_; }

    // Reads on in order up to `end` (at most Size()), and some way past it. False when the file
    // ended or failed before `end`: it shrank after it was opened, or a read failed.
    bool ReadTo(std::size_t end);
    // The file's bytes [from, from + n) into `into`: those read here already are copied, the
    // rest are read from the file straight into `into` and leave no copy here. `from` lies past
    // the runs read into memory of the caller's before. False as ReadTo.
    bool ReadInto(std::size_t from, char* into, std::size_t n);
    // The bytes [from, from + n) read out of order; the ordered reading reads them again when it
    // gets there. False as ReadTo.
    bool ReadAt(std::size_t from, std::size_t n);
    // Reads every byte of the file into Data(), the runs read elsewhere too. False as ReadTo.
    bool ReadWhole();

private:
    FileReader(int fd, std::size_t size) : fd_(fd), size_(size) {}
    // The bytes read, fewer than `n` when the file ended or failed first.
    std::size_t ReadFromFile(char* into, std::size_t n, std::size_t from) const;

    int fd_;
    std::size_t size_;
    std::size_t end_ = 0;
    platform::GrowableMemory memory_;
    // The runs read into memory of the caller's (from, to), in file order.
    std::vector<std::pair<std::size_t, std::size_t>> elsewhere_;
};

}  // namespace baudrill
