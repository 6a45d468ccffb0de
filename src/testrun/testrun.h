// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "interchange/interchange.h"
#include "pool/evaluation.h"
#include "pool/pool.h"
#include "testrun/testview.h"

namespace brimlow {
struct ResumeState;
}

// The test: the pool, the answers, moving, checking, evaluating and the countdown. It works on
// the pool state, holds the ticks of the question on show, and shows everything through a
// TestView, which calls the handlers below for what the user does. The handlers keep the names of
// the window commands that run them. Qt Core only: it knows no widget.
class TestRun : public QObject {
    Q_OBJECT
public:
    // Reads question files of every format (brimlow::LoadAnyQuestionFile: pool, path, folder for
    // embedded pictures) and words what a load could not take over (brimlow::ImportReportText).
    // The format readers need Qt's text document, so the window's layer hands them in.
    struct QuestionFileReader {
        std::function<brimlow::ImportResult(brimlow::PoolState&, const std::string&, const std::string&)> read;
        std::function<std::string(const brimlow::ImportResult&)> report;
    };

    // Without a reader, every file is read as a pool (.bml).
    explicit TestRun(TestView& view, QObject* parent = nullptr, QuestionFileReader reader = {});
    ~TestRun() override;

    brimlow::PoolState& state() { return *st; }
    const brimlow::PoolState& state() const { return *st; }

    // --- pool (opening.cpp)
    void FormCreate();
    // Open's steps before its dialog: empties the pool and the window.
    void resetForOpen();
    // Open's steps after it; an empty path is a cancelled dialog. True when a pool was loaded.
    // `showInfo` false leaves the pool's information box to showPoolInfoIfAny (a resumed test has
    // shown it before).
    bool finishOpen(const QString& path, bool showInfo = true);
    void showPoolInfoIfAny();
    void infopoolClick();

    // --- answers (answers.cpp)
    void ShowAnswerControls();
    void RestoreAnswers();
    void rb_aClick();
    void StoreCheckAnswers();
    // A check box was clicked: its tick is stored on leaving the question, but it counts as a
    // change of the running test now.
    void checkClick();
    // A control of `group` was ticked or unticked (answer 1 to 8), by the user or by the view.
    // A radio button turned on stores the answer (rb_aClick); a check box's tick is kept until the
    // question is left. A tick the test already holds is ignored.
    void answerToggled(AnswerGroup group, int answer, bool on);
    // The ticks of a group as the test holds them, and whether the group is on show.
    const AnswerTicks& ticks(AnswerGroup group) const;
    bool answerGroupShown(AnswerGroup group) const;

    // --- start (starttest.cpp)
    void StartClick();
    void chanceClick();

    // --- moving (moving.cpp)
    void nextClick();
    void previewClick();
    void SpinEdit1Change(bool byUser);
    void ShowQuestion();
    void hidingStep();

    // --- checking and evaluation (checking.cpp)
    // `silent`: the intermediate result only wants the answer stored and judged, no boxes.
    void loesungClick(bool silent = false);
    void remarkClick();
    void zwischenClick();
    void auswertungClick();
    void falscheFormClose();

    // --- countdown (timers.cpp)
    void Timer2Timer();

    // --- flags (flags.cpp): marks of the learner's own, kept by Start, cleared by Open
    bool isFlagged(int question) const;
    // Flags or unflags the question on show; nothing when none is on show.
    void flagClick(bool on);
    // Jump to the next or previous flagged question the way the spin field does.
    void nextFlaggedClick();
    void previousFlaggedClick();

    // --- how sure the learner is, and study mode (certainty.cpp): our additions, chosen in Start's
    // option dialog
    // The certainty control `c` was picked for the question on show; kept per question like its
    // answer, until Open.
    void certaintyClick(brimlow::Certainty c);
    brimlow::Certainty certainty(int question) const;
    bool certaintyAsked() const { return askCertainty; }
    // Study mode is on and testing mode, which hides whether answers are right, is off.
    bool studyModeOn() const;

    // --- the evaluation and smaller pools (evaluation.cpp)
    // The last evaluation of this test (since Start or Open), as it was when it ran.
    const std::optional<brimlow::EvaluationSnapshot>& lastEvaluation() const { return evaluation; }
    // Counts the tests: a new value at every Start and Open, so an evaluation can be told apart
    // from a second evaluation of the same test.
    quint64 testSerial() const { return serial; }
    // Replaces the pool on show by the given questions of it (numbers of the pool on show, in
    // pool order), numbered from 1, and starts a test on them. Pictures are still looked for
    // beside the pool file. Nothing happens for an empty list.
    void startRetake(const std::vector<int>& questions, brimlow::PoolKind kind);
    // A retake of the questions an evaluation judged wrong (or left unanswered), taken from the
    // evaluation itself, so it works also after another pool has been opened.
    void startRetake(const brimlow::EvaluationSnapshot& evaluation);
    // The pool file on show (for a retake: the file it came from), empty before the first load.
    QString poolPath() const { return path; }
    brimlow::PoolKind poolKind() const { return kind; }
    // For each question on show, its number in the pool file.
    int fileNumber(int question) const;
    // Where pictures embedded in an opened GIFT or Moodle XML file are written: a folder in the
    // program's cache.
    static std::string pictureCacheFolder();

    // --- resuming a test that was cut off (resuming.cpp)
    // SHA-256 of the pool file's bytes as they were loaded; empty before a load and for a retake.
    QByteArray poolSha256() const { return poolHash; }
    // A test runs that a restart could continue: started on a whole pool file, not evaluated yet.
    bool resumable() const;
    // The running test as it would be saved, with the ticks of a multiple-choice question on show
    // taken as its answer (they are stored on leaving it anyway).
    brimlow::ResumeState resumeState() const;
    // Continues the saved test `r` on the pool just loaded from its file (finishOpen), showing
    // everything as it was when it was saved. False, and nothing changed, when the pool has
    // another number of questions.
    bool resumeTest(const brimlow::ResumeState& r);

signals:
    // The running test changed: Start, a stored answer, a tick, a move, a flag, a check, an
    // evaluation. Emitted once per command, after it. The countdown does not emit it.
    void stateChanged();
    // Evaluate or the end of the time ran; `serial` is testSerial() at that moment.
    void evaluated(const brimlow::EvaluationSnapshot& snapshot, quint64 serial);
    // The pool on show was replaced (Open, or a retake).
    void poolChanged();

private:
    // Emits stateChanged() when the outermost command ends, however it ends.
    class Notify {
    public:
        explicit Notify(TestRun& run) : r(run) { ++r.commandDepth; }
        ~Notify()
        {
            if (--r.commandDepth == 0)
                emit r.stateChanged();
        }
        Notify(const Notify&) = delete;
        Notify& operator=(const Notify&) = delete;

    private:
        TestRun& r;
    };
    // The panels and labels of the countdown as the ticks so far have left them.
    void restoreCountdown();
    // Shows a box of `kind`.
    void box(BoxKind boxKind, const QString& text, const QString& caption = {});
    AnswerTicks& ticksOf(AnswerGroup group);
    void tickRadio(int answer);
    void hideAnswerGroups();
    void takeSnapshot(int right, const QString& resultText);
    struct PartOfPool {
        QString path;
        std::string folder, copyright, name, time;
        std::vector<std::pair<int, brimlow::dbrec>> questions;  // number in the file, question
    };
    void startPart(PartOfPool part, brimlow::PoolKind kind);
    // Puts the certainty of the question on show beside its answers, when the test asks for one.
    void showCertaintyOf(int question);
    // After a move away from `left`: study mode's verdict on it, or no note.
    void studyNote(int left);
    void jumpTo(int question);
    void newTest();
    void showPoolNote();
    bool loadPool(const QString& path);
    // Next's, Previous's and a jump's shared opening, and the check that the test runs.
    bool moveAllowed();
    void writeSpinFromMove();
    // The steps of Open and of the program's start that empty the pool and its controls.
    void emptyPool();

    TestView& view;
    QuestionFileReader readQuestionFile;
    std::unique_ptr<brimlow::PoolState> st;
    AnswerTicks radioTicks{};
    AnswerTicks checkTicks{};
    bool radiosShown = false;
    bool checksShown = false;
    bool writingSpin = false;  // Next and Previous are writing the spin field
    brimlow::Table1<bool, brimlow::MaxQuestions> flags{};
    brimlow::Table1<brimlow::Certainty, brimlow::MaxQuestions> certainties{};
    bool askCertainty = false;
    bool studyMode = false;
    std::optional<brimlow::EvaluationSnapshot> evaluation;
    quint64 serial = 0;
    qint64 startedAtMs = 0;
    int limitMinutes = 0;
    QString path;
    brimlow::PoolKind kind = brimlow::PoolKind::Whole;
    std::vector<int> fileNumbers;  // fileNumbers[k - 1]: number in the file of question k on show
    QByteArray poolHash;
    int commandDepth = 0;
};

// The message for a command that needs a started test.
QString PleaseStartTestFirst();

// The answers of `q` as the controls describe them: each answer line without its mark column and
// without the letter its control already names (" B: Venus" gives "Venus").
QStringList answerDescriptions(const brimlow::dbrec& q);
