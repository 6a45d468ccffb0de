// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "interchange/interchange.h"

namespace brimlow {

// Reads a Moodle XML quiz into `s`, which must be emptied. Takes questions of type multichoice
// and truefalse; categories and other types are skipped and reported with their line. HTML text
// becomes plain text; the first picture embedded in a question's text (a base64 <file> that an
// image names by @@PLUGINFILE@@) is written into options.pictureFolder under its content hash.
// A file that is no well-formed quiz, nests deeper than 32 elements or holds a text or picture
// past the size limits is a ReadError with the line; nothing of it stays in the pool.
ImportResult ReadMoodleXml(PoolState& s, std::string_view bytes, const ImportOptions& options = {});

// The pool as Moodle XML: every question as multichoice, the remark as general feedback, the
// picture embedded in the question text (read through ResolvePicturePath from `pictureFolder`;
// one that cannot be read goes out by name only and is reported, not skipped). A picture whose
// name is in `pictures` is taken from there; with `pictures`, nothing is read from the disk.
ExportResult WriteMoodleXml(const PoolState& s, const std::string& pictureFolder,
                            const std::map<std::string, std::string>* pictures = nullptr);

} // namespace brimlow
