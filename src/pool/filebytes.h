// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "pool/fileerror.h"

namespace brimlow {

// A question file bigger than this is refused before it is read, so that loading it (a few times
// its size at the peak) cannot take all the memory there is.
inline constexpr std::size_t MaxQuestionFileBytes = std::size_t{256} << 20;

// A file's bytes as ReadWholeFile read them.
struct FileBytes {
    std::string bytes; // all of the file; after a ReadError, what was read before it
    FileError error;   // kind None, CannotOpen or ReadError
};

// Reads the whole of the file `path` into memory: every file the program takes in (pool, GIFT,
// Aiken, Moodle XML, a running test's file) is read by this one function, once. Only regular files
// are read, and the open never blocks (a FIFO would wait for a writer for ever, a device never
// end): anything else is CannotOpen with systemError 0, a file that does not open CannotOpen with
// its errno. A file bigger than `limit`, or one that grows past it while it is read, is a
// ReadError EFBIG after at most limit + 1 bytes; a failed read a ReadError with its errno; memory
// running out a ReadError ENOMEM with no bytes.
FileBytes ReadWholeFile(const std::string& path, std::size_t limit = MaxQuestionFileBytes);

// Whether `path` is a regular file that opens for reading, without reading it: kind None, or
// CannotOpen as ReadWholeFile gives it.
FileError CheckFileOpens(const std::string& path);

// Tests only: `hook` is called with the path after each ReadWholeFile that read the file, before
// the bytes go back to the caller, so a test can count the reads or change the file in between.
// An empty function removes it. Not for use while other threads read files.
void SetFileReadHookForTests(std::function<void(const std::string& path)> hook);

} // namespace brimlow
