// SPDX-License-Identifier: MIT
#include "interchange/interchange.h"

#include <QCryptographicHash>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "interchange/aiken.h"
#include "interchange/gift.h"
#include "interchange/moodlexml.h"
#include "interchange/texts.h"
#include "pool/filebytes.h"
#include "pool/linereader.h"

namespace brimlow {
namespace {

using namespace interchange;

// Enough of a file to tell GIFT from Aiken.
constexpr std::size_t SniffBytes = std::size_t{1} << 20;
constexpr int MaxReportLines = 20;

std::string lowerExtension(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return ext;
}

bool startsWithAnswerKey(std::string_view line)
{
    constexpr std::string_view key = "ANSWER:";
    if (line.size() <= key.size())
        return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char c = line[i] >= 'a' && line[i] <= 'z' ? static_cast<char>(line[i] - 32) : line[i];
        if (c != key[i])
            return false;
    }
    return true;
}

// Text with a UTF-16 byte order mark as UTF-8; empty for any other text.
std::string fromUtf16(std::string_view bytes)
{
    const bool little = bytes.starts_with("\xFF\xFE");
    if (!little && !bytes.starts_with("\xFE\xFF"))
        return {};
    QStringDecoder decoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    const QString text = decoder(QByteArrayView(bytes.data() + 2, static_cast<qsizetype>(bytes.size() - 2)));
    return text.toStdString();
}

std::string sha256Of(std::string_view bytes)
{
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                    QCryptographicHash::Sha256)
        .toStdString();
}

ImportResult fromLoadResult(const LoadResult& r)
{
    ImportResult out;
    out.status = r.status;
    out.error = r.error;
    out.format = QuestionFileFormat::Bml;
    out.tooManyQuestions = r.tooManyQuestions;
    return out;
}

ImportResult failure(PoolState& s, FileError error, QuestionFileFormat format)
{
    ResetPool(s);
    s.QuestionCount = 0;
    ImportResult r;
    r.status = StatusOf(error);
    r.error = std::move(error);
    r.format = format;
    return r;
}

} // namespace

int ImportResult::skippedCount() const
{
    return static_cast<int>(
        std::count_if(issues.begin(), issues.end(), [](const ImportIssue& i) { return i.skipped; }));
}

QuestionFileFormat DetectQuestionFileFormat(const std::string& path, std::string_view bytes)
{
    const std::string ext = lowerExtension(path);
    if (ext == "bml" || ext == "bmx")
        return QuestionFileFormat::Bml;
    // A text editor's "Unicode" is UTF-16: look at it as UTF-8.
    const std::string decoded = fromUtf16(bytes.substr(0, SniffBytes));
    std::string_view head = decoded.empty() ? bytes.substr(0, SniffBytes) : std::string_view(decoded);
    if (head.starts_with("\xEF\xBB\xBF"))
        head.remove_prefix(3);
    const std::size_t first = head.find_first_not_of(" \t\r\n");
    if ((first != std::string_view::npos && head[first] == '<') || ext == "xml")
        return QuestionFileFormat::MoodleXml;
    if (ext == "gift")
        return QuestionFileFormat::Gift;

    int aiken = 0, gift = 0, bml = 0;
    for (std::size_t i = 0; i < head.size(); ++i)
        if (head[i] == '{' && (i == 0 || head[i - 1] != '\\'))
            ++gift;
    LineSplitter lines(head);
    std::string_view line;
    while (lines.next(line)) {
        const std::size_t lead = line.find_first_not_of(" \t");
        if (lead == std::string_view::npos)
            continue;
        line.remove_prefix(lead);
        if (startsWithAnswerKey(line))
            ++aiken;
        if (lead == 0 && line.size() >= 2 && line[0] == '#' && line[1] >= '1' && line[1] <= '4')
            ++bml;
    }
    // A pool kept under .txt (as some were shared by mail) still opens as one.
    if (bml > 0 && gift == 0 && aiken == 0)
        return QuestionFileFormat::Bml;
    if (aiken > 0 && aiken >= gift)
        return QuestionFileFormat::Aiken;
    return QuestionFileFormat::Gift;
}

ImportResult LoadAnyQuestionFile(PoolState& s, const std::string& path, const std::string& pictureFolder)
{
    ImportOptions options;
    options.pictureFolder = pictureFolder;
    return LoadAnyQuestionFileWith(s, path, options);
}

ImportResult LoadAnyQuestionFileWith(PoolState& s, const std::string& path, const ImportOptions& options)
{
    const std::string ext = lowerExtension(path);
    if (ext == "bmx")
        return fromLoadResult(LoadQuestionFile(s, path)); // never read

    using Kind = FileError::Kind;
    FileBytes file = ReadWholeFile(path);
    // The hash a resumed test is checked against: of these bytes, which are all that is parsed.
    const std::string hash = sha256Of(file.bytes);
    const auto withHash = [&hash](ImportResult r) {
        if (r.ok())
            r.sha256 = hash;
        return r;
    };
    if (ext == "bml")
        return withHash(fromLoadResult(LoadQuestionFileBytes(s, path, std::move(file))));
    if (file.error)
        return failure(s, std::move(file.error), QuestionFileFormat::Gift);
    std::string& bytes = file.bytes;

    const QuestionFileFormat format = DetectQuestionFileFormat(path, bytes);
    if (format == QuestionFileFormat::Bml)
        return withHash(fromLoadResult(LoadQuestionFileBytes(s, path, std::move(file))));
    // The XML reader decodes UTF-16 itself, as the file's declaration says; the others read UTF-8.
    if (format != QuestionFileFormat::MoodleXml)
        if (std::string utf8 = fromUtf16(bytes); !utf8.empty())
            bytes = std::move(utf8);
    ImportResult r;
    try {
        switch (format) {
        case QuestionFileFormat::Gift:
            r = ReadGift(s, bytes, options);
            break;
        case QuestionFileFormat::Aiken:
            r = ReadAiken(s, bytes, options);
            break;
        case QuestionFileFormat::MoodleXml:
            r = ReadMoodleXml(s, bytes, options);
            break;
        case QuestionFileFormat::Bml:
            break;
        }
    } catch (const std::bad_alloc&) {
        return failure(s, {Kind::ReadError, path, 0, ENOMEM, {}}, format);
    }
    if (!r.ok()) {
        r.error.path = path;
        return failure(s, std::move(r.error), format);
    }
    if (s.QuestionCount == 0) {
        FileError none{Kind::NoQuestions, path, 0, 0, {}};
        const auto firstSkip =
            std::find_if(r.issues.begin(), r.issues.end(), [](const ImportIssue& i) { return i.skipped; });
        if (firstSkip != r.issues.end()) {
            none.line = firstSkip->line;
            none.detail = firstSkip->reason;
        }
        ImportResult refused = failure(s, std::move(none), format);
        refused.issues = std::move(r.issues); // the checker lists them all
        refused.notes = std::move(r.notes);
        return refused;
    }
    s.PoolFolder = PoolFolderOf(path);
    return withHash(std::move(r));
}

std::string ImportReportText(const ImportResult& r)
{
    QStringList lines;
    int budget = MaxReportLines;
    const auto list = [&](bool skipped, const QString& header) {
        bool first = true;
        int hidden = 0;
        for (const ImportIssue& i : r.issues) {
            if (i.skipped != skipped)
                continue;
            if (first)
                lines << header;
            first = false;
            if (budget > 0) {
                lines << Interchange::tr("Line %1: %2").arg(i.line).arg(qs(i.reason));
                --budget;
            } else {
                ++hidden;
            }
        }
        if (hidden > 0)
            lines << Interchange::tr("and %n more", nullptr, hidden);
    };
    const int skipped = r.skippedCount();
    const int changed = static_cast<int>(r.issues.size()) - skipped;
    list(true, skipped == 1 ? Interchange::tr("1 question was skipped:")
                            : Interchange::tr("%n questions were skipped:", nullptr, skipped));
    list(false, changed == 1 ? Interchange::tr("1 question was loaded with a change:")
                             : Interchange::tr("%n questions were loaded with changes:", nullptr, changed));
    if (r.tooManyQuestions && r.questionsNotLoaded > 0)
        lines << Interchange::tr("Only the first 500 questions were loaded; %n more were not.", nullptr,
                                 r.questionsNotLoaded);
    else if (r.tooManyQuestions) // a .bml pool: the loader does not count the rest
        lines << QCoreApplication::translate(
            "TestRun", "This pool has more than 500 questions; only the first 500 are loaded.");
    return u8(lines.join(u'\n'));
}

} // namespace brimlow
