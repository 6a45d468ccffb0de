// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>
#include <QTranslator>

namespace brimlow {

// The interface's language: our catalogue (embedded under :/i18n) and Qt's own for the standard
// buttons and dialogs (from Qt's translations folder, where Debian's qt6-translations-l10n puts
// them), both for the first of the user's languages that has one. The sources are English, so
// English, and the C locale, need no catalogue. Installed while the object lives; make it in
// main() right after the application object.
class Translations {
public:
    explicit Translations(const QLocale& locale = QLocale());
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    bool ours() const { return oursLoaded; }
    bool qts() const { return qtLoaded; }

private:
    QTranslator app;
    QTranslator qt;
    bool oursLoaded = false;
    bool qtLoaded = false;
};

} // namespace brimlow
