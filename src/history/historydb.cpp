// SPDX-License-Identifier: MIT
#include "history/historydb.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QStandardPaths>

#include "history/historykeys.h"
#include "widgets/plugins.h"

using namespace brimlow;

// The file is not opened here; store() loads the plugin and opens the store at the first call that
// needs it. An empty `path` becomes history.sqlite in the application's writable data folder.
HistoryDb::HistoryDb(const QString& path, QObject* parent)
    : QObject(parent),
      path_(path.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                 QStringLiteral("/history.sqlite")
                           : path)
{
    // Registering HistoryNotice lets notice() carry it through queued connections and QVariant,
    // and not only through direct calls.
    qRegisterMetaType<HistoryNotice>();
}

HistoryDb::~HistoryDb() = default;

// The plugin is loaded at most once per failure: unavailable_ makes a failed load final, so later
// calls return null without trying again or repeating the notice. When the plugin loads but
// openStore gives nothing, unavailable_ stays false and the next call tries again.
HistoryBackend* HistoryDb::store()
{
    if (!store_ && !unavailable_) {
        QString error;
        auto* plugin = loadPlugin<HistoryStorePlugin>(QStringLiteral("brimlow_history"), error);
        if (plugin) {
            // `this` is handed over as the store's HistoryEvents, so its reports come back through
            // historyNotice and historyChanged and leave as the notice and changed signals.
            store_ = plugin->openStore(path_, this);
        } else {
            unavailable_ = true;
            // This is the only notice for a missing plugin, because unavailable_ keeps every later
            // call from reaching this branch.
            emit notice({HistoryNotice::Kind::CannotWrite,
                         tr("The history is not available: %1. Tests go on as usual, but their results "
                            "are not kept.")
                             .arg(error)});
        }
    }
    return store_.get();
}

void HistoryDb::historyNotice(const HistoryNotice& n)
{
    emit notice(n);
}

void HistoryDb::historyChanged()
{
    emit changed();
}

QString HistoryDb::normalPoolPath(const QString& path)
{
    return historyPoolPath(path);
}

QuestionIdentity HistoryDb::questionIdentity(const dbrec& q)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    return historyQuestionIdentity(h, q);
}

// One hasher serves the whole pool, since setting one up costs about as much as hashing a
// question; questionIdentity makes a fresh one for its single question.
QList<QuestionIdentity> HistoryDb::poolIdentities(const PoolState& s)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    QList<QuestionIdentity> out;
    // Questions are 1-based and the loop stops at the first number that is not loaded, so out[i]
    // belongs to question i + 1; weakest and dueQuestions return numbers in that same 1-based
    // form.
    for (int k = 1; s.isLoadedQuestion(k); ++k)
        out << historyQuestionIdentity(h, s.Questions[k]);
    return out;
}

qint64 HistoryDb::record(const EvaluationSnapshot& snapshot, qint64 attemptKey)
{
    HistoryBackend* s = store();
    // Without a store this returns 0, and a caller that passes it back as attemptKey (as
    // HistoryRecorder does) makes the next evaluation add an attempt instead of replacing one.
    return s ? s->record(snapshot, attemptKey) : 0;
}

std::vector<AttemptRow> HistoryDb::attempts(const QString& poolPath, int limit, int offset, QString* error)
{
    HistoryBackend* s = store();
    // `error` is filled here only when there is no store; otherwise the backend decides whether to
    // set it.
    if (!s) {
        if (error)
            *error = tr("The history cannot be read.");
        return {};
    }
    return s->attempts(poolPath, limit, offset, error);
}

std::vector<ProgressPoint> HistoryDb::progress(const QString& poolPath)
{
    HistoryBackend* s = store();
    return s ? s->progress(poolPath) : std::vector<ProgressPoint>();
}

std::vector<CalibrationRow> HistoryDb::calibration(const QString& poolPath, int n)
{
    HistoryBackend* s = store();
    return s ? s->calibration(poolPath, n) : std::vector<CalibrationRow>();
}

std::vector<QuestionStats> HistoryDb::hardest(const QString& poolPath)
{
    HistoryBackend* s = store();
    return s ? s->hardest(poolPath) : std::vector<QuestionStats>();
}

QList<int> HistoryDb::weakest(const QString& poolPath, const QList<QuestionIdentity>& currentIdentities,
                              int n)
{
    HistoryBackend* s = store();
    return s ? s->weakest(poolPath, currentIdentities, n) : QList<int>();
}

std::vector<AnswerRow> HistoryDb::answers(const QString& poolPath, QString* error)
{
    HistoryBackend* s = store();
    if (!s) {
        if (error)
            *error = tr("The history cannot be read.");
        return {};
    }
    return s->answers(poolPath, error);
}

bool HistoryDb::exportCsv(const QString& attemptsFile, const QString& questionsFile, const QString& poolPath,
                          QString* error)
{
    HistoryBackend* s = store();
    if (!s) {
        if (error)
            *error = tr("The history cannot be read.");
        return false;
    }
    return s->exportCsv(attemptsFile, questionsFile, poolPath, error);
}

bool HistoryDb::forgetPool(const QString& poolPath)
{
    HistoryBackend* s = store();
    return s && s->forgetPool(poolPath);
}

bool HistoryDb::forgetAll()
{
    HistoryBackend* s = store();
    return s && s->forgetAll();
}

bool HistoryDb::canRecord()
{
    HistoryBackend* s = store();
    return s && s->canRecord();
}

// The offset is the local zone's at the instant `nowMs`, not at the moment of the call, so a
// daylight-saving change between the two does not shift the learner's day; for example, 3600 in a
// zone one hour ahead of UTC.
int HistoryDb::utcOffsetAt(qint64 nowMs) const
{
    return utcOffsetForTests_ ? *utcOffsetForTests_ : QDateTime::fromMSecsSinceEpoch(nowMs).offsetFromUtc();
}

void HistoryDb::setDesiredRetention(double retention)
{
    // Without a store the retention is dropped silently; nothing else in this class keeps it.
    if (HistoryBackend* s = store())
        s->setDesiredRetention(retention);
}

std::vector<DueSummary> HistoryDb::dueSummaries(qint64 nowMs, QString* error)
{
    HistoryBackend* s = store();
    if (!s) {
        if (error)
            *error = tr("The history cannot be read.");
        return {};
    }
    return s->dueSummaries(nowMs, utcOffsetAt(nowMs), error);
}

QList<int> HistoryDb::dueQuestions(const QString& poolPath, const QList<QuestionIdentity>& currentIdentities,
                                   qint64 nowMs, int n)
{
    HistoryBackend* s = store();
    return s ? s->dueQuestions(poolPath, currentIdentities, nowMs, utcOffsetAt(nowMs), n) : QList<int>();
}

std::vector<int> HistoryDb::dueForecast(const QString& poolPath, qint64 nowMs, int days)
{
    HistoryBackend* s = store();
    // The fallback still holds one zero per requested day, and clamping a negative `days` to 0
    // keeps the size_t conversion from wrapping: days = -3 gives an empty vector, not a huge one.
    return s ? s->dueForecast(poolPath, nowMs, utcOffsetAt(nowMs), days)
             : std::vector<int>(std::size_t(std::max(days, 0)), 0);
}

QString HistoryDb::problem() const
{
    // store() is not called here, so asking for the problem never loads the plugin. A plugin that
    // could not be loaded leaves store_ null, and this then returns empty; that failure reaches
    // the user only through the notice.
    return store_ ? store_->problem() : QString();
}
