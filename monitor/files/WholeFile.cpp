#include "monitor/files/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>


namespace baudrill {

namespace {

namespace fs = std::filesystem;

// As many links as the kernel follows in one path before it gives up (MAXSYMLINKS).
constexpr int MaxLinkHops = 40;

// The most pieces one writev takes (IOV_MAX).
constexpr std::size_t PiecesPerWrite = 1024;

// The pieces in order, many to a system call (rows are written from where they sit).
bool WritePieces(int fd, std::span<const std::string_view> pieces)
{
    std::size_t first = 0;    // the first piece not written whole
    std::size_t written = 0;  // and how much of it is
    while (first < pieces.size()) {
        iovec batch[PiecesPerWrite];
        int count = 0;
        for (std::size_t i = first; i < pieces.size() && count < static_cast<int>(PiecesPerWrite); ++i) {
            const std::string_view piece = i == first ? pieces[i].substr(written) : pieces[i];
            if (!piece.empty())
                batch[count++] = {const_cast<char*>(piece.data()), piece.size()};
        }
        if (count == 0)
            return true;
        const ssize_t n = ::writev(fd, batch, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        std::size_t left = static_cast<std::size_t>(n);
        while (first < pieces.size() && left >= pieces[first].size() - written) {
            left -= pieces[first].size() - written;
            ++first;
            written = 0;
        }
        written += left;
    }
    return true;
}

// Replaces `target` (no link) with the pieces through a temporary file beside it. The new file
// takes the permissions of `modeOf` when that exists.
bool ReplaceFile(const std::string& target, std::span<const std::string_view> pieces, const std::string& modeOf)
{
    const std::string temporary = TemporaryFileFor(target);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    struct stat old = {};
    const bool keepMode = ::stat(modeOf.c_str(), &old) == 0;
    bool ok = (!keepMode || ::fchmod(fd, old.st_mode & 07777) == 0) && WritePieces(fd, pieces) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    // Non-blocking, so a named pipe in the way does not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info = {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (ok) {
        // One read of the size the file has; a file that shrank meanwhile gives what is there.
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                ok = false;
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
    }
    ::close(fd);
    if (!ok)
        bytes.clear();
    return ok;
}

std::string TemporaryFileFor(const std::string& path) { return path + ".tmp" + std::to_string(::getpid()); }

std::string LinkTarget(const std::string& path)
{
    fs::path current = path;
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        std::error_code error;
        const fs::file_status status = fs::symlink_status(current, error);
        if (error || !fs::is_symlink(status))
            break;
        const fs::path target = fs::read_symlink(current, error);
        if (error)
            break;
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return current.string();
}

bool WriteFileReplacing(const std::string& path, std::string_view bytes)
{
    return WriteFileReplacing(path, std::span<const std::string_view>(&bytes, 1));
}

bool WriteFileReplacing(const std::string& path, std::span<const std::string_view> pieces)
{
    // Renaming over the link itself would turn it into a plain file and leave its target old.
    const std::string target = LinkTarget(path);
    return ReplaceFile(target, pieces, target);
}

std::string BackupFileFor(const std::string& path) { return LinkTarget(path) + ".bak"; }

bool KeepBackup(const std::string& path, std::string_view bytes)
{
    const std::string backup = LinkTarget(BackupFileFor(path));
    // A copy of a private file stays private.
    return ReplaceFile(backup, std::span<const std::string_view>(&bytes, 1), path);
}

}  // namespace baudrill
