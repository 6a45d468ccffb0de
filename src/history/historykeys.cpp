// SPDX-License-Identifier: MIT
#include "history/historykeys.h"

#include <QByteArrayView>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <string>

#include "pool/questiontext.h"

namespace brimlow {

QString historyPoolPath(const QString& path)
{
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QuestionIdentity historyQuestionIdentity(QCryptographicHash& sha256, const dbrec& q)
{
    sha256.reset();
    // The text as loaded holds the question lines and the answer lines; where one ends and the
    // other begins, and which answers are right, complete the question.
    sha256.addData(QByteArrayView(q.Text.data(), qsizetype(q.Text.size())));
    const std::string tail = '\0' + std::to_string(q.AnswerCount) + '\0' + RightLetters(q);
    sha256.addData(QByteArrayView(tail.data(), qsizetype(tail.size())));
    // 64 bits keep the questions of a pool apart and fit an SQLite integer.
    return qFromBigEndian<qint64>(sha256.resultView().data());
}

} // namespace brimlow
