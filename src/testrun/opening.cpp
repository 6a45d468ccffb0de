// SPDX-License-Identifier: MIT
// Opening a pool and the empty start.
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "files/fileerrortext.h"
#include "interchange/interchange.h"
#include "pool/filebytes.h"
#include "pool/loader.h"
#include "testrun/poolinfo.h"
#include "testrun/resumefile.h"
#include "testrun/testrun.h"
#include "testrun/testview.h"

namespace {

// Every file read as a pool, when no reader of the other formats is given.
brimlow::ImportResult readAsPool(brimlow::PoolState& s, const std::string& path, const std::string&)
{
    // An enciphered pool is not read at all: the loader only checks that it opens.
    if (QFileInfo(QFile::decodeName(path.c_str())).suffix().compare(u"bmx", Qt::CaseInsensitive) == 0) {
        const brimlow::LoadResult loaded = brimlow::LoadQuestionFile(s, path);
        brimlow::ImportResult r;
        r.status = loaded.status;
        r.error = loaded.error;
        return r;
    }
    brimlow::FileBytes file = brimlow::ReadWholeFile(path);
    // Of the bytes parsed, not of a second read: the file may change in between.
    const QByteArray hash =
        QCryptographicHash::hash(QByteArrayView(file.bytes.data(), static_cast<qsizetype>(file.bytes.size())),
                                 QCryptographicHash::Sha256);
    const brimlow::LoadResult loaded = brimlow::LoadQuestionFileBytes(s, path, std::move(file));
    brimlow::ImportResult r;
    r.status = loaded.status;
    r.error = loaded.error;
    r.tooManyQuestions = loaded.tooManyQuestions;
    if (r.ok())
        r.sha256 = hash.toStdString();
    return r;
}

std::string poolReport(const brimlow::ImportResult& r)
{
    return r.tooManyQuestions
               ? TestRun::tr("This pool has more than 500 questions; only the first 500 are loaded.")
                     .toStdString()
               : std::string();
}

} // namespace

TestRun::TestRun(TestView& v, QObject* parent, QuestionFileReader reader)
    : QObject(parent), view(v), readQuestionFile(std::move(reader)),
      st(std::make_unique<brimlow::PoolState>())
{
    if (!readQuestionFile.read)
        readQuestionFile = {readAsPool, poolReport};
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
    hideAnswerGroups();
    // Mended: with no question on show this only clears the ticks, so none of the old pool's can be
    // stored as an answer of the new one (a number typed before Start, then Next).
    ShowAnswerControls();
    st->RightMarks = 0;
    view.setRandomOrder(false);
    emptyPool();
    flags.fill(false);
    certainties.fill(brimlow::Certainty::NotAsked);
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
    const brimlow::ImportResult r = readQuestionFile.read(*st, encoded, pictureCacheFolder());
    switch (r.status) {
    case brimlow::LoadStatus::CannotOpen:
    case brimlow::LoadStatus::ReadError:
        box(BoxKind::Error, brimlow::FileErrorText(r.error));
        return false;
    case brimlow::LoadStatus::Enciphered:
        box(BoxKind::Message, brimlow::FileErrorText(r.error));
        return false;
    case brimlow::LoadStatus::Ok:
        break;
    }
    // Of the very bytes loaded: a resumed test must run on the bytes this test runs on.
    poolHash = QByteArray::fromStdString(r.sha256);
    // What could not be taken over, and the questions past 500, in one box.
    if (const std::string report = readQuestionFile.report(r); !report.empty())
        box(BoxKind::Message, QString::fromStdString(report));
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
    box(BoxKind::Information, brimlow::PoolInfoText(*st), tr("Information"));
}

void TestRun::box(BoxKind boxKind, const QString& text, const QString& caption)
{
    view.showBox(boxKind, text, caption);
}
