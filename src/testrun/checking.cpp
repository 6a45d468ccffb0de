// SPDX-License-Identifier: MIT
// Solution, Remark, Intermediate result and Evaluate, and the wrong-answer window's close.
#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>

#include "app/mainwindow.h"
#include "pool/scoring.h"
#include "testrun/wronganswers.h"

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

void setBounds(QWidget* w, const brimlow::Bounds& b)
{
    w->move(b.left, b.top);
    w->resize(b.width, b.height);
}

} // namespace

void TForm1::loesungClick(QObject* sender)
{
    // With zwischen as sender the intermediate result only wants the answer stored.
    const bool silent = sender == zwischen;
    brimlow::dbrec* q = st->currentQuestion();
    if (!q)
        return; // no question on show: nothing to judge

    StoreCheckAnswers();

    remark->show();
    if (!q->Remark.empty()) {
        QPalette pal = remark->palette();
        pal.setColor(QPalette::ButtonText, Qt::red);
        remark->setPalette(pal);
    }

    bool right = false;
    if (st->RightMarks == 1) {
        for (int j = brimlow::MaxAnswerMarks; j >= 1; --j) {
            if (rb[j - 1]->isChecked() && q->Right[j] == 1)
                right = true;
        }
    } else if (st->RightMarks >= 2) {
        right = true;
        for (int j = 1; j <= brimlow::MaxAnswerMarks; ++j) {
            if (cb[j - 1]->isChecked() != (q->Right[j] == 1))
                right = false;
        }
    }

    if (right) {
        if (!silent)
            dialogs().message(this, QStringLiteral("The answer is right"));
        return;
    }

    QString letters;
    for (int j = 1; j <= brimlow::MaxAnswerMarks; ++j) {
        if (q->Right[j] != 0)
            letters += QLatin1Char(' ') + QChar(char16_t(u'A' + j - 1));
    }
    if (silent)
        return;
    dialogs().message(this, QStringLiteral("The right answer is: ") + letters);
    // Looking up answers after the evaluation does not count against the user.
    if (!st->EvaluationShown) {
        ++st->WrongCount;
        falsche_antwort->setText(QString::asprintf("%d wrong answers", st->WrongCount));
    }
}

void TForm1::remarkClick()
{
    const brimlow::dbrec* q = st->currentQuestion();
    if (!q)
        return;
    dialogs().message(this, q->Remark.empty() ? QStringLiteral("No remark for this question available")
                                              : QString::fromStdString(q->Remark));
}

void TForm1::zwischenClick()
{
    st->WrongList.fill(0);
    if (st->QuestionCount == 0)
        return;
    loesungClick(zwischen);

    const int right = scorePool(*st);
    if (right == 0) {
        dialogs().message(this, QStringLiteral("All answer are wrong. Please try again."));
    } else if (st->Progress == 0) {
        // Right answers before the first Next: there is nothing to divide by.
        dialogs().message(
            this, QString::asprintf("You answer right: %d question \r\nbut no question has been reached yet.",
                                    right));
    } else {
        dialogs().message(this,
                          QString::asprintf("You answer right: %d question from %d \r\nand your result are ",
                                            right, st->Progress) +
                              percentText(right, st->Progress) + QLatin1Char('%'));
    }
}

void TForm1::auswertungClick()
{
    // Centring uses the free area of the screen the window is on, so a panel or a second screen
    // does not push the windows off. Sizes are the client's; the border the window manager adds
    // counts for centring and for the place beside it.
    const QRect area = screenArea();
    const QSize border = frameGeometry().size() - size();
    const auto left = [&](int w) { return area.x() + (area.width() - (w + border.width())) / 2; };
    const auto top = [&](int h) { return area.y() + (area.height() - (h + border.height())) / 2; };
    st->SavedBounds = {left(width()), top(height()), width(), height()};
    setBounds(this, {left(732), top(594), 732, 594});
    falsche->move(area.x() + (area.width() + width() + border.width()) / 2, area.y() + 187);
    st->EvaluationShown = true;
    StoreCheckAnswers();

    st->WrongList.fill(0);
    if (st->QuestionCount == 0)
        return;
    const int right = scorePool(*st);

    if (right == 0) {
        dialogs().message(this, QStringLiteral("Your result are 0%\r\nAll answers are wrong. "));
        setPanel(5, QString::asprintf("%d from %d are right --> 0%%", 0, st->QuestionCount));
        st->EvaluationShown = false;
        setBounds(this, st->SavedBounds);
        // A list from an earlier evaluation would otherwise stay up with the old result.
        falsche->hide();
        return;
    }

    const QString p = percentText(right, st->QuestionCount);
    dialogs().message(this, QStringLiteral("Your result are ") + p + QLatin1Char('%'));
    setPanel(5,
             QString::asprintf("%d from %d are right --> ", right, st->QuestionCount) + p + QLatin1Char('%'));
    falsche->clearList();
    const int count = std::min(st->QuestionCount, brimlow::MaxQuestions);
    for (int i = 1; i <= count; ++i) {
        if (st->WrongList[i] != 0)
            falsche->addLine(QString::asprintf("Answer %d", st->WrongList[i]));
    }
    falsche->show();
    falsche->raise();
}

void TForm1::falscheFormClose()
{
    setBounds(this, st->SavedBounds);
    st->EvaluationShown = false;
}
