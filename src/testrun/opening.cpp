// SPDX-License-Identifier: MIT
// Opening a pool and the empty start.
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "interchange/fileerrortext.h"
#include "interchange/interchange.h"
#include "pool/loader.h"
#include "testrun/answercontrols.h"
#include "testrun/poolinfo.h"
#include "testrun/resumefile.h"
#include "testrun/testrun.h"
#include "testrun/testview.h"
#include "widgets/dialogs.h"

TestRun::TestRun(TestView& v, QObject* parent)
    : QObject(parent), view(v), st(std::make_unique<brimlow::PoolState>())
{
}

TestRun::~TestRun() = default;

QString PleaseStartTestFirst()
{
    return TestRun::tr("Please start test first");
}

void TestRun::emptyPool()
{
    brimlow::ResetPool(*st);
    view.setButtonVisible(QuestionButton::Interim, false);
    view.setButtonVisible(QuestionButton::Picture, false);
    view.setLabel(TestLabel::Progress, {});
}

void TestRun::FormCreate()
{
    emptyPool();
}

void TestRun::resetForOpen()
{
    st->Started = false;
    view.setButtonVisible(QuestionButton::Solution, false);
    view.setButtonVisible(QuestionButton::Remark, false);
    view.setQuestionText({});
    st->CurQuestion = 0;
    st->QuestionCount = 0;
    view.answerControls().hideGroups();
    // Mended: with no question on show this only clears the ticks, so none of the old pool's can be
    // stored as an answer of the new one (a number typed before Start, then Next).
    ShowAnswerControls();
    st->RightMarks = 0;
    view.setRandomOrder(false);
    emptyPool();
    flags.fill(false);
    newTest();
    path.clear();
    poolHash.clear();
    kind = brimlow::PoolKind::Whole;
    fileNumbers.clear();
    showPoolNote();
}

bool TestRun::finishOpen(const QString& file, bool showInfo)
{
    bool loaded = false;
    if (!file.isEmpty()) {
        if (!loadPool(file))
            return false;
        loaded = true;
        path = file;
        view.setLabel(TestLabel::WrongAnswers, {});
        emit poolChanged();
    }
    view.setPanel(StatusPanel::Question, tr("Question %1 of %2").arg(0).arg(st->QuestionCount));
    st->TestingMode = false;
    if (showInfo)
        showPoolInfoIfAny();
    return loaded;
}

void TestRun::showPoolInfoIfAny()
{
    if (!st->PoolCopyright.empty() || !st->PoolName.empty() || !st->PoolTime.empty())
        infopoolClick();
}

bool TestRun::loadPool(const QString& file)
{
    const std::string encoded = QFile::encodeName(file).toStdString();
    // .bml and .bmx go to the pool loader unchanged; GIFT, Aiken and Moodle XML are read by content.
    const brimlow::ImportResult r = brimlow::LoadAnyQuestionFile(*st, encoded, pictureCacheFolder());
    switch (r.status) {
    case brimlow::LoadStatus::CannotOpen:
    case brimlow::LoadStatus::ReadError:
        view.dialogs().errorBox(view.boxParent(), brimlow::FileErrorText(r.error));
        return false;
    case brimlow::LoadStatus::Enciphered:
        view.dialogs().message(view.boxParent(), brimlow::FileErrorText(r.error));
        return false;
    case brimlow::LoadStatus::Ok:
        break;
    }
    // Of the very bytes loaded: a resumed test must run on the bytes this test runs on.
    poolHash = QByteArray::fromStdString(r.sha256);
    // What could not be taken over, and the questions past 500, in one box.
    if (const std::string report = brimlow::ImportReportText(r); !report.empty())
        view.dialogs().message(view.boxParent(), QString::fromStdString(report));
    return true;
}

std::string TestRun::pictureCacheFolder()
{
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/pictures");
    return QFile::encodeName(folder).toStdString();
}

void TestRun::infopoolClick()
{
    view.dialogs().informationBox(view.boxParent(), brimlow::PoolInfoText(*st), tr("Information"));
}
