// SPDX-License-Identifier: MIT
#include "testrun/certaintytext.h"

#include <QLocale>
#include <cmath>

using brimlow::Calibration;
using brimlow::Certainty;

namespace {

// The sign goes through tr with the number, so a translation can place it as its language does: 60
// gives "60 %".
QString percent(int p)
{
    return CertaintyTexts::tr("%1 %").arg(p);
}

} // namespace

// NotAsked, and any value none of the cases names, end up as "Not given".
QString CertaintyTexts::levelName(Certainty c)
{
    switch (c) {
    case Certainty::NotSure:
        return tr("Not sure");
    case Certainty::FairlySure:
        return tr("Fairly sure");
    case Certainty::Sure:
        return tr("Sure");
    case Certainty::NotAsked:
        break;
    }
    return tr("Not given");
}

QString CertaintyTexts::markText(int mark)
{
    if (mark > 0)
        return QStringLiteral("+%1").arg(mark);
    // The magnitude -mark is shown after U+2212, the minus sign rather than a hyphen: -6 gives
    // "−6".
    if (mark < 0)
        return QStringLiteral("\u2212%1").arg(-mark);
    return QStringLiteral("0");
}

QString CertaintyTexts::scoreText(double mean)
{
    QLocale locale;
    // The absolute value is formatted first, then compared with zero in the same format, so a mean
    // that rounds to zero gets no sign: -0.004 gives "0.00", while -1.256 gives "−1.26".
    const QString digits = locale.toString(std::abs(mean), 'f', 2);
    if (digits == locale.toString(0.0, 'f', 2))
        return digits;
    return (mean > 0 ? QStringLiteral("+") : QStringLiteral("\u2212")) + digits;
}

QString CertaintyTexts::scoreLine(const brimlow::CertaintyScore& score)
{
    // The range shown comes from LowestCertaintyMark and HighestCertaintyMark, signed through
    // markText.
    return tr("Certainty-based score: %1 (range %2 to %3)")
        .arg(scoreText(score.mean()), markText(brimlow::LowestCertaintyMark),
             markText(brimlow::HighestCertaintyMark));
}

QString CertaintyTexts::rangeText(Certainty level)
{
    // A range open at the bottom (low at or below 0) reads "below high" and one open at the top
    // (high at or above 100) reads "above low"; otherwise an en dash joins them, as with 67 and 80
    // giving "67–80 %".
    const brimlow::PercentRange r = brimlow::bestRange(level);
    if (r.low <= 0)
        return tr("below %1").arg(percent(r.high));
    if (r.high >= 100)
        return tr("above %1").arg(percent(r.low));
    return tr("%1\u2013%2 %").arg(r.low).arg(r.high);
}

QString CertaintyTexts::accuracyText(const brimlow::CertaintyTally& t)
{
    // Zero or fewer answers give "none" before accuracy() is asked for.
    if (t.answered <= 0)
        return tr("none");
    // The rate is rounded to the nearest whole per cent: 2 of 3 right gives 66.67, shown as "67
    // %".
    return tr("%1 of %2 right (%3)")
        .arg(t.right)
        .arg(t.answered)
        .arg(percent(static_cast<int>(std::lround(100.0 * t.accuracy()))));
}

QString CertaintyTexts::calibrationText(Certainty level, const brimlow::CertaintyTally& t)
{
    const QString name = levelName(level);
    const double p = 100.0 * t.accuracy();
    // Rounded away from the border it was judged against, so the figure never contradicts the words.
    switch (brimlow::calibrationAt(level, t)) {
    case Calibration::NoAnswers:
        return tr("%1: never chosen").arg(name);
    case Calibration::OverConfident:
        // Floored: a rate of 79.6 shows as "79 %".
        return tr("%1, but right only %2 of the time: you were over-confident")
            .arg(name, percent(static_cast<int>(std::floor(p))));
    case Calibration::UnderConfident:
        // Ceiled: a rate of 66.2 shows as "67 %".
        return tr("%1, yet right %2 of the time: you were under-confident")
            .arg(name, percent(static_cast<int>(std::ceil(p))));
    case Calibration::Calibrated:
        break;
    }
    // Calibrated, and any value not listed, fall through to here, rounded to the nearest per cent.
    return tr("%1, and right %2 of the time: well judged")
        .arg(name, percent(static_cast<int>(std::lround(p))));
}

int CertaintyTexts::markOf(const brimlow::QuestionOutcome& q)
{
    // An unanswered question passes false as answered; the verdict counts as right only when it is
    // exactly Right.
    return brimlow::certaintyMark(q.answer.Answered != 0, q.verdict == brimlow::Verdict::Right, q.certainty);
}

bool CertaintyTexts::confidentWrong(const brimlow::QuestionOutcome& q)
{
    // A NotAnswered verdict never counts here, even at Sure; the question must be answered and
    // judged Wrong.
    return q.certainty == Certainty::Sure && q.answer.Answered != 0 && q.verdict == brimlow::Verdict::Wrong;
}

brimlow::CertaintyScore CertaintyTexts::scoreOf(const brimlow::EvaluationSnapshot& e)
{
    // One MarkedAnswer per question in evaluation order, unanswered ones included, goes to
    // scoreCertainty for the score.
    std::vector<brimlow::MarkedAnswer> answers;
    answers.reserve(e.questions.size());
    for (const brimlow::QuestionOutcome& q : e.questions)
        answers.push_back({q.answer.Answered != 0, q.verdict == brimlow::Verdict::Right, q.certainty});
    return brimlow::scoreCertainty(answers);
}
