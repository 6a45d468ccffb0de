// SPDX-License-Identifier: MIT
// Solution, Remark, Intermediate result and Evaluate, and the wrong-answer window's close.
#include <QLocale>
#include <algorithm>

#include "pool/questiontext.h"
#include "pool/scoring.h"
#include "testrun/placement.h"
#include "testrun/testrun.h"
#include "testrun/testview.h"

namespace {

// right * 100 / divisor with two decimals in the user's locale; divisor must not be 0.
QString percentText(int right, int divisor)
{
    const long double p = static_cast<long double>(right) * 100 / divisor;
    QLocale locale;
    // A formatted number never groups thousands (an intermediate result can pass 1000 per cent).
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(static_cast<double>(p), 'f', 2);
}

// Scores every loaded question: returns the number right and lists the wrong ones in WrongList
// from entry 1 on. WrongList must have been cleared.
int scorePool(brimlow::PoolState& s)
{
    const int count = std::min(s.QuestionCount, brimlow::MaxQuestions);
    int right = 0;
    int wrong = 0;
    for (int k = 1; k <= count; ++k) {
        if (brimlow::IsAnsweredRight(s, k))
            ++right;
        else
            s.WrongList[++wrong] = k;
    }
    return right;
}

} // namespace

void TestRun::loesungClick(bool silent)
{
    const Notify notify(*this);
    brimlow::dbrec* q = st->currentQuestion();
    if (!q)
        return; // no question on show: nothing to judge

    StoreCheckAnswers();

    view.setButtonVisible(QuestionButton::Remark, true);
    if (!q->Remark.empty())
        view.setRemarkHighlighted(true);

    const auto ticked = [this](AnswerGroup group, int j) {
        return ticks(group)[static_cast<std::size_t>(j - 1)];
    };
    bool right = false;
    if (st->RightMarks == 1) {
        for (int j = brimlow::MaxAnswerMarks; j >= 1; --j) {
            if (ticked(AnswerGroup::Radios, j) && q->Right[j] == 1)
                right = true;
        }
    } else if (st->RightMarks >= 2) {
        right = true;
        for (int j = 1; j <= brimlow::MaxAnswerMarks; ++j) {
            if (ticked(AnswerGroup::Checks, j) != (q->Right[j] == 1))
                right = false;
        }
    }

    if (right) {
        if (!silent)
            box(BoxKind::Message, tr("The answer is right"));
        return;
    }
    if (silent)
        return;
    box(BoxKind::Message, tr("The right answer is: ") + QString::fromStdString(brimlow::RightLetters(*q)));
    // Looking up answers after the evaluation does not count against the user.
    if (!st->EvaluationShown) {
        ++st->WrongCount;
        view.setLabel(TestLabel::WrongAnswers, tr("%1 wrong answers").arg(st->WrongCount));
    }
}

void TestRun::remarkClick()
{
    const brimlow::dbrec* q = st->currentQuestion();
    if (!q)
        return;
    // A remark imported with formatting is shown formatted.
    if (!q->Remark.empty() && q->Formatted)
        return view.showFormattedRemark(*q);
    box(BoxKind::Message,
        q->Remark.empty() ? tr("No remark for this question available") : QString::fromStdString(q->Remark));
}

void TestRun::zwischenClick()
{
    const Notify notify(*this);
    st->WrongList.fill(0);
    if (st->QuestionCount == 0)
        return;
    loesungClick(true);

    const int right = scorePool(*st);
    if (right == 0) {
        box(BoxKind::Message, tr("All answer are wrong. Please try again."));
    } else if (st->Progress == 0) {
        // Mended: right answers before the first Next would divide by zero.
        box(BoxKind::Message,
            tr("You answer right: %1 question \r\nbut no question has been reached yet.").arg(right));
    } else {
        box(BoxKind::Message, tr("You answer right: %1 question from %2 \r\nand your result are ")
                                      .arg(right)
                                      .arg(st->Progress) +
                                  percentText(right, st->Progress) + QLatin1Char('%'));
    }
}

void TestRun::auswertungClick()
{
    const Notify notify(*this);
    // Centring uses the free area of the screen the window is on, so a panel or a second screen
    // does not push the windows off. Sizes are the client's; the border the window manager adds
    // counts for centring and for the place beside it.
    const QRect area = view.screenArea();
    const QSize border = view.frameBorder();
    const brimlow::EvaluationPlacement place =
        brimlow::placeForEvaluation(area, border, view.clientSize(), DesignedWindowSize);
    st->SavedBounds = place.saved;
    const brimlow::Bounds& shown = place.shown;
    view.setWindowBounds(shown.left, shown.top, shown.width, shown.height);
    // Beside the window as it now is.
    view.placeWrongAnswers(brimlow::wrongAnswerPosition(area, border, view.clientSize().width()));
    st->EvaluationShown = true;
    StoreCheckAnswers();

    st->WrongList.fill(0);
    if (st->QuestionCount == 0)
        return;
    const int right = scorePool(*st);

    if (right == 0) {
        const QString result = tr("Your result are 0%\r\nAll answers are wrong. ");
        takeSnapshot(0, result);
        box(BoxKind::Message, result);
        emit evaluated(*evaluation, serial);
        view.setPanel(StatusPanel::Result, tr("%1 from %2 are right --> 0%").arg(0).arg(st->QuestionCount));
        st->EvaluationShown = false;
        const brimlow::Bounds& b = st->SavedBounds;
        view.setWindowBounds(b.left, b.top, b.width, b.height);
        // Mended: a list from an earlier evaluation would otherwise stay up with the old result.
        view.hideWrongAnswers();
        return;
    }

    const QString p = percentText(right, st->QuestionCount);
    const QString result = tr("Your result are ") + p + QLatin1Char('%');
    takeSnapshot(right, result);
    box(BoxKind::Message, result);
    view.setPanel(StatusPanel::Result,
                  tr("%1 from %2 are right --> ").arg(right).arg(st->QuestionCount) + p + QLatin1Char('%'));
    QStringList lines;
    QList<int> questions;
    const int count = std::min(st->QuestionCount, brimlow::MaxQuestions);
    for (int i = 1; i <= count; ++i) {
        if (st->WrongList[i] != 0) {
            lines << tr("Answer %1").arg(st->WrongList[i]);
            questions << st->WrongList[i];
        }
    }
    view.showWrongAnswers(lines, questions);
    emit evaluated(*evaluation, serial);
}

void TestRun::falscheFormClose()
{
    const brimlow::Bounds& b = st->SavedBounds;
    view.setWindowBounds(b.left, b.top, b.width, b.height);
    st->EvaluationShown = false;
}
