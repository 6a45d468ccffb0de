// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "learning/certainty.h"
#include "pool/pool.h"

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

// The two groups of answer controls: radio buttons for one right answer, check boxes for several.
enum class AnswerGroup { None, Radios, Checks };

// The ticks of one group, answers 1 to 8 at [0] to [7].
using AnswerTicks = std::array<bool, 8>;

// The boxes the test raises.
enum class BoxKind {
    Message,     // plain, OK
    Error,       // critical icon, OK
    Information, // information icon, OK; an empty caption means the program's name
};

// What the option dialog of Start leaves behind when it closes.
struct StartOptions {
    int minutes = 0;          // 0: no limit
    bool testingMode = false; // ticked
    // Our additions, never on together with testing mode.
    bool certainty = false; // ask how sure the learner is of each answer
    bool studyMode = false; // show each answer's verdict on moving on
};

// What the test needs of the window it runs in: it tells the view what to show, and the view
// reports what the user did by calling the test's handlers (TestRun). The main window implements
// it; the flow tests use a fake.
class TestView {
public:
    virtual ~TestView() = default;

    virtual void showBox(BoxKind kind, const QString& text, const QString& caption = {}) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool askYesNo(const QString& text) = 0;
    // Runs Start's option dialog. Its Random box reports every change at once through
    // `randomChanged`; its Intermediate result box through `interimChanged`, also once more when
    // the dialog closes, however it closes.
    virtual StartOptions askStartOptions(const std::function<void(bool)>& randomChanged,
                                         const std::function<void(bool)>& interimChanged) = 0;

    virtual void setPanel(StatusPanel panel, const QString& text) = 0;
    virtual void setLabel(TestLabel label, const QString& text) = 0;
    virtual void setQuestionText(const QString& text) = 0; // empty clears the question box
    // The remark of a question whose texts are formatted (imported HTML or Markdown). A view
    // that cannot show formatting shows the plain remark as the Remark button does.
    virtual void showFormattedRemark(const brimlow::dbrec& q)
    {
        showBox(BoxKind::Message, QString::fromStdString(q.Remark));
    }
    virtual void setButtonVisible(QuestionButton button, bool visible) = 0;
    // The remark button's caption in red (a remark is there to read) or in the normal colour.
    virtual void setRemarkHighlighted(bool on) = 0;

    // The answer controls. showAnswerGroup shows the group with controls 1 to `count` and hides the
    // rest (`count` < 1 leaves the controls as they are); hideAnswerGroups hides both groups and
    // drops the descriptions. setTicks puts the ticks of one group on show; a control the view
    // changes reports the change back through TestRun::answerToggled, which the test ignores when
    // it already holds that tick.
    virtual void showAnswerGroup(AnswerGroup group, int count) = 0;
    virtual void hideAnswerGroups() = 0;
    virtual void setTicks(AnswerGroup group, const AnswerTicks& ticks) = 0;
    // The text of each answer, read by screen readers with its control (`answers[0]` for A).
    virtual void setAnswerDescriptions(const QStringList& answers) = 0;

    // The question number field. Writing a number clamps it into the range when the two ends
    // differ; when its text changes the view runs TestRun::SpinEdit1Change inside the write.
    virtual void setQuestionRange(int minimum, int maximum) = 0;
    virtual void writeQuestionNumber(int number) = 0;
    // The number typed, unclamped; text that is no whole number reads as the range's minimum.
    virtual int questionNumber() const = 0;

    // The random-order switch; setting it runs TestRun::chanceClick only when it changes.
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

    // Our additions. The certainty controls beside the answers, shown or hidden; setCertainty
    // puts one on show (NotAsked: none ticked). A certainty the user picks comes back through
    // TestRun::certaintyClick.
    virtual void showCertainty(bool shown) = 0;
    virtual void setCertainty(brimlow::Certainty certainty) = 0;
    // Study mode's verdict on the question just left, until the next move; an empty text hides it.
    virtual void showStudyNote(const QString& text, bool right) = 0;
};
