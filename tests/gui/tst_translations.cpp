// SPDX-License-Identifier: MIT
// The interface's language follows the user's: German catalogues under a German locale, ours and
// Qt's together, and English (no catalogue) otherwise.
#include <QtTest>

#include "app/settings.h"
#include "app/translations.h"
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
    brimlow::Translations t{QLocale(locale)};
    QCOMPARE(t.ours(), german);
    QCOMPARE(t.qts(), german);

    brimlow::ResumeState r;
    r.poolPath = u"/p/solar-system.bml"_s;
    QCOMPARE(brimlow::resumeUnparseableMessage(),
             german ? u"Die Datei eines nicht beendeten Tests kann nicht gelesen werden. Sie wurde entfernt."_s
                    : u"The file of an unfinished test cannot be read. It has been removed."_s);
    QCOMPARE(brimlow::resumePoolGoneMessage(r).startsWith(u"Der Fragenkatalog /p/solar-system.bml"_s), german);
    QCOMPARE(brimlow::Settings::vanishedPoolMessage(u"/p/x.bml"_s).startsWith(u"Die Datei /p/x.bml"_s), german);
    // Qt's standard buttons, from Debian's Qt translations.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), german ? u"&Ja"_s : u"&Yes"_s);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&No"), german ? u"&Nein"_s : u"&No"_s);
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
