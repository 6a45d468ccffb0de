// SPDX-License-Identifier: MIT
// Every file of ours on a full disk: the writer says so, and the earlier file keeps what it had.
// The disk is made full by a preloaded library (tests/support/fulldisk.cpp): every write below
// the folder named in BRIMLOW_FULL_DISK fails with ENOSPC.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "app/settings.h"
#include "history/historydb.h"
#include "history/historyfixture.h"
#include "interchange/picturestore.h"
#include "testrun/resumefile.h"
#include "testrun/windows/report.h"

namespace {

enum class Writer { Converter, ResumeFile, CsvExport, PictureStore, Report, Settings };

// A settings file too: an INI line.
const QByteArray Earlier = "before=what the file held\n";
const QString NoSpace = QStringLiteral("No space left on device");

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The folder is full while this lives.
class FullDisk {
public:
    explicit FullDisk(const QString& folder) { qputenv("BRIMLOW_FULL_DISK", QFile::encodeName(folder)); }
    ~FullDisk() { qunsetenv("BRIMLOW_FULL_DISK"); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};

// The store takes the bytes as they are; a PNG signature names them .png.
QByteArray picture()
{
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(100, 'p');
}

} // namespace

Q_DECLARE_METATYPE(Writer)

class TestFullDisk : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void writerKeepsEarlierFile_data();
    void writerKeepsEarlierFile();

private:
    // Runs the writer on `target` and returns what it said, or an empty text when it claimed
    // success.
    QString write(Writer writer, const QString& target);

    QTemporaryDir dir;
    QString pool;
};

void TestFullDisk::initTestCase()
{
    QVERIFY(dir.isValid());
    pool = dir.filePath(QStringLiteral("pool.bml"));
    writeFile(pool, historyfixture::poolText(QStringLiteral("Planets"), historyfixture::plainQuestions(2)));

    // The library is there, and a plain buffered write shows the full disk.
    const QString probe = QDir(dir.path()).canonicalPath();
    QFile f(probe + QStringLiteral("/probe"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    FullDisk full(probe);
    f.write("x");
    QVERIFY2(!f.flush(), "the full-disk library is not preloaded (LD_PRELOAD)");
}

void TestFullDisk::writerKeepsEarlierFile_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<QString>("name");
    QTest::newRow("converter, brimlow --convert") << Writer::Converter << QStringLiteral("out.bml");
    QTest::newRow("resume file") << Writer::ResumeFile << QStringLiteral("running-test-1-a.json");
    QTest::newRow("CSV export") << Writer::CsvExport << QStringLiteral("history.csv");
    // An earlier, damaged copy of the picture under its name (same name, another size).
    QTest::newRow("picture store") << Writer::PictureStore
                                   << QString::fromStdString(
                                          brimlow::interchange::PictureFileName(picture(), QString()));
    QTest::newRow("report") << Writer::Report << QStringLiteral("report.html");
    QTest::newRow("settings") << Writer::Settings << QStringLiteral("brimlow.conf");
}

void TestFullDisk::writerKeepsEarlierFile()
{
    QFETCH(Writer, writer);
    QFETCH(QString, name);
    const QString folder =
        QDir(dir.path()).canonicalPath() + u'/' + QString::fromLatin1(QTest::currentDataTag());
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + u'/' + name;
    writeFile(target, Earlier);

    const QString said = write(writer, target);
    QVERIFY2(said.contains(NoSpace), qPrintable(said.isEmpty() ? QStringLiteral("success claimed") : said));
    QCOMPARE(readFile(target), Earlier);
    // No temporary file is left beside it.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

QString TestFullDisk::write(Writer writer, const QString& target)
{
    const QString folder = QFileInfo(target).path();
    const auto pathOf = [](const QString& p) { return p.toStdString(); };
    switch (writer) {
    case Writer::Converter: {
        const QString in = dir.filePath(QStringLiteral("in.gift"));
        writeFile(in, "::Q1:: Which planet is closest to the Sun? {=Mercury ~Venus ~Mars}\n");
        QProcess p;
        {
            FullDisk full(folder); // the child takes the environment as it starts
            p.start(QStringLiteral(BRIMLOW_PROGRAM), {QStringLiteral("--convert"), in, target});
            if (!p.waitForStarted())
                return QStringLiteral("the program did not start");
        }
        if (!p.waitForFinished(60000))
            return QStringLiteral("the program did not end");
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // Exit 2, and no claim that the questions were written.
        if (p.exitCode() != 2 || out.contains(QStringLiteral("written")))
            return {};
        return err;
    }
    case Writer::ResumeFile: {
        brimlow::ResumeState r;
        r.poolPath = pool;
        r.poolSha256 = QByteArray(32, 'x');
        r.questionCount = 1;
        r.order = {1};
        r.answers.resize(1);
        r.flags = {false};
        QString error;
        FullDisk full(folder);
        return brimlow::writeResumeFile(target, r, &error) ? QString() : error;
    }
    case Writer::CsvExport: {
        const auto s = historyfixture::loadPool(pool);
        HistoryDb db(dir.filePath(QStringLiteral("history.sqlite")));
        db.record(historyfixture::wholeSnapshot(*s, pool, QStringLiteral("RW"), historyfixture::at(0)));
        QString error;
        FullDisk full(folder);
        return db.exportCsv(target, {}, pool, &error) ? QString() : error;
    }
    case Writer::PictureStore: {
        std::string error;
        FullDisk full(folder);
        const std::string stored = brimlow::interchange::StorePicture(picture(), {}, pathOf(folder), error);
        return stored.empty() ? QString::fromStdString(error) : QString();
    }
    case Writer::Report: {
        const auto s = historyfixture::loadPool(pool);
        const brimlow::EvaluationSnapshot evaluation =
            historyfixture::wholeSnapshot(*s, pool, QStringLiteral("RW"), historyfixture::at(0));
        const EvaluationReport report(evaluation); // holds a reference
        QString error;
        FullDisk full(folder);
        return report.write(target, ReportFormat::Html, &error) ? QString() : error;
    }
    case Writer::Settings: {
        FullDisk full(folder);
        brimlow::Settings s(target);
        s.addRecentPool(QStringLiteral("/p/new.bml"));
        return s.takeWarning().value_or(QString());
    }
    }
    return {};
}

QTEST_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
