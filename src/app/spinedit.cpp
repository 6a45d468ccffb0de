// SPDX-License-Identifier: MIT
#include "app/spinedit.h"

#include <QEvent>
#include <QLineEdit>

TSpinEdit::TSpinEdit(QWidget* parent) : QWidget(parent), edit(new QLineEdit(this)) {}
void TSpinEdit::setRange(int min, int max) { minValue = min; maxValue = max; }
int TSpinEdit::value() const { return minValue; }
void TSpinEdit::setValue(int v) { (void)v; }
QString TSpinEdit::text() const { return edit->text(); }
void TSpinEdit::setText(const QString& text) { (void)text; }
void TSpinEdit::stepBy(int steps) { (void)steps; }
bool TSpinEdit::eventFilter(QObject* watched, QEvent* event) { return QWidget::eventFilter(watched, event); }
void TSpinEdit::writeText(const QString& text, bool byUser) { (void)text; (void)byUser; }
int TSpinEdit::clamp(int v) const { return v; }
