// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QAbstractButton;
class QLabel;
class QPushButton;
class QWidget;

// What screen readers get beyond Qt's defaults, shared by every window. Each function marks a
// widget for our accessibility factory (installed on first use); nothing a sighted user sees changes.

// A spacer drawn as a button: offered as a separator, with no name, no actions and no focus.
void exposeAsSeparator(QWidget* spacer);

// A plain top-level QWidget: offered as a window named by its caption instead of a nameless
// filler. Whenever it is shown it becomes the active window and `firstFocus` takes the focus, so a
// screen reader announces it.
void exposeAsWindow(QWidget* window, QWidget* firstFocus);

// A note that comes and goes with what the learner does: offered as an alert named by its text.
// announce() has screen readers speak it now (after its text changed and it is shown).
void exposeAsAlert(QLabel* note);
void announce(QLabel* note);

// A button whose click may open a modal box: a screen reader's press returns at once and the click
// runs from the event loop, so the reader is not kept waiting until the box closes. A mouse click
// or a key press clicks as before.
void pressFromEventLoop(QAbstractButton* button);
// True while a click started by a screen reader's press runs.
bool pressedByScreenReader();

// A dialog's default button: its keyboard focus stays visible in styles that draw the default
// button and the focused one alike (Fusion). Nothing changes while it has no focus.
void keepFocusVisible(QPushButton* defaultButton);

// What a screen reader hears for a list line that names a question by its number: "question 3".
// Set it as the line's Qt::AccessibleTextRole; the visible text stays as it is.
QString questionNumberText(int question);
// The same for a visible line ending in the question's number ("Answer 3" gives "question 3");
// a line without a number at its end is returned unchanged.
QString questionLineText(const QString& visibleLine);
