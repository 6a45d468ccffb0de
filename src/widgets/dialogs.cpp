// SPDX-License-Identifier: MIT
#include "widgets/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "widgets/printing.h"

namespace {

QString appTitle()
{
    return QApplication::applicationName();
}

int showBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text,
            QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, caption.isEmpty() ? appTitle() : caption, toDisplayText(text), buttons, parent);
    // Boxes show texts from pools and files. As rich text, <img src="/dev/zero"> in one would read
    // that file without end; none of our own texts needs markup.
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

} // namespace

void QtDialogs::message(QWidget* parent, const QString& text)
{
    showBox(parent, QMessageBox::NoIcon, {}, text, QMessageBox::Ok);
}

void QtDialogs::errorBox(QWidget* parent, const QString& text)
{
    showBox(parent, QMessageBox::Critical, {}, text, QMessageBox::Ok);
}

void QtDialogs::informationBox(QWidget* parent, const QString& text, const QString& caption)
{
    showBox(parent, QMessageBox::Information, caption, text, QMessageBox::Ok);
}

bool QtDialogs::askYesNo(QWidget* parent, const QString& text)
{
    return showBox(parent, QMessageBox::Information, {}, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

Dialogs::SaveChoice QtDialogs::askSaveChanges(QWidget* parent, const QString& text)
{
    switch (showBox(parent, QMessageBox::Warning, {}, text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel)) {
    case QMessageBox::Save:
        return SaveChoice::Save;
    case QMessageBox::Discard:
        return SaveChoice::Discard;
    default:
        return SaveChoice::Cancel;
    }
}

QString QtDialogs::openFileName(QWidget* parent, const QString& startFolder, const QStringList& filters,
                                const QString& defaultSuffix)
{
    QFileDialog dialog(parent, QString(), startFolder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QFont QtDialogs::chooseFont(QWidget* parent, const QFont& initial)
{
    QFontDialog dialog(initial, parent);
    // A cancelled dialog keeps the font it started with.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFont() : initial;
}

int QtDialogs::exec(QDialog& dialog)
{
    return dialog.exec();
}

QString QtDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& startPath,
                                const QStringList& filters, QString* selectedFilter)
{
    QFileDialog dialog(parent, caption, startPath);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    if (selectedFilter && !selectedFilter->isEmpty())
        dialog.selectNameFilter(*selectedFilter);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

std::optional<int> QtDialogs::askNumber(QWidget* parent, const QString& caption, const QString& label, int value,
                                        int minimum, int maximum)
{
    bool ok = false;
    const int n = QInputDialog::getInt(parent, caption, label, value, minimum, maximum, 1, &ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

std::optional<QString> QtDialogs::askText(QWidget* parent, const QString& caption, const QString& label,
                                          const QString& value)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent, caption, label, QLineEdit::Normal, value, &ok);
    return ok ? std::optional<QString>(text) : std::nullopt;
}

QStringList QtDialogs::openFileNames(QWidget* parent, const QString& caption, const QString& startFolder,
                                     const QStringList& filters)
{
    return QFileDialog::getOpenFileNames(parent, caption, startFolder, filters.join(QStringLiteral(";;")));
}

bool QtDialogs::choosePrinter(QWidget* parent, QPrinter& printer)
{
    return brimlow::runPrintDialog(parent, printer, *this);
}
