#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <string_view>

namespace baudrill {

// Writes bytes to an open file as write(2) does: the count written, or -1 with errno set.
using FileWrite = std::function<ssize_t(int fd, const void* bytes, std::size_t count)>;

// Writes all of `bytes` to `fd` through `write`: a short write goes on with the rest and one
// that a signal interrupted (EINTR) is made again. False when a write fails or takes nothing.
bool WriteAll(int fd, std::string_view bytes, const FileWrite& write = ::write);

}  // namespace baudrill
