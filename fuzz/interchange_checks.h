// SPDX-License-Identifier: MIT
#pragma once

// What must hold after reading any bytes as GIFT, Aiken or Moodle XML: the pool is one the rest
// of the program can show and score, the .bml writer carries it over exactly, and a reader reads
// its own writer's output back as the same pool.

#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "files/fileerrortext.h"
#include "interchange/bmlwriter.h"
#include "interchange/interchange.h"
#include "interchange/textconvert.h"
#include "invariants.h"
#include "pool/loader.h"
#include "pool/picturepath.h"
#include "pool/pool.h"

namespace brimlow::fuzzing {

[[noreturn]] inline void fail(const char* target, const std::string& what)
{
    // Line ends and other control characters shown as escapes, so the report stays on one line.
    std::string shown;
    for (char c : what) {
        if (static_cast<unsigned char>(c) < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned char>(c));
            shown += code;
        } else {
            shown += c;
        }
    }
    std::fprintf(stderr, "%s: invariant broken: %s\n", target, shown.c_str());
    std::abort();
}

inline void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// HTML and Markdown text needs a QGuiApplication; Qt's font warnings are no findings.
inline void setUp()
{
    qInstallMessageHandler(quiet);
    static GuiForTextDocuments gui;
}

inline std::unique_ptr<PoolState> emptyPool()
{
    auto s = std::make_unique<PoolState>();
    ResetPool(*s);
    s->QuestionCount = 0;
    return s;
}

// The two texts and where they first differ.
inline std::string textDifference(const std::string& a, const std::string& b)
{
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    const auto byte = [](const std::string& s, std::size_t i) {
        return i < s.size() ? std::to_string(static_cast<unsigned char>(s[i])) : std::string("end");
    };
    return "[" + a + "] against [" + b + "], first difference at byte " + std::to_string(at) + ": " +
           byte(a, at) + " against " + byte(b, at);
}

// Where the two pools differ, or an empty string. `pictures` false leaves picture names out.
inline std::string difference(const PoolState& a, const PoolState& b, bool pictures = true)
{
    if (a.QuestionCount != b.QuestionCount)
        return "question count " + std::to_string(a.QuestionCount) + " against " +
               std::to_string(b.QuestionCount);
    for (int i = 1; i <= a.QuestionCount; ++i) {
        const dbrec& x = a.Questions[i];
        const dbrec& y = b.Questions[i];
        const std::string where = "question " + std::to_string(i) + ": ";
        if (x.Text != y.Text)
            return where + "text " + textDifference(x.Text, y.Text);
        if (!(x.Right == y.Right))
            return where + "right marks";
        if (x.AnswerCount != y.AnswerCount)
            return where + "answer count";
        if (x.Remark != y.Remark)
            return where + "remark " + textDifference(x.Remark, y.Remark);
        if (pictures && x.Picture != y.Picture)
            return where + "picture " + textDifference(x.Picture, y.Picture);
    }
    return {};
}

// Text XML 1.0 cannot hold (control characters, and the noncharacters U+FFFE and U+FFFF, UTF-8
// EF BF BE and EF BF BF): such a pool cannot go through Moodle XML as it is. Formatted texts go
// into the file as written, so theirs count too.
inline bool xmlCanHold(std::string_view t)
{
    for (char c : t)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n')
            return false;
    return t.find("\xEF\xBF\xBE") == std::string_view::npos &&
           t.find("\xEF\xBF\xBF") == std::string_view::npos;
}

inline bool xmlCanHold(const PoolState& s)
{
    for (int i = 1; i <= s.QuestionCount; ++i) {
        const dbrec& q = s.Questions[i];
        for (const std::string* t : {&q.Text, &q.Remark, &q.Picture})
            if (!xmlCanHold(*t))
                return false;
        if (const auto& f = q.Formatted) {
            if (!xmlCanHold(f->text.source) || !xmlCanHold(f->generalFeedback.source))
                return false;
            for (const auto* list : {&f->answers, &f->feedback})
                for (const FormattedText& t : *list)
                    if (!xmlCanHold(t.source))
                        return false;
        }
    }
    return true;
}

// A picture name the XML writer cannot find on disk goes out by name and comes back the same; one
// it finds comes back under its content hash.
inline bool pictureNamesSurviveXml(const PoolState& s, const std::string& folder)
{
    for (int i = 1; i <= s.QuestionCount; ++i)
        if (!s.Questions[i].Picture.empty() && !ResolvePicturePath(folder, s.Questions[i].Picture).empty())
            return false;
    return true;
}

// Pictures a formatted text carries are named by their content when read; written without a
// picture folder (the fuzzer keeps none on disk) they go out under the name the text gives them,
// so such a question's picture name need not come back the same.
inline bool noPicturesInFormattedTexts(const PoolState& s)
{
    for (int i = 1; i <= s.QuestionCount; ++i)
        if (const auto& f = s.Questions[i].Formatted) {
            if (!f->text.pictures.empty() || !f->generalFeedback.pictures.empty())
                return false;
            for (const auto& t : f->answers)
                if (!t.pictures.empty())
                    return false;
        }
    return true;
}

// The checks every reader's result must pass.
inline void checkPool(const char* target, std::string_view bytes, const PoolState& s, const ImportResult& r)
{
    LoadResult asLoad;
    asLoad.tooManyQuestions = r.tooManyQuestions;
    if (!r.ok()) {
        if (s.QuestionCount != 0 || !s.Questions[1].Text.empty())
            fail(target, "a refused file left questions behind");
        if (FileErrorText(r.error).isEmpty())
            fail(target, "a refused file without a message");
        return;
    }
    if (auto broken = invariants::brokenPoolInvariant(s, asLoad); !broken.empty())
        fail(target, broken);
    if (r.tooManyQuestions != (r.questionsNotLoaded > 0))
        fail(target, "tooManyQuestions does not match the count of questions not loaded");
    const int lines = 1 + static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')) +
                      static_cast<int>(std::count(bytes.begin(), bytes.end(), '\r'));
    for (const ImportIssue& i : r.issues)
        if (i.line < 1 || i.line > lines || i.reason.empty())
            fail(target, "issue at line " + std::to_string(i.line) + " of " + std::to_string(lines));
    (void)ImportReportText(r);

    // The .bml writer carries every pool a reader makes over exactly.
    auto bml = emptyPool();
    LoadQuestionBytes(*bml, WriteBml(s));
    if (auto d = difference(s, *bml); !d.empty())
        fail(target, "through .bml: " + d);
}

// Written by a writer and read back by its reader, a pool a reader made stays the same.
template <typename Read, typename Write>
void checkRoundTrip(const char* target, const char* format, const PoolState& s, Read read, Write write,
                    bool pictures = true)
{
    const ExportResult out = write(s);
    for (const ImportIssue& i : out.issues)
        if (i.skipped)
            fail(target,
                 std::string(format) + " skipped question " + std::to_string(i.line) + ": " + i.reason);
    auto back = emptyPool();
    const ImportResult again = read(*back, out.bytes);
    if (!again.ok())
        fail(target,
             std::string("its own ") + format + " was refused: " + FileErrorText(again.error).toStdString());
    if (out.questionsWritten != s.QuestionCount)
        fail(target, std::string(format) + ": " + std::to_string(out.questionsWritten) + " of " +
                         std::to_string(s.QuestionCount) + " written");
    if (auto d = difference(s, *back, pictures); !d.empty())
        fail(target, std::string("through ") + format + ": " + d);
}

} // namespace brimlow::fuzzing
