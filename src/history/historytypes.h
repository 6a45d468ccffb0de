// SPDX-License-Identifier: MIT
// What the attempt history hands out, shared by HistoryDb and the history module that stores it.
#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

#include "pool/evaluation.h"

// The history file's schema version (SQLite's user_version).
constexpr int HistorySchemaVersion = 2;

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
