// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

class QDialog;
class QPrinter;
class QWidget;

// Every box and modal dialog the program shows goes through here, so tests can answer them
// without a nested event loop. The shipped program uses QtDialogs.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Plain box with OK, titled with the application name.
    virtual void message(QWidget* parent, const QString& text) = 0;
    // Critical icon, OK.
    virtual void errorBox(QWidget* parent, const QString& text) = 0;
    // Information icon, OK; an empty caption means the application name.
    virtual void informationBox(QWidget* parent, const QString& text, const QString& caption = {}) = 0;
    // Information icon, Yes and No; true for Yes.
    virtual bool askYesNo(QWidget* parent, const QString& text) = 0;
    // Unsaved changes: Save, Discard or Cancel.
    enum class SaveChoice { Save, Discard, Cancel };
    virtual SaveChoice askSaveChanges(QWidget* parent, const QString& text) = 0;
    // File to open, or an empty string when cancelled.
    virtual QString openFileName(QWidget* parent, const QString& startFolder, const QStringList& filters,
                                 const QString& defaultSuffix) = 0;
    // Font dialog starting at `initial`; returns the chosen font, or `initial` when cancelled.
    virtual QFont chooseFont(QWidget* parent, const QFont& initial) = 0;
    // Runs a modal dialog (option dialog, picture window, about box) and returns its result.
    virtual int exec(QDialog& dialog) = 0;
    // File to save to, or an empty string when cancelled. `selectedFilter`, when given, starts as
    // the filter to preselect and receives the one the user chose.
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& startPath,
                                 const QStringList& filters, QString* selectedFilter = nullptr) = 0;
    // A whole number from `minimum` to `maximum`, starting at `value`; nothing when cancelled.
    virtual std::optional<int> askNumber(QWidget* parent, const QString& caption, const QString& label,
                                         int value, int minimum, int maximum) = 0;
    // The print dialog for `printer`; true when the user chose to print.
    virtual bool choosePrinter(QWidget* parent, QPrinter& printer) = 0;
    // A line of text starting as `value`; nothing when cancelled (an empty text is an answer).
    virtual std::optional<QString> askText(QWidget* parent, const QString& caption, const QString& label,
                                           const QString& value) = 0;
    // Files to open, or none when cancelled.
    virtual QStringList openFileNames(QWidget* parent, const QString& caption, const QString& startFolder,
                                      const QStringList& filters) = 0;
};

// Real modal Qt boxes and dialogs.
class QtDialogs final : public Dialogs {
public:
    void message(QWidget* parent, const QString& text) override;
    void errorBox(QWidget* parent, const QString& text) override;
    void informationBox(QWidget* parent, const QString& text, const QString& caption = {}) override;
    bool askYesNo(QWidget* parent, const QString& text) override;
    SaveChoice askSaveChanges(QWidget* parent, const QString& text) override;
    QString openFileName(QWidget* parent, const QString& startFolder, const QStringList& filters,
                         const QString& defaultSuffix) override;
    QFont chooseFont(QWidget* parent, const QFont& initial) override;
    int exec(QDialog& dialog) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& startPath,
                         const QStringList& filters, QString* selectedFilter = nullptr) override;
    std::optional<int> askNumber(QWidget* parent, const QString& caption, const QString& label, int value,
                                 int minimum, int maximum) override;
    bool choosePrinter(QWidget* parent, QPrinter& printer) override;
    std::optional<QString> askText(QWidget* parent, const QString& caption, const QString& label,
                                   const QString& value) override;
    QStringList openFileNames(QWidget* parent, const QString& caption, const QString& startFolder,
                              const QStringList& filters) override;
};

#include "testrun/displaytext.h"
