// SPDX-License-Identifier: MIT
// Resuming a test that was cut off: the file's round trip, damaged and newer files, a changed
// pool, two copies of the program side by side, and a writer killed at random moments.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <functional>
#include <signal.h>
#include <tuple>

#include "pool/pool.h"
#include "support/resumefiles.h"
#include "testrun/resumefile.h"

using namespace brimlow;
using namespace Qt::StringLiterals;

namespace {

// A test on `count` questions in a state that differs for every `k`.
ResumeState stateFor(qint64 k, int count = 500)
{
    // Every field is derived from k, so two different k give different states and a reader can
    // tell which one it got back; progress is set to k itself, which killedWriter relies on.
    ResumeState r;
    r.poolPath = u"/pools/state test.bml"_s;
    // The 32 bytes all hold k % 251, so the hash changes with k but never needs a real file.
    r.poolSha256 = QByteArray(32, static_cast<char>(k % 251));
    // Each step of k adds 1001 ms, so savedAt carries a millisecond part that a round trip has to
    // keep; for k = 1234567 it lands about fourteen days after the base time.
    r.savedAt = QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC).addMSecs(k * 1001);
    r.startedAt = r.savedAt.addSecs(-60 * (k % 50));
    r.questionCount = count;
    for (int i = 0; i < count; ++i) {
        // Rotates 1..count by k, so the order is always a full permutation with no repeats; for k
        // = 7 and count = 12, i = 0 gives 8, i = 4 gives 12 and i = 5 gives 1.
        r.order.push_back(static_cast<std::int32_t>((i + k) % count + 1));
        ResumeAnswer a;
        // Answers where (i + k) is a multiple of 3 stay unanswered, and their chosen marks stay
        // all false because each mark is ANDed with answered below.
        a.answered = (i + k) % 3 != 0;
        for (int j = 0; j < MaxAnswerMarks; ++j)
            a.chosen[static_cast<std::size_t>(j)] = a.answered && ((i * 7 + k) >> j & 1);
        r.answers.push_back(a);
        r.flags.push_back((i + k) % 5 == 0);
    }
    // The current question stays within 1..count, and orderPos within 0..count, both inside the
    // ranges the reader checks.
    r.curQuestion = static_cast<std::int32_t>(k % count + 1);
    r.progress = static_cast<std::int32_t>(k);
    r.orderPos = static_cast<std::int32_t>(k % (count + 1));
    // Runs from -3 to 3, so negative step counts are exercised too; k = 0 gives -3.
    r.stepCount = static_cast<std::int32_t>(k % 7 - 3);
    r.wrongCount = static_cast<std::int32_t>(k / 2);
    r.evaluationShown = k % 2 == 0;
    r.timeOver = k % 11 == 0;
    // The limit runs from 0 to 89 minutes, and the four switches follow different remainders of k,
    // so neighbouring k differ in several of them.
    r.options = {static_cast<int>(k % 90), k % 2 == 1, k % 3 == 1, k % 5 == 1, k % 7 == 1};
    // Minutes left run from 60 down to 0, and seconds stay within 0..59.
    r.minutesLeft = static_cast<std::int32_t>(60 - k % 61);
    r.secondsLeft = static_cast<std::uint8_t>(k % 60);
    return r;
}

// A failed check here returns only from this helper; the calling test goes on, though it is
// already marked as failed.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The pattern also matches temporary names such as running-test-333.json.Ab12Cd and any lock files
// beside the saves, so an empty result means nothing at all was left behind.
QStringList runningFiles(const QString& dir)
{
    return QDir(dir).entryList({u"running-test*"_s}, QDir::Files, QDir::Name);
}

using support::leaveLockBehind;

// --- child modes: the test program started again with an argument

// Saves stateFor(0), stateFor(1), ... as fast as it can, printing each number once it is saved.
int writeForever(const QString& dir)
{
    // The loop ends only when a save fails. Otherwise the parent stops it with SIGKILL, which can
    // land between saving k + 1 and printing it. The flush is needed because stdout is a pipe
    // here, and without it the numbers would sit in a buffer the parent never sees.
    RunningTests files(dir);
    for (qint64 k = 0;; ++k) {
        if (!files.save(stateFor(k)))
            return 3;
        std::printf("%lld\n", static_cast<long long>(k));
        std::fflush(stdout);
    }
}

// Saves one state tagged `tag`, says so, and keeps its test running until its input closes.
int holdOne(const QString& dir, int tag)
{
    // wrongCount is overwritten with the tag so the parent can tell the two copies' files apart by
    // content.
    RunningTests files(dir);
    ResumeState r = stateFor(tag, 12);
    r.wrongCount = tag;
    if (!files.save(r))
        return 3;
    // The parent strips the "saved " prefix to learn this copy's file name.
    std::printf("saved %s\n", qPrintable(files.ownFile()));
    std::fflush(stdout);
    // Blocks until the parent closes this process's input, keeping the test running and its file
    // in use until then.
    while (std::getchar() != EOF) {
    }
    files.discardOwn();
    return 0;
}

// Children run this same binary, and main sends them to the child modes by their arguments.
QString self()
{
    return QCoreApplication::applicationFilePath();
}

} // namespace

// QtTest runs the private slots in the order they are declared, and each _data slot supplies the
// rows for the slot of the same name.
class TestResumeFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void throughPoolState();
    void damaged_data();
    void damaged();
    void notOursOrMissing();
    void newerVersionRefused();
    void changedPool();
    void throttle();
    void cannotWrite();
    void twoCopies();
    void pidReused_data();
    void pidReused();
    void newestFirst();
    void killedWriter();
    void texts();
};

// Test mode points the standard locations at a separate folder, so no test touches a real user's
// running tests; the check confirms that before any test runs.
void TestResumeFile::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(RunningTests::defaultFolder().contains(u".qttest"_s));
}

void TestResumeFile::roundTrip_data()
{
    // A negative k in a row asks roundTrip to overwrite the generated state with edge values.
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("count");
    QTest::newRow("one question") << 0 << 1;
    QTest::newRow("twelve") << 7 << 12;
    QTest::newRow("five hundred") << 1234567 << 500;
    QTest::newRow("counters at their edges") << -1 << 3; // -1: filled in below
}

void TestResumeFile::roundTrip()
{
    QFETCH(int, k);
    QFETCH(int, count);
    // The edge row starts from stateFor(0, 3), and its fields are then replaced one by one.
    ResumeState r = stateFor(std::max(k, 0), count);
    if (k < 0) {
        r.order = {0, 0, 0}; // random order off: nothing drawn
        // The three answers cover unanswered, answered with nothing ticked, and every mark ticked.
        r.answers = {ResumeAnswer{}, ResumeAnswer{true, {}},
                     ResumeAnswer{true, {true, true, true, true, true, true, true, true}}};
        r.flags = {true, true, true};
        // The int32 extremes show the counters are stored without loss of range in either
        // direction.
        r.progress = std::numeric_limits<std::int32_t>::max();
        r.stepCount = std::numeric_limits<std::int32_t>::min();
        r.curQuestion = 0;
        r.orderPos = 3;
        r.minutesLeft = -6; // a limit typed below zero
        r.secondsLeft = 0;
        r.startedAt = {}; // a file from before the start time was kept
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(u"running-test.json"_s);
    QVERIFY(writeResumeFile(path, r));
    const ResumeReadResult back = readResumeFile(path);
    // The field-by-field checks come first because QCOMPARE prints both values on failure; the
    // final equality then covers every other field.
    QCOMPARE(back.status, ResumeReadStatus::Ok);
    QCOMPARE(back.version, ResumeFormatVersion);
    QCOMPARE(back.state.savedAt, r.savedAt);
    QCOMPARE(back.state.answers, r.answers);
    QCOMPARE(back.state.order, r.order);
    QVERIFY(back.state == r);
}

void TestResumeFile::throughPoolState()
{
    // Order and Answers are indexed from 1 here, as the loop filling Order[1..4] shows.
    PoolState s;
    s.QuestionCount = 4;
    const int order[] = {3, 1, 4, 2};
    for (int k = 1; k <= 4; ++k)
        s.Order[k] = order[k - 1];
    s.Answers[1].Answered = 1;
    s.Answers[1].Chosen[2] = 1;
    s.Answers[3].Answered = 1; // answered, nothing ticked
    s.CurQuestion = 4;
    s.Progress = 3;
    s.OrderPos = 3;
    s.StepCount = 2;
    s.WrongCount = 1;
    s.TestingMode = true;
    s.ShowInterim = true;
    s.MinutesLeft = 41;
    s.SecondsLeft = 7;
    const ResumeOptions options{60, false, true, false, false};
    const QByteArray hash(32, 'h');
    // Only two flags are passed for four questions, and the check below shows the captured list is
    // padded with false to the question count.
    const ResumeState r = captureResume(s, {false, true}, options, u"/p/x.bml"_s, hash);
    QCOMPARE(r.flags, std::vector<bool>({false, true, false, false}));
    QCOMPARE(r.options.limitMinutes, 60);
    QVERIFY(r.options.randomOrder);
    QVERIFY(r.options.testingMode);
    QVERIFY(r.savedAt.isValid());

    const ResumeReadResult back = resumeFromJson(resumeToJson(r));
    QCOMPARE(back.status, ResumeReadStatus::Ok);

    // The leftovers at Answers[2] and Order[7] lie outside what was saved, so the whole-array
    // comparisons below pass only if applyResume clears them.
    PoolState t; // a freshly loaded copy of the same pool, with leftovers of an earlier test
    t.QuestionCount = 4;
    t.Answers[2].Answered = 1;
    t.Order[7] = 9;
    std::vector<bool> flags;
    QVERIFY(applyResume(back.state, t, flags));
    QCOMPARE(flags, std::vector<bool>({false, true, false, false}));
    QVERIFY(t.Order == s.Order);
    for (int k = 1; k <= MaxQuestions; ++k) {
        QCOMPARE(t.Answers[k].Answered, s.Answers[k].Answered);
        QVERIFY(t.Answers[k].Chosen == s.Answers[k].Chosen);
    }
    QCOMPARE(t.CurQuestion, 4);
    QCOMPARE(t.Progress, 3);
    QCOMPARE(t.OrderPos, 3);
    QCOMPARE(t.StepCount, 2);
    QCOMPARE(t.WrongCount, 1);
    QVERIFY(t.TestingMode);
    QVERIFY(t.ShowInterim);
    // s never set Started; the applied state does, so a resumed test counts as started.
    QVERIFY(t.Started);
    QCOMPARE(t.MinutesLeft, 41);
    QCOMPARE(t.SecondsLeft, std::uint8_t(7));

    // A pool with a different number of questions is refused, and CurQuestion is still 0
    // afterwards.
    PoolState other; // the pool now has another number of questions
    other.QuestionCount = 5;
    QVERIFY(!applyResume(back.state, other, flags));
    QCOMPARE(other.CurQuestion, 0);
}

void TestResumeFile::damaged_data()
{
    // Each row changes one value of a good file: "path/to/key" and the new value as JSON text,
    // or "-" to remove the key.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("value");
    // Each row names the case, the slash-separated path to one value, and the replacement as JSON
    // text.
    auto row = [](const char* name, const char* key, const char* value) {
        QTest::newRow(name) << QString::fromLatin1(key) << QByteArray(value);
    };
    row("format: another", "format", "\"someone else's test\"");
    row("format: missing", "format", "-");
    row("version: missing", "version", "-");
    row("version: 0", "version", "0");
    row("version: text", "version", "\"1\"");
    row("version: fraction", "version", "1.5");
    row("savedAt: not a date", "savedAt", "\"yesterday\"");
    row("startedAt: not a date", "startedAt", "\"this morning\"");
    row("pool path: relative", "pool/path", "\"pools/x.bml\"");
    row("pool path: missing", "pool/path", "-");
    row("sha256: short", "pool/sha256", "\"abcdef\"");
    row("sha256: not hex", "pool/sha256",
        "\"zz00000000000000000000000000000000000000000000000000000000000000\"");
    row("questionCount: 0", "questionCount", "0");
    row("questionCount: 501", "questionCount", "501");
    // The count no longer matches the 12 entries in the lists, though 13 on its own would be in
    // range.
    row("questionCount: 13 for 12 entries", "questionCount", "13");
    row("order: too short", "order", "[1,2,3]");
    // In stateFor(3, 12), order[1] is 5 and order[9] is already 1, so setting order[1] to 1 draws
    // question 1 twice.
    row("order: entry 13 of 12", "order/3", "13");
    row("order: entry -1", "order/0", "-1");
    row("order: drawn twice", "order/1", "1");
    row("order: fraction", "order/2", "2.5");
    row("order: not a list", "order", "{}");
    // stateFor(3, 12) marks answer 4 as answered, since (4 + 3) % 3 is not 0, so a value is there
    // to be replaced.
    row("answers: letter I", "answers/4", "\"AI\"");
    row("answers: lower case", "answers/4", "\"a\"");
    row("answers: letter twice", "answers/4", "\"BB\"");
    row("answers: a number", "answers/4", "3");
    row("answers: one missing", "answers", "[null]");
    // These rows treat flags as a list of question numbers within 1..questionCount, with no
    // repeats.
    row("flags: 0", "flags", "[0]");
    row("flags: 13 of 12", "flags", "[13]");
    row("flags: twice", "flags", "[2,2]");
    row("flags: missing", "flags", "-");
    row("curQuestion: 13 of 12", "curQuestion", "13");
    row("curQuestion: -1", "curQuestion", "-1");
    row("orderPos: 13 of 12", "orderPos", "13");
    row("progress: -1", "progress", "-1");
    // 2147483648 is one past the largest int32, and -2147483649 further down is one below the
    // smallest.
    row("progress: beyond 32 bits", "progress", "2147483648");
    row("stepCount: text", "stepCount", "\"3\"");
    row("wrongCount: -1", "wrongCount", "-1");
    // A number where a boolean is expected must be refused rather than converted.
    row("evaluationShown: 1", "evaluationShown", "1");
    row("timeOver: missing", "timeOver", "-");
    row("options: random missing", "options/random", "-");
    row("options: limit fraction", "options/limitMinutes", "0.5");
    row("options: missing", "options", "-");
    row("seconds: 60", "timeLeft/seconds", "60");
    row("seconds: -1", "timeLeft/seconds", "-1");
    row("minutes: beyond 32 bits", "timeLeft/minutes", "-2147483649");
    row("timeLeft: missing", "timeLeft", "-");
}

void TestResumeFile::damaged()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, value);
    // Writing the unchanged object back out must still parse, so a failure below can only come
    // from the one change.
    const QJsonObject good = QJsonDocument::fromJson(resumeToJson(stateFor(3, 12))).object();
    QCOMPARE(resumeFromJson(QJsonDocument(good).toJson()).status, ResumeReadStatus::Ok);

    // Walks to the value through objects and arrays and puts the new one in its place.
    const QStringList parts = key.split(u'/');
    // Wrapping the text in brackets lets a bare number, string or object be parsed as the single
    // element of an array; Undefined marks a key to remove.
    const QJsonValue replacement = value == "-" ? QJsonValue(QJsonValue::Undefined)
                                                : QJsonDocument::fromJson("[" + value + "]").array().at(0);
    // Returns a copy of v with the value at the path replaced. Arrays are indexed by the path part
    // read as a number, and an Undefined result from one level down removes the key from its
    // object.
    std::function<QJsonValue(const QJsonValue&, int)> change = [&](const QJsonValue& v,
                                                                   int depth) -> QJsonValue {
        if (depth == parts.size())
            return replacement;
        const QString part = parts.at(depth);
        if (v.isArray()) {
            QJsonArray a = v.toArray();
            const int i = part.toInt();
            a.replace(i, change(a.at(i), depth + 1));
            return a;
        }
        QJsonObject o = v.toObject();
        const QJsonValue next = change(o.value(part), depth + 1);
        if (next.isUndefined())
            o.remove(part);
        else
            o.insert(part, next);
        return o;
    };
    const QByteArray json = QJsonDocument(change(good, 0).toObject()).toJson();
    // Shows the path actually hit something, so a mistyped key cannot pass by leaving a good file
    // unchanged.
    QVERIFY(json != QJsonDocument(good).toJson());
    QCOMPARE(resumeFromJson(json).status, ResumeReadStatus::Unparseable);
}

void TestResumeFile::notOursOrMissing()
{
    // Each entry must come back as Unparseable, never as Ok or Missing.
    const QByteArray good = resumeToJson(stateFor(5, 20));
    const QList<QByteArray> bad = {
        QByteArray(),
        "not json",
        "[]",
        "{}",
        "null",
        good.left(good.size() / 2),            // cut off mid-write
        good.left(good.size() - 2),            // lost its last brace
        QByteArray(good).replace("{", "["),    // no longer an object
        QByteArray("\xff\xfe\x00{", 4) + good, // junk in front
    };
    for (const QByteArray& bytes : bad)
        QCOMPARE(resumeFromJson(bytes).status, ResumeReadStatus::Unparseable);

    QTemporaryDir dir;
    QCOMPARE(readResumeFile(dir.filePath(u"none.json"_s)).status, ResumeReadStatus::Missing);
    // A stray huge file is not read into memory.
    const QString huge = dir.filePath(u"huge.json"_s);
    // 2 << 20 is 2 MiB of spaces; trailing whitespace is still valid JSON, so refusing it must
    // come from the file's size, not its content.
    writeFile(huge, good + QByteArray(2 << 20, ' '));
    QCOMPARE(readResumeFile(huge).status, ResumeReadStatus::Unparseable);
}

void TestResumeFile::newerVersionRefused()
{
    QJsonObject o = QJsonDocument::fromJson(resumeToJson(stateFor(2, 12))).object();
    // The order is made unreadable as well, and the result is still NewerVersion, so the version
    // is judged before the layout.
    o.insert(u"version"_s, ResumeFormatVersion + 1);
    o.insert(u"order"_s, u"a layout this version does not know"_s);
    const ResumeReadResult r = resumeFromJson(QJsonDocument(o).toJson());
    QCOMPARE(r.status, ResumeReadStatus::NewerVersion);
    QCOMPARE(r.version, ResumeFormatVersion + 1);

    // Given back untouched, and offered again the next time.
    QTemporaryDir dir;
    // The file's name matches the pattern the claim looks for, and no running copy owns it.
    const QString path = dir.filePath(u"running-test-999999.json"_s);
    writeFile(path, QJsonDocument(o).toJson());
    {
        RunningTests files(dir.path());
        QCOMPARE(files.claimInterrupted(), QStringList({path}));
        QCOMPARE(readResumeFile(path).status, ResumeReadStatus::NewerVersion);
        // release hands the claim back without deleting, so the file survives and a later
        // RunningTests offers it again.
        files.release(path);
    }
    QVERIFY(QFile::exists(path));
    QCOMPARE(RunningTests(dir.path()).claimInterrupted(), QStringList({path}));
    QVERIFY(resumeNewerVersionMessage(path).contains(path));
}

void TestResumeFile::changedPool()
{
    QTemporaryDir dir;
    const QString pool = dir.filePath(u"pool.bml"_s);
    writeFile(pool, "Question one\r\n\r\nA\r\nB\r\n");
    ResumeState r = stateFor(1, 3);
    r.poolPath = pool;
    // fileSha256 gives the raw 32 bytes, so it is compared in hex with a hash of the very same
    // text.
    r.poolSha256 = *fileSha256(pool);
    QCOMPARE(r.poolSha256.toHex(),
             QCryptographicHash::hash("Question one\r\n\r\nA\r\nB\r\n", QCryptographicHash::Sha256).toHex());
    QCOMPARE(checkResumePool(r), PoolMatch::Same);

    // The size stays the same, so only the content can show the change.
    writeFile(pool, "Question one\r\n\r\nA\r\nC\r\n"); // one byte differs, same size
    QCOMPARE(checkResumePool(r), PoolMatch::Changed);
    QVERIFY(resumePoolChangedMessage(r).contains(pool));

    QVERIFY(QFile::remove(pool));
    QCOMPARE(checkResumePool(r), PoolMatch::Gone);
    QCOMPARE(fileSha256(pool), std::nullopt);
    QVERIFY(resumePoolGoneMessage(r).contains(pool));
}

void TestResumeFile::throttle()
{
    // With the default setting, tick reports a save on the fifth tick since the last save. Here
    // that falls on tick 5; saved() before tick 8 restarts the count, so the next save falls on
    // tick 12 instead of 10.
    SaveThrottle t;
    QString pattern;
    for (int tick = 1; tick <= 12; ++tick) {
        if (tick == 8)
            t.saved(); // an answer was stored between ticks 7 and 8
        pattern += t.tick() ? u'S' : u'.';
    }
    QCOMPARE(pattern, u"....S......S"_s);
    // With 1, every tick asks for a save.
    SaveThrottle everyTick(1);
    QVERIFY(everyTick.tick() && everyTick.tick());
}

void TestResumeFile::cannotWrite()
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath(u"blocker"_s);
    writeFile(blocker, "a file where the folder should be");
    // The data folder would have to be created under a regular file, so every save fails.
    RunningTests files(blocker + u"/data"_s);
    QVERIFY(!files.save(stateFor(1, 12)));
    const std::optional<QString> warning = files.takeWarning();
    QVERIFY(warning.has_value());
    QVERIFY2(warning->contains(blocker), qPrintable(*warning));
    QVERIFY(!files.save(stateFor(2, 12)));
    // The warning is handed out only once per RunningTests object, however many saves fail.
    QCOMPARE(files.takeWarning(), std::nullopt); // once a run
}

void TestResumeFile::twoCopies()
{
    QTemporaryDir dir;
    QProcess a;
    QProcess b;
    QString fileA;
    QString fileB;
    // Starts two holding copies with tags 1 and 2 and waits, up to ten seconds per read, for each
    // to report its saved file.
    for (auto [p, tag, file] : {std::tuple{&a, 1, &fileA}, std::tuple{&b, 2, &fileB}}) {
        p->start(self(), {u"--hold"_s, dir.path(), QString::number(tag)});
        QVERIFY(p->waitForStarted());
        while (!p->canReadLine())
            QVERIFY2(p->waitForReadyRead(10000), "the copy did not save its test");
        const QString line = QString::fromLocal8Bit(p->readLine()).trimmed();
        QVERIFY2(line.startsWith(u"saved "_s), qPrintable(line));
        *file = line.mid(6);
        // Named by the copy's pid and a token of its own.
        QVERIFY2(QFileInfo(*file).fileName().startsWith(u"running-test-%1-"_s.arg(p->processId())),
                 qPrintable(*file));
        QCOMPARE(QFileInfo(*file).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    }
    QCOMPARE(readResumeFile(fileA).state.wrongCount, 1);
    QCOMPARE(readResumeFile(fileB).state.wrongCount, 2);

    // Both still run their tests: nothing to offer, nothing touched.
    RunningTests third(dir.path());
    // Both copies are alive, so their files are not offered.
    QCOMPARE(third.claimInterrupted(), QStringList());

    ::kill(static_cast<pid_t>(a.processId()), SIGKILL);
    QVERIFY(a.waitForFinished());
    QCOMPARE(third.claimInterrupted(), QStringList({fileA}));
    // Claimed by the third copy: a fourth does not offer it as well.
    QCOMPARE(RunningTests(dir.path()).claimInterrupted(), QStringList());
    QCOMPARE(readResumeFile(fileB).state.wrongCount, 2);

    // Closing its input ends holdOne's read loop, and it then discards its own file.
    b.closeWriteChannel(); // a clean end removes its file
    QVERIFY(b.waitForFinished());
    QCOMPARE(b.exitCode(), 0);
    QVERIFY(!QFile::exists(fileB));

    // Afterwards not even a lock file or temporary is left in the folder.
    third.discard(fileA);
    QCOMPARE(runningFiles(dir.path()), QStringList());
}

void TestResumeFile::pidReused_data()
{
    QTest::addColumn<QString>("name");
    // The name is filled with this process's own pid, as if a killed copy had run under it.
    QTest::newRow("named by the pid, as older versions do") << u"running-test-%1.json"_s;
    QTest::newRow("named by the pid and a token") << u"running-test-%1-0badf00d.json"_s;
}

// A copy of the program was killed, and this process got its pid: it saves into a file of its
// own, and offers the killed copy's test.
void TestResumeFile::pidReused()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString cutOff = dir.filePath(name.arg(QCoreApplication::applicationPid()));
    writeFile(cutOff, resumeToJson(stateFor(3, 12)));
    leaveLockBehind(cutOff + u".lock"_s);

    RunningTests files(dir.path());
    // The save must go to a new file: the own file differs from cutOff, and both keep their own
    // states.
    QVERIFY(files.save(stateFor(4, 12)));
    QCOMPARE(files.takeWarning(), std::nullopt);
    QVERIFY(files.ownFile() != cutOff);
    QCOMPARE(readResumeFile(files.ownFile()).state, stateFor(4, 12));
    QCOMPARE(readResumeFile(cutOff).state, stateFor(3, 12));

    QCOMPARE(files.claimInterrupted(), QStringList({cutOff}));
    // Claimed now: another copy, though it runs under this pid as well, does not offer it too.
    QCOMPARE(RunningTests(dir.path()).claimInterrupted(), QStringList());
    files.discard(cutOff);
    files.discardOwn();
    QCOMPARE(runningFiles(dir.path()), QStringList());
}

void TestResumeFile::newestFirst()
{
    QTemporaryDir dir;
    // Ages of 5, 30 and 90 minutes make the expected offer order 222, 111, then the unnumbered
    // name, whatever order the names are written in.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QStringList names = {u"running-test-111.json"_s, u"running-test.json"_s,
                               u"running-test-222.json"_s};
    const int ageMinutes[] = {30, 90, 5};
    for (int i = 0; i < names.size(); ++i) {
        const QString path = dir.filePath(names.at(i));
        writeFile(path, resumeToJson(stateFor(i, 12)));
        // The file is opened again because setFileTime works only on an open file; writeFile has
        // already closed it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(now.addSecs(-60 * ageMinutes[i]), QFileDevice::FileModificationTime));
    }
    // A temporary left by a cut-off save and an unrelated JSON file must not be offered.
    writeFile(dir.filePath(u"running-test-333.json.Ab12Cd"_s), "half written"); // a save cut off
    writeFile(dir.filePath(u"other.json"_s), "{}");

    RunningTests files(dir.path());
    QCOMPARE(files.claimInterrupted(),
             QStringList({dir.filePath(names[2]), dir.filePath(names[0]), dir.filePath(names[1])}));
    // Claiming again with the same object offers the same files again.
    QCOMPARE(files.claimInterrupted().size(), 3); // asking again gives the same
    files.discard(dir.filePath(names[2]));
    QCOMPARE(files.claimInterrupted(), QStringList({dir.filePath(names[0]), dir.filePath(names[1])}));

    // Its own file is never offered back to the copy that writes it.
    QVERIFY(files.save(stateFor(9, 12)));
    QVERIFY(!files.claimInterrupted().contains(files.ownFile()));
    files.discardOwn();
    QVERIFY(!QFile::exists(files.ownFile()));
}

void TestResumeFile::killedWriter()
{
    // The seed goes into every failure message, so a failing run can be repeated with the same
    // kill points.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    for (int round = 0; round < 12; ++round) {
        QTemporaryDir dir;
        QProcess writer;
        writer.start(self(), {u"--write-forever"_s, dir.path()});
        QVERIFY(writer.waitForStarted());
        // Let it save a random number of states, then kill it wherever it is.
        const qint64 wanted = random.bounded(1, 40);
        qint64 reported = -1;
        // Reads until at least `wanted` saves are reported; the inner loop takes every complete
        // line and keeps the last number.
        while (reported < wanted) {
            if (!writer.canReadLine())
                QVERIFY2(writer.waitForReadyRead(10000), "the writer stopped saving");
            while (writer.canReadLine())
                reported = writer.readLine().trimmed().toLongLong();
        }
        ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
        QVERIFY(writer.waitForFinished());
        // Output printed just before the kill may still be buffered here, and reading it makes
        // `reported` the last number the writer printed.
        for (const QByteArray& line : writer.readAllStandardOutput().split('\n'))
            if (!line.isEmpty())
                reported = line.toLongLong();

        // The file holds the last state reported saved, or the one saved after it whose
        // report the kill cut off; never anything else.
        RunningTests files(dir.path());
        const QStringList found = files.claimInterrupted();
        QCOMPARE(found.size(), 1);
        const ResumeReadResult r = readResumeFile(found.first());
        QVERIFY2(r.status == ResumeReadStatus::Ok, qPrintable(u"seed %1, round %2"_s.arg(seed).arg(round)));
        // stateFor sets progress to k, so it tells which save the file holds.
        const qint64 k = r.state.progress;
        QVERIFY2(k == reported || k == reported + 1,
                 qPrintable(u"seed %1: read %2 after %3"_s.arg(seed).arg(k).arg(reported)));
        // Full equality shows the file holds one save whole, not parts of two.
        QVERIFY(r.state == stateFor(k));
        files.discard(found.first());
        // No half-written copy is left behind either.
        const QStringList left = runningFiles(dir.path());
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u", "_s)));
    }
}

void TestResumeFile::texts()
{
    // The C locale makes the expected date text independent of the machine's settings; only the
    // pool's file name appears, not its folder.
    QLocale::setDefault(QLocale::c());
    ResumeState r = stateFor(0, 12);
    r.poolPath = u"/home/me/pools/solar-system.bml"_s;
    r.savedAt = QDateTime(QDate(2026, 3, 4), QTime(9, 41), Qt::UTC);
    const QString expected = u"An unfinished test on solar-system.bml from %1 was found. Resume it?"_s.arg(
        QLocale::c().toString(r.savedAt.toLocalTime(), QLocale::ShortFormat));
    QCOMPARE(resumeQuestion(r), expected);
    QVERIFY(!resumeUnparseableMessage().isEmpty());
}

int main(int argc, char** argv)
{
    // The child modes are checked before QTest runs, so the same binary serves as the helper
    // processes that twoCopies and killedWriter start.
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && args.at(1) == u"--write-forever"_s)
        return writeForever(args.at(2));
    if (args.size() == 4 && args.at(1) == u"--hold"_s)
        return holdOne(args.at(2), args.at(3).toInt());
    TestResumeFile test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_resumefile.moc"
