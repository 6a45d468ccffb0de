// SPDX-License-Identifier: MIT
#include "pool/loader.h"

#include "pool/filebytes.h"
#include "pool/linereader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <new>
#include <system_error>
#include <utility>

namespace brimlow {
namespace {

constexpr std::string_view CrLf = "\r\n";
constexpr std::size_t MaxPictureChars = 255;

// Counters that a huge file could push past INT_MAX stop there instead of overflowing.
void bump(int& n)
{
    if (n < INT_MAX)
        ++n;
}

// The first `count` characters of a UTF-8 string, never cutting a character in two.
std::string_view firstChars(std::string_view s, std::size_t count)
{
    if (s.size() <= count)
        return s;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0u) != 0x80u && chars++ == count)
            return s.substr(0, i);
    }
    return s;
}

// --- Marker lines ------------------------------------------------------------------------------

bool isMarker(std::string_view line)
{
    return line[0] == '#';
}

// "#1" to "#4": the first two characters count, the rest of the line is ignored.
bool isBlockMarker(std::string_view line, char digit)
{
    return line.size() >= 2 && line[0] == '#' && line[1] == digit;
}

bool isHeaderKey(std::string_view line)
{
    return line == "#Copyright" || line == "#Pool" || line == "#Time";
}

// A marker line with a meaning: a header key or "#1" to "#4".
bool isKeyMarker(std::string_view line)
{
    return isHeaderKey(line) || (line.size() >= 2 && line[0] == '#' && line[1] >= '1' && line[1] <= '4');
}

// "#" alone, or followed only by spaces: the usual way to end a block.
bool isPlainEndMarker(std::string_view line)
{
    return line.find_first_not_of(' ', 1) == std::string_view::npos;
}

// --- The reader -------------------------------------------------------------------------------

// Reads a pool question by question. ReadQuestion is one step; the loader repeats it to the end.
class QuestionReader {
public:
    QuestionReader(PoolState& s, std::string_view bytes, LoadLog* log)
        : s_(s), lines_(bytes), log_(log), questionNo_(s.QuestionCount), firstNo_(s.QuestionCount + 1)
    {
    }

    bool atEnd() const { return lines_.atEnd(); }
    bool windows1252() const { return lines_.windows1252(); }
    bool tooManyQuestions() const { return questionNo_ > MaxQuestions; }

    // One header entry or the blocks of one question. Steps 2 to 8 are tried in this order, each
    // on the line the step before left in CurLine.
    void ReadQuestion()
    {
        if (!LineKept)
            ReadLine();
        LineKept = false;
        closedBlock_ = 0;

        if (CurLine == "#Copyright") {
            ReadValueLine();
            assignText(s_.PoolCopyright, CurLine);
        }
        if (CurLine == "#Pool") {
            ReadValueLine();
            assignText(s_.PoolName, CurLine);
        }
        if (CurLine == "#Time") {
            ReadValueLine();
            assignText(s_.PoolTime, CurLine);
        }
        if (isBlockMarker(CurLine, '1'))
            readQuestionBlock();
        if (isBlockMarker(CurLine, '2'))
            readAnswerBlock();
        if (isBlockMarker(CurLine, '3'))
            readRemarkBlock();
        if (isBlockMarker(CurLine, '4'))
            readPictureBlock();

        // A closing marker that is not held back is passed over by the next step.
        if (log_ && !LineKept && closedBlock_ != 0 && isKeyMarker(CurLine)) {
            if (closedBlock_ == 1 && isBlockMarker(CurLine, '1'))
                note(LoadEvent::Kind::QuestionMarkerInQuestion, CurLineNo);
            else
                note(LoadEvent::Kind::MarkerReadPast, CurLineNo, closedBlock_);
        }
    }

    // Leaves the reader's flags and the counts in the pool. The last line itself is not kept: every
    // load starts afresh, and a huge last line would only hold its memory.
    void finish()
    {
        s_.LineKept = LineKept;
        s_.QuestionCount = std::min(questionNo_, MaxQuestions);
        if (log_)
            log_->questionsInFile = questionNo_ - (firstNo_ - 1);
    }

private:
    // Reads the next line into CurLine; an empty line reads as " ". At the end of the file CurLine
    // is " " too and the result is false, so a block stops there instead of reading on for ever.
    // CurLine is the line as the file holds it: only what is stored is turned into UTF-8, so a
    // huge line that is skipped costs no copy (markers and the answer mark are ASCII).
    bool ReadLine()
    {
        if (!readRaw())
            return false;
        if (log_ && isMarker(CurLine) && !isKeyMarker(CurLine) && !isPlainEndMarker(CurLine))
            note(LoadEvent::Kind::UnknownMarker, CurLineNo);
        return true;
    }

    // A header value: any line, a marker line included, is the value.
    void ReadValueLine() { readRaw(); }

    bool readRaw()
    {
        closedBlock_ = 0;
        if (!lines_.nextRaw(CurLine)) {
            CurLine = " ";
            CurLineEmpty = false;
            return false;
        }
        CurLineNo = lines_.lineNo();
        CurLineEmpty = CurLine.empty();
        if (CurLineEmpty)
            CurLine = " ";
        return true;
    }

    // Questions past 500 and blocks before the first "#1" are read as usual but stored nowhere.
    dbrec* current()
    {
        return questionNo_ >= firstNo_ && questionNo_ <= MaxQuestions ? &s_.Questions[questionNo_] : nullptr;
    }
    bool beforeFirst() const { return questionNo_ < firstNo_; }

    void appendText(std::string& out, std::string_view raw) const
    {
        // A line longer than the text so far gets room for what follows it (line ends, answers):
        // growing past its exact size later would copy it, holding it twice for a moment.
        if (raw.size() > out.size() && out.size() + raw.size() > out.capacity())
            out.reserve(out.size() + raw.size() + raw.size() / 8);
        lines_.appendUtf8(raw, out);
    }
    void assignText(std::string& out, std::string_view raw) const
    {
        out.clear();
        appendText(out, raw);
    }

    void note(LoadEvent::Kind kind, int line, int detail = 0)
    {
        if (log_->events.size() >= MaxLogEvents &&
            !(kind == LoadEvent::Kind::QuestionStart && questionNo_ <= MaxQuestions + 1)) {
            bump(log_->eventsDropped);
            return;
        }
        log_->events.push_back({kind, line, beforeFirst() ? 0 : questionNo_, detail});
    }

    void noteEndInside(int block, int markerLine)
    {
        if (log_)
            note(LoadEvent::Kind::EndInsideBlock, markerLine, block);
    }

    void noteBeforeFirst(int block)
    {
        if (log_ && beforeFirst())
            note(LoadEvent::Kind::BlockBeforeFirst, CurLineNo, block);
    }

    // Step 5: the question block. Its first line is never taken as its end.
    void readQuestionBlock()
    {
        const int markerLine = CurLineNo;
        bump(questionNo_);
        if (log_)
            note(LoadEvent::Kind::QuestionStart, markerLine);
        dbrec* q = current();
        if (q)
            q->AnswerCount = 0; // the emptied pool keeps the counts of the pool before
        if (!ReadLine()) {
            noteEndInside(1, markerLine);
            return;
        }
        if (log_ && isKeyMarker(CurLine)) {
            if (isBlockMarker(CurLine, '2'))
                note(LoadEvent::Kind::AnswerMarkerInQuestion, CurLineNo);
            else
                note(LoadEvent::Kind::MarkerReadPast, CurLineNo, 1);
        }
        for (;;) {
            if (q && !isMarker(CurLine))
                appendText(q->Text.append(CrLf), CurLine);
            if (!ReadLine()) {
                noteEndInside(1, markerLine);
                return;
            }
            if (isMarker(CurLine))
                break;
        }
        closedBlock_ = 1;
    }

    // Step 6: the answer block. The first eight answers may carry the X mark.
    void readAnswerBlock()
    {
        const int markerLine = CurLineNo;
        noteBeforeFirst(2);
        dbrec* q = current();
        int n = 0;
        if (q) {
            q->Text.append(CrLf);
            // A second answer block goes on after the first one's answers, so every mark stays on
            // the answer the user sees it on.
            n = q->AnswerCount;
            if (log_ && n > 0)
                note(LoadEvent::Kind::AnswerBlockAgain, markerLine, n);
        }
        for (;;) {
            if (!ReadLine()) {
                noteEndInside(2, markerLine);
                break;
            }
            if (isMarker(CurLine)) {
                closedBlock_ = 2;
                break;
            }
            bump(n);
            const bool xMark = CurLine[0] == 'X' || CurLine[0] == 'x';
            if (log_) {
                if (CurLineEmpty)
                    note(LoadEvent::Kind::EmptyAnswerLine, CurLineNo);
                if (n > MaxAnswerMarks)
                    note(LoadEvent::Kind::AnswerBeyondEighth, CurLineNo, xMark ? 1 : 0);
            }
            if (!q)
                continue;
            q->Text.append(CrLf);
            if (xMark && n <= MaxAnswerMarks) {
                q->Right[n] = 1;
                q->Text.push_back(' ');
                appendText(q->Text, CurLine.substr(1));
            } else {
                appendText(q->Text, CurLine);
            }
        }
        if (q)
            q->AnswerCount = n;
        LineKept = true;
    }

    // Step 7: the remark block. Its closing line stays held back only if an answer block was read.
    void readRemarkBlock()
    {
        const int markerLine = CurLineNo;
        noteBeforeFirst(3);
        dbrec* q = current();
        for (;;) {
            if (!ReadLine()) {
                noteEndInside(3, markerLine);
                break;
            }
            if (isMarker(CurLine)) {
                closedBlock_ = 3;
                break;
            }
            if (q) {
                appendText(q->Remark, CurLine);
                q->Remark.append(CrLf);
            }
        }
    }

    // Step 8: the picture block. The last line counts; the closing line is always held back.
    void readPictureBlock()
    {
        const int markerLine = CurLineNo;
        noteBeforeFirst(4);
        dbrec* q = current();
        for (;;) {
            if (!ReadLine()) {
                noteEndInside(4, markerLine);
                break;
            }
            if (isMarker(CurLine)) {
                closedBlock_ = 4;
                break;
            }
            if (log_) {
                note(LoadEvent::Kind::PictureName, CurLineNo);
                if (CurLineEmpty)
                    note(LoadEvent::Kind::EmptyPictureLine, CurLineNo);
            }
            // A Windows-1252 character is one byte: the first 255 bytes are the first 255 characters.
            if (q)
                assignText(q->Picture, lines_.windows1252() ? CurLine.substr(0, MaxPictureChars)
                                                            : firstChars(CurLine, MaxPictureChars));
        }
        LineKept = true;
    }

    PoolState& s_;
    PoolLineReader lines_;
    LoadLog* log_;

    std::string_view CurLine = " ";
    int CurLineNo = 0;
    bool CurLineEmpty = false; // CurLine is " " because the line was empty
    bool LineKept = false;     // each load starts afresh, whatever the last one held back
    int closedBlock_ = 0;      // the block (1 to 4) whose closing marker is in CurLine
    int questionNo_;           // number of the current question, also past 500
    const int firstNo_;        // number the file's first question gets
};

// Reads all of `bytes` into `s`.
LoadResult readPool(PoolState& s, std::string_view bytes, LoadLog* log)
{
    if (log)
        *log = LoadLog{};
    QuestionReader reader(s, bytes, log);
    if (log)
        log->windows1252 = reader.windows1252();
    while (!reader.atEnd())
        reader.ReadQuestion();
    reader.finish();
    LoadResult result;
    result.tooManyQuestions = reader.tooManyQuestions();
    return result;
}

void loaded(PoolState& s)
{
    s.WrongCount = 0;
    s.NoLimit = false;
}

// The extension as the last dot of the file name starts it, so ".bmx" alone counts as well.
bool hasEncipheredExtension(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    std::string ext = path.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c); });
    return ext == ".BMX";
}

} // namespace

std::string PoolFolderOf(const std::string& path)
{
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(path, ec);
    if (ec)
        abs = path;
    return abs.lexically_normal().parent_path().string();
}

LoadResult LoadQuestionFile(PoolState& s, const std::string& path, LoadLog* log)
{
    if (!hasEncipheredExtension(path))
        return LoadQuestionFileBytes(s, path, ReadWholeFile(path), log);
    // Nothing of an enciphered pool is read: it only has to open.
    LoadResult result;
    result.error = CheckFileOpens(path);
    if (!result.error) {
        s.Enciphered = true;
        result.error = {FileError::Kind::Enciphered, path, 0, 0, {}};
    }
    result.status = StatusOf(result.error);
    return result;
}

LoadResult LoadQuestionFileBytes(PoolState& s, const std::string& path, FileBytes file, LoadLog* log)
{
    LoadResult result;
    if (file.error.kind == FileError::Kind::CannotOpen) {
        result.error = std::move(file.error);
        result.status = StatusOf(result.error);
        return result;
    }
    s.Enciphered = false;
    try {
        s.PoolFolder = PoolFolderOf(path);
        result = readPool(s, file.bytes, log);
        if (log)
            log->bytes = std::move(file.bytes);
    } catch (const std::bad_alloc&) {
        // Half a pool is no pool: leave it empty, as the open command handed it over.
        ResetPool(s);
        s.QuestionCount = 0;
        file.error = {FileError::Kind::ReadError, path, 0, ENOMEM, {}};
    }
    if (file.error) {
        // The questions read before the error stay loaded.
        result.error = std::move(file.error);
        result.status = StatusOf(result.error);
        return result;
    }
    loaded(s);
    return result;
}

LoadResult LoadQuestionBytes(PoolState& s, std::string_view bytes, LoadLog* log)
{
    LoadResult result = readPool(s, bytes, log);
    loaded(s);
    return result;
}

} // namespace brimlow
