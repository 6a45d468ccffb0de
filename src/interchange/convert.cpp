// SPDX-License-Identifier: MIT
#include "interchange/convert.h"

#include <QFile>

#include <filesystem>
#include <memory>
#include <system_error>

#include "files/savefile.h"
#include "interchange/aiken.h"
#include "interchange/bmlwriter.h"
#include "files/fileerrortext.h"
#include "interchange/gift.h"
#include "interchange/interchange.h"
#include "interchange/moodlexml.h"
#include "interchange/textconvert.h"
#include "interchange/texts.h"
#include "pool/picturepath.h"

namespace brimlow {
namespace fs = std::filesystem;
namespace {

using namespace interchange;

std::string lowerExtension(const std::string& path)
{
    std::string ext = fs::path(path).extension().string();
    for (char& c : ext)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    return ext;
}

std::string absoluteFolderOf(const std::string& path)
{
    std::error_code ec;
    fs::path abs = fs::absolute(path, ec);
    if (ec)
        abs = path;
    return abs.lexically_normal().parent_path().string();
}

bool sameFolder(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return a == b || fs::equivalent(a, b, ec);
}

// Picture names as the output's folder sees them: a relative name of a pool in the same folder
// stays as written; any other picture that is found is named relative to the output.
void renamePictures(PoolState& s, const std::string& outFolder)
{
    const bool same = sameFolder(s.PoolFolder, outFolder);
    for (int i = 1; i <= s.QuestionCount; ++i) {
        std::string& picture = s.Questions[i].Picture;
        if (picture.empty() || (same && fs::path(picture).is_relative()))
            continue;
        const fs::path found = ResolvePicturePath(s.PoolFolder, picture);
        if (found.empty())
            continue;
        std::error_code ec;
        const fs::path relative = fs::relative(found, outFolder, ec);
        picture = (ec || relative.empty() ? found : relative).generic_string();
    }
}

const char* formatName(QuestionFileFormat f)
{
    switch (f) {
    case QuestionFileFormat::Bml:
        return ".bml";
    case QuestionFileFormat::Gift:
        return "GIFT";
    case QuestionFileFormat::Aiken:
        return "Aiken";
    case QuestionFileFormat::MoodleXml:
        return "Moodle XML";
    }
    return "";
}

// Qt's own warnings (fonts, runtime folder of the offscreen platform) are no news for the user of
// the converter.
void quietMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

int RunConvert(const std::string& in, const std::string& out, bool aiken, std::ostream& report,
               std::ostream& err)
{
    const std::string ext = lowerExtension(out);
    QuestionFileFormat target;
    if (ext == ".bml") {
        target = QuestionFileFormat::Bml;
    } else if (ext == ".gift") {
        target = QuestionFileFormat::Gift;
    } else if (ext == ".xml") {
        target = QuestionFileFormat::MoodleXml;
    } else if (ext == ".txt") {
        if (!aiken) {
            err << u8(Interchange::tr("brimlow: a .txt file is written as Aiken only with --aiken")) << '\n';
            return 2;
        }
        target = QuestionFileFormat::Aiken;
    } else {
        err << u8(Interchange::tr("brimlow: %1: write .bml, .gift, .xml (Moodle XML) or, with --aiken, .txt")
                      .arg(qs(out)))
            << '\n';
        return 2;
    }
    if (aiken && target != QuestionFileFormat::Aiken) {
        err << u8(Interchange::tr("brimlow: --aiken writes .txt files")) << '\n';
        return 2;
    }

    const QtMessageHandler previous = qInstallMessageHandler(quietMessages);
    struct Restore {
        QtMessageHandler h;
        ~Restore() { qInstallMessageHandler(h); }
    } restore{previous};
    GuiForTextDocuments gui;

    auto state = std::make_unique<PoolState>();
    ResetPool(*state);
    state->QuestionCount = 0;
    const std::string outFolder = absoluteFolderOf(out);
    const ImportResult read = LoadAnyQuestionFile(*state, in, outFolder);
    if (!read.ok()) {
        err << "brimlow: " << u8(FileErrorText(read.error)) << '\n';
        return 2;
    }
    if (read.format == QuestionFileFormat::Bml && state->QuestionCount == 0) {
        err << u8(Interchange::tr("brimlow: %1 holds no questions").arg(qs(in))) << '\n';
        return 2;
    }

    int lost = 0;
    for (const ImportIssue& i : read.issues) {
        report << in << ':' << i.line << ": "
               << u8((i.skipped ? Interchange::tr("skipped: %1") : Interchange::tr("changed: %1"))
                         .arg(qs(i.reason)))
               << '\n';
        ++lost;
    }
    if (read.tooManyQuestions) {
        report << in << ": "
               << (read.questionsNotLoaded > 0
                       ? u8(Interchange::tr("only the first 500 questions were read; %n more were not",
                                            nullptr, read.questionsNotLoaded))
                       : u8(Interchange::tr("only the first 500 questions were read")))
               << '\n';
        ++lost;
    }

    renamePictures(*state, outFolder);
    ExportResult written;
    switch (target) {
    case QuestionFileFormat::Bml:
        written.bytes = WriteBml(*state);
        written.questionsWritten = state->QuestionCount;
        break;
    case QuestionFileFormat::Gift:
        written = WriteGift(*state);
        break;
    case QuestionFileFormat::Aiken:
        written = WriteAiken(*state);
        break;
    case QuestionFileFormat::MoodleXml:
        written = WriteMoodleXml(*state, outFolder);
        break;
    }
    for (const ImportIssue& i : written.issues) {
        report << out << ": "
               << u8((i.skipped ? Interchange::tr("question %1 skipped: %2")
                                : Interchange::tr("question %1: %2"))
                         .arg(i.line)
                         .arg(qs(i.reason)))
               << '\n';
        ++lost;
    }
    if (written.questionsWritten == 0) {
        err << u8(Interchange::tr("brimlow: none of the questions can be written as %1")
                      .arg(QLatin1String(formatName(target))))
            << '\n';
        return 2;
    }

    QString why;
    if (!saveFileAtomically(
            QFile::decodeName(out.c_str()),
            QByteArray::fromRawData(written.bytes.data(), static_cast<qsizetype>(written.bytes.size())),
            &why)) {
        err << u8(Interchange::tr("brimlow: cannot write %1: %2").arg(qs(out), why)) << '\n';
        return 2;
    }
    report << u8(Interchange::tr("%1 of %2 questions written to %3 (%4).")
                     .arg(written.questionsWritten)
                     .arg(state->QuestionCount)
                     .arg(qs(out), QLatin1String(formatName(target))))
           << '\n';
    return lost > 0 ? 1 : 0;
}

int RunConvertCommand(const std::vector<std::string>& args, std::ostream& report, std::ostream& err)
{
    bool aiken = false;
    std::vector<std::string> files;
    for (const std::string& a : args) {
        if (a == "--aiken")
            aiken = true;
        else
            files.push_back(a);
    }
    if (files.size() != 2) {
        err << u8(Interchange::tr("brimlow: --convert needs IN and OUT")) << '\n';
        return 2;
    }
    return RunConvert(files[0], files[1], aiken, report, err);
}

} // namespace brimlow
