// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pool/filebytes.h"
#include "pool/fileerror.h"
#include "pool/pool.h"

namespace brimlow {

struct LoadResult {
    LoadStatus status = LoadStatus::Ok;
    FileError error;               // kind None when Ok
    bool tooManyQuestions = false; // more than 500 "#1" lines: only the first 500 were loaded
    bool ok() const { return status == LoadStatus::Ok; }
};

// What the reader met on its way, for the pool checker. Line numbers count from 1.
struct LoadEvent {
    enum class Kind {
        QuestionStart,       // a "#1" line; question = its number (also past 500)
        AnswerBeyondEighth,  // answer line 9 or later; detail = 1 when it starts with X or x
        EmptyAnswerLine,     // an empty line read inside an answer block
        EmptyPictureLine,    // an empty line read inside a picture block
        BlockBeforeFirst,    // a "#2", "#3" or "#4" block before the first "#1" (skipped)
        EndInsideBlock,      // the file ended while a block was still open
        UnknownMarker,       // a marker line that is no key and no block marker ("#pool" ...)
        QuestionMarkerInQuestion,  // a "#1" line ended a question block (the next question is swallowed)
        AnswerMarkerInQuestion,    // the first line of a question block is a "#2" line
        PictureName,  // a line taken as the picture name in a picture block (the last one counts)
        MarkerReadPast,    // a "#1".."#4" or header key line the reader passes over, so what it
                           // starts is lost; detail = the block (1 to 4) it closed or opened
        AnswerBlockAgain,  // a further "#2" block of a question that has answers: its answers go on
                           // after those before it; detail = the number of answers before it
    };
    // EndInsideBlock: line = the marker line that opened the block, detail = the block (1 to 4).
    // BlockBeforeFirst: detail = the block (2 to 4).
    Kind kind;
    int line = 0;      // line of the file the event is about
    int question = 0;  // number of the current question, 0 before the first
    int detail = 0;
};

struct LoadLog {
    std::vector<LoadEvent> events;
    bool windows1252 = false;  // the file is no valid UTF-8 and was read as Windows-1252
    int questionsInFile = 0;   // "#1" lines met, also those past 500
    int eventsDropped = 0;     // events past MaxLogEvents, not kept
    // LoadQuestionFile only: the file's bytes as it read them, so the checker quotes the very lines
    // the events are about (read them with PoolLineReader).
    std::string bytes;
};
// A hostile file could make one event of almost every byte: past this many, events are counted in
// eventsDropped instead, except the QuestionStart of questions 1 to 501.
inline constexpr std::size_t MaxLogEvents = 100000;
// A load fills the log afresh: events of an earlier load are dropped.

// Opens `path` and reads it into `s`, which must be emptied (ResetPool, QuestionCount = 0).
// The folder a pool's pictures are looked for in: that of `path`, made absolute.
std::string PoolFolderOf(const std::string& path);

// Sets PoolFolder to the folder of `path`. `log`, when given, receives what the checker reports.
// The file is read once, by ReadWholeFile; an enciphered pool (.bmx) is only opened.
LoadResult LoadQuestionFile(PoolState& s, const std::string& path, LoadLog* log = nullptr);

// LoadQuestionFile after the read: loads `file`, which ReadWholeFile gave for `path` (a pool, not
// a .bmx). A CannotOpen leaves `s` alone; after a ReadError the questions read before it stay.
LoadResult LoadQuestionFileBytes(PoolState& s, const std::string& path, FileBytes file,
                                 LoadLog* log = nullptr);

// The same reader over bytes already in memory (no extension check, PoolFolder left alone).
LoadResult LoadQuestionBytes(PoolState& s, std::string_view bytes, LoadLog* log = nullptr);

}  // namespace brimlow
