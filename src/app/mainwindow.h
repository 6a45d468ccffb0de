// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QMainWindow>
#include <QString>
#include <array>
#include <memory>

#include "widgets/dialogs.h"
#include "pool/pool.h"

class QCheckBox;
class QTime;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QButtonGroup;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class TSpinEdit;
class Tfalsche;

// The time in the locale's long format, without the time zone Qt adds to it (a status panel is small).
QString LongTimeText(const QTime& time);

// The main window. Its handlers carry the program's logic; they are defined next to the subsystem
// they belong to (src/app: window, open, font, close; src/testrun: answers, start, moving, checking,
// timers; src/pictures: picture; src/about: about box).
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // `dialogs` answers every box; nullptr means real Qt dialogs.
    explicit TForm1(std::unique_ptr<Dialogs> dialogs = nullptr, QWidget* parent = nullptr);
    ~TForm1() override;

    brimlow::PoolState& state() { return *st; }
    const brimlow::PoolState& state() const { return *st; }
    Dialogs& dialogs() { return *dlg; }
    Tfalsche* wrongAnswerWindow() const { return falsche; }

    // Status bar panel 0 to 5.
    void setPanel(int index, const QString& text);
    QString panelText(int index) const;

    // Loads `path` as Open does after its dialog (command line, drag and drop).
    void openPool(const QString& path);

    // The random-order switch: checked state of the hidden `chance` box.
    bool RandomOrder() const;
    void setRandomOrder(bool on);  // runs chanceClick when the state changes

    // Where the screen-relative placement of the windows is computed (available geometry of the
    // screen the main window is on).
    QRect screenArea() const;

    // --- handlers: window and pool (src/app/mainwindow.cpp)
    void FormCreate();
    void openClick();
    void fontClick();
    void closenClick();
    void infopoolClick();

    // --- answer controls (src/testrun/answercontrols.cpp)
    void ShowAnswerControls();
    void RestoreAnswers();
    void rb_aClick();
    void StoreCheckAnswers();

    // --- start (src/testrun/starttest.cpp)
    void StartClick();
    void chanceClick();

    // --- moving (src/testrun/moving.cpp)
    void nextClick();
    void previewClick();
    void SpinEdit1Change(bool byUser);
    void ShowQuestion();
    void hidingStep();

    // --- checking and evaluation (src/testrun/checking.cpp)
    void loesungClick(QObject* sender);
    void remarkClick();
    void zwischenClick();
    void auswertungClick();
    void falscheFormClose();  // the wrong-answer window closed

    // --- time (src/testrun/timers.cpp)
    void Timer1Timer();
    void Timer2Timer();

    // --- picture (src/pictures/picturewindow.cpp)
    void bildClick();

    // --- about (src/about/aboutbox.cpp)
    void aboutClick();

    // --- desktop integration: shortcuts, answer keys, drag and drop (src/app/desktop.cpp)
    void setupDesktopIntegration();  // called at the end of the constructor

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

    QPlainTextEdit* Memo1 = nullptr;
    QToolButton* bild = nullptr;
    QToolButton* loesung = nullptr;
    QToolButton* remark = nullptr;

    QGroupBox* antworten = nullptr;
    std::array<QRadioButton*, 8> rb{};  // rb_a .. rb_h, answer 1 is rb[0]
    QButtonGroup* radioGroup = nullptr;
    QGroupBox* antworten1 = nullptr;
    std::array<QCheckBox*, 8> cb{};  // antworta, Antwortb .. antworth, answer 1 is cb[0]

    QLabel* Label1 = nullptr;
    QLabel* falsche_antwort = nullptr;
    QLabel* Label2 = nullptr;
    TSpinEdit* SpinEdit1 = nullptr;
    QPushButton* zwischen = nullptr;
    QCheckBox* chance = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    std::array<QLabel*, 6> panels{};
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;

    QFont FontDialog1Font;  // the font dialog's font, kept between uses
    QString lastPoolFolder;  // folder of the last pool loaded in this run; the open dialog starts there

protected:
    void closeEvent(QCloseEvent* event) override;
    // src/app/desktop.cpp
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    bool loadPool(const QString& path);  // LoadQuestionFile with its messages; false on failure
    void resetForOpen();                  // Open's steps before its dialog
    void finishOpen(const QString& path);  // Open's steps after it; empty path: cancelled
    void writeSpinFromMove();             // Next's and Previous's write of CurQuestion into SpinEdit1

    std::unique_ptr<brimlow::PoolState> st;
    std::unique_ptr<Dialogs> dlg;
    Tfalsche* falsche = nullptr;
    bool writingSpin = false;  // Next and Previous are writing the spin field
};
