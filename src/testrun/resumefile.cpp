// SPDX-License-Identifier: MIT
#include "testrun/resumefile.h"

#include "files/savefile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QLockFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "pool/filebytes.h"

namespace brimlow {

namespace {

const QString FormatName = QStringLiteral("brimlow running test");
const QString FilePrefix = QStringLiteral("running-test");
constexpr std::size_t LargestFile = 1 << 20; // a full pool's test takes some 20 KB

// --- reading: each getter says no for a missing value, a wrong type or a value out of range.

std::optional<std::int32_t> intIn(const QJsonValue& v, double low, double high)
{
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    if (!(d >= low && d <= high) || d != std::floor(d))
        return std::nullopt;
    return static_cast<std::int32_t>(d);
}

std::optional<std::int32_t> intIn(const QJsonObject& o, const char* key, double low, double high)
{
    return intIn(o.value(QLatin1String(key)), low, high);
}

std::optional<bool> boolOf(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isBool() ? std::optional<bool>(v.toBool()) : std::nullopt;
}

constexpr double IntMin = std::numeric_limits<std::int32_t>::min();
constexpr double IntMax = std::numeric_limits<std::int32_t>::max();

// "" is answered with no tick, "AC" answered with A and C ticked; null is not answered.
QJsonValue answerToJson(const ResumeAnswer& a)
{
    if (!a.answered)
        return QJsonValue(QJsonValue::Null);
    QString letters;
    for (std::size_t j = 0; j < a.chosen.size(); ++j)
        if (a.chosen[j])
            letters += QChar(u'A' + static_cast<char16_t>(j));
    return letters;
}

std::optional<ResumeAnswer> answerFromJson(const QJsonValue& v)
{
    ResumeAnswer a;
    if (v.isNull())
        return a;
    if (!v.isString())
        return std::nullopt;
    a.answered = true;
    for (const QChar c : v.toString()) {
        const int j = c.unicode() - u'A';
        if (j < 0 || j >= MaxAnswerMarks || a.chosen[static_cast<std::size_t>(j)])
            return std::nullopt; // not a letter A to H, or one twice
        a.chosen[static_cast<std::size_t>(j)] = true;
    }
    return a;
}

// Takes `lock` when it is free or its holder is gone. QLockFile alone judges a lock by the pid
// written in it, so a lock left by a killed process would look held for as long as a copy of the
// program (this one, say) runs under that pid again. A live holder keeps the file locked natively,
// which removeStaleLockFile() respects: the lock it removes was left by a process that is gone.
bool lockIfUnheld(QLockFile& lock)
{
    if (lock.tryLock(0))
        return true;
    qint64 pid = 0;
    QString host;
    QString app;
    // Without its holder's details the lock is still being written: leave it to its writer.
    if (lock.error() != QLockFile::LockFailedError || !lock.getLockInfo(&pid, &host, &app))
        return false;
    return lock.removeStaleLockFile() && lock.tryLock(0);
}

ResumeReadResult unparseable(int version = 0)
{
    ResumeReadResult r;
    r.status = ResumeReadStatus::Unparseable;
    r.version = version;
    return r;
}

} // namespace

ResumeState captureResume(const PoolState& s, const std::vector<bool>& flags, const ResumeOptions& options,
                          const QString& poolPath, const QByteArray& poolSha256)
{
    ResumeState r;
    r.poolPath = poolPath;
    r.poolSha256 = poolSha256;
    r.savedAt = QDateTime::currentDateTimeUtc();
    r.questionCount = std::clamp(s.QuestionCount, 0, MaxQuestions);
    for (int k = 1; k <= r.questionCount; ++k) {
        r.order.push_back(s.Order[k]);
        ResumeAnswer a;
        a.answered = s.Answers[k].Answered != 0;
        for (int j = 1; j <= MaxAnswerMarks; ++j)
            a.chosen[static_cast<std::size_t>(j - 1)] = s.Answers[k].Chosen[j] == 1;
        r.answers.push_back(a);
        const auto i = static_cast<std::size_t>(k - 1);
        r.flags.push_back(i < flags.size() && flags[i]);
    }
    r.curQuestion = s.CurQuestion;
    r.progress = s.Progress;
    r.orderPos = s.OrderPos;
    r.stepCount = s.StepCount;
    r.wrongCount = s.WrongCount;
    r.evaluationShown = s.EvaluationShown;
    r.timeOver = s.TimeOver;
    r.options = options;
    r.options.testingMode = s.TestingMode;
    r.options.showInterim = s.ShowInterim;
    r.options.noLimit = s.NoLimit;
    r.minutesLeft = s.MinutesLeft;
    r.secondsLeft = s.SecondsLeft;
    return r;
}

bool applyResume(const ResumeState& r, PoolState& s, std::vector<bool>& flags)
{
    if (r.questionCount != s.QuestionCount)
        return false;
    for (int k = 1; k <= MaxQuestions; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        const bool saved = k <= r.questionCount;
        s.Order[k] = saved ? r.order[i] : 0;
        TAnswerRec& a = s.Answers[k];
        a.Answered = saved && r.answers[i].answered ? 1 : 0;
        for (int j = 1; j <= MaxAnswerMarks; ++j)
            a.Chosen[j] = saved && r.answers[i].chosen[static_cast<std::size_t>(j - 1)] ? 1 : 0;
    }
    flags = r.flags;
    flags.resize(static_cast<std::size_t>(r.questionCount), false);
    s.CurQuestion = r.curQuestion;
    s.Progress = r.progress;
    s.OrderPos = r.orderPos;
    s.StepCount = r.stepCount;
    s.WrongCount = r.wrongCount;
    s.EvaluationShown = r.evaluationShown;
    s.TimeOver = r.timeOver;
    s.TestingMode = r.options.testingMode;
    s.ShowInterim = r.options.showInterim;
    s.NoLimit = r.options.noLimit;
    s.MinutesLeft = r.minutesLeft;
    s.SecondsLeft = r.secondsLeft;
    s.Started = true;
    return true;
}

QByteArray resumeToJson(const ResumeState& r)
{
    QJsonArray order;
    QJsonArray answers;
    QJsonArray flagged;
    for (int k = 1; k <= r.questionCount; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        order.append(i < r.order.size() ? r.order[i] : 0);
        answers.append(i < r.answers.size() ? answerToJson(r.answers[i]) : QJsonValue(QJsonValue::Null));
        if (i < r.flags.size() && r.flags[i])
            flagged.append(k);
    }
    QJsonObject o{
        {QStringLiteral("format"), FormatName},
        {QStringLiteral("version"), ResumeFormatVersion},
        {QStringLiteral("savedAt"), r.savedAt.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("pool"),
         QJsonObject{{QStringLiteral("path"), r.poolPath},
                     {QStringLiteral("sha256"), QString::fromLatin1(r.poolSha256.toHex())}}},
        {QStringLiteral("questionCount"), r.questionCount},
        {QStringLiteral("order"), order},
        {QStringLiteral("answers"), answers},
        {QStringLiteral("flags"), flagged},
        {QStringLiteral("curQuestion"), r.curQuestion},
        {QStringLiteral("progress"), r.progress},
        {QStringLiteral("orderPos"), r.orderPos},
        {QStringLiteral("stepCount"), r.stepCount},
        {QStringLiteral("wrongCount"), r.wrongCount},
        {QStringLiteral("evaluationShown"), r.evaluationShown},
        {QStringLiteral("timeOver"), r.timeOver},
        {QStringLiteral("options"), QJsonObject{{QStringLiteral("limitMinutes"), r.options.limitMinutes},
                                                {QStringLiteral("testingMode"), r.options.testingMode},
                                                {QStringLiteral("random"), r.options.randomOrder},
                                                {QStringLiteral("interim"), r.options.showInterim},
                                                {QStringLiteral("noLimit"), r.options.noLimit},
                                                {QStringLiteral("certainty"), r.options.certainty},
                                                {QStringLiteral("studyMode"), r.options.studyMode}}},
        {QStringLiteral("timeLeft"),
         QJsonObject{{QStringLiteral("minutes"), r.minutesLeft}, {QStringLiteral("seconds"), r.secondsLeft}}},
    };
    if (!r.certainties.empty()) {
        QJsonArray certainties;
        for (int k = 1; k <= r.questionCount; ++k) {
            const auto i = static_cast<std::size_t>(k - 1);
            certainties.append(i < r.certainties.size() ? int(r.certainties[i]) : 0);
        }
        o.insert(QStringLiteral("certainties"), certainties);
    }
    if (r.startedAt.isValid())
        o.insert(QStringLiteral("startedAt"), r.startedAt.toUTC().toString(Qt::ISODateWithMs));
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

ResumeReadResult resumeFromJson(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return unparseable();
    const QJsonObject o = doc.object();
    if (o.value(QLatin1String("format")) != FormatName)
        return unparseable();
    // The version first: a newer file is refused whatever else it holds.
    const std::optional<std::int32_t> version = intIn(o, "version", 1, IntMax);
    if (!version)
        return unparseable();
    if (*version > ResumeFormatVersion) {
        ResumeReadResult r;
        r.status = ResumeReadStatus::NewerVersion;
        r.version = *version;
        return r;
    }

    ResumeState s;
    const QDateTime savedAt =
        QDateTime::fromString(o.value(QLatin1String("savedAt")).toString(), Qt::ISODateWithMs);
    const QJsonObject pool = o.value(QLatin1String("pool")).toObject();
    s.poolPath = pool.value(QLatin1String("path")).toString();
    const QString hash = pool.value(QLatin1String("sha256")).toString();
    s.poolSha256 = QByteArray::fromHex(hash.toLatin1());
    if (!savedAt.isValid() || !QDir::isAbsolutePath(s.poolPath) || hash.size() != 64 ||
        s.poolSha256.size() != 32 || s.poolSha256.toHex() != hash.toLatin1().toLower())
        return unparseable(*version);
    s.savedAt = savedAt.toUTC();
    // Optional: files written before it was kept have none.
    if (const QJsonValue started = o.value(QLatin1String("startedAt")); !started.isUndefined()) {
        const QDateTime at = QDateTime::fromString(started.toString(), Qt::ISODateWithMs);
        if (!at.isValid())
            return unparseable(*version);
        s.startedAt = at.toUTC();
    }

    const std::optional<std::int32_t> count = intIn(o, "questionCount", 1, MaxQuestions);
    if (!count)
        return unparseable(*version);
    s.questionCount = *count;
    const QJsonArray order = o.value(QLatin1String("order")).toArray();
    const QJsonArray answers = o.value(QLatin1String("answers")).toArray();
    if (order.size() != s.questionCount || answers.size() != s.questionCount)
        return unparseable(*version);
    std::set<std::int32_t> drawn;
    for (int i = 0; i < s.questionCount; ++i) {
        const std::optional<std::int32_t> k = intIn(order.at(i), 0, s.questionCount);
        const std::optional<ResumeAnswer> a = answerFromJson(answers.at(i));
        if (!k || !a || (*k != 0 && !drawn.insert(*k).second))
            return unparseable(*version);
        s.order.push_back(*k);
        s.answers.push_back(*a);
    }
    s.flags.assign(static_cast<std::size_t>(s.questionCount), false);
    const QJsonValue flagsValue = o.value(QLatin1String("flags"));
    if (!flagsValue.isArray())
        return unparseable(*version);
    for (const QJsonValue v : flagsValue.toArray()) {
        const std::optional<std::int32_t> k = intIn(v, 1, s.questionCount);
        if (!k || s.flags[static_cast<std::size_t>(*k - 1)])
            return unparseable(*version);
        s.flags[static_cast<std::size_t>(*k - 1)] = true;
    }

    const QJsonObject options = o.value(QLatin1String("options")).toObject();
    const QJsonObject timeLeft = o.value(QLatin1String("timeLeft")).toObject();
    const auto cur = intIn(o, "curQuestion", 0, s.questionCount);
    // Progress grows with every Next, also over questions seen before; StepCount falls with
    // every Previous, so it can go below zero.
    const auto progress = intIn(o, "progress", 0, IntMax);
    const auto orderPos = intIn(o, "orderPos", 0, s.questionCount);
    const auto steps = intIn(o, "stepCount", IntMin, IntMax);
    const auto wrong = intIn(o, "wrongCount", 0, IntMax);
    const auto evaluationShown = boolOf(o, "evaluationShown");
    const auto timeOver = boolOf(o, "timeOver");
    const auto limit = intIn(options, "limitMinutes", IntMin, IntMax);
    const auto testing = boolOf(options, "testingMode");
    const auto random = boolOf(options, "random");
    const auto interim = boolOf(options, "interim");
    const auto noLimit = boolOf(options, "noLimit");
    // A limit typed below zero counts down past zero minutes, so minutes may be negative too.
    const auto minutes = intIn(timeLeft, "minutes", IntMin, IntMax);
    const auto seconds = intIn(timeLeft, "seconds", 0, 59);
    if (!cur || !progress || !orderPos || !steps || !wrong || !evaluationShown || !timeOver || !limit ||
        !testing || !random || !interim || !noLimit || !minutes || !seconds)
        return unparseable(*version);
    s.curQuestion = *cur;
    s.progress = *progress;
    s.orderPos = *orderPos;
    s.stepCount = *steps;
    s.wrongCount = *wrong;
    s.evaluationShown = *evaluationShown;
    s.timeOver = *timeOver;
    s.options = {*limit, *testing, *random, *interim, *noLimit};
    // Optional: files written before certainties and study mode were kept have none of them.
    for (const auto& [key, value] :
         {std::pair{"certainty", &s.options.certainty}, std::pair{"studyMode", &s.options.studyMode}}) {
        if (options.value(QLatin1String(key)).isUndefined())
            continue;
        const auto on = boolOf(options, key);
        if (!on)
            return unparseable(*version);
        *value = *on;
    }
    if (const QJsonValue certainties = o.value(QLatin1String("certainties")); !certainties.isUndefined()) {
        const QJsonArray levels = certainties.toArray();
        if (!certainties.isArray() || levels.size() != s.questionCount)
            return unparseable(*version);
        for (const QJsonValue v : levels) {
            const std::optional<std::int32_t> level = intIn(v, 0, 3);
            if (!level)
                return unparseable(*version);
            s.certainties.push_back(static_cast<std::uint8_t>(*level));
        }
    }
    s.minutesLeft = *minutes;
    s.secondsLeft = static_cast<std::uint8_t>(*seconds);

    ResumeReadResult r;
    r.status = ResumeReadStatus::Ok;
    r.state = std::move(s);
    r.version = *version;
    return r;
}

ResumeReadResult readResumeFile(const QString& path)
{
    // Anything this large is no file of ours; do not read a stray huge file into memory.
    const FileBytes file = ReadWholeFile(QFile::encodeName(path).toStdString(), LargestFile);
    if (file.error.kind == FileError::Kind::CannotOpen)
        // A FIFO, a device or a link to one: no file of ours, and never one to wait on.
        return file.error.systemError == 0 ? unparseable() : ResumeReadResult{};
    if (file.error)
        return unparseable();
    return resumeFromJson(QByteArray::fromStdString(file.bytes));
}

bool writeResumeFile(const QString& path, const ResumeState& r, QString* error)
{
    return saveFileAtomically(path, resumeToJson(r), error);
}

std::optional<QByteArray> fileSha256(const QString& path)
{
    // Read as a pool is read: a device or FIFO named as the pool is no pool, and is not waited on.
    const FileBytes file = ReadWholeFile(QFile::encodeName(path).toStdString());
    if (file.error)
        return std::nullopt;
    return QCryptographicHash::hash(
        QByteArrayView(file.bytes.data(), static_cast<qsizetype>(file.bytes.size())), QCryptographicHash::Sha256);
}

PoolMatch checkResumePool(const ResumeState& r)
{
    const std::optional<QByteArray> now = fileSha256(r.poolPath);
    if (!now)
        return PoolMatch::Gone;
    return *now == r.poolSha256 ? PoolMatch::Same : PoolMatch::Changed;
}

// --- the files of running tests

RunningTests::RunningTests(const QString& folder) : dir(folder.isEmpty() ? defaultFolder() : folder) {}

RunningTests::~RunningTests() = default;

QString RunningTests::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString RunningTests::ownFile() const
{
    return QDir(dir).filePath(ownFileName());
}

QString RunningTests::ownFileName()
{
    // The pid alone would let a new process take the file of a cut-off one that had its pid.
    static const QString token =
        QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, u'0');
    return QStringLiteral("%1-%2-%3.json").arg(FilePrefix).arg(QCoreApplication::applicationPid()).arg(token);
}

bool RunningTests::save(const ResumeState& r)
{
    QString reason;
    bool ok = QDir().mkpath(dir);
    if (ok && !ownLock) {
        ownLock = std::make_unique<QLockFile>(ownFile() + QStringLiteral(".lock"));
        // Only a dead owner makes a lock stale, never its age: a test runs for an hour.
        ownLock->setStaleLockTime(0);
        if (!ownLock->tryLock(0)) {
            ownLock.reset();
            ok = false;
        }
    }
    if (ok)
        ok = writeResumeFile(ownFile(), r, &reason);
    if (!ok && !warned && !pendingWarning)
        pendingWarning =
            QCoreApplication::translate(
                "ResumeFile", "The running test cannot be saved in %1, so it could not be resumed after "
                              "an interruption.")
                .arg(QDir::toNativeSeparators(dir)) +
            (reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason));
    return ok;
}

void RunningTests::discardOwn()
{
    QFile::remove(ownFile());
    ownLock.reset(); // unlocks and removes the lock file
}

QStringList RunningTests::claimInterrupted()
{
    const QFileInfoList files = QDir(dir).entryInfoList(
        {FilePrefix + QStringLiteral(".json"), FilePrefix + QStringLiteral("-*.json")}, QDir::Files,
        QDir::Time); // newest first
    QStringList out;
    for (const QFileInfo& info : files) {
        const QString path = info.absoluteFilePath();
        if (path == QFileInfo(ownFile()).absoluteFilePath())
            continue;
        if (claimed.count(path)) {
            out << path;
            continue;
        }
        auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
        lock->setStaleLockTime(0);
        // Held: its copy of the program still runs that test. Free or left behind: it was cut off.
        if (!lockIfUnheld(*lock))
            continue;
        claimed[path] = std::move(lock);
        // Half-written copies the cut-off program left beside its file (QSaveFile's temporaries).
        const QFileInfoList leftovers =
            QDir(dir).entryInfoList({info.fileName() + QStringLiteral(".*")}, QDir::Files);
        for (const QFileInfo& left : leftovers)
            if (!left.fileName().endsWith(QLatin1String(".lock")))
                QFile::remove(left.absoluteFilePath());
        out << path;
    }
    return out;
}

void RunningTests::discard(const QString& path)
{
    QFile::remove(path);
    claimed.erase(path);
}

void RunningTests::release(const QString& path)
{
    claimed.erase(path);
}

std::optional<QString> RunningTests::takeWarning()
{
    if (warned || !pendingWarning)
        return std::nullopt;
    warned = true;
    return std::exchange(pendingWarning, std::nullopt);
}

// --- texts

QString resumeQuestion(const ResumeState& r)
{
    return QCoreApplication::translate("ResumeFile", "An unfinished test on %1 from %2 was found. Resume it?")
        .arg(QFileInfo(r.poolPath).fileName(),
             QLocale().toString(r.savedAt.toLocalTime(), QLocale::ShortFormat));
}

QString resumeUnparseableMessage()
{
    return QCoreApplication::translate("ResumeFile",
                                       "The file of an unfinished test cannot be read. It has been removed.");
}

QString resumeNewerVersionMessage(const QString& path)
{
    return QCoreApplication::translate(
               "ResumeFile",
               "The unfinished test in %1 was saved by a newer version of this program and cannot be "
               "resumed with this one.")
        .arg(QDir::toNativeSeparators(path));
}

QString resumePoolGoneMessage(const ResumeState& r)
{
    return QCoreApplication::translate(
               "ResumeFile",
               "The pool %1 of the unfinished test is gone. The unfinished test has been removed.")
        .arg(QDir::toNativeSeparators(r.poolPath));
}

QString resumePoolChangedMessage(const ResumeState& r)
{
    return QCoreApplication::translate("ResumeFile", "The pool %1 has changed since the test was "
                                                     "interrupted. The unfinished test has been removed.")
        .arg(QDir::toNativeSeparators(r.poolPath));
}

} // namespace brimlow
