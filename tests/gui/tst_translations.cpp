// SPDX-License-Identifier: MIT
// The interface's language follows the user's: German catalogues under a German locale, ours and
// Qt's together, and English (no catalogue) otherwise.
#include <QtTest>

#include <cerrno>
#include <memory>

#include "app/settings.h"
#include "app/translations.h"
#include "files/fileerrortext.h"
#include "pool/pool.h"
#include "testrun/poolinfo.h"
#include "testrun/resumefile.h"

using namespace Qt::StringLiterals;

class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void languages_data();
    void languages();
};

void TestTranslations::languages_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("german");
    // Every German region counts as German; any locale without a German language gets the English
    // texts.
    QTest::newRow("C") << u"C"_s << false;
    QTest::newRow("en_US") << u"en_US"_s << false;
    QTest::newRow("de_DE") << u"de_DE"_s << true;
    QTest::newRow("de_AT") << u"de_AT"_s << true;
    QTest::newRow("de_CH") << u"de_CH"_s << true;
    QTest::newRow("fr_FR: no catalogue of ours, so no French buttons either") << u"fr_FR"_s << false;
}

void TestTranslations::languages()
{
    QFETCH(QString, locale);
    QFETCH(bool, german);
    // ours() and qts() report whether our catalogue and Qt's were loaded for the locale. The texts
    // checked below must follow that choice.
    brimlow::Translations t{QLocale(locale)};
    QCOMPARE(t.ours(), german);
    QCOMPARE(t.qts(), german);

    brimlow::ResumeState r;
    // The pool's path is set so that it appears inside the message checked below.
    r.poolPath = u"/p/solar-system.bml"_s;
    QCOMPARE(brimlow::resumeUnparseableMessage(),
             german
                 ? u"Die Datei eines nicht beendeten Tests kann nicht gelesen werden. Sie wurde entfernt."_s
                 : u"The file of an unfinished test cannot be read. It has been removed."_s);
    // Only the start is compared, which is enough to tell the German wording from the English one.
    QCOMPARE(brimlow::resumePoolGoneMessage(r).startsWith(u"Der Fragenkatalog /p/solar-system.bml"_s),
             german);
    QCOMPARE(brimlow::Settings::vanishedPoolMessage(u"/p/x.bml"_s).startsWith(u"Die Datei /p/x.bml"_s),
             german);
    // What the window says about a pool it opens, worded on the window's side.
    using Kind = brimlow::FileError::Kind;
    QCOMPARE(brimlow::FileErrorText({Kind::CannotOpen, "/p/x.bml", 0, ENOENT, {}}),
             german ? u"Der Fragenkatalog /p/x.bml kann nicht geöffnet werden"_s
                    : u"Database /p/x.bml can't be open"_s);
    QCOMPARE(brimlow::FileErrorText({Kind::NoQuestions, "/p/x.gift", 0, 0, {}}),
             german ? u"Aus /p/x.gift konnte keine Frage gelesen werden: die Datei enthält keine Fragen"_s
                    : u"No question could be read from /p/x.gift: it holds no questions"_s);
    auto pool = std::make_unique<brimlow::PoolState>();
    QCOMPARE(brimlow::PoolInfoText(*pool),
             german ? u"Copyright: nicht verfügbar."_s : u"Copyright: not available."_s);
    pool->PoolCopyright = "Stern";
    pool->PoolName = "Planeten";
    pool->PoolTime = "10";
    QCOMPARE(brimlow::PoolInfoText(*pool),
             german ? u"Copyright: Stern \r\nFragenkatalog: Planeten \r\nZeit: 10"_s
                    : u"Copyright: Stern \r\nPool: Planeten \r\nTime: 10"_s);
    // Qt's standard buttons, from Debian's Qt translations.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), german ? u"&Ja"_s : u"&Yes"_s);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&No"), german ? u"&Nein"_s : u"&No"_s);
}

// Runs each private slot as a test, once per row of languages_data().
QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
