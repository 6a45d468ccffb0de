// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "history/historybackend.h"
#include "history/historytypes.h"

// The learner's attempt history in an SQLite file. Nothing touches the file before the first call
// that needs it. Problems never throw and never block: calls that cannot work return empty results
// (or 0) and each problem is reported once through the notice signal. Use one instance per program
// run, on the GUI thread. The SQLite store, and Qt Sql with it, lives in the plugin brimlow_history,
// loaded at the first such call; when it cannot be loaded, that is the one notice.
class HistoryDb : public QObject, private HistoryEvents {
    Q_OBJECT
public:
    static constexpr int SchemaVersion = HistorySchemaVersion;

    // `path` empty: history.sqlite in the application's data folder.
    explicit HistoryDb(const QString& path = {}, QObject* parent = nullptr);
    ~HistoryDb() override;

    QString path() const { return path_; }

    // Records an evaluation and returns its attempt id, or 0 when nothing was recorded. Pass the id
    // returned for the same test (no Start or Open since) as `attemptKey` to replace that attempt
    // instead of adding one. Reads the pool file to hash it.
    qint64 record(const brimlow::EvaluationSnapshot& snapshot, qint64 attemptKey = 0);

    // Attempts of the pool file at `poolPath` (every pool when empty), newest first: `limit` of
    // them (all when negative) after the first `offset`. When they cannot be read, nothing is
    // returned and `error` (if given) gets the reason; it is left alone otherwise.
    std::vector<AttemptRow> attempts(const QString& poolPath = {}, int limit = -1, int offset = 0,
                                     QString* error = nullptr);
    // The answers of every attempt of that pool (every pool when empty), by attempt and question
    // number. Nothing, with `error` (if given) set, when they cannot be read.
    std::vector<AnswerRow> answers(const QString& poolPath = {}, QString* error = nullptr);
    // The percentage of each attempt of that pool, oldest first.
    std::vector<ProgressPoint> progress(const QString& poolPath);
    // The last `n` attempts of the pool that asked how sure the learner was, oldest first.
    std::vector<CalibrationRow> calibration(const QString& poolPath, int n);
    // Questions of that pool asked at least once, highest miss rate first; equal rates: the most
    // recent miss first.
    std::vector<QuestionStats> hardest(const QString& poolPath);
    // Up to `n` question numbers (1-based, into `currentIdentities`) of the pool as it is now, with
    // the highest miss rates; questions never missed are left out. Identities that are no longer in
    // the pool are passed over.
    QList<int> weakest(const QString& poolPath, const QList<QuestionIdentity>& currentIdentities, int n);

    // Writes the attempts (of `poolPath`, or all when empty) and, when `questionsFile` is not empty,
    // one row per question of those attempts, as RFC 4180 CSV in UTF-8. False with `error` set when
    // the history cannot be read (then no file is written) or a file cannot be written; no file is
    // left half written.
    bool exportCsv(const QString& attemptsFile, const QString& questionsFile, const QString& poolPath,
                   QString* error = nullptr);

    // Deletes the attempts of one pool, or of every pool. False when nothing could be deleted.
    bool forgetPool(const QString& poolPath);
    bool forgetAll();

    // Practice scheduled by the memory model. The review log (every question of every recorded
    // attempt) is the truth; the memory states are a cache rebuilt from it when missing or when
    // the desired retention changes. Times are UTC milliseconds; the local offset is the
    // machine's at `nowMs` unless a test passes one.
    //
    // The desired retention (0.70 to 0.99) the intervals are computed for; a change reschedules
    // every question from the log.
    void setDesiredRetention(double retention);
    // One row per pool that has questions with a memory state, by title. Reads each pool file to
    // count its new questions and to see whether it is gone. When the history cannot be read,
    // nothing is returned and `error` (if given) gets the reason.
    std::vector<DueSummary> dueSummaries(qint64 nowMs, QString* error = nullptr);
    // Up to `n` question numbers (1-based, into `currentIdentities`) of the pool as it is now to
    // practise: the due ones, least likely recalled first, then the new ones in pool order.
    // Identities no longer in the pool are passed over.
    QList<int> dueQuestions(const QString& poolPath, const QList<QuestionIdentity>& currentIdentities,
                            qint64 nowMs, int n);
    // The number of questions due on each of the next `days` days, today first (today counts
    // every overdue question too). Every pool when poolPath is empty.
    std::vector<int> dueForecast(const QString& poolPath, qint64 nowMs, int days = 30);
    // For tests: the local offset from UTC to use instead of the machine's.
    void setUtcOffsetForTests(int seconds) { utcOffsetForTests_ = seconds; }

    // False when the database is of a newer version or cannot be written this run.
    bool canRecord();
    // What of the history cannot be read or recorded, in words for the user (the last notice that
    // still holds); empty when all is well or before the file is first used.
    QString problem() const;

    // A question's identity: a hash of its lines and right marks, so it survives edits elsewhere
    // in the pool file and any reordering.
    static QuestionIdentity questionIdentity(const brimlow::dbrec& q);
    // The identities of questions 1 to QuestionCount, in order.
    static QList<QuestionIdentity> poolIdentities(const brimlow::PoolState& s);
    // Absolute, cleaned form in which pool paths are stored and looked up.
    static QString normalPoolPath(const QString& path);

signals:
    void notice(const HistoryNotice& notice);
    // Attempts were recorded or forgotten.
    void changed();

private:
    void historyNotice(const HistoryNotice& notice) override;
    void historyChanged() override;
    // The store, loaded on first use; nothing when the plugin cannot be loaded.
    HistoryBackend* store();
    int utcOffsetAt(qint64 nowMs) const;

    QString path_;
    std::unique_ptr<HistoryBackend> store_;
    bool unavailable_ = false;
    std::optional<int> utcOffsetForTests_;
};
