// SPDX-License-Identifier: MIT
#include "interchange/convert.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "files/fileerrortext.h"
#include "files/savefile.h"
#include "interchange/aiken.h"
#include "interchange/bmlwriter.h"
#include "interchange/carriedpicture.h"
#include "interchange/gift.h"
#include "interchange/interchange.h"
#include "interchange/moodlexml.h"
#include "interchange/picturestore.h"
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

// Whether `a` and `b` name one file: the same inode, through links, "../" or hard links alike.
bool sameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

bool sameFolder(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return a == b || fs::equivalent(a, b, ec);
}

// Only pictures carried in IN (`held`, which go beside the output under their bare names) and
// picture files in IN's folder or below it go on; the others are left out, each with a reason for
// `report`. The names are those the output's folder sees: a relative name of a pool in the same
// folder stays as written; any other picture found is named relative to the output. With
// `keepBytes` the files' bytes join `held` under those names.
void carryPictures(PoolState& s, const ImportResult& read, const std::string& in,
                   const std::string& outFolder, HeldPictures& held, bool keepBytes, std::ostream& report,
                   int& lost)
{
    const bool same = sameFolder(s.PoolFolder, outFolder);
    for (int i = 1; i <= s.QuestionCount; ++i) {
        std::string& picture = s.Questions[i].Picture;
        if (picture.empty())
            continue;
        fs::path found;
        std::string bytes;
        const auto embedded = held.find(picture);
        const QString refusal =
            embedded != held.end()
                ? (IsPictureBytes(embedded->second) ? QString() : Interchange::tr("it is no picture"))
                : PictureFileRefusal(s.PoolFolder, picture, found, bytes);
        if (!refusal.isEmpty()) {
            const auto k = static_cast<std::size_t>(i - 1);
            if (k < read.questionLines.size())
                report << in << ':' << read.questionLines[k] << ": ";
            else
                report << in << ": " << u8(Interchange::tr("question %1").arg(i)) << ": ";
            report << u8(Interchange::tr("changed: %1")
                             .arg(Interchange::tr("picture %1 left out: %2").arg(qs(picture), refusal)))
                   << '\n';
            picture.clear();
            ++lost;
            continue;
        }
        if (found.empty())
            continue;
        if (!same || fs::path(picture).is_absolute()) {
            std::error_code ec;
            const fs::path relative = fs::relative(found, outFolder, ec);
            picture = (ec || relative.empty() ? found : relative).generic_string();
        }
        if (keepBytes)
            held.try_emplace(picture, std::move(bytes));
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

// "34 questions skipped: 18 description (no answers), 16 essay question": every reason with its
// count, the most frequent first, so that a refused file tells all that is wrong with it at once.
// Empty when nothing was skipped.
std::string skippedSummary(const std::vector<ImportIssue>& issues)
{
    std::vector<std::pair<std::string, int>> counts; // in the order first seen
    int total = 0;
    for (const ImportIssue& i : issues) {
        if (!i.skipped)
            continue;
        ++total;
        auto it =
            std::find_if(counts.begin(), counts.end(), [&i](const auto& c) { return c.first == i.reason; });
        if (it == counts.end())
            counts.emplace_back(i.reason, 1);
        else
            ++it->second;
    }
    if (total == 0)
        return {};
    std::stable_sort(counts.begin(), counts.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    QStringList parts;
    for (const auto& [reason, n] : counts)
        parts << QStringLiteral("%1 %2").arg(n).arg(qs(reason));
    const QString list = parts.join(QStringLiteral(", "));
    return u8(total == 1 ? Interchange::tr("1 question skipped: %1").arg(list)
                         : Interchange::tr("%n questions skipped: %1", nullptr, total).arg(list));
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

    // Writing OUT would replace IN with what could be carried over, losing what could not.
    if (sameFile(in, out)) {
        err << u8(Interchange::tr("brimlow: %1 and %2 are the same file; nothing was written")
                      .arg(qs(in), qs(out)))
            << '\n';
        return 2;
    }

    // Refused before anything is read, so that nothing is written beside it either.
    const std::string outFolder = absoluteFolderOf(out);
    std::error_code ec;
    const QString unwritable = fs::is_directory(out, ec) ? Interchange::tr("it is a folder")
                               : !fs::is_directory(outFolder, ec)
                                   ? Interchange::tr("its folder does not exist")
                                   : QString();
    if (!unwritable.isEmpty()) {
        err << u8(Interchange::tr("brimlow: cannot write %1: %2").arg(qs(out), unwritable)) << '\n';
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
    // Nothing is written until all is decided: embedded pictures wait in memory.
    HeldPictures held;
    ImportOptions options;
    options.heldPictures = &held;
    const ImportResult read = LoadAnyQuestionFileWith(*state, in, options);
    if (!read.ok()) {
        err << "brimlow: " << u8(FileErrorText(read.error)) << '\n';
        if (const std::string all = skippedSummary(read.issues); !all.empty())
            err << "brimlow: " << all << '\n';
        return 2;
    }
    if (read.format == QuestionFileFormat::Bml && state->QuestionCount == 0) {
        err << u8(Interchange::tr("brimlow: %1 holds no questions").arg(qs(in))) << '\n';
        return 2;
    }

    for (const ImportIssue& i : read.notes)
        report << in << ':' << i.line << ": " << u8(Interchange::tr("note: %1").arg(qs(i.reason))) << '\n';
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

    carryPictures(*state, read, in, outFolder, held, target == QuestionFileFormat::MoodleXml, report, lost);
    ExportResult written;
    switch (target) {
    case QuestionFileFormat::Bml:
        written.bytes = WriteBml(*state);
        written.questionsWritten = state->QuestionCount;
        // A pool holds plain text: worth telling, but nothing the learner needs is lost.
        for (int i = 1; i <= state->QuestionCount; ++i)
            if (state->Questions[i].Formatted)
                report << out << ": "
                       << u8(Interchange::tr("question %1: %2")
                                 .arg(i)
                                 .arg(Interchange::tr("formatting dropped")))
                       << '\n';
        break;
    case QuestionFileFormat::Gift:
        written = WriteGift(*state);
        break;
    case QuestionFileFormat::Aiken:
        written = WriteAiken(*state);
        break;
    case QuestionFileFormat::MoodleXml:
        written = WriteMoodleXml(*state, outFolder, &held);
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
        if (const std::string all = skippedSummary(written.issues); !all.empty())
            err << "brimlow: " << all << '\n';
        return 2;
    }

    // The embedded pictures the output names go beside it first; if anything fails, those that
    // were not there before go again.
    std::vector<fs::path> created;
    const auto removeCreated = [&created] {
        std::error_code ignored;
        for (const fs::path& p : created)
            fs::remove(p, ignored);
    };
    if (target == QuestionFileFormat::Bml || target == QuestionFileFormat::Gift) {
        std::set<int> notWritten;
        for (const ImportIssue& i : written.issues)
            if (i.skipped)
                notWritten.insert(i.line);
        // The question's picture, and for GIFT the pictures its formatted texts name.
        std::vector<std::pair<int, std::string>> names;
        for (int i = 1; i <= state->QuestionCount; ++i) {
            names.emplace_back(i, state->Questions[i].Picture);
            const FormattedQuestion* f = state->Questions[i].Formatted.get();
            if (!f || target != QuestionFileFormat::Gift)
                continue;
            for (const std::vector<FormattedText>* texts : {&f->answers, &f->feedback})
                for (const FormattedText& t : *texts)
                    for (const auto& p : t.pictures)
                        names.emplace_back(i, p.second);
            for (const FormattedText* t : {&f->text, &f->generalFeedback})
                for (const auto& p : t->pictures)
                    names.emplace_back(i, p.second);
        }
        std::set<std::string> done;
        for (const auto& [i, name] : names) {
            const auto picture = held.find(name);
            if (picture == held.end() || notWritten.contains(i) || !done.insert(name).second)
                continue;
            const fs::path path = fs::path(outFolder) / picture->first;
            const bool existed = fs::exists(fs::symlink_status(path, ec));
            std::string error;
            const QByteArray bytes(picture->second.data(), static_cast<qsizetype>(picture->second.size()));
            if (StorePicture(bytes, qs(picture->first), outFolder, error).empty()) {
                removeCreated();
                err << u8(Interchange::tr("brimlow: cannot write %1: %2").arg(qs(path.string()), qs(error)))
                    << '\n';
                return 2;
            }
            if (!existed)
                created.push_back(path);
        }
    }

    QString why;
    if (!saveFileAtomically(
            QFile::decodeName(out.c_str()),
            QByteArray::fromRawData(written.bytes.data(), static_cast<qsizetype>(written.bytes.size())),
            &why)) {
        removeCreated();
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
