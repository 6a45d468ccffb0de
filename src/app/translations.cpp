// SPDX-License-Identifier: MIT
#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace brimlow {

Translations::Translations(const QLocale& locale)
{
    oursLoaded = app.load(locale, QStringLiteral("brimlow"), QStringLiteral("_"), QStringLiteral(":/i18n"));
    // Qt's texts in the same language as ours, and only then: a language we do not speak stays
    // all English rather than English with foreign buttons.
    if (oursLoaded)
        qtLoaded = qt.load(QLocale(app.language()), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (qtLoaded)
        QCoreApplication::installTranslator(&qt);
    if (oursLoaded)
        QCoreApplication::installTranslator(&app);
}

Translations::~Translations()
{
    QCoreApplication::removeTranslator(&app);
    QCoreApplication::removeTranslator(&qt);
}

} // namespace brimlow
