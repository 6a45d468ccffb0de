// SPDX-License-Identifier: MIT
#include "app/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>
#include <utility>

namespace brimlow {

namespace {

const QString FontKey = QStringLiteral("QuestionBox/Font");
const QString FolderKey = QStringLiteral("Pools/LastFolder");
const QString RecentGroup = QStringLiteral("Pools/Recent");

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

} // namespace

Settings::Settings() : store(std::make_unique<QSettings>())
{
    load();
}

Settings::Settings(const QString& path) : store(std::make_unique<QSettings>(path, QSettings::IniFormat))
{
    load();
}

Settings::~Settings() = default;

void Settings::load()
{
    font = readFont(*store);

    if (const std::optional<QString> folder = readString(*store, FolderKey);
        folder && QDir::isAbsolutePath(*folder))
        lastFolder = QDir::cleanPath(*folder);

    // Entry 1 is the most recent; a damaged entry is skipped, the others stay.
    for (int i = 1; i <= MaxRecentPools; ++i) {
        const std::optional<QString> path = readString(*store, RecentGroup + QStringLiteral("/%1").arg(i));
        if (!path || !QDir::isAbsolutePath(*path))
            continue;
        const QString clean = QDir::cleanPath(*path);
        if (!recent.contains(clean))
            recent << clean;
    }

    // A file that cannot be read at all is as good as none; say so once, as for writing.
    if (store->status() == QSettings::AccessError)
        pendingWarning =
            QCoreApplication::translate(
                "Settings", "The settings file %1 cannot be read. The program starts with its defaults.")
                .arg(QDir::toNativeSeparators(store->fileName()));
}

void Settings::setQuestionFont(const QFont& f)
{
    font = f;
    store->setValue(FontKey, f.toString());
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
    store->sync();
    if (store->status() == QSettings::NoError || warned || pendingWarning)
        return;
    pendingWarning =
        QCoreApplication::translate(
            "Settings", "The settings cannot be saved to %1. They stay in effect until the program ends; "
                        "the file keeps what it had.")
            .arg(QDir::toNativeSeparators(store->fileName()));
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
    return store->fileName();
}

QString Settings::vanishedPoolMessage(const QString& path)
{
    return QCoreApplication::translate(
               "Settings", "The file %1 no longer exists. It has been removed from the recent pools.")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace brimlow
