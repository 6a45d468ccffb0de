// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "pool/pool.h"

class QLockFile;

namespace brimlow {

// The choices of the option dialog a running test was started with.
struct ResumeOptions {
    int limitMinutes = 0; // as typed; 0 is no limit
    bool testingMode = false;
    bool randomOrder = false; // the main window's random switch
    bool showInterim = false;
    bool noLimit = false;
    // Our additions; a file written before them has neither.
    bool certainty = false; // how sure the learner is was asked with each answer
    bool studyMode = false;
    bool operator==(const ResumeOptions&) const = default;
};

// The stored answer to one question: answered or not, and the ticks of answers A to H.
struct ResumeAnswer {
    bool answered = false;
    std::array<bool, MaxAnswerMarks> chosen{};
    bool operator==(const ResumeAnswer&) const = default;
};

// Everything needed to continue a test that was cut off. Tables hold questionCount entries,
// entry 0 for question 1.
struct ResumeState {
    QString poolPath;      // absolute
    QByteArray poolSha256; // of the pool file's bytes, 32 bytes
    QDateTime savedAt;     // UTC
    QDateTime startedAt;   // UTC; invalid when not known
    int questionCount = 0;
    std::vector<std::int32_t> order; // 0 where no question has been drawn
    std::vector<ResumeAnswer> answers;
    std::vector<bool> flags;
    // The certainty of each question (brimlow::Certainty: 0 not asked, 1 to 3); empty when the
    // test did not ask for one.
    std::vector<std::uint8_t> certainties;
    std::int32_t curQuestion = 0;
    std::int32_t progress = 0;
    std::int32_t orderPos = 0;
    std::int32_t stepCount = 0;
    std::int32_t wrongCount = 0;
    bool evaluationShown = false;
    bool timeOver = false;
    ResumeOptions options;
    std::int32_t minutesLeft = 0;
    std::uint8_t secondsLeft = 59;
    bool operator==(const ResumeState&) const = default;
};

// The state of the running test in `s`. `flags` has one entry per question (shorter is padded).
ResumeState captureResume(const PoolState& s, const std::vector<bool>& flags, const ResumeOptions& options,
                          const QString& poolPath, const QByteArray& poolSha256);

// Puts a saved test into `s`, whose pool has just been loaded from the same file, and its flags
// into `flags` (one per question). The window then takes the options, the question on show and
// the countdown from `r`. Returns false and changes nothing when the loaded pool has another
// number of questions.
bool applyResume(const ResumeState& r, PoolState& s, std::vector<bool>& flags);

// The file format. The version goes up when a change would make an older program misread it.
constexpr int ResumeFormatVersion = 1;

QByteArray resumeToJson(const ResumeState& r);

enum class ResumeReadStatus {
    Ok,
    Missing,      // no such file, or it cannot be opened
    Unparseable,  // not JSON, not ours, or a value out of its range
    NewerVersion, // written by a newer program; left as it is
};

struct ResumeReadResult {
    ResumeReadStatus status = ResumeReadStatus::Missing;
    ResumeState state; // filled when status is Ok
    int version = 0;   // the file's version when it could be read
};

// Checks every value against its range (order entries 0 or 1..questionCount and each drawn once,
// answers letters A to H, counters within their bounds); anything wrong makes the file Unparseable.
ResumeReadResult resumeFromJson(const QByteArray& json);
ResumeReadResult readResumeFile(const QString& path);
// Writes `r` to `path` atomically: afterwards the file holds either this state or the one before.
// On failure `error` (if given) gets the reason.
bool writeResumeFile(const QString& path, const ResumeState& r, QString* error = nullptr);

// SHA-256 of the file's bytes, or nothing when it cannot be read.
std::optional<QByteArray> fileSha256(const QString& path);

enum class PoolMatch { Same, Gone, Changed };
// Whether the pool the test ran on is still there, byte for byte.
PoolMatch checkResumePool(const ResumeState& r);

// Counts countdown ticks so the running test is saved at most every `interval` ticks (seconds);
// a save for another reason (an answer, a move) starts the count again.
class SaveThrottle {
public:
    explicit SaveThrottle(int interval = 5) : every(interval) {}
    // One tick of the countdown; true when a save is due now.
    bool tick()
    {
        if (++ticks < every)
            return false;
        ticks = 0;
        return true;
    }
    void saved() { ticks = 0; }

private:
    int every;
    int ticks = 0;
};

// The files of running tests in the program's data folder. Each running copy of the program
// writes its own `running-test-<pid>-<token>.json` (the token is random, so a later process that
// gets the same pid writes another file) and holds a lock beside it while it lives, so two copies
// never write one file, and a file whose lock is free, or was left by a process that is gone,
// belongs to a test that was cut off. Files of older versions, `running-test-<pid>.json` and a
// plain `running-test.json`, are offered the same way.
class RunningTests {
public:
    // `folder` empty: the program's data folder.
    explicit RunningTests(const QString& folder = {});
    ~RunningTests();
    RunningTests(const RunningTests&) = delete;
    RunningTests& operator=(const RunningTests&) = delete;

    static QString defaultFolder();
    QString folder() const { return dir; }
    // The file this process writes, and its name alone.
    QString ownFile() const;
    static QString ownFileName();

    // Saves the running test; false when it cannot be written (see takeWarning()).
    bool save(const ResumeState& r);
    // The running test ended cleanly (close, Open, a new Start): its file goes.
    void discardOwn();

    // Files of tests that were cut off, newest first. This process holds their locks from now on,
    // so a copy started meanwhile does not offer them as well.
    QStringList claimInterrupted();
    // Removes a claimed file (resumed, declined, unreadable, its pool changed or gone).
    void discard(const QString& path);
    // Gives a claimed file back untouched (one written by a newer version).
    void release(const QString& path);

    // The warning for a data folder that cannot be written, the first time only.
    std::optional<QString> takeWarning();

private:
    QString dir;
    std::unique_ptr<QLockFile> ownLock;
    std::map<QString, std::unique_ptr<QLockFile>> claimed;
    std::optional<QString> pendingWarning;
    bool warned = false;
};

// Texts for the boxes around resuming.
QString resumeQuestion(const ResumeState& r); // Yes / No
QString resumeUnparseableMessage();
QString resumeNewerVersionMessage(const QString& path);
QString resumePoolGoneMessage(const ResumeState& r);
QString resumePoolChangedMessage(const ResumeState& r);

} // namespace brimlow
