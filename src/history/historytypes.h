// SPDX-License-Identifier: MIT
// What the attempt history hands out, shared by HistoryDb and the history module that stores it.
#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>
#include <array>

#include "pool/evaluation.h"

// The history file's schema version (SQLite's user_version).
constexpr int HistorySchemaVersion = 4;

// A question's identity in the history: see HistoryDb::questionIdentity.
using QuestionIdentity = qint64;

// One recorded evaluation.
struct AttemptRow {
    qint64 id = 0;
    QString poolPath;
    QString poolTitle;  // the title when the attempt was recorded
    QString poolSha256; // hex of the pool file's bytes then; empty when the file could not be read
    brimlow::PoolKind kind = brimlow::PoolKind::Whole;
    qint64 startedAtMs = 0; // UTC milliseconds since the epoch
    qint64 evaluatedAtMs = 0;
    int limitMinutes = 0;
    bool testingMode = false;
    bool randomOrder = false;
    bool showInterim = false;
    int questionCount = 0;
    int right = 0;
    double percent = 0;
    QString resultText;
    bool certaintyAsked = false; // how sure the learner was was asked with each answer
};

// One question of a recorded attempt, as the learner answered it.
struct AnswerRow {
    qint64 attemptId = 0;
    int number = 0;     // in the pool on show
    int poolNumber = 0; // in the pool file
    QuestionIdentity identity = 0;
    QString question;     // the question lines, joined with "\n"; empty when the text was not kept
    QString chosen;       // the letters ticked, "AC"; empty when not answered
    QString rightLetters; // "AC"
    brimlow::Verdict verdict = brimlow::Verdict::NotAnswered;
};

struct ProgressPoint {
    qint64 evaluatedAtMs = 0;
    double percent = 0;
    brimlow::PoolKind kind = brimlow::PoolKind::Whole;
};

// A question of one pool with its counts over every recorded attempt of that pool.
struct QuestionStats {
    QuestionIdentity identity = 0;
    QString text;         // the question lines, joined with "\n"
    QString firstLine;    // the first non-blank line of text
    QString rightLetters; // "AC"
    int asked = 0;
    int missed = 0;        // wrong or not answered
    qint64 lastMissMs = 0; // 0: never missed
    double missRate() const { return asked > 0 ? double(missed) / asked : 0; }
    // From the scheduler: the predicted recall now (0..1) and the learner's day it is next due
    // (see fsrs::reviewDay); recall < 0 when the question has no memory state.
    double recall = -1;
    qint64 dueDay = 0;
};

// The scheduler's view of one pool that has questions with a memory state.
struct DueSummary {
    QString poolPath;
    QString poolTitle;        // of the latest attempt
    bool fileMissing = false; // the pool file is gone: nothing of it can be practised
    int dueNow = 0;           // due on or before today
    int dueNext7 = 0;         // due after today and within the next 7 days
    int newCount = 0;         // questions in the pool file now that were never answered
    int scheduled = 0;        // questions with a memory state
    double meanRecall = -1;   // mean predicted recall now of the scheduled questions; -1: none
};

// One attempt that asked how sure the learner was: at "not sure", "fairly sure" and "sure"
// ([0] to [2]), the answers given and how many of them were right.
struct CalibrationRow {
    qint64 evaluatedAtMs = 0;
    std::array<int, 3> answered{};
    std::array<int, 3> right{};
};

// Something the user must be told once; the text is ready to show.
struct HistoryNotice {
    enum class Kind {
        MovedAside,    // the file was no SQLite database or damaged; a fresh one was started
        NewerSchema,   // written by a newer version: shown, but nothing is recorded into it
        CannotWrite,   // the folder or the disk refuses writes: this run records nothing
        ReadOnly,      // the file or its folder cannot be written: shown, but nothing is recorded
        MissingTables, // the file lost a table: what is left is shown, nothing is recorded
    };
    Kind kind;
    QString text;
};

Q_DECLARE_METATYPE(HistoryNotice)
