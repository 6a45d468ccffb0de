// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "pool/pool.h"

class TestView;

// The test: the pool, the answers, moving, checking, evaluating and the countdown. It works on
// the pool state and shows everything through a TestView. The handlers keep the names of the
// window commands that run them.
class TestRun : public QObject {
    Q_OBJECT
public:
    explicit TestRun(TestView& view, QObject* parent = nullptr);
    ~TestRun() override;

    brimlow::PoolState& state() { return *st; }
    const brimlow::PoolState& state() const { return *st; }

    // --- pool (opening.cpp)
    void FormCreate();
    // Open's steps before its dialog: empties the pool and the window.
    void resetForOpen();
    // Open's steps after it; an empty path is a cancelled dialog. True when a pool was loaded.
    bool finishOpen(const QString& path);
    void infopoolClick();

    // --- answers (answers.cpp)
    void ShowAnswerControls();
    void RestoreAnswers();
    void rb_aClick();
    void StoreCheckAnswers();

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

private:
    bool loadPool(const QString& path);
    // Next's, Previous's and a jump's shared opening, and the check that the test runs.
    bool moveAllowed();
    void writeSpinFromMove();
    // The steps of Open and of the program's start that empty the pool and its controls.
    void emptyPool();

    TestView& view;
    std::unique_ptr<brimlow::PoolState> st;
    bool writingSpin = false;  // Next and Previous are writing the spin field
};

// The message for a command that needs a started test.
QString PleaseStartTestFirst();
