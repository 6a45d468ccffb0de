// SPDX-License-Identifier: MIT
#include "app/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVariant>
#include <algorithm>
#include <utility>

#include "files/savefile.h"

namespace brimlow {

namespace {

const QString FontKey = QStringLiteral("QuestionBox/Font");
const QString FolderKey = QStringLiteral("Pools/LastFolder");
const QString RecentGroup = QStringLiteral("Pools/Recent");
const QString RetentionKey = QStringLiteral("Due/DesiredRetention");
const QString PerPracticeKey = QStringLiteral("Due/QuestionsPerPractice");
const QString LearnerKey = QStringLiteral("Results/Learner");

// Fonts beyond this size come only from a damaged file, and would make the box unusable.
constexpr double LargestPointSize = 200;

// A stored string, or nothing when the value is missing or of another type.
std::optional<QString> readString(const QSettings& store, const QString& key)
{
    const QVariant v = store.value(key);
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

std::optional<QFont> readFont(const QSettings& store)
{
    const std::optional<QString> text = readString(store, FontKey);
    if (!text)
        return std::nullopt;
    // QFont::fromString passes over a size it cannot use; a bad size is a bad value here.
    bool isNumber = false;
    const double size = text->section(QLatin1Char(','), 1, 1).toDouble(&isNumber);
    QFont f;
    if (!isNumber || !(size >= 1 && size <= LargestPointSize) || !f.fromString(*text) ||
        f.family().trimmed().isEmpty())
        return std::nullopt;
    return f;
}

// Absolute and clean, so one file has one spelling in the list.
QString normalPath(const QString& path)
{
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Where QSettings() keeps the user's settings, found without opening the file as QSettings would.
QString userSettingsFile()
{
    QString organisation = QCoreApplication::organizationName();
    if (organisation.isEmpty())
        organisation = QStringLiteral("Unknown Organization");
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + organisation +
           u'/' + QCoreApplication::applicationName() + QStringLiteral(".conf");
}

} // namespace

Settings::Settings() : Settings(userSettingsFile()) {}

Settings::Settings(const QString& path) : settingsFile(path), scratch(std::make_unique<QTemporaryDir>())
{
    load();
}

Settings::~Settings() = default;

void Settings::load()
{
    const QString fileText = QDir::toNativeSeparators(settingsFile);
    // Mended: QSettings followed a link and replaced the file it pointed to, opened a pipe and
    // waited, and rewrote a file it could not parse. The file is now read into a private copy,
    // and only a regular file of its own, read without a format error, is ever written.
    const QFileInfo info(settingsFile);
    QByteArray bytes;
    bool unreadable = false;
    if (info.isSymLink() || (info.exists() && !info.isFile()))
        refusal = QCoreApplication::translate(
                      "Settings", "The settings file %1 is a link or not a regular file, so it is "
                                  "left untouched. The settings stay in effect until the program ends.")
                      .arg(fileText);
    // A link to a regular file is read; a pipe or a device is not even opened.
    if (info.isFile()) {
        QFile f(settingsFile);
        unreadable = !f.open(QIODevice::ReadOnly);
        bytes = unreadable ? QByteArray() : f.readAll();
    }
    QString copy;
    if (scratch->isValid())
        copy = scratch->filePath(QStringLiteral("settings.conf"));
    else if (!refusal)
        refusal = QCoreApplication::translate("Settings",
                                              "The settings cannot be saved to %1 (%2). They stay in "
                                              "effect until the program ends; the file keeps what it had.")
                      .arg(fileText, scratch->errorString());
    const bool copied = !copy.isEmpty() && (bytes.isEmpty() || saveFileAtomically(copy, bytes));
    store = std::make_unique<QSettings>(copy, QSettings::IniFormat);
    // The file is parsed on the first access, and only then is a format error known.
    store->allKeys();
    bool formatError = copied && store->status() == QSettings::FormatError;
    if (!copied && !bytes.isEmpty()) {
        // No room for the copy (a full temporary folder): the values are taken from the file itself.
        const QSettings direct(settingsFile, QSettings::IniFormat);
        const QStringList keys = direct.allKeys();
        formatError = direct.status() == QSettings::FormatError;
        for (const QString& key : keys)
            store->setValue(key, direct.value(key));
    }
    if (formatError && !refusal)
        refusal =
            QCoreApplication::translate(
                "Settings", "The settings file %1 has a format error, so it is left as it was. The settings "
                            "stay in effect until the program ends; correct or remove the file to keep them.")
                .arg(fileText);

    font = readFont(*store);

    if (const std::optional<QString> folder = readString(*store, FolderKey);
        folder && QDir::isAbsolutePath(*folder))
        lastFolder = QDir::cleanPath(*folder);

    {
        bool ok = false;
        const double r = store->value(RetentionKey).toDouble(&ok);
        if (ok && r >= DuePracticeSettings::MinRetention && r <= DuePracticeSettings::MaxRetention)
            retention = r;
        const int n = store->value(PerPracticeKey).toInt(&ok);
        if (ok && n >= 1 && n <= DuePracticeSettings::MaxQuestionsPerPractice)
            perPractice = n;
    }

    // Entry 1 is the most recent; a damaged entry is skipped, the others stay.
    for (int i = 1; i <= MaxRecentPools; ++i) {
        const std::optional<QString> path = readString(*store, RecentGroup + QStringLiteral("/%1").arg(i));
        if (!path || !QDir::isAbsolutePath(*path))
            continue;
        const QString clean = QDir::cleanPath(*path);
        if (!recent.contains(clean))
            recent << clean;
    }

    // A file that cannot be read at all is as good as none; say so once, as for writing. What it
    // holds is not known, so it is not replaced either.
    if (unreadable) {
        pendingWarning =
            QCoreApplication::translate(
                "Settings", "The settings file %1 cannot be read. The program starts with its defaults.")
                .arg(fileText);
        refusal = pendingWarning;
    }
}

void Settings::setQuestionFont(const QFont& f)
{
    font = f;
    store->setValue(FontKey, f.toString());
    flush();
}

void Settings::setDesiredRetention(double value)
{
    retention = std::clamp(value, DuePracticeSettings::MinRetention, DuePracticeSettings::MaxRetention);
    store->setValue(RetentionKey, retention);
    flush();
}

void Settings::setQuestionsPerPractice(int value)
{
    perPractice = std::clamp(value, 1, DuePracticeSettings::MaxQuestionsPerPractice);
    store->setValue(PerPracticeKey, perPractice);
    flush();
}

QString Settings::lastPoolFolder() const
{
    return !lastFolder.isEmpty() && QFileInfo(lastFolder).isDir() ? lastFolder : QString();
}

void Settings::setLastPoolFolder(const QString& folder)
{
    lastFolder = normalPath(folder);
    store->setValue(FolderKey, lastFolder);
    flush();
}

std::optional<QString> Settings::learnerName() const
{
    return readString(*store, LearnerKey);
}

void Settings::setLearnerName(const QString& name)
{
    store->setValue(LearnerKey, name);
    flush();
}

void Settings::addRecentPool(const QString& path)
{
    const QString clean = normalPath(path);
    if (clean.isEmpty())
        return;
    putFirst(clean);
    writeRecent();
}

void Settings::putFirst(const QString& clean)
{
    recent.removeAll(clean);
    recent.prepend(clean);
    while (recent.size() > MaxRecentPools)
        recent.removeLast();
}

void Settings::rememberPool(const QString& path)
{
    const QString clean = normalPath(path);
    if (clean.isEmpty())
        return;
    lastFolder = QFileInfo(clean).absolutePath();
    store->setValue(FolderKey, lastFolder);
    putFirst(clean);
    // One write for both: each write locks, writes and syncs the file.
    storeRecent();
    flush();
}

void Settings::removeRecentPool(const QString& path)
{
    if (recent.removeAll(normalPath(path)) > 0)
        writeRecent();
}

void Settings::writeRecent()
{
    storeRecent();
    flush();
}

void Settings::storeRecent()
{
    store->remove(RecentGroup);
    for (int i = 0; i < recent.size(); ++i)
        store->setValue(RecentGroup + QStringLiteral("/%1").arg(i + 1), recent.at(i));
}

void Settings::flush()
{
    QString why;
    if (refusal) {
        if (!warned && !pendingWarning)
            pendingWarning = refusal;
        return;
    }
    if (save(&why) || warned || pendingWarning)
        return;
    pendingWarning = QCoreApplication::translate(
                         "Settings", "The settings cannot be saved to %1 (%2). They stay in effect until "
                                     "the program ends; the file keeps what it had.")
                         .arg(QDir::toNativeSeparators(settingsFile), why);
}

bool Settings::save(QString* why)
{
    // QSettings serialises the values into the private copy; that write has the same flaw on a full
    // disk as any QSaveFile, so the copy is read back and checked before it replaces the file.
    store->sync();
    QFile copy(store->fileName());
    const QByteArray bytes = copy.open(QIODevice::ReadOnly) ? copy.readAll() : QByteArray();
    // A name of its own each time: QSettings caches what it read by the file's name.
    const QString check = scratch->filePath(QStringLiteral("check-%1.conf").arg(++checks));
    {
        // A plain write: what it misses shows when it is read back.
        QFile checkFile(check);
        if (!checkFile.open(QIODevice::WriteOnly) || checkFile.write(bytes) != bytes.size() ||
            !checkFile.flush()) {
            *why = checkFile.errorString();
            QFile::remove(check);
            return false;
        }
    }
    bool same = true;
    {
        const QSettings readBack(check, QSettings::IniFormat);
        const QStringList keys = store->allKeys();
        same = readBack.allKeys() == keys;
        for (const QString& key : keys)
            same = same && readBack.value(key) == store->value(key);
    }
    QFile::remove(check);
    if (!same) {
        *why = QCoreApplication::translate("Settings", "the temporary copy could not be written in full");
        return false;
    }
    // A folder that cannot be made shows in the reason of the write.
    QDir().mkpath(QFileInfo(settingsFile).absolutePath());
    return saveFileAtomically(settingsFile, bytes, why);
}

std::optional<QString> Settings::takeWarning()
{
    if (warned || !pendingWarning)
        return std::nullopt;
    warned = true;
    return std::exchange(pendingWarning, std::nullopt);
}

QString Settings::fileName() const
{
    return settingsFile;
}

QString Settings::vanishedPoolMessage(const QString& path)
{
    return QCoreApplication::translate(
               "Settings", "The file %1 no longer exists. It has been removed from the recent pools.")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace brimlow
