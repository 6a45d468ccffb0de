// SPDX-License-Identifier: MIT
// The pool information box's text: the three header values, or the note that they are missing.
#include <QtTest>

#include <memory>
#include <string>

#include "pool/loader.h"
#include "pool/pool.h"
#include "testrun/poolinfo.h"

using namespace Qt::StringLiterals;

class TestPoolInfo : public QObject {
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void onlyPoolEntryLoaded();
};

void TestPoolInfo::text_data()
{
    QTest::addColumn<QByteArray>("copyright");
    QTest::addColumn<QByteArray>("pool");
    QTest::addColumn<QByteArray>("time");
    QTest::addColumn<QString>("text");
    // An empty value in any one of the three headers gives this single line instead of the
    // three-line text, as the rows below show.
    const QString none = u"Copyright: not available."_s;
    // Each value is followed by a space and then CRLF, except the time, which ends the text with
    // no separator after it.
    QTest::newRow("all three") << "Star school"_ba
                               << "Planets"_ba
                               << "10 minutes"_ba
                               << u"Copyright: Star school \r\nPool: Planets \r\nTime: 10 minutes"_s;
    QTest::newRow("none set") << ""_ba
                              << ""_ba
                              << ""_ba << none;
    QTest::newRow("only the pool") << ""_ba
                                   << "Planets"_ba
                                   << ""_ba << none;
    QTest::newRow("time missing") << "Star school"_ba
                                  << "Planets"_ba
                                  << ""_ba << none;
    QTest::newRow("copyright missing") << ""_ba
                                       << "Planets"_ba
                                       << "10 minutes"_ba << none;
    QTest::newRow("spaces count") << " "_ba
                                  << " "_ba
                                  << " "_ba << u"Copyright:   \r\nPool:   \r\nTime:  "_s;
    // Values are no patterns, and a byte order mark that starts one is text.
    QTest::newRow("placeholders in values")
        << "%2 school"_ba
        << "%1"_ba
        << "%3%n"_ba << u"Copyright: %2 school \r\nPool: %1 \r\nTime: %3%n"_s;
    QTest::newRow("UTF-8 and a byte order mark")
        << "\xEF\xBB\xBFStern"_ba
        << "Plan\xC3\xA9ten"_ba
        << "10 min"_ba << u"Copyright: \uFEFFStern \r\nPool: Plan\u00E9ten \r\nTime: 10 min"_s;
}

void TestPoolInfo::text()
{
    QFETCH(QByteArray, copyright);
    QFETCH(QByteArray, pool);
    QFETCH(QByteArray, time);
    QFETCH(QString, text);
    // Only the three header strings are filled; every other field of the state keeps its default,
    // and the loader is not used.
    auto s = std::make_unique<brimlow::PoolState>();
    // toStdString keeps the bytes as they are, so the UTF-8 row reaches PoolInfoText undecoded.
    s->PoolCopyright = copyright.toStdString();
    s->PoolName = pool.toStdString();
    s->PoolTime = time.toStdString();
    QCOMPARE(brimlow::PoolInfoText(*s), text);
}

void TestPoolInfo::onlyPoolEntryLoaded()
{
    auto s = std::make_unique<brimlow::PoolState>();
    QVERIFY(brimlow::LoadQuestionBytes(*s, "#Pool\nPlanets\n").ok());
    QCOMPARE(brimlow::PoolInfoText(*s), u"Copyright: not available."_s);
}

QTEST_GUILESS_MAIN(TestPoolInfo)
#include "tst_poolinfo.moc"
