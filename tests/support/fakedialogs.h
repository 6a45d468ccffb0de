// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QFont>
#include <QStringList>
#include <functional>
#include <optional>

#include "widgets/dialogs.h"

// Answers every box at once and records what was shown, so tests need no nested event loop.
// Each record is "kind: text", kind one of message, error, information, question.
class FakeDialogs final : public Dialogs {
public:
    struct Script {
        QStringList shown;                       // every box, in order
        QStringList captions;                    // caption of each information box
        QStringList openAnswers;                 // next file names for the open dialog ("" = cancel)
        QString lastOpenFolder;                  // folder the open dialog started in
        QStringList lastOpenFilters;             // its file filters, the first preselected
        bool yesAnswer = true;                   // answer of the Yes/No question
        std::function<QFont(const QFont&)> fontAnswer;      // null: cancel (returns the initial font)
        std::function<int(QDialog&)> onExec;     // runs instead of a modal dialog; null: reject
        std::function<void()> duringBox;         // runs while a box is "up" (timer ticks in a box)
        int execCount = 0;
        QStringList saveAnswers;                 // next file names for the save dialog ("" = cancel)
        QString saveFilterAnswer;                // filter the save dialog reports as chosen
        std::optional<int> numberAnswer;         // answer of askNumber; nullopt = cancel
        bool printAnswer = false;                // the print dialog: print or cancel
        SaveChoice saveChoice = SaveChoice::Cancel; // answer to unsaved changes
        std::optional<QString> textAnswer;       // answer of askText; nullopt = cancel
        QList<QStringList> openManyAnswers;      // next answers of openFileNames (empty = cancel)
    };

    explicit FakeDialogs(Script* script) : s(script) {}

    void message(QWidget*, const QString& text) override { record(QStringLiteral("message: ") + text); }
    void errorBox(QWidget*, const QString& text) override { record(QStringLiteral("error: ") + text); }
    void informationBox(QWidget*, const QString& text, const QString& caption) override
    {
        s->captions << caption;
        record(QStringLiteral("information: ") + text);
    }
    bool askYesNo(QWidget*, const QString& text) override
    {
        record(QStringLiteral("question: ") + text);
        return s->yesAnswer;
    }
    SaveChoice askSaveChanges(QWidget*, const QString& text) override
    {
        record(QStringLiteral("unsaved: ") + text);
        return s->saveChoice;
    }
    QString openFileName(QWidget*, const QString& startFolder, const QStringList& filters,
                         const QString&) override
    {
        s->lastOpenFolder = startFolder;
        s->lastOpenFilters = filters;
        return s->openAnswers.isEmpty() ? QString() : s->openAnswers.takeFirst();
    }
    QFont chooseFont(QWidget*, const QFont& initial) override
    {
        return s->fontAnswer ? s->fontAnswer(initial) : initial;
    }
    int exec(QDialog& dialog) override
    {
        ++s->execCount;
        if (s->onExec)
            return s->onExec(dialog);
        dialog.reject();
        return QDialog::Rejected;
    }

    QString saveFileName(QWidget*, const QString& caption, const QString&, const QStringList&,
                         QString* selectedFilter) override
    {
        s->shown << QStringLiteral("save: ") + caption;
        if (selectedFilter && !s->saveFilterAnswer.isEmpty())
            *selectedFilter = s->saveFilterAnswer;
        return s->saveAnswers.isEmpty() ? QString() : s->saveAnswers.takeFirst();
    }
    std::optional<int> askNumber(QWidget*, const QString&, const QString& label, int, int, int) override
    {
        record(QStringLiteral("number: ") + label);
        return s->numberAnswer;
    }
    bool choosePrinter(QWidget*, QPrinter&) override
    {
        s->shown << QStringLiteral("print");
        return s->printAnswer;
    }

    std::optional<QString> askText(QWidget*, const QString&, const QString& label, const QString&) override
    {
        record(QStringLiteral("text: ") + label);
        return s->textAnswer;
    }
    QStringList openFileNames(QWidget*, const QString& caption, const QString&, const QStringList&) override
    {
        s->shown << QStringLiteral("open: ") + caption;
        return s->openManyAnswers.isEmpty() ? QStringList() : s->openManyAnswers.takeFirst();
    }

private:
    void record(const QString& line)
    {
        s->shown << line;
        if (s->duringBox) {
            auto f = std::move(s->duringBox);  // once
            s->duringBox = nullptr;
            f();
        }
    }
    Script* s;
};
