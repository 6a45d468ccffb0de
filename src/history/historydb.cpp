// SPDX-License-Identifier: MIT
#include "history/historydb.h"

#include <QCryptographicHash>
#include <QStandardPaths>

#include "history/historykeys.h"
#include "history/store/sqlhistory.h"

using namespace brimlow;

HistoryDb::HistoryDb(const QString& path, QObject* parent)
    : QObject(parent),
      path_(path.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                 QStringLiteral("/history.sqlite")
                           : path)
{
    qRegisterMetaType<HistoryNotice>();
}

HistoryDb::~HistoryDb() = default;

SqlHistory& HistoryDb::store()
{
    if (!store_)
        store_ = std::make_unique<SqlHistory>(path_, static_cast<HistoryEvents*>(this));
    return *store_;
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

QList<QuestionIdentity> HistoryDb::poolIdentities(const PoolState& s)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    QList<QuestionIdentity> out;
    for (int k = 1; s.isLoadedQuestion(k); ++k)
        out << historyQuestionIdentity(h, s.Questions[k]);
    return out;
}

qint64 HistoryDb::record(const EvaluationSnapshot& snapshot, qint64 attemptKey)
{
    return store().record(snapshot, attemptKey);
}

std::vector<AttemptRow> HistoryDb::attempts(const QString& poolPath, int limit, int offset, QString* error)
{
    return store().attempts(poolPath, limit, offset, error);
}

std::vector<ProgressPoint> HistoryDb::progress(const QString& poolPath)
{
    return store().progress(poolPath);
}

std::vector<QuestionStats> HistoryDb::hardest(const QString& poolPath)
{
    return store().hardest(poolPath);
}

QList<int> HistoryDb::weakest(const QString& poolPath, const QList<QuestionIdentity>& currentIdentities,
                              int n)
{
    return store().weakest(poolPath, currentIdentities, n);
}

bool HistoryDb::exportCsv(const QString& attemptsFile, const QString& questionsFile, const QString& poolPath,
                          QString* error)
{
    return store().exportCsv(attemptsFile, questionsFile, poolPath, error);
}

bool HistoryDb::forgetPool(const QString& poolPath)
{
    return store().forgetPool(poolPath);
}

bool HistoryDb::forgetAll()
{
    return store().forgetAll();
}

bool HistoryDb::canRecord()
{
    return store().canRecord();
}

QString HistoryDb::problem() const
{
    return store_ ? store_->problem() : QString();
}
