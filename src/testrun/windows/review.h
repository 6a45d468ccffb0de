// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "pool/evaluation.h"

class Dialogs;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QTextBrowser;
class QPushButton;
class QVBoxLayout;

// The review window: the evaluated questions one at a time, the learner's ticks beside the right
// answers. It shows a snapshot of the evaluation, so answers changed afterwards do not alter it.
// Not modal; closing only hides it.
class TReview : public QWidget {
    Q_OBJECT
public:
    // Opens the picture of `question`. The folder is the snapshot's, which stays right even after
    // another pool has been opened.
    using ShowPicture = std::function<void(const std::string& poolFolder, const brimlow::dbrec& question)>;

    // `dialogs` answers the save, print and error boxes of the report buttons.
    explicit TReview(Dialogs& dialogs, QWidget* parent = nullptr);

    // Takes the evaluation to show and goes to the first question the filters let through.
    void setSnapshot(brimlow::EvaluationSnapshot snapshot);
    const brimlow::EvaluationSnapshot& snapshot() const { return snap; }

    // Shows question `number` (1 to the question count), also one the filters would skip; false
    // when the snapshot has no such question.
    bool showQuestion(int number);
    // The number of the question on show; 0 when no question matches the filters.
    int currentQuestion() const;
    // The questions the filters let through, in pool order.
    QList<int> shownNumbers() const;

    void setWrongOnly(bool on);
    void setFlaggedOnly(bool on);
    void setConfidentWrongOnly(bool on);
    // Shows the window at question `number` with the wrong-only filter as given, raised and focused
    // (the wrong-answer window's Review button and double-click, Ctrl+R).
    void openAt(int number, bool wrongOnly);

    void setShowPicture(ShowPicture callback);
    // The font of the question box, so a question reads as it did during the test.
    void setTextFont(const QFont& font);

    // Handlers of the buttons.
    void previousClick();
    void nextClick();
    void pictureClick();
    void reportClick();
    void printClick();

    QLabel* reviewHeading = nullptr; // "Question %1 of %2", or why nothing is shown
    QLabel* reviewOrigin = nullptr;  // in a retake: the question's number in the whole pool
    QLabel* reviewFlag = nullptr;
    QLabel* reviewPosition = nullptr; // "2 of 5 shown" while a filter is on
    QPushButton* reviewPicture = nullptr;
    QPlainTextEdit* reviewQuestion = nullptr;
    QWidget* reviewAnswers = nullptr; // one row per answer line, built for each question
    QLabel* reviewVerdict = nullptr;
    QLabel* reviewRemarkCaption = nullptr;
    QLabel* reviewRemark = nullptr;
    // Made at the first question with formatted texts, shown instead of reviewQuestion and
    // reviewRemark while such a question is on show.
    QTextBrowser* reviewFormattedQuestion = nullptr;
    QTextBrowser* reviewFormattedRemark = nullptr;
    QTextBrowser* formattedView(QTextBrowser*& view, const char* name, QWidget* beside);
    QPushButton* reviewPrevious = nullptr;
    QPushButton* reviewNext = nullptr;
    QCheckBox* reviewWrongOnly = nullptr;
    QCheckBox* reviewFlaggedOnly = nullptr;
    // Ours, shown only when the test asked how sure the learner was.
    QCheckBox* confidentWrong = nullptr; // "Only sure and wrong"
    QLabel* reviewCertaintyCaption = nullptr;
    QLabel* reviewCertainty = nullptr;      // the question's certainty and mark
    QLabel* reviewCertaintyScore = nullptr; // the score and the calibration of the whole test
    QPushButton* retakeButton = nullptr;
    QPushButton* fullPool = nullptr;
    QPushButton* reportButton = nullptr;
    QPushButton* printButton = nullptr;
    QPushButton* reviewClose = nullptr;

    // The tick boxes and right marks of the question on show, answer 1 first, up to the eighth
    // (later answer lines cannot be ticked). A mark is null where the answer is not right or the
    // test ran in testing mode.
    std::vector<QCheckBox*> ticks;
    std::vector<QLabel*> marks;

signals:
    // "Retake wrong answers": a new test of the questions the snapshot judged wrong.
    void retakeRequested();
    // "Back to the whole pool".
    void fullPoolRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool matches(const brimlow::QuestionOutcome& q) const;
    int firstMatchFrom(int index, int step) const; // index of a match, or -1
    void filterChanged();
    void showCurrent();
    void buildAnswers(const brimlow::QuestionOutcome& q);

    Dialogs& dlg;
    brimlow::EvaluationSnapshot snap;
    int current = -1; // index into snap.questions; -1: nothing on show
    ShowPicture showPicture;
    QWidget* questionArea = nullptr; // everything about the question on show
    QVBoxLayout* answerRows = nullptr;
};
