// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "history/duesettings.h"

class QSettings;
class QTemporaryDir;

namespace brimlow {

// The preferences kept between runs: the question box's font, the folder of the last pool
// loaded and the recent pools. Stored with QSettings in the user's configuration folder (the
// organisation and application names set in main() name the file).
//
// Every value is read on its own when the object is made; one of the wrong type or out of range
// reads as its default, so a damaged file never stops the program. Each change is written at
// once. When the file cannot be written the values live on for this run, the file keeps what it
// had, and takeWarning() hands out one warning for the whole run.
//
// The file is written only when it is a regular file of its own (or absent) and was read without
// a format error: a link (to another file of the user's, a device, a pipe) or a file that is not
// regular is left untouched, and a file with a format error keeps what it had. The values are
// kept in a private copy and each change is written through saveFileAtomically(), so a full disk
// leaves the earlier file as it was.
class Settings {
public:
    static constexpr int MaxRecentPools = 8;

    // The user's settings file.
    Settings();
    // The INI file at `path` instead (tests, a portable set-up).
    explicit Settings(const QString& path);
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // The question box's font; nothing when none has been chosen yet (or the stored one is bad).
    std::optional<QFont> questionFont() const { return font; }
    void setQuestionFont(const QFont& font);

    // Folder of the last pool loaded; empty on a first run or when that folder is gone, in
    // which case the open dialog starts in the current folder.
    QString lastPoolFolder() const;
    void setLastPoolFolder(const QString& folder);

    // Recent pools as absolute paths, most recent first, at most MaxRecentPools, no duplicates.
    QStringList recentPools() const { return recent; }
    // Puts `path` first (a duplicate moves up instead of appearing twice); the oldest beyond
    // MaxRecentPools drops off.
    void addRecentPool(const QString& path);
    // Takes `path` off the list, e.g. when its file is gone.
    void removeRecentPool(const QString& path);
    // A pool was loaded: its folder becomes the last folder and the pool the most recent one,
    // written to the file at once.
    void rememberPool(const QString& path);

    // The practice of due questions: the recall the scheduler aims at, and how many questions one
    // practice takes at most. A stored value out of range reads as the default.
    double desiredRetention() const { return retention; }
    void setDesiredRetention(double value);
    int questionsPerPractice() const { return perPractice; }
    void setQuestionsPerPractice(int value);
    // The learner's name, written into result files for the teacher; nothing until it has been
    // asked once (an empty name is an answer too).
    std::optional<QString> learnerName() const;
    void setLearnerName(const QString& name);

    // The warning for a configuration that could not be written, the first time only in a run.
    std::optional<QString> takeWarning();
    // Where the values are stored.
    QString fileName() const;

    // The message for a recent pool whose file is gone.
    static QString vanishedPoolMessage(const QString& path);

private:
    void load();
    void putFirst(const QString& clean);
    void storeRecent();
    void writeRecent();
    void flush();
    bool save(QString* why);

    QString settingsFile;
    // The private copy the values are kept and serialised in (`store` ends before its folder).
    std::unique_ptr<QTemporaryDir> scratch;
    std::unique_ptr<QSettings> store;
    // Why the file is never written in this run, when it is not.
    std::optional<QString> refusal;
    int checks = 0;
    std::optional<QFont> font;
    QString lastFolder;
    QStringList recent;
    double retention = DuePracticeSettings::DefaultRetention;
    int perPractice = DuePracticeSettings::DefaultQuestionsPerPractice;
    std::optional<QString> pendingWarning;
    bool warned = false;
};

} // namespace brimlow
