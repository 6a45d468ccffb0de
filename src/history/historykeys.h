// SPDX-License-Identifier: MIT
// How the history names pools and questions: shared by HistoryDb and its store in the module.
#pragma once

#include <QString>

#include "history/historytypes.h"

class QCryptographicHash;

namespace brimlow {

// Absolute, cleaned form in which pool paths are stored and looked up.
QString historyPoolPath(const QString& path);

// A question's identity (see HistoryDb::questionIdentity), with a SHA-256 hasher the caller keeps
// for a whole pool: setting one up costs as much as hashing a question.
QuestionIdentity historyQuestionIdentity(QCryptographicHash& sha256, const dbrec& q);

} // namespace brimlow
