// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QPair>
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "app/settings.h"
#include "history/historytypes.h"
#include "pool/pool.h"
#include "testrun/testview.h"
#include "widgets/dialogs.h"

class QLabel;
class QPlainTextEdit;
class QTextBrowser;
class QPushButton;
class QCheckBox;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class AnswerControls;
class TSpinEdit;
class Tfalsche;
class TestRun;
class TReview;
class THistory;
class TDue;
class HistoryDb;
class HistoryRecorder;
class ResumeFlow;
class QMenu;
class PoolEditor;

// The main window: its widgets and their wiring. The test itself runs in TestRun, which sees the
// window only through the TestView interface; the handlers here gather what the controls hold and
// hand over to it.
class TForm1 : public QMainWindow, private TestView {
    Q_OBJECT
public:
    // `dialogs` answers every box; nullptr means real Qt dialogs. `settings` nullptr means the
    // user's settings file.
    explicit TForm1(std::unique_ptr<Dialogs> dialogs = nullptr, QWidget* parent = nullptr,
                    std::unique_ptr<brimlow::Settings> settings = nullptr);
    ~TForm1() override;

    // The font of the window and its controls.
    static QFont windowFont();

    brimlow::PoolState& state();
    const brimlow::PoolState& state() const;
    TestRun& testRun() { return *run; }
    Dialogs& dialogs() { return *dlg; }
    // The wrong-answer window, built on first use: a start does not pay for a hidden window.
    Tfalsche* wrongAnswerWindow();

    void setPanel(StatusPanel panel, const QString& text) override;
    QString panelText(StatusPanel panel) const;

    // Loads `path` as Open does after its dialog (command line, drag and drop).
    void openPool(const QString& path);
    // As openPool for the pool named on the command line: the pool is loaded at once, its
    // information box waits until the window is on the screen.
    void openPoolAtStart(const QString& path);

    // Keeps the running test in `folder` (empty: the program's data folder) so a restart can
    // continue it, and once the window has been painted offers to resume a test that was cut off.
    // Nothing is read or written before that.
    void enableResume(const QString& folder = {});
    // Offers the newest test that was cut off (Yes/No) and continues it on Yes. Files that cannot
    // be resumed are reported and removed (one from a newer version is left); older tests are
    // left for a later start.
    void offerResume();
    // The open dialog's file filters: the pools, then GIFT, Aiken, Moodle XML and all of them.
    static QStringList openFilters();

    // The random-order switch: checked state of the hidden `chance` box.
    bool RandomOrder() const { return randomOrder(); }
    void setRandomOrder(bool on) override; // runs chanceClick when the state changes

    // The available area of the screen the window is on.
    QRect screenArea() const override;

    // The folder the open dialog starts in: that of the last pool loaded, kept between runs.
    QString lastPoolFolder() const;
    brimlow::Settings& settings() { return *prefs; }
    // Opens the recent pool `path` as Open does; a vanished file leaves the list with a message.
    void openRecentPool(const QString& path);
    QMenu* recentMenu() const { return recent; }
    QFont questionFont() const { return FontDialog1Font; }

    // Our addition: the pool editor (Open's menu: "Edit pool...", "New pool..."; --edit FILE).
    // Opens `path` in the editor, made on first use; false when it was not opened.
    bool editPool(const QString& path);
    // "Edit pool...": the open dialog, then editPool.
    void editPoolClick();
    // "New pool...": the editor with a short template; `path`, when given, is where Save writes it.
    void newPoolClick(const QString& path = {});
    PoolEditor* poolEditor() const { return editor; }
    // The editor saved `path`: when it is the pool on show, offers to load it again, or, while a
    // test runs, once that test is evaluated.
    void editorSaved(const QString& path);
    bool reloadOfferPending() const { return reloadPending; }

    // --- handlers
    void FormCreate();
    void openClick();
    void fontClick();
    void closenClick();
    void infopoolClick();
    void StartClick();
    void chanceClick();
    void nextClick();
    void previewClick();
    void SpinEdit1Change(bool byUser);
    void rb_aClick();
    void checkClick();
    void loesungClick();
    void remarkClick();
    void zwischenClick();
    void auswertungClick();
    void falscheFormClose();
    void bildClick();
    void aboutClick();
    void Timer1Timer();
    void Timer2Timer();
    // Our additions: flags.
    void flagClick(bool on);
    void nextFlaggedClick();
    void previousFlaggedClick();
    // Our addition: the review of the last evaluation (Ctrl+R; the wrong-answer window's Review...).
    void reviewClick(int question = 0, bool wrongOnly = false);
    // Our addition: the history of every evaluation (the toolbar's History, Ctrl+H).
    void historyClick();
    THistory* historyWindow() const { return history; }
    // Our addition: the due questions of every pool (the toolbar's Due questions, Ctrl+D).
    void dueClick();
    TDue* dueWindow() const { return due; }
    // Replaces the pool on show by the due questions of the pool file at `poolPath`, opening that
    // file first when it is not the whole pool on show.
    void practiseDue(const QString& poolPath);
    // Once the window has been painted, says in the status bar how many questions are due, if any.
    // Nothing is read before that, and nothing at all when there is no history yet.
    void enableDueNote();
    // The count behind that note; also called again after each change of the history.
    void updateDueNote();
    // The clock of the due questions (UTC milliseconds); tests set their own.
    void setDueClock(std::function<qint64()> now);
    HistoryDb* historyDatabase() const { return historyDb; }
    // Off (--no-history): evaluations are not recorded; the history can still be looked at.
    void setHistoryRecording(bool on);
    TReview* reviewWindow() const { return review; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // TestView
    void showBox(BoxKind kind, const QString& text, const QString& caption = {}) override;
    bool askYesNo(const QString& text) override;
    StartOptions askStartOptions(const std::function<void(bool)>& randomChanged,
                                 const std::function<void(bool)>& interimChanged) override;
    void setLabel(TestLabel label, const QString& text) override;
    void setQuestionText(const QString& text) override;
    void showFormattedRemark(const brimlow::dbrec& q) override;
    void setButtonVisible(QuestionButton button, bool visible) override;
    void setRemarkHighlighted(bool on) override;
    void showAnswerGroup(AnswerGroup group, int count) override;
    void hideAnswerGroups() override;
    void setTicks(AnswerGroup group, const AnswerTicks& ticks) override;
    void setAnswerDescriptions(const QStringList& answers) override;
    void setQuestionRange(int minimum, int maximum) override;
    void writeQuestionNumber(int number) override;
    int questionNumber() const override;
    bool randomOrder() const override;
    QSize clientSize() const override { return size(); }
    QSize frameBorder() const override;
    void setWindowBounds(int left, int top, int width, int height) override;
    void setFlagShown(bool flagged) override;
    void setPoolNote(const QString& note) override;
    void placeWrongAnswers(QPoint position) override;
    void showWrongAnswers(const QStringList& lines, const QList<int>& questions) override;
    void hideWrongAnswers() override;
    void showCertainty(bool shown) override;
    void setCertainty(brimlow::Certainty certainty) override;
    void showStudyNote(const QString& text, bool right) override;

    void buildControls();
    void setupDesktopIntegration(); // desktop.cpp: shortcuts, answer keys, names, tab order
    void poolLoaded(const QString& path);
    void fillRecentMenu();
    void showSettingsWarning();
    void offerResumeWhenIdle();
    void showHeldNotices();
    void giveRetention();
    PoolEditor* ensureEditor();
    void offerReload();
    QLabel* panel(StatusPanel p) const { return panels[static_cast<std::size_t>(p)]; }

    std::unique_ptr<Dialogs> dlg;
    std::unique_ptr<TestRun> run;
    std::unique_ptr<brimlow::Settings> prefs;
    QMenu* recent = nullptr; // the Open button's menu of recent pools
    Tfalsche* falsche = nullptr;
    TReview* review = nullptr;  // made at its first use
    THistory* history = nullptr;  // made at its first use
    TDue* due = nullptr;          // made at its first use
    std::function<qint64()> dueNow;
    // Notices of the history met by the start-up count; shown when the history is next used.
    QList<HistoryNotice> heldNotices;
    bool holdNotices = false;
    bool retentionGiven = false;
    HistoryDb* historyDb = nullptr;  // opens its file at the first evaluation or history shown
    HistoryRecorder* recorder = nullptr;
    ResumeFlow* resume = nullptr;     // keeps the running test for a restart, once enabled
    QFont FontDialog1Font;  // the font dialog's font, kept between uses
    PoolEditor* editor = nullptr; // made at its first use
    bool reloadPending = false;   // the pool on show was saved in the editor while a test ran

    // Controls; each carries its member name as its object name.
    QToolBar* ToolBar1 = nullptr;
    QToolButton* preview = nullptr;
    QToolButton* next = nullptr;
    QToolButton* font = nullptr;
    QToolButton* open = nullptr;
    QToolButton* Start = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* closen = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* auswertung = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* about = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QToolButton* infopool = nullptr;
    QToolButton* flag = nullptr;
    QToolButton* historyTool = nullptr;
    QToolButton* dueTool = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    // Made at the first question with formatted text, shown in Memo1's place instead of it.
    QTextBrowser* formattedQuestion = nullptr;
    void showFormattedQuestion(const brimlow::dbrec& q, const QString& plainText);
    void setQuestionFont(const QFont& chosen);
    QToolButton* bild = nullptr;
    QToolButton* loesung = nullptr;
    QToolButton* remark = nullptr;
    AnswerControls* answers = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* falsche_antwort = nullptr;
    QLabel* Label2 = nullptr;
    TSpinEdit* SpinEdit1 = nullptr;
    QPushButton* zwischen = nullptr;
    QCheckBox* chance = nullptr;
    QLabel* flagMark = nullptr;  // "Flagged for review" beside the question's buttons
    QLabel* poolNote = nullptr;  // status bar: the pool on show is a retake or a practice
    QLabel* dueNote = nullptr;   // status bar: how many questions are due
    QLabel* studyNote = nullptr; // study mode's verdict on the question just left
    QStatusBar* StatusBar1 = nullptr;
    std::array<QLabel*, StatusPanelCount> panels{};
    QList<QPair<QToolButton*, QKeySequence>> commandKeys; // toolbar commands with a shortcut
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
};
