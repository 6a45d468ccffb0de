// SPDX-License-Identifier: MIT
#include "pool/filebytes.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimlow {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::function<void(const std::string&)>& readHook()
{
    static std::function<void(const std::string&)> hook;
    return hook;
}

// Opens `path` for reading only when it is a regular file. The open itself must not block: a
// FIFO would wait for a writer for ever, so it is opened without blocking and the type is checked
// on the open descriptor (no window between a check and the open). Anything but a regular file is
// CannotOpen with systemError 0.
File openRegularFile(const std::string& path, FileError& error, std::uint64_t& size)
{
    const auto cannotOpen = [&](int systemError) {
        error = {FileError::Kind::CannotOpen, path, 0, systemError, {}};
        return File();
    };
    if (path.empty())
        return cannotOpen(ENOENT);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return cannotOpen(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return cannotOpen(0);
    }
    // Reads of a regular file block as usual.
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    File file(::fdopen(fd, "rb"));
    if (!file) {
        const int err = errno;
        ::close(fd);
        return cannotOpen(err);
    }
    size = static_cast<std::uint64_t>(st.st_size);
    return file;
}

// Reads the rest of `f` into `bytes`, at most `limit` bytes. Returns 0, or the errno of a failed
// read (EFBIG past the limit); the bytes read before the failure are kept.
int readAll(std::FILE* f, std::uint64_t known, std::size_t limit, std::string& bytes)
{
    if (known > limit)
        return EFBIG;
    // One byte more than the size, so the end of the file shows without growing the buffer. A file
    // that claims no size (/proc) starts small and grows up to one byte past the limit.
    bytes.resize(known == 0 ? std::min<std::size_t>(64 * 1024, limit + 1)
                            : static_cast<std::size_t>(known) + 1);
    std::size_t got = 0;
    errno = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > limit) { // a file that grows, or claims no size
                bytes.resize(limit);
                return EFBIG;
            }
            bytes.resize(std::min(bytes.size() * 2, limit + 1));
        }
        const std::size_t n = std::fread(bytes.data() + got, 1, bytes.size() - got, f);
        got += n;
        if (n == 0) {
            const int err = std::ferror(f) ? (errno ? errno : EIO) : 0;
            bytes.resize(got);
            return err;
        }
    }
}

} // namespace

FileBytes ReadWholeFile(const std::string& path, std::size_t limit)
{
    FileBytes out;
    std::uint64_t size = 0;
    File file = openRegularFile(path, out.error, size);
    if (!file)
        return out;
    try {
        if (const int err = readAll(file.get(), size, limit, out.bytes); err != 0)
            out.error = {FileError::Kind::ReadError, path, 0, err, {}};
    } catch (const std::bad_alloc&) {
        out.bytes = std::string();
        out.error = {FileError::Kind::ReadError, path, 0, ENOMEM, {}};
    }
    file.reset();
    if (readHook())
        readHook()(path);
    return out;
}

FileError CheckFileOpens(const std::string& path)
{
    FileError error;
    std::uint64_t size = 0;
    openRegularFile(path, error, size);
    return error;
}

void SetFileReadHookForTests(std::function<void(const std::string& path)> hook)
{
    readHook() = std::move(hook);
}

} // namespace brimlow
