// SPDX-License-Identifier: MIT
#include "testrun/resumeflow.h"

#include "testrun/testrun.h"
#include "testrun/testview.h"

ResumeFlow::ResumeFlow(TestRun& r, TestView& v, QObject* parent) : QObject(parent), run(r), view(v) {}

ResumeFlow::~ResumeFlow() = default;

void ResumeFlow::enable(const QString& folder)
{
    tests = std::make_unique<brimlow::RunningTests>(folder);
}

void ResumeFlow::offer()
{
    if (!tests)
        return;
    bool offered = false;
    for (const QString& file : tests->claimInterrupted()) {
        if (offered) {
            tests->release(file); // for a later start
            continue;
        }
        const brimlow::ResumeReadResult read = brimlow::readResumeFile(file);
        if (read.status == brimlow::ResumeReadStatus::Missing) {
            tests->release(file);
            continue;
        }
        if (read.status == brimlow::ResumeReadStatus::Unparseable) {
            view.showBox(BoxKind::Message, brimlow::resumeUnparseableMessage());
            tests->discard(file);
            continue;
        }
        if (read.status == brimlow::ResumeReadStatus::NewerVersion) {
            view.showBox(BoxKind::Message, brimlow::resumeNewerVersionMessage(file));
            tests->release(file);
            continue;
        }
        const brimlow::ResumeState& r = read.state;
        const brimlow::PoolMatch pool = brimlow::checkResumePool(r);
        if (pool != brimlow::PoolMatch::Same) {
            view.showBox(BoxKind::Message, pool == brimlow::PoolMatch::Gone ? brimlow::resumePoolGoneMessage(r)
                                                                            : brimlow::resumePoolChangedMessage(r));
            tests->discard(file);
            continue;
        }
        offered = true;
        if (view.askYesNo(brimlow::resumeQuestion(r)))
            resume(r); // saves it as this process's running test before its old file goes
        tests->discard(file);
    }
}

bool ResumeFlow::resume(const brimlow::ResumeState& r)
{
    discard();
    run.resetForOpen();
    if (!run.finishOpen(r.poolPath, false))
        return false; // the load said why
    emit poolOpened(r.poolPath);
    // The file may have changed between the question and the load.
    if (run.poolSha256() != r.poolSha256 || !run.resumeTest(r)) {
        view.showBox(BoxKind::Message, brimlow::resumePoolChangedMessage(r));
        return false;
    }
    return true;
}

void ResumeFlow::save()
{
    if (!tests)
        return;
    if (!run.resumable()) {
        discard();
        return;
    }
    countdownSaves.saved();
    if (tests->save(run.resumeState()))
        saved = true;
    else if (const auto warning = tests->takeWarning())
        view.showBox(BoxKind::Message, *warning);
}

void ResumeFlow::discard()
{
    if (tests && saved) {
        tests->discardOwn();
        saved = false;
    }
}

void ResumeFlow::countdownTicked(bool counting)
{
    // The time left is saved now and then; every other change of the test is saved at once.
    if (counting && countdownSaves.tick())
        save();
}
