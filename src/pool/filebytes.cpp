// SPDX-License-Identifier: MIT
#include "pool/filebytes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>
#include <utility>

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

File openRegularFile(const std::string& path, FileError& error)
{
    const auto cannotOpen = [&](int systemError) {
        error = {FileError::Kind::CannotOpen, path, 0, systemError, {}};
        return File();
    };
    if (path.empty())
        return cannotOpen(ENOENT);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return cannotOpen(ec.value());
    errno = 0;
    File file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return cannotOpen(errno);
    return file;
}

// Reads the rest of `f` into `bytes`. Returns 0, or the errno of a failed read; the bytes read
// before the failure are kept.
int readAll(std::FILE* f, const std::string& path, std::string& bytes)
{
    std::error_code ec;
    const auto known = std::filesystem::file_size(path, ec);
    if (!ec && known > MaxQuestionFileBytes)
        return EFBIG;
    // One byte more than the size, so the end of the file shows without growing the buffer.
    bytes.resize(ec ? 64 * 1024 : static_cast<std::size_t>(known) + 1);
    std::size_t got = 0;
    errno = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > MaxQuestionFileBytes) { // a file that grows, or claims no size (/proc)
                bytes.resize(MaxQuestionFileBytes);
                return EFBIG;
            }
            bytes.resize(std::min(bytes.size() * 2, MaxQuestionFileBytes + 1));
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

FileBytes ReadWholeFile(const std::string& path)
{
    FileBytes out;
    File file = openRegularFile(path, out.error);
    if (!file)
        return out;
    try {
        if (const int err = readAll(file.get(), path, out.bytes); err != 0)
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
    openRegularFile(path, error);
    return error;
}

void SetFileReadHookForTests(std::function<void(const std::string& path)> hook)
{
    readHook() = std::move(hook);
}

} // namespace brimlow
