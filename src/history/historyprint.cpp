// SPDX-License-Identifier: MIT
#include "history/historyprint.h"

#include <QDateTime>
#include <QFileInfo>
#include <nlohmann/json.hpp>
#include <unordered_map>

namespace {

// fromMSecsSinceEpoch without a time spec gives the machine's local time, so listings show the
// learner's local clock.
std::string isoTime(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).toString(Qt::ISODate).toStdString();
}

const char* kindName(brimlow::PoolKind k)
{
    // The same names serve the text and JSON listings. The return after the switch covers values
    // outside the enumerators.
    switch (k) {
    case brimlow::PoolKind::Whole:
        return "whole";
    case brimlow::PoolKind::Retake:
        return "retake";
    case brimlow::PoolKind::Practice:
        return "practice";
    case brimlow::PoolKind::DuePractice:
        return "due";
    }
    return "whole";
}

// One field of a line: nothing in it may end the field or the line.
std::string field(const QString& text)
{
    // Replacing single bytes of the UTF-8 text cannot split a character, because tab, CR and LF
    // never occur inside a multibyte UTF-8 sequence.
    std::string out = text.toStdString();
    for (char& c : out) {
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    }
    return out;
}

std::string yesNo(bool b)
{
    return b ? "yes" : "no";
}

} // namespace

// The header's column order must match the order in which each line's fields are appended below.
std::string attemptsAsText(const std::vector<AttemptRow>& rows)
{
    std::string out = "evaluated\tpool title\tpool file\tkind\tquestions\tright\tpercentage\tseconds\t"
                      "time limit minutes\ttesting mode\trandom order\tinterim result\n";
    for (const AttemptRow& r : rows) {
        // Seconds are whole: (evaluated − started) / 1000 truncates, so 95 400 ms gives 95.
        // QString::number ignores the locale, so the percentage always uses a point, as in 87.50.
        out += isoTime(r.evaluatedAtMs) + '\t' + field(r.poolTitle) + '\t' + field(r.poolPath) + '\t' +
               kindName(r.kind) + '\t' + std::to_string(r.questionCount) + '\t' + std::to_string(r.right) +
               '\t' + QString::number(r.percent, 'f', 2).toStdString() + '\t' +
               std::to_string((r.evaluatedAtMs - r.startedAtMs) / 1000) + '\t' +
               std::to_string(r.limitMinutes) + '\t' + yesNo(r.testingMode) + '\t' + yesNo(r.randomOrder) +
               '\t' + yesNo(r.showInterim) + '\n';
    }
    return out;
}

std::string attemptsAsJson(const std::vector<AttemptRow>& rows, const std::vector<AnswerRow>& answers,
                           const QString& learner)
{
    // Answers are grouped by attempt id first, so each attempt below finds its answers in one
    // lookup instead of a scan of every answer. Within an attempt they keep the order they arrive
    // in.
    std::unordered_map<qint64, nlohmann::ordered_json> answersOf;
    for (const AnswerRow& a : answers) {
        // The index is int(a.verdict), so this order must follow the values of Verdict: right,
        // wrong, not answered.
        static const char* const verdicts[] = {"right", "wrong", "not answered"};
        auto [it, added] = answersOf.try_emplace(a.attemptId, nlohmann::ordered_json::array());
        // The identity is 64-bit: a string keeps it whole for scripts whose numbers are doubles.
        it->second.push_back({{"number", a.number},
                              {"poolNumber", a.poolNumber},
                              {"identity", std::to_string(a.identity)},
                              {"question", a.question.toStdString()},
                              {"ticked", a.chosen.toStdString()},
                              {"right", a.rightLetters.toStdString()},
                              {"verdict", verdicts[int(a.verdict)]}});
    }
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const AttemptRow& r : rows) {
        const auto found = answersOf.find(r.id);
        // An attempt with no answers still gets an empty "answers" array, so every object has the
        // same keys.
        const auto answered = found != answersOf.end() ? found->second : nlohmann::ordered_json::array();
        // The learner's name is repeated in every attempt object, so each attempt in the array can
        // be read on its own.
        out.push_back({{"id", r.id},
                       {"poolFile", r.poolPath.toStdString()},
                       {"poolTitle", r.poolTitle.toStdString()},
                       {"poolSha256", r.poolSha256.toStdString()},
                       {"kind", kindName(r.kind)},
                       {"started", isoTime(r.startedAtMs)},
                       {"evaluated", isoTime(r.evaluatedAtMs)},
                       {"startedMs", r.startedAtMs},
                       {"evaluatedMs", r.evaluatedAtMs},
                       {"timeLimitMinutes", r.limitMinutes},
                       {"testingMode", r.testingMode},
                       {"randomOrder", r.randomOrder},
                       {"interimResult", r.showInterim},
                       {"questions", r.questionCount},
                       {"right", r.right},
                       {"percentage", r.percent},
                       {"result", r.resultText.toStdString()},
                       {"learner", learner.toStdString()},
                       {"answers", answered}});
    }
    // Invalid UTF-8 cannot come from QString; replace rather than throw all the same.
    return out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
}

// The path is normalized so it matches the form in which attempts are stored.
std::string historyListing(HistoryDb& db, bool json, QString* error, const QString& poolPath,
                           const QString& learner)
{
    std::vector<AttemptRow> rows;
    std::vector<AnswerRow> answers;
    const QString pool = poolPath.isEmpty() ? QString() : HistoryDb::normalPoolPath(poolPath);
    // When the file does not exist the database is not asked at all, so a mere listing never
    // creates the history file; the result is then an empty listing, a header or "[]".
    if (QFileInfo::exists(db.path())) {
        QString why;
        rows = db.attempts(pool, -1, 0, &why);
        // Answers are read only for JSON, and only when the attempts were read without error, so
        // one reason at most reaches `error`.
        if (why.isEmpty() && json)
            answers = db.answers(pool, &why);
        // An empty listing would say there are no attempts.
        if (!why.isEmpty()) {
            if (error)
                *error = why;
            return {};
        }
    }
    return json ? attemptsAsJson(rows, answers, learner) : attemptsAsText(rows);
}

// A negative meanRecall means that no question has a state; it is written as an empty field, and
// other values with three decimals, for example 0.912.
std::string dueAsText(const std::vector<DueSummary>& rows)
{
    std::string out = "title\tpath\tdue\tnext7\tnew\trecall\tmissing\n";
    for (const DueSummary& d : rows) {
        out += field(d.poolTitle) + '\t' + field(d.poolPath) + '\t' + std::to_string(d.dueNow) + '\t' +
               std::to_string(d.dueNext7) + '\t' + std::to_string(d.newCount) + '\t' +
               (d.meanRecall < 0 ? std::string() : QString::number(d.meanRecall, 'f', 3).toStdString()) +
               '\t' + yesNo(d.fileMissing) + '\n';
    }
    return out;
}

// The JSON adds "scheduled", which the text listing leaves out, and gives null rather than an
// empty string when there is no recall.
std::string dueAsJson(const std::vector<DueSummary>& rows)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const DueSummary& d : rows) {
        out.push_back(
            {{"title", d.poolTitle.toStdString()},
             {"path", d.poolPath.toStdString()},
             {"due", d.dueNow},
             {"next7", d.dueNext7},
             {"new", d.newCount},
             {"recall", d.meanRecall < 0 ? nlohmann::ordered_json() : nlohmann::ordered_json(d.meanRecall)},
             {"scheduled", d.scheduled},
             {"fileMissing", d.fileMissing}});
    }
    return out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
}

std::string dueListing(HistoryDb& db, bool json, qint64 nowMs, QString* error)
{
    std::vector<DueSummary> rows;
    // This is the same guard as in historyListing: without a file no store is opened, and the
    // listing is empty rather than an error.
    if (QFileInfo::exists(db.path())) {
        QString why;
        rows = db.dueSummaries(nowMs, &why);
        if (!why.isEmpty()) {
            if (error)
                *error = why;
            return {};
        }
    }
    return json ? dueAsJson(rows) : dueAsText(rows);
}
