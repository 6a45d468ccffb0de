// SPDX-License-Identifier: MIT
// Preferences between runs: a round trip, damaged values read as defaults one by one, the recent
// pools (order, limit, duplicates, a vanished file), a configuration that cannot be written, and
// files that are not ours to write (a link, a pipe, a file with a format error).
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/settings.h"

using brimlow::Settings;
using namespace Qt::StringLiterals;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A literal with its NUL bytes.
template <std::size_t N> QByteArray bytes(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lets no write of this process grow a file, as a full disk would; also for root, who is not
// stopped by permissions.
class NoFileGrowth {
public:
    NoFileGrowth()
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit none = saved;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoFileGrowth() { setrlimit(RLIMIT_FSIZE, &saved); }
    NoFileGrowth(const NoFileGrowth&) = delete;
    NoFileGrowth& operator=(const NoFileGrowth&) = delete;

private:
    rlimit saved{};
};

// What lies at `path`, told without opening a pipe: its kind, a link's target, a file's bytes.
QString describe(const QString& path)
{
    struct stat st {};
    if (lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("nothing");
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("link to ") + QFile::symLinkTarget(path) + QStringLiteral(": ") +
               describe(QFile::symLinkTarget(path));
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("pipe");
    if (S_ISREG(st.st_mode))
        return QStringLiteral("file: ") + QString::fromLatin1(readFile(path).toPercentEncoding());
    return QStringLiteral("other");
}

enum class Place { RegularFile, FormatError, LinkToFile, LinkToPipe, Pipe, UnwritableFolder };

} // namespace

Q_DECLARE_METATYPE(Place)

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void userFileInTestLocation();
    void roundTrip();
    void firstRun();
    void damagedValues_data();
    void damagedValues();
    void damagedFileStillWritable();
    void recentOrderAndLimit_data();
    void recentOrderAndLimit();
    void vanishedPool();
    void lastFolderGone();
    void cannotCreateFolder();
    void cannotWriteKeepsFile();
    void onlyOwnFileWritten_data();
    void onlyOwnFileWritten();

private:
    QString path() const { return dir->filePath(QStringLiteral("brimlow.conf")); }
    std::unique_ptr<QTemporaryDir> dir;
};

void TestSettings::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("brimlow-test"));
    QCoreApplication::setApplicationName(QStringLiteral("brimlow"));
}

void TestSettings::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void TestSettings::userFileInTestLocation()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QVERIFY(config.contains(QStringLiteral(".qttest")));
    {
        Settings s;
        QVERIFY2(s.fileName().startsWith(config), qPrintable(s.fileName()));
        s.setLastPoolFolder(dir->path());
        QCOMPARE(s.takeWarning(), std::nullopt);
    }
    QCOMPARE(Settings().lastPoolFolder(), dir->path());
    QFile::remove(Settings().fileName());
}

void TestSettings::roundTrip()
{
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSize(14);
    font.setBold(true);
    const QString poolA = dir->filePath(QStringLiteral("a b, c.bml")); // space and comma
    const QString poolB = dir->filePath(QStringLiteral("ä=ö;ü.bmx"));
    {
        Settings s(path());
        s.setQuestionFont(font);
        s.setLastPoolFolder(dir->path());
        s.addRecentPool(poolA);
        s.addRecentPool(poolB);
        s.setLearnerName(QStringLiteral("Zoë; A=B"));
    }
    Settings again(path());
    QVERIFY(again.questionFont().has_value());
    QCOMPARE(again.questionFont()->family(), font.family());
    QCOMPARE(again.questionFont()->pointSize(), 14);
    QVERIFY(again.questionFont()->bold());
    QCOMPARE(again.lastPoolFolder(), dir->path());
    QCOMPARE(again.recentPools(), QStringList({poolB, poolA}));
    QCOMPARE(again.learnerName(), std::optional<QString>(QStringLiteral("Zoë; A=B")));
    QCOMPARE(again.takeWarning(), std::nullopt);
}

void TestSettings::firstRun()
{
    Settings s(path());
    QCOMPARE(s.questionFont(), std::nullopt);
    QCOMPARE(s.lastPoolFolder(), QString());
    QCOMPARE(s.recentPools(), QStringList());
    QCOMPARE(s.learnerName(), std::nullopt);
    QCOMPARE(s.takeWarning(), std::nullopt);
    // An empty name is an answer: once given, it is not asked again.
    s.setLearnerName(QString());
    QCOMPARE(Settings(path()).learnerName(), std::optional<QString>(QString()));
}

void TestSettings::damagedValues_data()
{
    QTest::addColumn<QByteArray>("file"); // %DIR% stands for an existing folder
    QTest::addColumn<bool>("fontKept");
    QTest::addColumn<bool>("folderKept");
    QTest::addColumn<QStringList>("recent");

    const QByteArray good = "[QuestionBox]\nFont=\"DejaVu Sans,12,-1,5,400,0,0,0,0,0,0,0,0,0,0,1\"\n"
                            "[Pools]\nLastFolder=%DIR%\nRecent\\1=/p/one.bml\nRecent\\2=/p/two.bml\n";
    QTest::newRow("all good") << good << true << true << QStringList({u"/p/one.bml"_s, u"/p/two.bml"_s});
    QTest::newRow("empty file") << QByteArray() << false << false << QStringList();
    QTest::newRow("binary junk") << bytes("\x00\xff\xfe[[[=\x01\n\x80\x81") << false << false
                                 << QStringList();
    QTest::newRow("junk lines around good values")
        << QByteArray("garbage without equals\n=\n[unclosed\n") + good + "\n@@@=@Variant(\\0\\xff)\n"
        << true << true << QStringList({u"/p/one.bml"_s, u"/p/two.bml"_s});
    QTest::newRow("font: a number") << QByteArray(
                                           "[QuestionBox]\nFont=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n")
                                    << false << false << QStringList();
    QTest::newRow("font: a list") << QByteArray("[QuestionBox]\nFont=DejaVu Sans, 12\n") << false << false
                                  << QStringList();
    QTest::newRow("font: nonsense") << QByteArray("[QuestionBox]\nFont=\"not,a,font,at,all,x\"\n") << false
                                    << false << QStringList();
    QTest::newRow("font: no family") << QByteArray("[QuestionBox]\nFont=\",12,-1,5,400,0,0,0,0,0\"\n")
                                     << false << false << QStringList();
    QTest::newRow("font: size not a number")
        << QByteArray("[QuestionBox]\nFont=\"DejaVu Sans,big,-1,5,400,0,0,0,0,0\"\n") << false << false
        << QStringList();
    QTest::newRow("font: size 0") << QByteArray("[QuestionBox]\nFont=\"DejaVu Sans,0,-1,5,400,0,0,0,0,0\"\n")
                                  << false << false << QStringList();
    QTest::newRow("font: size 201") << QByteArray(
                                           "[QuestionBox]\nFont=\"DejaVu Sans,201,-1,5,400,0,0,0,0,0\"\n")
                                    << false << false << QStringList();
    QTest::newRow("font: size 200") << QByteArray(
                                           "[QuestionBox]\nFont=\"DejaVu Sans,200,-1,5,400,0,0,0,0,0\"\n")
                                    << true << false << QStringList();
    QTest::newRow("folder: relative")
        << QByteArray("[Pools]\nLastFolder=some/where\n") << false << false << QStringList();
    QTest::newRow("folder: a list") << QByteArray("[Pools]\nLastFolder=%DIR%, %DIR%\n") << false << false
                                    << QStringList();
    QTest::newRow("folder: a byte array")
        << QByteArray("[Pools]\nLastFolder=@ByteArray(%DIR%)\n") << false << false << QStringList();
    QTest::newRow("recent: bad entries skipped, good ones kept")
        << QByteArray("[Pools]\nRecent\\1=relative.bml\nRecent\\2=/p/two.bml\nRecent\\3=/p/a, /p/b\n"
                      "Recent\\4=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\nRecent\\5=\nRecent\\6=/p/six.bml\n")
        << false << false << QStringList({u"/p/two.bml"_s, u"/p/six.bml"_s});
    QTest::newRow("recent: duplicates and odd spellings")
        << QByteArray("[Pools]\nRecent\\1=/p/./one.bml\nRecent\\2=/p/one.bml\nRecent\\3=/p/x/../two.bml\n")
        << false << false << QStringList({u"/p/one.bml"_s, u"/p/two.bml"_s});
    QTest::newRow("recent: beyond eight ignored")
        << QByteArray("[Pools]\nRecent\\8=/p/8.bml\nRecent\\9=/p/9.bml\nRecent\\0=/p/0.bml\n") << false
        << false << QStringList({u"/p/8.bml"_s});
}

void TestSettings::damagedValues()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, fontKept);
    QFETCH(bool, folderKept);
    QFETCH(QStringList, recent);
    file.replace("%DIR%", dir->path().toUtf8());
    writeFile(path(), file);

    Settings s(path());
    QCOMPARE(s.questionFont().has_value(), fontKept);
    if (fontKept)
        QCOMPARE(s.questionFont()->family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(s.lastPoolFolder(), folderKept ? dir->path() : QString());
    QCOMPARE(s.recentPools(), recent);
}

void TestSettings::damagedFileStillWritable()
{
    // Values that cannot be used, in a file that parses: the file is rewritten.
    writeFile(path(), bytes("[QuestionBox]\nFont=@Variant(\\xff)\n[Pools]\nRecent\\1=rel\n"));
    {
        Settings s(path());
        s.addRecentPool(QStringLiteral("/p/new.bml"));
        s.setLastPoolFolder(dir->path());
    }
    Settings again(path());
    QCOMPARE(again.recentPools(), QStringList({u"/p/new.bml"_s}));
    QCOMPARE(again.lastPoolFolder(), dir->path());
}

void TestSettings::recentOrderAndLimit_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("expected");
    auto pools = [](std::initializer_list<int> numbers) {
        QStringList out;
        for (int n : numbers)
            out << QStringLiteral("/p/%1.bml").arg(n);
        return out;
    };
    QTest::newRow("most recent first") << pools({1, 2, 3}) << pools({3, 2, 1});
    QTest::newRow("seven") << pools({1, 2, 3, 4, 5, 6, 7}) << pools({7, 6, 5, 4, 3, 2, 1});
    QTest::newRow("eight") << pools({1, 2, 3, 4, 5, 6, 7, 8}) << pools({8, 7, 6, 5, 4, 3, 2, 1});
    QTest::newRow("nine: the oldest drops off")
        << pools({1, 2, 3, 4, 5, 6, 7, 8, 9}) << pools({9, 8, 7, 6, 5, 4, 3, 2});
    QTest::newRow("again: moves up, no duplicate") << pools({1, 2, 3, 1}) << pools({1, 3, 2});
    QTest::newRow("again at the top") << pools({1, 2, 2}) << pools({2, 1});
    QTest::newRow("re-added at full list keeps the rest")
        << pools({1, 2, 3, 4, 5, 6, 7, 8, 1}) << pools({1, 8, 7, 6, 5, 4, 3, 2});
    QTest::newRow("another spelling is the same file")
        << QStringList({u"/p/1.bml"_s, u"/p/sub/../1.bml"_s, u"/p//2.bml"_s, u"/p/./2.bml"_s})
        << pools({2, 1});
    QTest::newRow("empty path ignored") << QStringList({u"/p/1.bml"_s, u""_s}) << pools({1});
}

void TestSettings::recentOrderAndLimit()
{
    QFETCH(QStringList, added);
    QFETCH(QStringList, expected);
    {
        Settings s(path());
        for (const QString& p : std::as_const(added))
            s.addRecentPool(p);
        QCOMPARE(s.recentPools(), expected);
    }
    QCOMPARE(Settings(path()).recentPools(), expected); // and so after a restart
}

void TestSettings::vanishedPool()
{
    const QString kept = dir->filePath(QStringLiteral("kept.bml"));
    const QString gone = dir->filePath(QStringLiteral("gone.bml"));
    writeFile(kept, "x");
    {
        Settings s(path());
        s.addRecentPool(gone);
        s.addRecentPool(kept);
        s.removeRecentPool(dir->filePath(QStringLiteral("sub/../gone.bml")));
        QCOMPARE(s.recentPools(), QStringList({kept}));
        s.removeRecentPool(QStringLiteral("/not/in/the/list.bml"));
        QCOMPARE(s.recentPools(), QStringList({kept}));
    }
    QCOMPARE(Settings(path()).recentPools(), QStringList({kept}));
    QCOMPARE(
        Settings::vanishedPoolMessage(QStringLiteral("/p/gone.bml")),
        QStringLiteral("The file /p/gone.bml no longer exists. It has been removed from the recent pools."));
}

void TestSettings::lastFolderGone()
{
    const QString folder = dir->filePath(QStringLiteral("pools"));
    QVERIFY(QDir().mkpath(folder));
    Settings(path()).setLastPoolFolder(folder);
    QCOMPARE(Settings(path()).lastPoolFolder(), folder);
    QVERIFY(QDir(folder).removeRecursively());
    QCOMPARE(Settings(path()).lastPoolFolder(), QString());
}

void TestSettings::cannotCreateFolder()
{
    // The configuration folder's place is taken by a file: nothing can be created there.
    const QString blocker = dir->filePath(QStringLiteral("blocker"));
    writeFile(blocker, "not a folder");
    Settings s(blocker + QStringLiteral("/brimlow.conf"));
    s.addRecentPool(QStringLiteral("/p/1.bml"));
    const std::optional<QString> warning = s.takeWarning();
    QVERIFY(warning.has_value());
    QVERIFY2(warning->contains(QStringLiteral("cannot be saved")), qPrintable(*warning));
    QVERIFY(warning->contains(QDir::toNativeSeparators(blocker)));

    // The run goes on with its values, and says nothing more.
    s.addRecentPool(QStringLiteral("/p/2.bml"));
    s.setQuestionFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    QCOMPARE(s.recentPools(), QStringList({u"/p/2.bml"_s, u"/p/1.bml"_s}));
    QCOMPARE(s.questionFont()->pointSize(), 11);
    QCOMPARE(s.takeWarning(), std::nullopt);
    QCOMPARE(readFile(blocker), QByteArray("not a folder"));
}

void TestSettings::cannotWriteKeepsFile()
{
    {
        Settings s(path());
        s.addRecentPool(QStringLiteral("/p/1.bml"));
        s.setLastPoolFolder(dir->path());
    }
    const QByteArray before = readFile(path());
    QVERIFY(!before.isEmpty());
    {
        NoFileGrowth full; // first, so it outlasts the settings' last write on destruction
        Settings s(path());
        s.addRecentPool(QStringLiteral("/p/2.bml"));
        s.setLastPoolFolder(QDir::rootPath());
        QVERIFY(s.takeWarning().has_value());
        QCOMPARE(s.recentPools(), QStringList({u"/p/2.bml"_s, u"/p/1.bml"_s}));
    }
    // QSettings keeps unsaved values in a cache for the whole process, so the file itself shows
    // what a restart would read.
    QCOMPARE(readFile(path()), before);
}

void TestSettings::onlyOwnFileWritten_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<QString>("warning"); // a part of it; empty when the file is written
    QTest::newRow("regular file") << Place::RegularFile << QString();
    QTest::newRow("file with a format error") << Place::FormatError << u"has a format error"_s;
    QTest::newRow("link to another file") << Place::LinkToFile << u"is a link or not a regular file"_s;
    QTest::newRow("link to a pipe") << Place::LinkToPipe << u"is a link or not a regular file"_s;
    QTest::newRow("pipe") << Place::Pipe << u"is a link or not a regular file"_s;
    QTest::newRow("unwritable folder") << Place::UnwritableFolder << u"cannot be saved"_s;
}

void TestSettings::onlyOwnFileWritten()
{
    QFETCH(Place, place);
    QFETCH(QString, warning);
    const QString other = dir->filePath(u"notes.txt"_s); // another file of the user's
    const QString pipe = dir->filePath(u"pipe"_s);
    QString file = path();
    switch (place) {
    case Place::RegularFile:
        writeFile(file, "[Pools]\nRecent\\1=/p/old.bml\n");
        break;
    case Place::FormatError:
        writeFile(file, "[Pools\nRecent\\1=/p/old.bml\n");
        break;
    case Place::LinkToFile:
        writeFile(other, "my notes\n");
        QVERIFY(QFile::link(other, file));
        break;
    case Place::LinkToPipe:
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QVERIFY(QFile::link(pipe, file));
        break;
    case Place::Pipe:
        QCOMPARE(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        break;
    case Place::UnwritableFolder:
        // Root writes into any folder of its own, but not into this one.
        if (geteuid() == 0) {
            file = u"/proc/self/brimlow.conf"_s;
            break;
        }
        QVERIFY(QDir().mkpath(dir->filePath(u"locked"_s)));
        file = dir->filePath(u"locked/brimlow.conf"_s);
        QVERIFY(QFile::setPermissions(dir->filePath(u"locked"_s), QFile::ReadOwner | QFile::ExeOwner));
        break;
    }
    const QString before = describe(file);
    const QString otherBefore = describe(other);
    const auto listing = [](const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    const QStringList listingBefore = listing(QFileInfo(file).path());
    {
        Settings s(file); // a pipe is not opened: this does not wait
        s.addRecentPool(u"/p/new.bml"_s);
        QCOMPARE(s.recentPools().value(0), u"/p/new.bml"_s); // in effect for the run
        const std::optional<QString> said = s.takeWarning();
        if (warning.isEmpty()) {
            QCOMPARE(said, std::nullopt);
        } else {
            QVERIFY2(said && said->contains(warning), qPrintable(said.value_or(u"no warning"_s)));
            QVERIFY(said->contains(QDir::toNativeSeparators(file)));
        }
    }
    QCOMPARE(describe(other), otherBefore);
    if (warning.isEmpty())
        QCOMPARE(Settings(file).recentPools(), QStringList({u"/p/new.bml"_s, u"/p/old.bml"_s}));
    else
        QCOMPARE(describe(file), before);
    // Nothing left beside it (a lock, a temporary file).
    QCOMPARE(listing(QFileInfo(file).path()), listingBefore);
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
