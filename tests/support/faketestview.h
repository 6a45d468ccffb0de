// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <optional>

#include "support/poolfiles.h"
#include "testrun/testrun.h"
#include "testrun/testview.h"

// A view of the test without any window: it records what the test shows and plays what a user
// does, with the rules of the real controls (an exclusive radio group, a number field that clamps
// only when its ends differ and reports every change of its text at once). Qt Core only.
class FakeTestView final : public TestView {
public:
    // The option dialog's two boxes that speak while it is up, as a user clicks them: each click
    // changes the box and reports the change at once, as the dialog's boxes do.
    struct OptionBoxes {
        bool random = false; // opens unticked
        bool interim = true; // opens ticked
        std::function<void(bool)> randomChanged, interimChanged;
        void setRandom(bool on)
        {
            if (random != on)
                clickRandom();
        }
        void setInterim(bool on)
        {
            if (interim != on)
                clickInterim();
        }
        void clickRandom()
        {
            random = !random;
            randomChanged(random);
        }
        void clickInterim()
        {
            interim = !interim;
            interimChanged(interim);
        }
    };

    // How the option dialog of Start is answered; the defaults close it at once as it opened.
    struct Options {
        int minutes = 0;
        bool testingMode = false;
        std::optional<bool> random;               // the Random box ticked or unticked in the dialog
        bool interim = true;                      // false: the Intermediate result box is unticked
        std::function<void()> whileOpen;          // runs while the dialog is up (timer ticks)
        std::function<void(OptionBoxes&)> clicks; // then clicks on its boxes, before it closes
        bool certainty = false;                   // our additions
        bool studyMode = false;
    };

    // The test this view shows; set before the first command.
    TestRun* run = nullptr;

    // --- what the test showed
    QStringList shown;    // every box: "message: ", "error: ", "information: " or "question: " and its text
    QStringList captions; // the caption of each information box
    std::function<void()> duringBox; // runs once while the next box is up
    bool yesAnswer = true;           // the answer to every Yes/No question
    Options options;
    int optionDialogs = 0;
    std::array<QString, StatusPanelCount> panels{};
    QString countdown, wrongAnswers, progress;
    QString questionText;
    std::array<bool, 4> buttons{}; // by QuestionButton
    bool remarkRed = true;
    bool radiosShown = false, checksShown = false;
    int radiosVisible = 0, checksVisible = 0; // controls 1 to n on show in each group
    AnswerTicks radios{}, checks{};
    QStringList descriptions;
    QString spinText = QStringLiteral("0");
    int spinMin = 0, spinMax = 0;
    bool random = false;
    QRect area{0, 0, 1280, 1024};
    QSize border{0, 0};
    QRect window{0, 0, 732, 594}; // left, top and the client size
    bool flagged = false;
    QString poolNote;
    QPoint wrongAnswerPlace;
    QStringList wrongAnswerLines;
    QList<int> wrongAnswerQuestions;
    bool wrongAnswersShown = false;
    bool certaintyShown = false;
    brimlow::Certainty certaintyTicked = brimlow::Certainty::NotAsked;
    QString studyNote; // study mode's note on show, empty when none
    bool studyNoteRight = false;
    int studyNotes = 0; // notes shown (not hidden) so far

    QString panel(StatusPanel p) const { return panels[static_cast<std::size_t>(p)]; }
    bool button(QuestionButton b) const { return buttons[static_cast<std::size_t>(b)]; }

    // Ticked letters of the group on show ("" when none is on show).
    QString ticks() const
    {
        const AnswerTicks* t = radiosShown ? &radios : checksShown ? &checks : nullptr;
        QString out;
        for (int j = 0; t && j < 8; ++j)
            if ((*t)[static_cast<std::size_t>(j)])
                out += QChar(u'A' + j);
        return out;
    }

    // --- what a user does
    // A click on the control of answer `letter` in the group on show (or in `group`).
    void click(QChar letter, AnswerGroup group = AnswerGroup::None)
    {
        if (group == AnswerGroup::None)
            group = radiosShown ? AnswerGroup::Radios : AnswerGroup::Checks;
        if (group == AnswerGroup::Radios) {
            setChecked(letter, true, group); // a radio button already on does not toggle
        } else {
            setChecked(letter, !checks[static_cast<std::size_t>(letter.unicode() - u'A')], group);
            run->checkClick();
        }
    }
    // The control of answer `letter` ticked or unticked from code (setChecked), no click: it
    // reports a change as a real control does. In the exclusive radio group turning one on turns
    // the other off first, and the one on cannot be turned off.
    void setChecked(QChar letter, bool on, AnswerGroup group = AnswerGroup::None)
    {
        if (group == AnswerGroup::None)
            group = radiosShown ? AnswerGroup::Radios : AnswerGroup::Checks;
        const int j = letter.unicode() - u'A' + 1;
        const auto at = static_cast<std::size_t>(j - 1);
        if (group == AnswerGroup::Radios) {
            if (radios[at] || !on)
                return;
            for (int k = 1; k <= 8; ++k) {
                if (k != j && radios[static_cast<std::size_t>(k - 1)])
                    toggle(AnswerGroup::Radios, k, false);
            }
            toggle(AnswerGroup::Radios, j, true);
        } else if (checks[at] != on) {
            toggle(AnswerGroup::Checks, j, on);
        }
    }
    void tick(const QString& letters)
    {
        for (QChar c : letters)
            click(c);
    }
    // Text typed into the question number field.
    void typeNumber(const QString& text) { writeSpin(text, true); }
    // The field's arrow (or Up/Down key).
    void stepNumber(int steps)
    {
        const long long target = static_cast<long long>(questionNumber()) + steps;
        writeSpin(QString::number(clamp(static_cast<int>(std::clamp<long long>(
                      target, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())))),
                  true);
    }
    // A click on a certainty control beside the answers.
    void clickCertainty(brimlow::Certainty c)
    {
        if (certaintyTicked == c)
            return; // a radio button already on does not toggle
        certaintyTicked = c;
        run->certaintyClick(c);
    }
    // The Random switch of the window (hidden in the designed window; the option dialog sets it).
    void toggleRandom(bool on) { setRandomOrder(on); }
    // The flag command: a button that turns on and off at each click and says so.
    void clickFlag()
    {
        flagged = !flagged;
        run->flagClick(flagged);
    }
    // The wrong-answer list closed by the user: it hides itself and then tells the test.
    void closeWrongAnswers()
    {
        wrongAnswersShown = false;
        run->falscheFormClose();
    }

    // --- TestView
    void showBox(BoxKind kind, const QString& text, const QString& caption) override
    {
        static const char* const kinds[] = {"message: ", "error: ", "information: "};
        if (kind == BoxKind::Information)
            captions << caption;
        record(QLatin1String(kinds[static_cast<int>(kind)]) + text);
    }
    bool askYesNo(const QString& text) override
    {
        record(QStringLiteral("question: ") + text);
        return yesAnswer;
    }
    StartOptions askStartOptions(const std::function<void(bool)>& randomChanged,
                                 const std::function<void(bool)>& interimChanged) override
    {
        ++optionDialogs;
        OptionBoxes boxes; // a new dialog for every Start
        boxes.randomChanged = randomChanged;
        boxes.interimChanged = interimChanged;
        if (options.random)
            boxes.setRandom(*options.random);
        boxes.setInterim(options.interim);
        if (options.whileOpen)
            options.whileOpen();
        if (options.clicks)
            options.clicks(boxes);
        interimChanged(boxes.interim); // closing
        return {options.minutes, options.testingMode, options.certainty, options.studyMode};
    }
    void setPanel(StatusPanel p, const QString& text) override { panels[static_cast<std::size_t>(p)] = text; }
    void setLabel(TestLabel label, const QString& text) override
    {
        (label == TestLabel::Countdown      ? countdown
         : label == TestLabel::WrongAnswers ? wrongAnswers
                                            : progress) = text;
    }
    void setQuestionText(const QString& text) override { questionText = text; }
    void setButtonVisible(QuestionButton b, bool visible) override
    {
        buttons[static_cast<std::size_t>(b)] = visible;
    }
    void setRemarkHighlighted(bool on) override { remarkRed = on; }
    void showAnswerGroup(AnswerGroup group, int count) override
    {
        const int visible = count < 1 ? -1 : std::min(count, 8);
        if (group == AnswerGroup::Radios) {
            radiosShown = true;
            if (visible >= 0)
                radiosVisible = visible;
        } else if (group == AnswerGroup::Checks) {
            checksShown = true;
            if (visible >= 0)
                checksVisible = visible;
        }
    }
    void hideAnswerGroups() override
    {
        radiosShown = checksShown = false;
        descriptions.clear();
    }
    void setTicks(AnswerGroup group, const AnswerTicks& t) override
    {
        AnswerTicks& mine = group == AnswerGroup::Radios ? radios : checks;
        // Each control that changes reports back, as a real one does.
        for (int j = 1; j <= 8; ++j) {
            if (mine[static_cast<std::size_t>(j - 1)] != t[static_cast<std::size_t>(j - 1)])
                toggle(group, j, t[static_cast<std::size_t>(j - 1)]);
        }
    }
    void setAnswerDescriptions(const QStringList& answers) override { descriptions = answers; }
    void setQuestionRange(int minimum, int maximum) override
    {
        spinMin = minimum;
        spinMax = maximum;
    }
    void writeQuestionNumber(int number) override { writeSpin(QString::number(clamp(number)), false); }
    int questionNumber() const override
    {
        bool ok = false;
        const qlonglong v = spinText.toLongLong(&ok, 10);
        constexpr qlonglong limit = std::numeric_limits<int>::max();
        return !ok || v > limit || v < -limit ? spinMin : static_cast<int>(v);
    }
    bool randomOrder() const override { return random; }
    void setRandomOrder(bool on) override
    {
        if (random == on)
            return;
        random = on;
        run->chanceClick();
    }
    QRect screenArea() const override { return area; }
    QSize clientSize() const override { return window.size(); }
    QSize frameBorder() const override { return border; }
    void setWindowBounds(int left, int top, int width, int height) override
    {
        window = {left, top, width, height};
    }
    void setFlagShown(bool on) override { flagged = on; }
    void setPoolNote(const QString& note) override { poolNote = note; }
    void placeWrongAnswers(QPoint position) override { wrongAnswerPlace = position; }
    void showWrongAnswers(const QStringList& lines, const QList<int>& questions) override
    {
        wrongAnswerLines = lines;
        wrongAnswerQuestions = questions;
        wrongAnswersShown = true;
    }
    void hideWrongAnswers() override { wrongAnswersShown = false; }
    void showCertainty(bool on) override { certaintyShown = on; }
    void setCertainty(brimlow::Certainty c) override
    {
        if (certaintyTicked == c)
            return;
        certaintyTicked = c;
        // A control turned on reports back, as a real one does.
        if (c != brimlow::Certainty::NotAsked)
            run->certaintyClick(c);
    }
    void showStudyNote(const QString& text, bool right) override
    {
        studyNote = text;
        studyNoteRight = right;
        studyNotes += text.isEmpty() ? 0 : 1;
    }

private:
    void record(const QString& line)
    {
        shown << line;
        if (duringBox) {
            auto f = std::move(duringBox); // once
            duringBox = nullptr;
            f();
        }
    }
    void toggle(AnswerGroup group, int j, bool on)
    {
        (group == AnswerGroup::Radios ? radios : checks)[static_cast<std::size_t>(j - 1)] = on;
        run->answerToggled(group, j, on);
    }
    int clamp(int v) const { return spinMin == spinMax ? v : std::clamp(v, spinMin, spinMax); }
    void writeSpin(const QString& text, bool byUser)
    {
        if (spinText == text)
            return;
        spinText = text;
        run->SpinEdit1Change(byUser);
    }
};

// A test on a fake view, and pool files written for it.
struct FakeTestFixture {
    FakeTestView view;
    TestRun run{view};
    QTemporaryDir dir;

    FakeTestFixture()
    {
        view.run = &run;
        run.FormCreate();
    }
    brimlow::PoolState& s() { return run.state(); }

    QString writePool(const QString& name, const QStringList& lines)
    {
        return support::writePoolLines(dir.path(), name, lines);
    }
    static QStringList poolLines(const QStringList& rights, int answers = 4)
    {
        return support::poolLines(rights, answers);
    }

    // Opens a pool as Open does after its dialog; true when it loaded.
    bool open(const QString& path)
    {
        run.resetForOpen();
        return run.finishOpen(path);
    }
    // Writes and opens a pool of `rights` (see poolLines).
    void load(const QStringList& rights, int answers = 4)
    {
        open(writePool(QStringLiteral("pool.bml"), poolLines(rights, answers)));
    }
    // Start with the dialog closed as `options` say (by default at once: no limit, no testing mode).
    void start(FakeTestView::Options options = {})
    {
        view.options = std::move(options);
        run.StartClick();
        view.options = {};
    }
    void startRandom()
    {
        FakeTestView::Options o;
        o.random = true;
        start(o);
    }

    // Stored answer as letters, "-" when nothing is stored.
    QString stored(int k) { return support::storedLetters(s().Answers[k]); }
    // The question on show, by the first line of the question text.
    QString shownQuestion() const { return view.questionText.section(QLatin1Char('\n'), 1, 1); }
};
