// SPDX-License-Identifier: MIT
#pragma once

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "app/mainwindow.h"
#include "widgets/spinedit.h"
#include "support/controls.h"
#include "support/fakedialogs.h"
#include "support/poolfiles.h"
#include "testrun/windows/optiondialog.h"
#include "testrun/testrun.h"

// A main window whose boxes are answered by FakeDialogs, and pool files written for the test.
struct MainWindowFixture {
    FakeDialogs::Script script;
    QTemporaryDir settingsDir;  // each window keeps its preferences apart from the other tests'
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>(std::make_unique<FakeDialogs>(&script), nullptr,
                                                            std::make_unique<brimlow::Settings>(settingsFile()));
    QTemporaryDir dir;

    TForm1& f() { return *form; }
    QString settingsFile() const { return settingsDir.filePath(QStringLiteral("settings.ini")); }
    brimlow::PoolState& s() { return form->state(); }

    QString writePool(const QString& name, const QStringList& lines)
    {
        return support::writePoolLines(dir.path(), name, lines);
    }
    static QStringList poolLines(const QStringList& rights, int answers = 4)
    {
        return support::poolLines(rights, answers);
    }

    // Writes and opens a pool as the command line does.
    void load(const QStringList& rights, int answers = 4)
    {
        form->openPool(writePool(QStringLiteral("pool.bml"), poolLines(rights, answers)));
        QCOMPARE(s().QuestionCount, rights.size());
    }

    // Start with the dialog closed at once: no limit, no testing mode, the random box left alone.
    void start(std::function<void(Toption&)> options = nullptr)
    {
        script.onExec = [options](QDialog& d) {
            if (options)
                options(static_cast<Toption&>(d));
            d.reject();
            return 0;
        };
        form->StartClick();
        script.onExec = nullptr;
    }

    // Starts in random order (the dialog's Random box ticked).
    void startRandom()
    {
        start([](Toption& o) { o.chance->setChecked(true); });
    }

    // Ticked letters of the group on show ("" when none is on show).
    QString ticks() const
    {
        QString out;
        for (int j = 0; j < 8; ++j) {
            const bool on = ctl<QGroupBox>(*form, "antworten")->isVisibleTo(form.get())
                                ? rbAt(*form, static_cast<std::size_t>(j))->isChecked()
                                : ctl<QGroupBox>(*form, "antworten1")->isVisibleTo(form.get()) &&
                                      cbAt(*form, static_cast<std::size_t>(j))->isChecked();
            if (on)
                out += QChar(u'A' + j);
        }
        return out;
    }

    // Stored answer as letters, "-" when nothing is stored.
    QString stored(int k) const { return support::storedLetters(form->state().Answers[k]); }

    // Ticks letters in the group on show, as a user would.
    void tick(const QString& letters)
    {
        for (QChar c : letters) {
            const auto j = static_cast<std::size_t>(c.unicode() - u'A');
            if (form->state().RightMarks == 1)
                rbAt(*form, j)->click();
            else
                cbAt(*form, j)->click();
        }
    }

    // The question on show, by the first line of the question box.
    QString shownQuestion() const { return ctl<QPlainTextEdit>(*form, "Memo1")->toPlainText().section(QLatin1Char('\n'), 1, 1); }

    void clearShown() { script.shown.clear(); }
};
