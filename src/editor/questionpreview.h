// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QWidget>
#include <string>

#include "pool/pool.h"

class AnswerControls;
class QLabel;
class QPlainTextEdit;

namespace brimlow {
struct QuestionSummary;
}

// One question as the learner sees it in the test: its text in the question box, the answer
// controls of its kind (radio buttons for one right answer, check boxes for several) with the right
// answers ticked, its remark and its picture. Nothing in it can be changed.
class QuestionPreview : public QWidget {
    Q_OBJECT
public:
    explicit QuestionPreview(QWidget* parent = nullptr);

    // Question `q` of `count`, its picture looked for in `poolFolder`; nullptr shows that the
    // cursor is on no question.
    void showQuestion(const brimlow::QuestionSummary* q, int count, const std::string& poolFolder);
    // The font of the question box.
    void setTextFont(const QFont& font);
    // The question on show, as the loader stored it.
    const brimlow::dbrec& question() const { return shown; }

    QLabel* previewHeading = nullptr;
    QPlainTextEdit* previewText = nullptr;
    AnswerControls* answers = nullptr;
    QLabel* previewRemark = nullptr;
    QLabel* previewPicture = nullptr;

private:
    brimlow::dbrec shown;
};
