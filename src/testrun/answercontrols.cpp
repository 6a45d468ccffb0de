// SPDX-License-Identifier: MIT
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

#include "app/mainwindow.h"

namespace {

// Shows controls 1 to n of a group and hides the rest. A question with more than eight answer lines
// shows all eight, so no right answer is left hidden by the question before.
template <typename Button> void showFirst(const std::array<Button*, 8>& buttons, int n)
{
    if (n < 1)
        return;
    for (int j = 1; j <= 8; ++j)
        buttons[static_cast<std::size_t>(j - 1)]->setVisible(j <= n);
}

} // namespace

void TForm1::ShowAnswerControls()
{
    // An exclusive group keeps one button checked; clearing needs the exclusivity off for a moment.
    radioGroup->setExclusive(false);
    for (int j = 8; j >= 1; --j)
        rb[static_cast<std::size_t>(j - 1)]->setChecked(false);
    radioGroup->setExclusive(true);
    for (QCheckBox* c : cb)
        c->setChecked(false);

    const brimlow::dbrec* q = st->currentQuestion();
    if (!q)
        return;
    int marks = 0;
    for (int j = 1; j <= brimlow::MaxAnswerMarks; ++j)
        marks += q->Right[j] == 1 ? 1 : 0;
    st->RightMarks = static_cast<std::uint8_t>(marks);

    if (marks == 1) {
        antworten->show();
        showFirst(rb, q->AnswerCount);
    } else if (marks >= 2) {
        antworten1->show();
        showFirst(cb, q->AnswerCount);
    }
}

void TForm1::RestoreAnswers()
{
    if (!st->isLoadedQuestion(st->CurQuestion))
        return;
    const brimlow::TAnswerRec& a = st->Answers[st->CurQuestion];
    if (a.Answered == 0)
        return;
    for (int j = 1; j <= 8; ++j) {
        // Checking a radio button runs rb_aClick, which rewrites this record as the loop goes.
        if (a.Chosen[j] != 1)
            continue;
        if (st->RightMarks == 1)
            rb[static_cast<std::size_t>(j - 1)]->setChecked(true);
        else
            cb[static_cast<std::size_t>(j - 1)]->setChecked(true);
    }
}

void TForm1::rb_aClick()
{
    if (!st->isLoadedQuestion(st->CurQuestion))
        return;
    brimlow::TAnswerRec& a = st->Answers[st->CurQuestion];
    a.Chosen.fill(0);
    a.Answered = 1;
    for (int j = 1; j <= 8; ++j)
        if (rb[static_cast<std::size_t>(j - 1)]->isChecked())
            a.Chosen[j] = 1;
}

void TForm1::StoreCheckAnswers()
{
    if (!st->isLoadedQuestion(st->CurQuestion) || st->RightMarks == 1)
        return;
    brimlow::TAnswerRec& a = st->Answers[st->CurQuestion];
    a.Chosen.fill(0);
    a.Answered = 1;
    for (int j = 1; j <= 8; ++j)
        if (cb[static_cast<std::size_t>(j - 1)]->isChecked())
            a.Chosen[j] = 1;
}
