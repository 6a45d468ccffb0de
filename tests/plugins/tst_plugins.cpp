// SPDX-License-Identifier: MIT
// The plugin loader: what it loads, what it refuses (and whether the refused file ever ran), and
// what the user is told when a plugin is missing.
#include <QDir>
#include <QFile>
#include <QPluginLoader>
#include <QStaticPlugin>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include "history/historydb.h"
#include "history/progresschart.h"
#include "support/fakedialogs.h"
#include "widgets/plugins.h"
#include "widgets/printing.h"

namespace {

// Points the loader at `folder` for one test and back at the build's plugins afterwards.
class PluginFolder {
public:
    explicit PluginFolder(const QString& folder) : saved_(qgetenv("BRIMLOW_PLUGIN_DIR"))
    {
        qputenv("BRIMLOW_PLUGIN_DIR", QFile::encodeName(folder));
    }
    ~PluginFolder() { qputenv("BRIMLOW_PLUGIN_DIR", saved_); }
    PluginFolder(const PluginFolder&) = delete;
    PluginFolder& operator=(const PluginFolder&) = delete;

private:
    QByteArray saved_;
};

QString trapFile(const char* name)
{
    return QStringLiteral(BRIMLOW_TRAP_DIR "/brimlow_%1.so").arg(QLatin1String(name));
}

// The lines the trap plugins wrote at their loads.
QStringList marks(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

bool linkedIn(const char* iid)
{
    const auto plugins = QPluginLoader::staticPlugins();
    for (const QStaticPlugin& p : plugins) {
        if (p.metaData().value(QStringLiteral("IID")).toString() == QLatin1String(iid))
            return true;
    }
    return false;
}

} // namespace

class TestPlugins : public QObject {
    Q_OBJECT
private slots:
    void loadsTheBuildsPlugins_data();
    void loadsTheBuildsPlugins();
    void refusesWhatIsNotItsPlugin_data();
    void refusesWhatIsNotItsPlugin();
    void missingPluginTellsTheUser_data();
    void missingPluginTellsTheUser();
};

// Each plugin of the build is found through BRIMLOW_PLUGIN_DIR and answers to its interface (the
// chart's makes a chart); a second request gives the same object (the plugin stays loaded).
void TestPlugins::loadsTheBuildsPlugins_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("chart") << QStringLiteral("brimlow_chart");
    QTest::newRow("history") << QStringLiteral("brimlow_history");
    QTest::newRow("print") << QStringLiteral("brimlow_print");
}

void TestPlugins::loadsTheBuildsPlugins()
{
    QFETCH(QString, name);
    const auto load = [&](QString& error) -> void* {
        if (name == QLatin1String("brimlow_chart"))
            return brimlow::loadPlugin<brimlow::ProgressChartPlugin>(name, error);
        if (name == QLatin1String("brimlow_history"))
            return brimlow::loadPlugin<HistoryStorePlugin>(name, error);
        return brimlow::loadPlugin<brimlow::PrintPlugin>(name, error);
    };
    QString error;
    void* first = load(error);
    QVERIFY2(first, qPrintable(error));
    QVERIFY(error.isEmpty());
    QCOMPARE(load(error), first);
    if (name == QLatin1String("brimlow_chart")) {
        QWidget parent;
        const auto chart = brimlow::makeProgressChart(&parent, {}, error);
        QVERIFY(chart);
        QCOMPARE(chart->widget()->parentWidget(), &parent);
    }
}

// A file in the chart plugin's place that is not the chart plugin of this version is refused;
// one whose interface id is wrong is refused before it is loaded, so none of its code runs.
void TestPlugins::refusesWhatIsNotItsPlugin_data()
{
    QTest::addColumn<QString>("planted"); // copied as brimlow_chart.so; empty: nothing there
    QTest::addColumn<QByteArray>("text"); // written as brimlow_chart.so instead
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("loads"); // what the trap plugins marked

    const QString notOurs = QStringLiteral("brimlow_chart.so is not a plugin of this version of the program");
    QTest::newRow("missing") << QString() << QByteArray() << false
                             << QStringLiteral("brimlow_chart.so was not found") << QStringList();
    QTest::newRow("not a library") << QString() << QByteArray("#!/bin/sh\necho hello\n") << false << notOurs
                                   << QStringList();
    QTest::newRow("another interface") << QStringLiteral(BRIMLOW_BUILD_PLUGIN_DIR "/brimlow_print.so")
                                       << QByteArray() << false << notOurs << QStringList();
    QTest::newRow("older interface revision")
        << trapFile("trap_stale") << QByteArray() << false << notOurs << QStringList();
    QTest::newRow("claims the interface")
        << trapFile("trap_liar") << QByteArray() << false << notOurs << QStringList{QStringLiteral("liar")};
    // The control: a plugin of the right interface is taken, and its load is marked.
    QTest::newRow("the interface") << trapFile("trap") << QByteArray() << true << QString()
                                   << QStringList{QStringLiteral("trap")};
}

void TestPlugins::refusesWhatIsNotItsPlugin()
{
    QFETCH(QString, planted);
    QFETCH(QByteArray, text);
    QFETCH(bool, accepted);
    QFETCH(QString, error);
    QFETCH(QStringList, loads);
    if (linkedIn(BRIMLOW_PROGRESS_CHART_PLUGIN_IID))
        QSKIP("the chart is linked into this build");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("brimlow_chart.so"));
    if (!planted.isEmpty())
        QVERIFY(QFile::copy(planted, file));
    if (!text.isEmpty()) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(text), text.size());
    }
    const QString mark = dir.filePath(QStringLiteral("marks"));
    qputenv("BRIMLOW_TRAP_MARK", QFile::encodeName(mark));
    const PluginFolder folder(dir.path());

    QString why;
    auto* plugin = brimlow::loadPlugin<brimlow::ProgressChartPlugin>(QStringLiteral("brimlow_chart"), why);
    QCOMPARE(plugin != nullptr, accepted);
    if (accepted) {
        QVERIFY(why.isEmpty());
    } else {
        // The message names the file, so the user knows where it was looked for.
        QCOMPARE(why, QDir::toNativeSeparators(dir.path()) + QLatin1Char('/') + error);
    }
    QCOMPARE(marks(mark), loads);
}

// With a plugin missing, each feature tells the user as before: the history window's chart, the
// history itself and printing.
void TestPlugins::missingPluginTellsTheUser_data()
{
    QTest::addColumn<QString>("feature");
    QTest::addColumn<QString>("message"); // %1: the missing file
    QTest::newRow("chart") << QStringLiteral("chart")
                           << QStringLiteral("The chart cannot be shown: %1 was not found");
    QTest::newRow("history") << QStringLiteral("history")
                             << QStringLiteral(
                                    "The history is not available: %1 was not found. Tests go on as usual, "
                                    "but their results are not kept.");
    QTest::newRow("print") << QStringLiteral("print")
                           << QStringLiteral("error: Printing is not available: %1 was not found");
}

void TestPlugins::missingPluginTellsTheUser()
{
    QFETCH(QString, feature);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const PluginFolder folder(dir.path());
    const QString missing =
        QDir::toNativeSeparators(dir.filePath(QStringLiteral("brimlow_%1.so").arg(feature)));

    QString shown;
    if (feature == QLatin1String("chart")) {
        if (linkedIn(BRIMLOW_PROGRESS_CHART_PLUGIN_IID))
            QSKIP("the chart is linked into this build");
        QWidget parent;
        QVERIFY(!brimlow::makeProgressChart(&parent, {}, shown));
    } else if (feature == QLatin1String("history")) {
        if (linkedIn(BRIMLOW_HISTORY_STORE_PLUGIN_IID))
            QSKIP("the history store is linked into this build");
        HistoryDb db(dir.filePath(QStringLiteral("history.sqlite")));
        QStringList notices;
        connect(&db, &HistoryDb::notice, this, [&](const HistoryNotice& n) { notices << n.text; });
        QVERIFY(!db.canRecord());
        QVERIFY(db.attempts().empty());
        QCOMPARE(notices.size(), 1); // once, not at every call
        shown = notices.constFirst();
    } else {
        if (linkedIn(BRIMLOW_PRINT_PLUGIN_IID))
            QSKIP("printing is linked into this build");
        FakeDialogs::Script script;
        FakeDialogs dialogs(&script);
        QVERIFY(!brimlow::printDocument(nullptr, dialogs, brimlow::PrintJob{}));
        QCOMPARE(script.shown.size(), 1);
        shown = script.shown.constFirst();
    }
    QCOMPARE(shown, message.arg(missing));
}

QTEST_MAIN(TestPlugins)
#include "tst_plugins.moc"
