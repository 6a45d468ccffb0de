// SPDX-License-Identifier: MIT
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

#include "widgets/dialogs.h"
#include "app/mainwindow.h"
#include "widgets/spinedit.h"

namespace {

void setTextColour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::ButtonText, colour);
    w->setPalette(p);
}

} // namespace

void TForm1::hidingStep()
{
    remark->hide();
    antworten->hide();
    antworten1->hide();
    bild->hide();
}

void TForm1::ShowQuestion()
{
    const brimlow::dbrec* q = st->currentQuestion();
    if (!q)
        return;
    if (!q->Picture.empty())
        bild->show();
    ShowAnswerControls();
    RestoreAnswers();
    setPanel(3, QStringLiteral("Question %1 of %2").arg(st->CurQuestion).arg(st->QuestionCount));
    Memo1->setPlainText(toDisplayText(QString::fromStdString(q->Text)));
}

// Next and Previous write the new number into the field; its change handler then runs inside the write.
void TForm1::writeSpinFromMove()
{
    writingSpin = true;
    SpinEdit1->setValue(st->CurQuestion);
    writingSpin = false;
}

void TForm1::nextClick()
{
    brimlow::PoolState& s = *st;
    setTextColour(remark, palette().color(QPalette::WindowText));
    // The end is where the walk really is: the question number, or the place in the random order.
    const bool atEnd = RandomOrder() ? s.OrderPos >= s.QuestionCount : s.CurQuestion >= s.QuestionCount;
    if (atEnd) {
        dialogs().message(this, QStringLiteral("End of Database"));
        return;
    }
    SpinEdit1->setRange(1, s.QuestionCount);
    if (!s.TestingMode)
        loesung->show();
    hidingStep();
    if (!s.Started) {
        dialogs().errorBox(this, QStringLiteral("Please start test first"));
        return;
    }
    StoreCheckAnswers();
    if (RandomOrder()) {
        if (s.OrderPos == s.Progress)
            ++s.Progress;
        ++s.OrderPos;
        s.CurQuestion = s.Order[s.OrderPos];
        Label2->setText(QStringLiteral("You have answer %1 question").arg(s.Progress));
    } else {
        ++s.CurQuestion;
        ++s.Progress;
    }
    if (!s.isLoadedQuestion(s.CurQuestion))
        s.CurQuestion = 0;
    writeSpinFromMove();
    ShowQuestion();
    ++s.StepCount;
}

void TForm1::previewClick()
{
    brimlow::PoolState& s = *st;
    if (RandomOrder() ? s.OrderPos <= 1 : s.CurQuestion <= 1)
        return;
    SpinEdit1->setRange(1, s.QuestionCount);
    hidingStep();
    if (!s.Started) {
        dialogs().errorBox(this, QStringLiteral("Please start test first"));
        return;
    }
    StoreCheckAnswers();
    if (RandomOrder()) {
        --s.OrderPos;
        s.CurQuestion = s.OrderPos <= s.QuestionCount ? s.Order[s.OrderPos] : 0;
    } else {
        --s.CurQuestion;
    }
    if (!s.isLoadedQuestion(s.CurQuestion))
        s.CurQuestion = 0;
    writeSpinFromMove();
    ShowQuestion();
    --s.StepCount;
}

void TForm1::SpinEdit1Change(bool byUser)
{
    (void)byUser; // what counts is whether Next or Previous is writing
    brimlow::PoolState& s = *st;
    setTextColour(remark, palette().color(QPalette::WindowText));
    hidingStep();
    // A jump keeps the ticks of the question being left, as Next and Previous do. Inside their own
    // write CurQuestion already names the new question while the boxes still show the old one.
    if (!writingSpin && s.Started)
        StoreCheckAnswers();
    const int v = SpinEdit1->value();
    s.CurQuestion = s.isLoadedQuestion(v) ? v : 0;
    if (!s.Started) {
        dialogs().errorBox(this, QStringLiteral("Please start test first"));
        return;
    }
    if (s.CurQuestion != 0)
        ShowQuestion();
}
