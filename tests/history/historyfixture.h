// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "pool/evaluation.h"
#include "pool/loader.h"
#include "pool/pool.h"

// Pools written for the history tests and evaluations made up from them.
namespace historyfixture {

struct Question {
    QStringList lines;   // the question block
    QStringList answers; // "A: ..." without the mark column
    QString right;       // letters of the right answers
};

// The pool file's text: "#Pool" title, then each question with X marks on its right answers.
inline QByteArray poolText(const QString& title, const QList<Question>& questions)
{
    QString out = QStringLiteral("#Pool\r\n") + title + QStringLiteral("\r\n");
    for (const Question& q : questions) {
        out += QStringLiteral("#1\r\n") + q.lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n#2\r\n");
        for (const QString& a : q.answers) {
            const bool right = q.right.contains(a.left(1));
            out += (right ? QStringLiteral("X") : QStringLiteral(" ")) + a + QStringLiteral("\r\n");
        }
    }
    return out.toUtf8();
}

// `n` plain questions "Question k" with answers A to D, A right.
inline QList<Question> plainQuestions(int n, const QString& stem = QStringLiteral("Question"))
{
    QList<Question> out;
    for (int k = 1; k <= n; ++k)
        out << Question{{QStringLiteral("%1 %2").arg(stem).arg(k)},
                        {QStringLiteral("A: first"), QStringLiteral("B: second"), QStringLiteral("C: third"),
                         QStringLiteral("D: fourth")},
                        QStringLiteral("A")};
    return out;
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Loads the pool file at `path`; the state is large, so it lives on the heap.
inline std::unique_ptr<brimlow::PoolState> loadPool(const QString& path)
{
    auto s = std::make_unique<brimlow::PoolState>();
    brimlow::ResetPool(*s);
    s->QuestionCount = 0;
    brimlow::LoadQuestionFile(*s, path.toStdString());
    return s;
}

// 1 March 2025, 10:00 UTC, plus `hours`.
inline qint64 at(int hours)
{
    return QDateTime(QDate(2025, 3, 1), QTime(10, 0), Qt::UTC).toMSecsSinceEpoch() +
           qint64(hours) * 3600 * 1000;
}

// One question of an evaluation: its number in the pool file and how it came out
// ('R' right, 'W' wrong, 'N' not answered).
struct Outcome {
    int poolNumber;
    char verdict;
};

inline brimlow::EvaluationSnapshot snapshot(const brimlow::PoolState& s, const QString& path,
                                            const QList<Outcome>& outcomes, qint64 evaluatedAt,
                                            brimlow::PoolKind kind = brimlow::PoolKind::Whole)
{
    using namespace brimlow;
    EvaluationSnapshot e;
    e.poolPath = path.toStdString();
    e.poolTitle = s.PoolName;
    e.kind = kind;
    e.startedAtMs = evaluatedAt - 5 * 60 * 1000 - 7000;
    e.evaluatedAtMs = evaluatedAt;
    e.limitMinutes = 20;
    e.testingMode = true;
    e.questionCount = int(outcomes.size());
    int number = 0;
    for (const Outcome& o : outcomes) {
        QuestionOutcome q;
        q.number = ++number;
        q.poolNumber = o.poolNumber;
        q.question = s.Questions[o.poolNumber];
        if (o.verdict == 'R') {
            q.verdict = Verdict::Right;
            q.answer.Answered = 1;
            q.answer.Chosen = q.question.Right;
            ++e.right;
        } else if (o.verdict == 'W') {
            q.verdict = Verdict::Wrong;
            q.answer.Answered = 1;
            for (int j = 1; j <= MaxAnswerMarks; ++j) {
                if (q.question.Right[j] == 0) {
                    q.answer.Chosen[j] = 1;
                    break;
                }
            }
        } else {
            q.verdict = Verdict::NotAnswered;
        }
        q.flagged = o.verdict == 'W' && number % 2 == 0;
        e.questions.push_back(q);
    }
    e.resultText =
        "Your result are " +
        QString::number(e.questionCount ? 100.0 * e.right / e.questionCount : 0.0, 'f', 2).toStdString() +
        "%";
    return e;
}

// A whole-pool evaluation: verdicts[k - 1] for question k.
inline brimlow::EvaluationSnapshot wholeSnapshot(const brimlow::PoolState& s, const QString& path,
                                                 const QString& verdicts, qint64 evaluatedAt)
{
    QList<Outcome> outcomes;
    for (int k = 1; k <= verdicts.size(); ++k)
        outcomes << Outcome{k, char(verdicts[k - 1].toLatin1())};
    return snapshot(s, path, outcomes, evaluatedAt);
}

} // namespace historyfixture
