// SPDX-License-Identifier: MIT
#include "editor/questionpreview.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "checker/checker.h"
#include "pictures/picturewindow.h"
#include "testrun/displaytext.h"
#include "testrun/testrun.h"
#include "testrun/windows/answercontrols.h"

namespace {

constexpr int PictureWidth = 220;
constexpr int PictureHeight = 160;

// Turns the summary into the loader's record, so answerDescriptions and the ticks work on the same
// structure as the test. Right is indexed from 1: 'A' sets Right[1] and 'C' sets Right[3]. Letters
// before 'A', or at or beyond 'A' + MaxAnswerMarks, are dropped.
brimlow::dbrec questionOf(const brimlow::QuestionSummary& q)
{
    brimlow::dbrec d;
    d.Text = q.text;
    d.AnswerCount = q.answerCount;
    d.Remark = q.remark;
    d.Picture = q.picture;
    for (char letter : q.right)
        if (letter >= 'A' && letter < 'A' + brimlow::MaxAnswerMarks)
            d.Right[letter - 'A' + 1] = 1;
    return d;
}

} // namespace

QuestionPreview::QuestionPreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("questionPreview"));
    setAccessibleName(tr("Preview"));
    auto* column = new QVBoxLayout(this);
    previewHeading = new QLabel(this);
    previewHeading->setObjectName(QStringLiteral("previewHeading"));
    previewHeading->setTextFormat(Qt::PlainText);
    column->addWidget(previewHeading);

    previewText = new QPlainTextEdit(this);
    previewText->setObjectName(QStringLiteral("previewText"));
    previewText->setReadOnly(true);
    previewText->setAccessibleName(tr("Question as the learner sees it"));
    column->addWidget(previewText, 1);

    auto* row = new QHBoxLayout;
    column->addLayout(row);
    auto* controls = new QWidget(this);
    controls->setObjectName(QStringLiteral("previewAnswers"));
    // The container is fixed at 105 by 209. The check box group fills its whole height, the radio
    // group the top 177, and both sit at the same origin inside it.
    controls->setFixedSize(105, 209);
    answers = new AnswerControls(controls);
    answers->radioGroupBox()->setGeometry(0, 0, 105, 177);
    answers->checkGroupBox()->setGeometry(0, 0, 105, 209);
    // The ticks show the key; a click must not change them.
    controls->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Mouse transparency does not stop the keyboard. Taking focus away from every button keeps the
    // ticks from being changed that way too.
    for (int j = 1; j <= brimlow::MaxAnswerMarks; ++j) {
        answers->radio(j)->setFocusPolicy(Qt::NoFocus);
        answers->check(j)->setFocusPolicy(Qt::NoFocus);
    }
    row->addWidget(controls, 0, Qt::AlignTop);

    auto* side = new QVBoxLayout;
    row->addLayout(side, 1);
    previewRemark = new QLabel(this);
    previewRemark->setObjectName(QStringLiteral("previewRemark"));
    previewRemark->setTextFormat(Qt::PlainText); // a pool's text, never markup
    previewRemark->setWordWrap(true);
    previewRemark->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    side->addWidget(previewRemark);
    previewPicture = new QLabel(this);
    previewPicture->setObjectName(QStringLiteral("previewPicture"));
    previewPicture->setTextFormat(Qt::PlainText);
    previewPicture->setWordWrap(true);
    previewPicture->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Keeps room for a picture scaled to PictureWidth even while the label holds only a message or
    // nothing.
    previewPicture->setMinimumWidth(PictureWidth);
    side->addWidget(previewPicture, 1);
    // Starts in the no-question state, so the heading and controls are set before the first
    // question arrives.
    showQuestion(nullptr, 0, {});
}

void QuestionPreview::setTextFont(const QFont& font)
{
    previewText->setFont(font);
}

void QuestionPreview::showQuestion(const brimlow::QuestionSummary* q, int count,
                                   const std::string& poolFolder)
{
    // Each call starts from hidden groups and no ticks. A question with no right answer therefore
    // shows no controls and no ticks left over from the previous one.
    answers->hideGroups();
    answers->clearTicks();
    if (!q) {
        // Reset so that question() returns an empty record while the cursor is on no question.
        shown = {};
        previewHeading->setText(tr("The cursor is on no question."));
        previewText->clear();
        previewRemark->clear();
        previewPicture->clear();
        return;
    }
    shown = questionOf(*q);
    previewHeading->setText(tr("Question %1 of %2").arg(q->number).arg(count));
    previewText->setPlainText(toDisplayText(QString::fromStdString(shown.Text)));

    // The test's rule: one right answer gives radio buttons, several check boxes, none no controls.
    AnswerTicks ticks{};
    // ticks counts from 0 while Right counts from 1, so ticks[0] mirrors Right[1]. marks counts
    // only entries that are exactly 1.
    int marks = 0;
    for (int j = 1; j <= brimlow::MaxAnswerMarks; ++j) {
        ticks[static_cast<std::size_t>(j - 1)] = shown.Right[j] == 1;
        marks += shown.Right[j] == 1 ? 1 : 0;
    }
    // With marks at 0, both groups stay hidden from hideGroups above, but the descriptions are
    // still set.
    if (marks == 1) {
        answers->showRadios(shown.AnswerCount);
        answers->setTicks(AnswerGroup::Radios, ticks);
    } else if (marks >= 2) {
        answers->showChecks(shown.AnswerCount);
        answers->setTicks(AnswerGroup::Checks, ticks);
    }
    answers->setDescriptions(answerDescriptions(shown));

    // A remark of only white space counts as none and leaves the label empty.
    const QString remark = toDisplayText(QString::fromStdString(shown.Remark)).trimmed();
    previewRemark->setText(remark.isEmpty() ? QString() : tr("Remark: %1").arg(remark));

    // Cleared on every call, so a previous picture or message does not stay when this question has
    // none or its picture fails to load.
    previewPicture->clear();
    if (!shown.Picture.empty()) {
        QString error;
        // When the image comes back null, error holds the reason, and the label shows it next to
        // the picture's name.
        const QImage image = LoadQuestionPicture(poolFolder, shown.Picture, error);
        if (image.isNull()) {
            previewPicture->setText(
                tr("The picture %1 cannot be shown: %2").arg(QString::fromStdString(shown.Picture), error));
        } else {
            // boundedTo only shrinks the target. A 100 by 50 image keeps its size. A 440 by 160
            // image is bounded to 220 by 160, then scaled with its aspect ratio kept to 220 by 80.
            const QSize size = image.size().boundedTo(QSize(PictureWidth, PictureHeight));
            previewPicture->setPixmap(
                QPixmap::fromImage(image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            previewPicture->setAccessibleName(tr("Picture %1").arg(QString::fromStdString(shown.Picture)));
        }
    }
}
