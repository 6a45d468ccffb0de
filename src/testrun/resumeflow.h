// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "testrun/resumefile.h"

class TestRun;
class TestView;

// Keeps the running test in a file of its own, so a restart after a crash can continue it, and
// offers a test that was cut off. Off until enable(); nothing is read or written before that.
class ResumeFlow : public QObject {
    Q_OBJECT
public:
    ResumeFlow(TestRun& run, TestView& view, QObject* parent = nullptr);
    ~ResumeFlow() override;

    // Keeps running tests in `folder` (empty: the program's data folder).
    void enable(const QString& folder = {});
    bool enabled() const { return tests != nullptr; }

    // Offers the newest test that was cut off (Yes/No) and continues it on Yes. Files that cannot
    // be resumed are reported and removed (one from a newer version is left); older tests are
    // left for a later start.
    void offer();
    // The running test into its file, or its file away once no test runs that could be resumed.
    void save();
    // The running test ended on purpose (closed, another pool opened): its file goes.
    void discard();
    // One tick of the countdown; `counting` when the time of a running test went down.
    void countdownTicked(bool counting);

signals:
    // A resumed test's pool was loaded from `path` (for the recent pools).
    void poolOpened(const QString& path);

private:
    bool resume(const brimlow::ResumeState& r);

    TestRun& run;
    TestView& view;
    std::unique_ptr<brimlow::RunningTests> tests; // null: resuming is off
    brimlow::SaveThrottle countdownSaves;
    bool saved = false; // this process's file holds a test
};
