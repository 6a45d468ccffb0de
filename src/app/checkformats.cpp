// SPDX-License-Identifier: MIT
#include "app/checkformats.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <algorithm>
#include <memory>

#include "files/fileerrortext.h"
#include "interchange/interchange.h"
#include "interchange/textconvert.h"
#include "pool/pool.h"

namespace brimlow {
namespace {

bool isPoolByName(const std::string& path)
{
    return DetectQuestionFileFormat(path, {}) == QuestionFileFormat::Bml;
}

// The number of the loaded question that starts at `line`, 0 for none.
int questionAt(const std::vector<int>& questionLines, int line)
{
    const auto it = std::ranges::find(questionLines, line);
    return it == questionLines.end() ? 0 : static_cast<int>(it - questionLines.begin()) + 1;
}

// Qt's own warnings (the offscreen platform's runtime folder, fonts) are no findings.
void quietMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

std::optional<PoolReport> CheckOtherFormat(const std::string& path)
{
    if (isPoolByName(path))
        return std::nullopt;
    const QTemporaryDir pictures;
    const std::string pictureFolder =
        pictures.isValid() ? QFile::encodeName(pictures.path()).toStdString() : "";
    auto s = std::make_unique<PoolState>(); // 500 questions: too big for the stack
    ResetPool(*s);
    s->QuestionCount = 0;
    const ImportResult r = LoadAnyQuestionFile(*s, path, pictureFolder);
    if (r.format == QuestionFileFormat::Bml || r.status == LoadStatus::CannotOpen)
        return std::nullopt;

    std::vector<Finding> findings;
    // A file whose every question was skipped: the skipped ones below say why. Otherwise the
    // finding is at the line its message names.
    if (!r.ok())
        findings.push_back({Severity::Error, r.issues.empty() ? r.error.line : 0, 0,
                            r.issues.empty()
                                ? FileErrorText(r.error).toStdString()
                                : "no question can be read, so the program does not open the file"});
    for (const ImportIssue& i : r.issues) {
        if (i.skipped)
            findings.push_back({Severity::Error, i.line, 0, "question skipped: " + i.reason});
        else
            findings.push_back({Severity::Warning, i.line, questionAt(r.questionLines, i.line),
                                "question changed: " + i.reason});
    }
    for (const ImportIssue& i : r.notes)
        findings.push_back({Severity::Note, i.line, 0, i.reason});
    if (r.tooManyQuestions)
        findings.push_back({Severity::Error, 0, 0,
                            "only the first 500 questions are loaded; " +
                                std::to_string(r.questionsNotLoaded) + " more are not"});

    PoolReport report = CheckReadPool(path, *s, std::move(findings), r.questionLines);
    report.questionsInFile = s->QuestionCount + r.questionsNotLoaded;
    // The temporary folder is gone after the check: an embedded picture goes by its stored name.
    const std::string prefix = pictureFolder + '/';
    for (QuestionSummary& q : report.questions)
        if (!pictureFolder.empty() && q.picture.starts_with(prefix))
            q.picture.erase(0, prefix.size());
    return report;
}

int RunCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const QtMessageHandler previous = qInstallMessageHandler(quietMessages);
    // Made at the first file that needs it: a check of .bml pools starts no Qt at all.
    std::optional<GuiForTextDocuments> gui;
    const int code =
        RunPoolCheck(args, out, err, [&gui](const std::string& path) -> std::optional<PoolReport> {
            if (isPoolByName(path))
                return std::nullopt;
            if (!gui)
                gui.emplace();
            return CheckOtherFormat(path);
        });
    qInstallMessageHandler(previous);
    return code;
}

} // namespace brimlow
