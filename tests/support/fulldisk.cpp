// SPDX-License-Identifier: MIT
// A full disk without mounting one, for the tests: preloaded into a test program (LD_PRELOAD), it
// fails every write to a file below the folder named in BRIMLOW_FULL_DISK with ENOSPC, as a file
// system with no room left does. Other files, and every file while the variable is unset or
// empty, are written as usual. The folder must be given as the system spells it (canonical).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

bool onFullDisk(int fd)
{
    const char* folder = std::getenv("BRIMLOW_FULL_DISK");
    if (folder == nullptr || *folder == '\0')
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return false;
    path[n] = '\0';
    const std::size_t length = std::strlen(folder);
    return std::strncmp(path, folder, length) == 0 && path[length] == '/';
}

template <typename Function> Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

ssize_t full()
{
    errno = ENOSPC;
    return -1;
}

} // namespace

extern "C" {

ssize_t write(int fd, const void* buf, size_t count)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    return count > 0 && onFullDisk(fd) ? full() : real(fd, buf, count);
}

ssize_t writev(int fd, const struct iovec* iov, int iovcnt)
{
    static const auto real = next<ssize_t (*)(int, const struct iovec*, int)>("writev");
    return iovcnt > 0 && onFullDisk(fd) ? full() : real(fd, iov, iovcnt);
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return count > 0 && onFullDisk(fd) ? full() : real(fd, buf, count, offset);
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off64_t offset)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return count > 0 && onFullDisk(fd) ? full() : real(fd, buf, count, offset);
}

} // extern "C"
