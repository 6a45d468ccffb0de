// SPDX-License-Identifier: MIT
// The history's memory states: what recording, replacing and forgetting attempts make of them
// against a replay of the same reviews, their rebuilding, the migration that adds them, edited and
// new pools, a clock set back, a history that cannot be read, and `brimlow --due` days later.
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <map>

#include "history/historydb.h"
#include "historyfixture.h"
#include "learning/schedule.h"

using namespace historyfixture;
namespace fsrs = brimlow::fsrs;

namespace {

constexpr qint64 Day = 24LL * 3600 * 1000;

// A second, plain connection to look at what the file holds.
class Inspector {
public:
    explicit Inspector(const QString& path) : name_(QStringLiteral("inspect-%1").arg(++counter))
    {
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db_.setDatabaseName(path);
        db_.open();
    }
    ~Inspector()
    {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    QVariant value(const QString& sql)
    {
        QSqlQuery q(db_);
        if (!q.exec(sql) || !q.next())
            return {};
        return q.value(0);
    }
    bool run(const QString& sql)
    {
        QSqlQuery q(db_);
        const bool ok = q.exec(sql);
        if (!ok)
            qWarning() << sql << q.lastError().text();
        return ok;
    }
    // The memory states of the pool at `poolPath`, by identity.
    std::map<qint64, fsrs::ScheduledState> states(const QString& poolPath)
    {
        std::map<qint64, fsrs::ScheduledState> out;
        QSqlQuery q(db_);
        q.prepare(QStringLiteral("SELECT identity, stability, difficulty, last_day, due_day, reviews FROM "
                                 "memory_states WHERE pool_id = (SELECT id FROM pools WHERE path = ?)"));
        q.addBindValue(HistoryDb::normalPoolPath(poolPath));
        if (!q.exec())
            qWarning() << q.lastError().text();
        while (q.next())
            out[q.value(0).toLongLong()] = {{q.value(1).toDouble(), q.value(2).toDouble()},
                                            q.value(3).toLongLong(),
                                            q.value(4).toLongLong(),
                                            q.value(5).toInt()};
        return out;
    }

private:
    static inline int counter = 0;
    QString name_;
    QSqlDatabase db_;
};

int machineOffset(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).offsetFromUtc();
}

qint64 dayOf(qint64 ms)
{
    return fsrs::reviewDay(ms, machineOffset(ms));
}

// The reviews of one evaluation as the log holds them.
void addReviews(std::vector<fsrs::Review>& out, const brimlow::EvaluationSnapshot& e)
{
    for (const brimlow::QuestionOutcome& o : e.questions)
        out.push_back({HistoryDb::questionIdentity(o.question), e.evaluatedAtMs,
                       machineOffset(e.evaluatedAtMs),
                       brimlow::gradeFor(o.verdict == brimlow::Verdict::Right, o.certainty)});
}

// What replaying the reviews in time order gives (those at the same moment in the order given).
std::unordered_map<std::int64_t, fsrs::ScheduledState> replayed(std::vector<fsrs::Review> reviews,
                                                                double retention = 0.9)
{
    std::stable_sort(reviews.begin(), reviews.end(),
                     [](const fsrs::Review& a, const fsrs::Review& b) { return a.utcMs < b.utcMs; });
    fsrs::Parameters p = fsrs::Parameters::defaults();
    p.desiredRetention = retention;
    return fsrs::replay(reviews, 1'000'000'000, p);
}

void compareStates(const std::map<qint64, fsrs::ScheduledState>& got,
                   const std::unordered_map<std::int64_t, fsrs::ScheduledState>& expected)
{
    QCOMPARE(got.size(), expected.size());
    for (const auto& [identity, e] : expected) {
        const auto it = got.find(identity);
        QVERIFY2(it != got.end(), "a reviewed question has a state");
        const fsrs::ScheduledState& g = it->second;
        QVERIFY2(
            std::abs(g.memory.stability - e.memory.stability) <= 1e-9 * e.memory.stability,
            qPrintable(
                QStringLiteral("stability %1, expected %2").arg(g.memory.stability).arg(e.memory.stability)));
        QVERIFY(std::abs(g.memory.difficulty - e.memory.difficulty) <= 1e-9 * e.memory.difficulty);
        QCOMPARE(g.lastReviewDay, e.lastReviewDay);
        QCOMPARE(g.dueDay, e.dueDay);
        QCOMPARE(g.reviews, e.reviews);
    }
}

QList<int> numbers(int from, int to)
{
    QList<int> out;
    for (int k = from; k <= to; ++k)
        out << k;
    return out;
}

} // namespace

class TestHistorySchedule : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void statesFollowTheLog_data();
    void statesFollowTheLog();
    void forgetDropsStates();
    void certaintyGivesGrades();
    void staleStatesRebuilt_data();
    void staleStatesRebuilt();
    void migratesFromVersion2();
    void clockSetBack();
    void newAndEditedPools();
    void unreadableHistory_data();
    void unreadableHistory();
    void commandLineDaysLater();

private:
    QString writePool(const QString& name, const QString& title, const QList<Question>& questions)
    {
        const QString path = dir->filePath(name);
        if (!writeFile(path, poolText(title, questions)))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    QString dbPath() const { return dir->filePath(QStringLiteral("data/history.sqlite")); }

    std::unique_ptr<QTemporaryDir> dir;
};

void TestHistorySchedule::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("brimlow-tests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_historyschedule"));
}

void TestHistorySchedule::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    qputenv("HOME", dir->path().toLocal8Bit());
}

void TestHistorySchedule::cleanup()
{
    dir.reset();
}

void TestHistorySchedule::statesFollowTheLog_data()
{
    // Each attempt: "hours:verdicts", one letter per question of the pool (R right, W wrong, N not
    // answered, - not in the attempt), and "@k" to evaluate the k-th attempt of the list again.
    QTest::addColumn<QStringList>("attempts");
    QTest::addColumn<bool>("duplicate"); // question 3 is question 1 again
    QTest::newRow("first review") << QStringList{QStringLiteral("0:RWN")} << false;
    QTest::newRow("same day") << QStringList{QStringLiteral("0:RWR"), QStringLiteral("3:RRW")} << false;
    QTest::newRow("days apart") << QStringList{QStringLiteral("0:RWR"), QStringLiteral("48:RRW"),
                                               QStringLiteral("240:WRR"), QStringLiteral("2400:RRR")}
                                << false;
    QTest::newRow("retakes of some") << QStringList{QStringLiteral("0:RWN"), QStringLiteral("30:-W-"),
                                                    QStringLiteral("100:R-W")}
                                     << false;
    QTest::newRow("evaluated out of order")
        << QStringList{QStringLiteral("100:RRW"), QStringLiteral("0:WRR"), QStringLiteral("50:R-R")} << false;
    QTest::newRow("same moment") << QStringList{QStringLiteral("0:RW-"), QStringLiteral("0:WR-")} << false;
    QTest::newRow("question twice in the pool")
        << QStringList{QStringLiteral("0:RWW"), QStringLiteral("72:WRR")} << true;
    // A second evaluation of the same test replaces its reviews: the newest, and an older one.
    QTest::newRow("newest evaluated again")
        << QStringList{QStringLiteral("0:RRR"), QStringLiteral("48:WWW"), QStringLiteral("49:RWR@2")}
        << false;
    // Replaced reviews (here the first of question 2) are taken from the log, also when a newer
    // attempt comes before the states are read again.
    QTest::newRow("evaluated again, then a newer one")
        << QStringList{QStringLiteral("0:R--"), QStringLiteral("1:RW-@1"), QStringLiteral("48:RRR")} << false;
    QTest::newRow("older evaluated again")
        << QStringList{QStringLiteral("0:RRR"), QStringLiteral("48:WWW"), QStringLiteral("1:WNW@1")} << false;
}

// Recording moves the states on as replaying the log would make them.
void TestHistorySchedule::statesFollowTheLog()
{
    QFETCH(QStringList, attempts);
    QFETCH(bool, duplicate);
    QList<Question> questions = plainQuestions(3);
    if (duplicate)
        questions[2] = questions[0];
    const QString path = writePool(QStringLiteral("p.bml"), QStringLiteral("P"), questions);
    auto s = loadPool(path);
    HistoryDb db(dbPath());
    std::vector<brimlow::EvaluationSnapshot> kept; // by attempt, as the log holds it now
    std::vector<qint64> ids;
    for (const QString& a : attempts) {
        const QStringList parts = a.split(QRegularExpression(QStringLiteral("[:@]")));
        const qint64 when = at(parts[0].toInt());
        QList<Outcome> outcomes;
        for (int k = 1; k <= parts[1].size(); ++k) {
            if (parts[1][k - 1] != u'-')
                outcomes << Outcome{k, char(parts[1][k - 1].toLatin1())};
        }
        const brimlow::EvaluationSnapshot e = snapshot(*s, path, outcomes, when);
        if (parts.size() == 3) {
            const int k = parts[2].toInt() - 1;
            QCOMPARE(db.record(e, ids[std::size_t(k)]), ids[std::size_t(k)]);
            kept[std::size_t(k)] = e;
        } else {
            ids.push_back(db.record(e));
            QVERIFY(ids.back() != 0);
            kept.push_back(e);
        }
    }
    std::vector<fsrs::Review> reviews;
    for (const brimlow::EvaluationSnapshot& e : kept)
        addReviews(reviews, e);
    const auto expected = replayed(reviews);

    // What is read from them, ten days after the first attempt. Questions whose reviews were
    // replaced or came out of order are replayed from the log first.
    const qint64 now = at(0) + 10 * Day;
    const qint64 today = dayOf(now);
    int dueNow = 0;
    int dueNext7 = 0;
    double recall = 0;
    for (const auto& [identity, st] : expected) {
        dueNow += st.dueDay <= today ? 1 : 0;
        dueNext7 += st.dueDay > today && st.dueDay <= today + 7 ? 1 : 0;
        recall += fsrs::retrievability(double(fsrs::elapsedDays(st.lastReviewDay, today)),
                                       st.memory.stability, fsrs::Parameters::defaults());
    }
    QString error;
    const std::vector<DueSummary> due = db.dueSummaries(now, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    compareStates(Inspector(dbPath()).states(path), expected);
    QCOMPARE(Inspector(dbPath()).value(QStringLiteral("SELECT count(*) FROM stale_states")).toInt(), 0);
    QCOMPARE(due.size(), std::size_t(1));
    QCOMPARE(due[0].poolPath, HistoryDb::normalPoolPath(path));
    QCOMPARE(due[0].poolTitle, QStringLiteral("P"));
    QVERIFY(!due[0].fileMissing);
    QCOMPARE(due[0].scheduled, int(expected.size()));
    QCOMPARE(due[0].dueNow, dueNow);
    QCOMPARE(due[0].dueNext7, dueNext7);
    int unanswered = 0;
    for (const QuestionIdentity id : HistoryDb::poolIdentities(*s))
        unanswered += expected.count(id) == 0 ? 1 : 0;
    QCOMPARE(due[0].newCount, unanswered);
    QVERIFY(std::abs(due[0].meanRecall - recall / double(expected.size())) < 1e-12);
    const std::vector<int> forecast = db.dueForecast(path, now, 30);
    QCOMPARE(forecast.size(), std::size_t(30));
    QCOMPARE(forecast[0], dueNow);
    int inWeek = 0;
    for (int d = 1; d <= 7; ++d)
        inWeek += forecast[std::size_t(d)];
    QCOMPARE(inWeek, dueNext7);
    QCOMPARE(db.dueForecast({}, now, 30), forecast);
    // The hardest questions carry each one's next due day.
    for (const QuestionStats& q : db.hardest(path)) {
        QCOMPARE(q.dueDay, expected.at(q.identity).dueDay);
        QVERIFY(q.recall >= 0 && q.recall <= 1);
    }
}

void TestHistorySchedule::forgetDropsStates()
{
    const QString a = writePool(QStringLiteral("a.bml"), QStringLiteral("A"), plainQuestions(3));
    const QString b =
        writePool(QStringLiteral("b.bml"), QStringLiteral("B"), plainQuestions(2, QStringLiteral("Other")));
    auto sa = loadPool(a);
    auto sb = loadPool(b);
    HistoryDb db(dbPath());
    QVERIFY(db.record(wholeSnapshot(*sa, a, QStringLiteral("RWR"), at(0))) != 0);
    QVERIFY(db.record(wholeSnapshot(*sb, b, QStringLiteral("WW"), at(1))) != 0);
    QVERIFY(db.forgetPool(a));
    {
        Inspector in(dbPath());
        QVERIFY(in.states(a).empty());
        QCOMPARE(in.states(b).size(), std::size_t(2));
        QCOMPARE(in.value(QStringLiteral("SELECT count(*) FROM memory_states")).toInt(), 2);
    }
    QString error;
    std::vector<DueSummary> due = db.dueSummaries(at(48), &error);
    QCOMPARE(due.size(), std::size_t(1));
    QCOMPARE(due[0].poolTitle, QStringLiteral("B"));
    // A pool recorded again after forgetting starts afresh.
    QVERIFY(db.record(wholeSnapshot(*sa, a, QStringLiteral("WWW"), at(2))) != 0);
    std::vector<fsrs::Review> reviews;
    addReviews(reviews, wholeSnapshot(*sa, a, QStringLiteral("WWW"), at(2)));
    compareStates(Inspector(dbPath()).states(a), replayed(reviews));
    QVERIFY(db.forgetAll());
    QCOMPARE(Inspector(dbPath()).value(QStringLiteral("SELECT count(*) FROM memory_states")).toInt(), 0);
    due = db.dueSummaries(at(48), &error);
    QVERIFY(due.empty());
    QVERIFY(error.isEmpty());
}

// How sure the learner was reaches the scheduler: right at "not sure" is Hard, at "sure" Easy,
// both when an attempt is recorded and when the states are replayed from the log.
void TestHistorySchedule::certaintyGivesGrades()
{
    const QString path = writePool(QStringLiteral("c.bml"), QStringLiteral("C"), plainQuestions(4));
    auto s = loadPool(path);
    std::vector<fsrs::Review> reviews;
    HistoryDb db(dbPath());
    const brimlow::Certainty levels[2][4] = {{brimlow::Certainty::NotSure, brimlow::Certainty::FairlySure,
                                              brimlow::Certainty::Sure, brimlow::Certainty::Sure},
                                             {brimlow::Certainty::Sure, brimlow::Certainty::NotSure,
                                              brimlow::Certainty::NotAsked, brimlow::Certainty::FairlySure}};
    const QString verdicts[2] = {QStringLiteral("RRRW"), QStringLiteral("RRWR")};
    for (int a = 0; a < 2; ++a) {
        brimlow::EvaluationSnapshot e = wholeSnapshot(*s, path, verdicts[a], at(a * 72));
        e.certaintyAsked = true;
        for (int i = 0; i < 4; ++i)
            e.questions[std::size_t(i)].certainty = levels[a][i];
        QVERIFY(db.record(e) != 0);
        addReviews(reviews, e);
    }
    const auto expected = replayed(reviews);
    // Not what the same answers give without certainties.
    QVERIFY(
        expected.at(reviews[0].identity).memory.stability !=
        replayed({{reviews[0].identity, reviews[0].utcMs, reviews[0].utcOffsetSeconds, fsrs::Grade::Good}})
            .at(reviews[0].identity)
            .memory.stability);
    compareStates(Inspector(dbPath()).states(path), expected);
    // Rebuilt from the log: the stored certainties give the same grades.
    Inspector(dbPath()).run(QStringLiteral("DELETE FROM memory_states"));
    Inspector(dbPath()).run(QStringLiteral("DELETE FROM schedule_meta"));
    QString error;
    QCOMPARE(db.dueSummaries(at(150), &error).size(), std::size_t(1));
    compareStates(Inspector(dbPath()).states(path), expected);
}

void TestHistorySchedule::staleStatesRebuilt_data()
{
    QTest::addColumn<QString>("change"); // SQL run on the file, or "retention"
    QTest::newRow("retention changed") << QStringLiteral("retention");
    QTest::newRow("states table dropped") << QStringLiteral("DROP TABLE memory_states");
    QTest::newRow("parameters table dropped") << QStringLiteral("DROP TABLE schedule_meta");
    QTest::newRow("parameters of another version")
        << QStringLiteral("UPDATE schedule_meta SET value = 'old'");
}

// A cache that is missing or was made with other parameters is made again from the log, both when
// it is read and when the next attempt is recorded.
void TestHistorySchedule::staleStatesRebuilt()
{
    QFETCH(QString, change);
    const QString path = writePool(QStringLiteral("p.bml"), QStringLiteral("P"), plainQuestions(4));
    auto s = loadPool(path);
    std::vector<fsrs::Review> reviews;
    std::map<qint64, fsrs::ScheduledState> before;
    {
        HistoryDb db(dbPath());
        for (const auto& [hours, verdicts] :
             {std::pair{0, QStringLiteral("RWRN")}, std::pair{26, QStringLiteral("RRWW")}}) {
            const auto e = wholeSnapshot(*s, path, verdicts, at(hours));
            QVERIFY(db.record(e) != 0);
            addReviews(reviews, e);
        }
        before = Inspector(dbPath()).states(path);
        compareStates(before, replayed(reviews));
    }
    const double retention = change == QLatin1String("retention") ? 0.8 : 0.9;
    if (change != QLatin1String("retention"))
        QVERIFY(Inspector(dbPath()).run(change));
    for (const bool byRecording : {false, true}) {
        HistoryDb db(dbPath());
        db.setDesiredRetention(retention);
        if (byRecording) {
            QVERIFY(Inspector(dbPath()).run(QStringLiteral("UPDATE schedule_meta SET value = 'old'")));
            const auto e = wholeSnapshot(*s, path, QStringLiteral("WRRR"), at(100));
            QVERIFY(db.record(e) != 0);
            addReviews(reviews, e);
        } else {
            QString error;
            QCOMPARE(db.dueSummaries(at(48), &error).size(), std::size_t(1));
            QVERIFY(error.isEmpty());
        }
        compareStates(Inspector(dbPath()).states(path), replayed(reviews, retention));
    }
    if (retention != 0.9) {
        // The retention makes a difference the comparison above sees: a lower one gives longer
        // intervals.
        const auto usual = replayed(reviews, 0.9);
        bool longer = false;
        for (const auto& [identity, st] : Inspector(dbPath()).states(path))
            longer = longer || st.dueDay > usual.at(identity).dueDay;
        QVERIFY(longer);
    }
}

void TestHistorySchedule::migratesFromVersion2()
{
    const QString path = writePool(QStringLiteral("p.bml"), QStringLiteral("P"), plainQuestions(3));
    auto s = loadPool(path);
    std::vector<fsrs::Review> reviews;
    {
        HistoryDb db(dbPath());
        for (const auto& [hours, verdicts] :
             {std::pair{0, QStringLiteral("RWR")}, std::pair{50, QStringLiteral("WWR")}}) {
            const auto e = wholeSnapshot(*s, path, verdicts, at(hours));
            QVERIFY(db.record(e) != 0);
            addReviews(reviews, e);
        }
    }
    {
        // The file as the version before wrote it.
        Inspector in(dbPath());
        for (const QString& sql :
             {QStringLiteral("DROP TABLE memory_states"), QStringLiteral("DROP TABLE schedule_meta"),
              QStringLiteral("DROP TABLE stale_states"),
              QStringLiteral("ALTER TABLE attempts DROP COLUMN utc_offset"),
              QStringLiteral("ALTER TABLE attempts DROP COLUMN certainty_asked"),
              QStringLiteral("ALTER TABLE answers DROP COLUMN certainty"),
              QStringLiteral("PRAGMA user_version = 2")})
            QVERIFY2(in.run(sql), qPrintable(sql));
    }
    HistoryDb db(dbPath());
    QString error;
    const std::vector<DueSummary> due = db.dueSummaries(at(0) + 3 * Day, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(due.size(), std::size_t(1));
    QCOMPARE(due[0].scheduled, 3);
    Inspector in(dbPath());
    QCOMPARE(in.value(QStringLiteral("PRAGMA user_version")).toInt(), HistoryDb::SchemaVersion);
    compareStates(in.states(path), replayed(reviews));
    // Attempts from before keep no offset; new ones do.
    QVERIFY(in.value(QStringLiteral("SELECT utc_offset FROM attempts ORDER BY id LIMIT 1")).isNull());
    const auto e = wholeSnapshot(*s, path, QStringLiteral("RRR"), at(80));
    QVERIFY(db.record(e) != 0);
    addReviews(reviews, e);
    QCOMPARE(in.value(QStringLiteral("SELECT utc_offset FROM attempts ORDER BY id DESC LIMIT 1")).toInt(),
             machineOffset(at(80)));
    compareStates(in.states(path), replayed(reviews));
}

// Reviews "in the future" (recorded before the clock was set back) count as today's: nothing is
// overdue by a negative interval, and every state is due on or after today.
void TestHistorySchedule::clockSetBack()
{
    const QString path = writePool(QStringLiteral("p.bml"), QStringLiteral("P"), plainQuestions(3));
    auto s = loadPool(path);
    HistoryDb db(dbPath());
    QVERIFY(db.record(wholeSnapshot(*s, path, QStringLiteral("RWN"), at(240))) != 0);
    const qint64 now = at(0);
    const qint64 today = dayOf(now);
    QString error;
    std::vector<DueSummary> due = db.dueSummaries(now, &error);
    QCOMPARE(due.size(), std::size_t(1));
    QCOMPARE(due[0].dueNow, 0);
    QCOMPARE(due[0].dueNext7, 3);
    QCOMPARE(due[0].meanRecall, 1.0);
    QCOMPARE(db.dueQuestions(path, HistoryDb::poolIdentities(*s), now, 10), QList<int>());
    const std::map<qint64, fsrs::ScheduledState> states = Inspector(dbPath()).states(path);
    std::vector<int> expected(30, 0);
    for (const auto& [identity, st] : states)
        ++expected[std::size_t(st.dueDay - st.lastReviewDay)];
    QCOMPARE(db.dueForecast(path, now, 30), expected);
    for (const QuestionStats& q : db.hardest(path))
        QVERIFY(q.dueDay >= today);

    // Recorded on the clock as it is now, before the last review: the log is replayed in time order.
    QVERIFY(db.record(wholeSnapshot(*s, path, QStringLiteral("WWR"), now)) != 0);
    std::vector<fsrs::Review> reviews;
    addReviews(reviews, wholeSnapshot(*s, path, QStringLiteral("RWN"), at(240)));
    addReviews(reviews, wholeSnapshot(*s, path, QStringLiteral("WWR"), now));
    due = db.dueSummaries(now, &error);
    compareStates(Inspector(dbPath()).states(path), replayed(reviews));
    QCOMPARE(due[0].dueNow, 0);
    for (const int n : db.dueForecast(path, now, 30))
        QVERIFY(n >= 0);
}

// New questions come after the due ones, in pool order; questions edited out of the pool are
// passed over but keep their states for when they come back.
void TestHistorySchedule::newAndEditedPools()
{
    const QList<Question> old = plainQuestions(3, QStringLiteral("Old"));
    const QString path = writePool(QStringLiteral("p.bml"), QStringLiteral("P"), old);
    auto s = loadPool(path);
    HistoryDb db(dbPath());
    QVERIFY(db.record(wholeSnapshot(*s, path, QStringLiteral("RWR"), at(0))) != 0);

    // Edited: a new question first, Old 3 gone, Old 1 and Old 2 swapped.
    const QList<Question> edited{plainQuestions(1, QStringLiteral("New"))[0], old[1], old[0]};
    writePool(QStringLiteral("p.bml"), QStringLiteral("P"), edited);
    auto e = loadPool(path);
    const QList<QuestionIdentity> ids = HistoryDb::poolIdentities(*e);
    QString error;
    std::vector<DueSummary> due = db.dueSummaries(at(0) + Day, &error);
    QCOMPARE(due.size(), std::size_t(1));
    QCOMPARE(due[0].scheduled, 2);
    QCOMPARE(due[0].newCount, 1);
    QCOMPARE(due[0].dueNow, 1); // Old 2, missed the day before
    QCOMPARE(db.dueQuestions(path, ids, at(0) + Day, 10), (QList<int>{2, 1}));
    QCOMPARE(db.dueQuestions(path, ids, at(0) + Day, 1), QList<int>{2});
    // Long after, both are due: the less likely recalled (the one missed) first.
    QCOMPARE(db.dueQuestions(path, ids, at(0) + 300 * Day, 10), (QList<int>{2, 3, 1}));
    QCOMPARE(db.dueForecast(path, at(0) + 300 * Day, 5), (std::vector<int>{2, 0, 0, 0, 0}));
    QCOMPARE(Inspector(dbPath()).states(path).size(), std::size_t(3));

    // The whole pool replaced by 500 questions never answered.
    writePool(QStringLiteral("p.bml"), QStringLiteral("P"), plainQuestions(500, QStringLiteral("Fresh")));
    auto fresh = loadPool(path);
    QCOMPARE(fresh->QuestionCount, 500);
    due = db.dueSummaries(at(0) + 300 * Day, &error);
    QCOMPARE(due.size(), std::size_t(1));
    QCOMPARE(due[0].dueNow, 0);
    QCOMPARE(due[0].dueNext7, 0);
    QCOMPARE(due[0].newCount, 500);
    QCOMPARE(due[0].scheduled, 0);
    QCOMPARE(due[0].meanRecall, -1.0);
    const QList<QuestionIdentity> freshIds = HistoryDb::poolIdentities(*fresh);
    QCOMPARE(db.dueQuestions(path, freshIds, at(0) + 300 * Day, 50), numbers(1, 50));
    QCOMPARE(db.dueQuestions(path, freshIds, at(0) + 300 * Day, 1000), numbers(1, 500));
    // A pool never recorded is all new.
    const QString other = writePool(QStringLiteral("o.bml"), QStringLiteral("O"), plainQuestions(4));
    QCOMPARE(db.dueQuestions(other, HistoryDb::poolIdentities(*loadPool(other)), at(0), 3), numbers(1, 3));

    // The file gone: the row says so, and its states are all counted.
    QVERIFY(QFile::remove(path));
    due = db.dueSummaries(at(0) + 300 * Day, &error);
    QCOMPARE(due.size(), std::size_t(1));
    QVERIFY(due[0].fileMissing);
    QCOMPARE(due[0].scheduled, 3);
    QCOMPARE(due[0].dueNow, 3);
    QCOMPARE(due[0].newCount, 0);
}

void TestHistorySchedule::unreadableHistory_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason"); // what the error must say
    QTest::newRow("newer schema") << QStringLiteral("PRAGMA user_version = 99")
                                  << QStringLiteral("newer version");
    QTest::newRow("answers lost") << QStringLiteral("ALTER TABLE answers RENAME TO answers_kept")
                                  << QStringLiteral("answers");
    QTest::newRow("pools lost") << QStringLiteral("ALTER TABLE pools RENAME TO pools_kept")
                                << QStringLiteral("pools");
}

// Nothing is scheduled from a history that cannot be read; the reason is given instead.
void TestHistorySchedule::unreadableHistory()
{
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    const QString path = writePool(QStringLiteral("p.bml"), QStringLiteral("P"), plainQuestions(3));
    auto s = loadPool(path);
    {
        HistoryDb db(dbPath());
        QVERIFY(db.record(wholeSnapshot(*s, path, QStringLiteral("RWR"), at(0))) != 0);
    }
    QVERIFY(Inspector(dbPath()).run(damage));
    HistoryDb db(dbPath());
    QString error;
    QVERIFY(db.dueSummaries(at(0) + 30 * Day, &error).empty());
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(db.dueQuestions(path, HistoryDb::poolIdentities(*s), at(0) + 30 * Day, 10), QList<int>());
    QCOMPARE(db.dueForecast(path, at(0) + 30 * Day, 3), (std::vector<int>{0, 0, 0}));
}

// `brimlow --due` on a history recorded days before, run on a clock set forward by faketime; and
// without a history it lists nothing, makes no file and exits 0.
void TestHistorySchedule::commandLineDaysLater()
{
    const QString program = qEnvironmentVariable("BRIMLOW_PROGRAM");
    const QString faketime = QStandardPaths::findExecutable(QStringLiteral("faketime"));
    if (program.isEmpty() || faketime.isEmpty())
        QSKIP("needs the program (BRIMLOW_PROGRAM) and faketime");
    const QString data = dir->filePath(QStringLiteral("xdg-data"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), data);
    env.insert(QStringLiteral("HOME"), dir->path());
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // faketime preloads its library ahead of AddressSanitizer's in the sanitizer build.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
    const auto run = [&](const QString& when, const QStringList& args, QByteArray* out) {
        QProcess p;
        p.setProcessEnvironment(env);
        // "@" starts the clock at that moment and lets it run.
        p.start(faketime, QStringList{QStringLiteral("-f"), QStringLiteral("@") + when, program} + args);
        if (!p.waitForFinished(60000))
            return -1;
        *out = p.readAllStandardOutput();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };

    QByteArray out;
    QCOMPARE(run(QStringLiteral("2025-03-11 12:00:00"), {QStringLiteral("--due")}, &out), 0);
    QCOMPARE(out, QByteArray("title\tpath\tdue\tnext7\tnew\trecall\tmissing\n"));
    QCOMPARE(
        run(QStringLiteral("2025-03-11 12:00:00"), {QStringLiteral("--due"), QStringLiteral("--json")}, &out),
        0);
    QCOMPARE(out, QByteArray("[]\n"));
    QVERIFY2(!QFileInfo::exists(data), "no history: nothing is made");

    // Recorded on 1 March at 10:00 UTC: one question right, one missed, and two never answered.
    const QString path = writePool(QStringLiteral("p.bml"), QStringLiteral("Pool"), plainQuestions(4));
    auto s = loadPool(path);
    {
        HistoryDb db(data + QStringLiteral("/brimlow/brimlow/history.sqlite"));
        QVERIFY(db.record(snapshot(*s, path, {{1, 'R'}, {2, 'W'}}, at(0))) != 0);
    }
    // The missed one is due a day later, the right one (Good at first sight) some days later.
    const std::vector<fsrs::Review> reviews{
        {HistoryDb::questionIdentity(s->Questions[1]), at(0), machineOffset(at(0)), fsrs::Grade::Good}};
    const qint64 goodDue = replayed(reviews).begin()->second.dueDay - dayOf(at(0));
    QVERIFY(goodDue > 1 && goodDue < 7);
    for (const int days : {1, int(goodDue)}) {
        // faketime reads local time.
        const QString when = QDateTime(QDate(2025, 3, 1).addDays(days), QTime(12, 0))
                                 .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        QCOMPARE(run(when, {QStringLiteral("--due"), QStringLiteral("--json")}, &out), 0);
        const QJsonArray rows = QJsonDocument::fromJson(out).array();
        QCOMPARE(rows.size(), 1);
        const QJsonObject row = rows[0].toObject();
        QCOMPARE(row[QStringLiteral("title")].toString(), QStringLiteral("Pool"));
        QCOMPARE(row[QStringLiteral("path")].toString(), HistoryDb::normalPoolPath(path));
        QCOMPARE(row[QStringLiteral("due")].toInt(), days == 1 ? 1 : 2);
        QCOMPARE(row[QStringLiteral("next7")].toInt(), days == 1 ? 1 : 0);
        QCOMPARE(row[QStringLiteral("new")].toInt(), 2);
        QVERIFY(row[QStringLiteral("recall")].toDouble() > 0.5 &&
                row[QStringLiteral("recall")].toDouble() < 1);
        QVERIFY(!row[QStringLiteral("fileMissing")].toBool());
        QCOMPARE(run(when, {QStringLiteral("--due")}, &out), 0);
        const QList<QByteArray> lines = out.split('\n');
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[1].startsWith("Pool\t" + HistoryDb::normalPoolPath(path).toUtf8() + '\t' +
                                     QByteArray::number(days == 1 ? 1 : 2) + '\t'),
                 lines[1].constData());
    }
}

QTEST_GUILESS_MAIN(TestHistorySchedule)
#include "tst_historyschedule.moc"
