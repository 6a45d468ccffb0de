// SPDX-License-Identifier: MIT
// The evaluation as a value, and tests on part of a pool (retakes and practice).
#include <QDateTime>
#include <QFileInfo>

#include "pool/scoring.h"
#include "testrun/testrun.h"
#include "testrun/testview.h"

int TestRun::fileNumber(int question) const
{
    // Inside fileNumbers the 1-based question maps to its number in the pool file; outside it, as
    // when fileNumbers is empty for a whole pool, the number comes back unchanged.
    if (question >= 1 && static_cast<std::size_t>(question) <= fileNumbers.size())
        return fileNumbers[static_cast<std::size_t>(question - 1)];
    return question;
}

// A new test begins: flags, the last evaluation and its place in the history start afresh.
void TestRun::newTest()
{
    // serial goes out with evaluated, so a new value marks results from a different test.
    ++serial;
    evaluation.reset();
}

void TestRun::takeSnapshot(int right, const QString& resultText)
{
    brimlow::EvaluationSnapshot e;
    e.poolPath = path.toStdString();
    e.poolFolder = st->PoolFolder;
    // With no pool name, the file name of the path stands as the title.
    e.poolTitle = st->PoolName.empty() ? QFileInfo(path).fileName().toStdString() : st->PoolName;
    e.kind = kind;
    e.startedAtMs = startedAtMs;
    e.evaluatedAtMs = QDateTime::currentMSecsSinceEpoch();
    e.limitMinutes = limitMinutes;
    e.testingMode = st->TestingMode;
    e.randomOrder = view.randomOrder();
    e.showInterim = st->ShowInterim;
    e.certaintyAsked = askCertainty;
    e.studyMode = studyModeOn();
    // Capped at MaxQuestions, the same bound scorePool counts up to, so snapshot and score cover
    // the same questions.
    e.questionCount = std::min(st->QuestionCount, brimlow::MaxQuestions);
    e.right = right;
    e.resultText = resultText.toStdString();
    e.questions.reserve(static_cast<std::size_t>(e.questionCount));
    for (int k = 1; k <= e.questionCount; ++k) {
        brimlow::QuestionOutcome q;
        q.number = k;
        q.poolNumber = fileNumber(k);
        q.question = st->Questions[k];
        q.answer = st->Answers[k];
        // An answered question is Wrong unless IsAnsweredRight holds; only unanswered ones are
        // NotAnswered.
        q.verdict = brimlow::IsAnsweredRight(*st, k) ? brimlow::Verdict::Right
                    : q.answer.Answered != 0         ? brimlow::Verdict::Wrong
                                                     : brimlow::Verdict::NotAnswered;
        q.flagged = flags[k];
        if (askCertainty) {
            q.certainty = certainties[k];
            // An answered question left without a chosen level is recorded as NotSure; certainties
            // are copied only when they were asked for.
            if (q.answer.Answered != 0 && q.certainty == brimlow::Certainty::NotAsked)
                q.certainty = brimlow::Certainty::NotSure;
        }
        e.questions.push_back(std::move(q));
    }
    // This replaces any earlier snapshot of the run; newTest resets it.
    evaluation = std::move(e);
}

void TestRun::showPoolNote()
{
    // A whole pool clears the note; each other kind names the file and the count, with %n giving
    // tr the plural form.
    if (kind == brimlow::PoolKind::Whole) {
        view.setPoolNote({});
        return;
    }
    const QString file = QFileInfo(path).fileName();
    if (kind == brimlow::PoolKind::Retake)
        view.setPoolNote(tr("Retake of %1: %n question(s)", nullptr, st->QuestionCount).arg(file));
    else if (kind == brimlow::PoolKind::DuePractice)
        view.setPoolNote(
            tr("Practice of due questions of %1: %n question(s)", nullptr, st->QuestionCount).arg(file));
    else
        view.setPoolNote(tr("Practice from %1: %n question(s)", nullptr, st->QuestionCount).arg(file));
}

void TestRun::startRetake(const std::vector<int>& questions, brimlow::PoolKind newKind)
{
    PartOfPool part{path, st->PoolFolder, st->PoolCopyright, st->PoolName, st->PoolTime, {}};
    for (int k : questions) {
        // A question is kept only if it is loaded and its file number is above the last one kept,
        // so duplicates and out-of-order entries drop: [3, 1, 3, 5] with unchanged numbers keeps 3
        // and 5.
        const bool ascending = part.questions.empty() || fileNumber(k) > part.questions.back().first;
        if (st->isLoadedQuestion(k) && ascending)
            part.questions.emplace_back(fileNumber(k), st->Questions[k]);
    }
    startPart(std::move(part), newKind);
}

void TestRun::startRetake(const brimlow::EvaluationSnapshot& e)
{
    PartOfPool part{QString::fromStdString(e.poolPath), e.poolFolder, {}, {}, {}, {}};
    if (part.path == path) {
        part.copyright = st->PoolCopyright;
        part.name = st->PoolName;
        part.time = st->PoolTime;
    }
    for (const brimlow::QuestionOutcome& q : e.questions) {
        // Every question not judged Right, unanswered ones included, is retaken under its pool
        // number.
        if (q.verdict != brimlow::Verdict::Right)
            part.questions.emplace_back(q.poolNumber, q.question);
    }
    startPart(std::move(part), brimlow::PoolKind::Retake);
}

void TestRun::startPart(PartOfPool part, brimlow::PoolKind newKind)
{
    // An empty part leaves the running test untouched.
    if (part.questions.empty())
        return;
    // resetForOpen clears path, kind, fileNumbers, flags and certainties, so the part's values are
    // set only after it.
    resetForOpen();
    std::vector<int> numbers;
    int n = 0;
    for (auto& [number, question] : part.questions) {
        // At most MaxQuestions are taken and the rest are dropped; numbers stays parallel to
        // Questions, which start at 1.
        if (n == brimlow::MaxQuestions)
            break;
        st->Questions[++n] = std::move(question);
        numbers.push_back(number);
    }
    st->QuestionCount = n;
    st->PoolCopyright = std::move(part.copyright);
    st->PoolName = std::move(part.name);
    st->PoolTime = std::move(part.time);
    st->PoolFolder = std::move(part.folder);
    path = part.path;
    kind = newKind;
    fileNumbers = std::move(numbers);
    view.setLabel(TestLabel::WrongAnswers, {});
    view.setPanel(StatusPanel::Question, tr("Question %1 of %2").arg(0).arg(st->QuestionCount));
    st->TestingMode = false;
    showPoolNote();
    emit poolChanged();
    // The new part starts at once, after the note, the pool change and testing mode are set.
    StartClick();
}
