#include "monitor/files/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace baudrill {

namespace {

// How far an ordered read goes past what was asked: small items come a batch per read, and a
// long row finds most of its bytes not read yet, so they go straight to the row.
constexpr std::size_t ReadAhead = 64 * 1024;

}  // namespace

std::unique_ptr<FileReader> FileReader::Open(const std::string& path)
{
    // Non-blocking, so a named pipe in the way does not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<FileReader> reader(new FileReader(fd, static_cast<std::size_t>(info.st_size)));
    if (!reader->memory_.Grow(reader->size_, 0))
        return nullptr;
    return reader;
}

FileReader::~FileReader() { ::close(fd_); }

std::size_t FileReader::ReadFromFile(char* into, std::size_t n, std::size_t from) const
{
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::pread(fd_, into + got, n - got, static_cast<off_t>(from + got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        got += static_cast<std::size_t>(r);
    }
    return got;
}

bool FileReader::ReadTo(std::size_t end)
{
    if (end <= end_)
        return true;
    if (end > size_)
        return false;
    // A read ahead that the file cannot give whole still serves what was asked.
    const std::size_t to = size_ - end >= ReadAhead ? end + ReadAhead : size_;
    end_ += ReadFromFile(memory_.data() + end_, to - end_, end_);
    return end_ >= end;
}

bool FileReader::ReadInto(std::size_t from, char* into, std::size_t n)
{
    if (from > size_ || size_ - from < n)
        return false;
    if (n == 0)
        return true;
    if (!ReadTo(from))
        return false;
    const std::size_t here = std::min(n, end_ - from);
    std::memcpy(into, memory_.data() + from, here);
    if (here == n)
        return true;
    const std::size_t rest = n - here;
    if (ReadFromFile(into + here, rest, end_) != rest)
        return false;
    elsewhere_.emplace_back(end_, from + n);
    end_ = from + n;
    return true;
}

bool FileReader::ReadAt(std::size_t from, std::size_t n)
{
    return from <= size_ && size_ - from >= n && ReadFromFile(memory_.data() + from, n, from) == n;
}

bool FileReader::ReadWhole()
{
    for (const auto& [from, to] : elsewhere_)
        if (!ReadAt(from, to - from))
            return false;
    elsewhere_.clear();
    return ReadTo(size_);
}

}  // namespace baudrill
