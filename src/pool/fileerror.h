// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace brimlow {

// How a load ended; it tells the caller which box to show.
enum class LoadStatus {
    Ok,         // loaded; see tooManyQuestions
    CannotOpen, // error box
    Enciphered, // plain message box
    ReadError,  // error box; for a pool, the questions read before the error stay loaded
};

// What went wrong with a file, as a value. The core keeps no words for it: the windows and the
// command line put it into words (FileErrorText in files/fileerrortext.h).
struct FileError {
    enum class Kind {
        None,
        CannotOpen,   // no regular file, or it cannot be opened; systemError says why when known
        Enciphered,   // an enciphered pool (.bmx), which this version does not read
        ReadError,    // reading failed: systemError (EFBIG: over the size limit, ENOMEM: out of memory)
        MalformedXml, // Moodle XML that is not well-formed or no quiz: line, detail = the reason
        NoQuestions,  // another format's file that gave no question: line and detail name the first
                      // question skipped and why (0 and "" when none was)
    };
    Kind kind = Kind::None;
    std::string path;    // the file as it was given; empty for bytes from memory
    int line = 0;        // line of the file it is about, counted from 1; 0 for none
    int systemError = 0; // errno of the failed open or read; 0 for none
    std::string detail;  // a reader's own reason, in UTF-8 and ready to show

    explicit operator bool() const { return kind != Kind::None; }
};

inline LoadStatus StatusOf(const FileError& e)
{
    switch (e.kind) {
    case FileError::Kind::None:
        return LoadStatus::Ok;
    case FileError::Kind::CannotOpen:
        return LoadStatus::CannotOpen;
    case FileError::Kind::Enciphered:
        return LoadStatus::Enciphered;
    case FileError::Kind::ReadError:
    case FileError::Kind::MalformedXml:
    case FileError::Kind::NoQuestions:
        break;
    }
    return LoadStatus::ReadError;
}

} // namespace brimlow
