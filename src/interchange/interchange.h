// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "pool/loader.h"
#include "pool/pool.h"

namespace brimlow {

enum class QuestionFileFormat { Bml, Gift, Aiken, MoodleXml };

// Something a reader or writer has to tell about one question.
struct ImportIssue {
    int line = 0;        // readers: line of the file where the question starts; writers: its number
    std::string reason;  // for people, e.g. "short answer question"
    bool skipped = true; // false: the question was taken, changed as `reason` says
};

// How reading a question file ended. The caller picks the box as for LoadResult (CannotOpen and
// ReadError an error box, Enciphered a plain message) and words the error with FileErrorText.
struct ImportResult {
    LoadStatus status = LoadStatus::Ok;
    FileError error; // kind None when Ok
    QuestionFileFormat format = QuestionFileFormat::Bml;
    bool tooManyQuestions = false; // only the first 500 questions were loaded
    int questionsNotLoaded = 0;    // questions past the 500th (not counted for .bml pools)
    std::vector<ImportIssue> issues;
    // Information that changes no question: the categories the file sorts its questions into
    // ("category Planets/Inner"), each at its line. Never skipped, never a change.
    std::vector<ImportIssue> notes;
    std::vector<int> questionLines; // where each loaded question starts in the file (not for .bml)
    // When Ok: the SHA-256 (32 bytes) of the file's bytes the questions were read from, taken from
    // the same buffer, so a file changed since cannot slip in between. Empty otherwise.
    std::string sha256;

    bool ok() const { return status == LoadStatus::Ok; }
    int skippedCount() const;
};

struct ImportOptions {
    // Where pictures embedded in the file are written, named from their content. Empty: they are
    // named but not written (the question's Picture is then the bare name).
    std::string pictureFolder;
    // When set, embedded pictures are kept here (bare name -> bytes) and nothing is written; the
    // question's Picture is then the bare name. The converter writes them once all went well.
    std::map<std::string, std::string>* heldPictures = nullptr;
};

// What a writer made of a pool: the file's bytes, and the questions it could not carry over.
struct ExportResult {
    std::string bytes;
    std::vector<ImportIssue> issues; // line = question number
    int questionsWritten = 0;
};

// Opens `path`, reads it once, chooses the format by its extension and content, and reads it into
// `s`, which must be emptied (ResetPool, QuestionCount = 0). .bml and .bmx are loaded as
// LoadQuestionFile loads them;
// .gift, .xml, .txt and any other name are read as GIFT, Moodle XML or Aiken by their content.
// Embedded pictures are written into `pictureFolder` (the program's cache folder on Open, the
// output's folder when converting). A GIFT, Aiken or Moodle XML file that yields no question is a
// ReadError naming the file and the first reason, its issues kept; on any error the pool is left
// empty.
// Needs a QGuiApplication for HTML and Markdown text (see GuiForTextDocuments).
ImportResult LoadAnyQuestionFile(PoolState& s, const std::string& path, const std::string& pictureFolder);
// The same with every option.
ImportResult LoadAnyQuestionFileWith(PoolState& s, const std::string& path, const ImportOptions& options);

// The format LoadAnyQuestionFile reads `bytes` of a file called `path` as.
QuestionFileFormat DetectQuestionFileFormat(const std::string& path, std::string_view bytes);

// The text of the box shown after a load that skipped or changed questions, or loaded only the
// first 500 (for a .bml pool: "This pool has more than 500 questions; ..."): "12 questions were
// skipped:" and one line each, at most 20 lines in all and the count of the rest. Translated once a
// catalogue is loaded. Empty when there is nothing to tell.
std::string ImportReportText(const ImportResult& r);

} // namespace brimlow
