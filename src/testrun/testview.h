// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QList>
#include <QStringList>

class AnswerControls;
class Dialogs;
class QWidget;
class TSpinEdit;

// The six status panels, left to right.
enum class StatusPanel { Clock, Date, TimeLeft, Question, StartTime, Result };
inline constexpr int StatusPanelCount = 6;

// The buttons that come and go with the question on show.
enum class QuestionButton { Picture, Solution, Remark, Interim };

// The labels the test writes to.
enum class TestLabel {
    Countdown,    // the red warning in the last half minute
    WrongAnswers, // "%d wrong answers"
    Progress,     // "You have answer %d question"
};

// What the test logic needs of the window it runs in. The main window implements it; the logic
// never sees the window's other widgets.
class TestView {
public:
    virtual ~TestView() = default;

    virtual Dialogs& dialogs() = 0;
    // Parent of boxes and dialogs.
    virtual QWidget* boxParent() = 0;

    virtual void setPanel(StatusPanel panel, const QString& text) = 0;
    virtual void setLabel(TestLabel label, const QString& text) = 0;
    virtual void setQuestionText(const QString& text) = 0;  // empty clears the question box
    virtual void setButtonVisible(QuestionButton button, bool visible) = 0;
    // The remark button's caption in red (a remark is there to read) or in the normal colour.
    virtual void setRemarkHighlighted(bool on) = 0;

    virtual AnswerControls& answerControls() = 0;
    virtual TSpinEdit& questionSpin() = 0;

    // The random-order switch; setting it runs the reshuffle only when it changes.
    virtual bool randomOrder() const = 0;
    virtual void setRandomOrder(bool on) = 0;

    // Window placement for the evaluation: the free area of the screen, the client size, the
    // frame the window manager adds, and placing the window and the wrong-answer list.
    virtual QRect screenArea() const = 0;
    virtual QSize clientSize() const = 0;
    virtual QSize frameBorder() const = 0;
    virtual void setWindowBounds(int left, int top, int width, int height) = 0;

    // The question on show is flagged or not (the flag command and the question's caption show it).
    virtual void setFlagShown(bool flagged) = 0;
    // A note that the pool on show is part of another ("Retake of ..."); empty for a whole pool.
    virtual void setPoolNote(const QString& note) = 0;

    virtual void placeWrongAnswers(QPoint position) = 0;
    // Fills the wrong-answer list with `lines` (line i is about question questions[i]), shows it
    // and brings it to the front.
    virtual void showWrongAnswers(const QStringList& lines, const QList<int>& questions) = 0;
    virtual void hideWrongAnswers() = 0;
};
