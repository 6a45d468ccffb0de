// SPDX-License-Identifier: MIT
#include "testrun/windows/optiondialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStyle>

#include "widgets/accessibility.h"
#include "widgets/spinedit.h"

// Builds the designed controls at fixed positions in a fixed-size window, then links the labels,
// names the spin field's parts for screen readers and connects the handlers; the certainty and
// study mode boxes come only from addOurOptions.
Toption::Toption(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("option"));
    setWindowTitle(tr("Option"));
    // The dialog takes the parent's font so its text matches the window it opens from; without a
    // parent it keeps the application font.
    if (parent)
        setFont(parent->font());
    setFixedSize(463, 307);
    move(322, 235);

    // Sets the object name and geometry in one call, so every designed control can later be found
    // by its name.
    auto name = [](QWidget* w, const char* objectName, int x, int y, int width, int height) {
        w->setObjectName(QLatin1String(objectName));
        w->setGeometry(x, y, width, height);
    };

    SpinEdit1 = new TSpinEdit(this);
    name(SpinEdit1, "SpinEdit1", 80, 32, 121, 22);
    Label1 = new QLabel(tr("Min. for the complete test\n0 no limit"), this);
    name(Label1, "Label1", 216, 30, 220, 30);

    testingmode = new QCheckBox(tr("Testingmode"), this);
    name(testingmode, "testingmode", 80, 88, 97, 17);
    Label2 = new QLabel(
        tr("When this button are enabled, \nthe button ANSWER in the program are disabled"),
        this);
    name(Label2, "Label2", 184, 82, 270, 30);

    chance = new QCheckBox(tr("Random"), this);
    name(chance, "chance", 78, 143, 97, 17);
    chance->setToolTip(tr("Here can you mark for random question."));
    Label3 = new QLabel(tr("Choice random the question"), this);
    name(Label3, "Label3", 184, 143, 250, 17);

    zwischen = new QCheckBox(tr("Show Button Internediate Result"), this);
    name(zwischen, "zwischen", 80, 184, 209, 17);
    // Starts ticked, so a dialog closed without touching the box still makes FormClose send
    // interimChanged(true).
    zwischen->setChecked(true);

    BitBtn1 =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), tr("&Close"), this);
    name(BitBtn1, "BitBtn1", 192, 232, 75, 25);
    // As the default button, Close is pressed by Enter anywhere in the dialog.
    BitBtn1->setDefault(true);

    // Each label explains the field beside it. The spin field's text box takes the focus, so it
    // carries the label's text as its name, and its arrows say what they do.
    Label1->setBuddy(SpinEdit1);
    Label2->setBuddy(testingmode);
    Label3->setBuddy(chance);
    // text() returns a copy, so the label keeps its line break; the name read aloud becomes one
    // phrase, "Min. for the complete test, 0 no limit".
    SpinEdit1->lineEdit()->setAccessibleName(Label1->text().replace(QLatin1Char('\n'), QStringLiteral(", ")));
    // The arrows are looked up by object name; when no child has that name the arrow keeps no
    // accessible name and nothing else changes.
    if (auto* up = SpinEdit1->findChild<QWidget*>(QStringLiteral("up")))
        up->setAccessibleName(tr("More minutes"));
    if (auto* down = SpinEdit1->findChild<QWidget*>(QStringLiteral("down")))
        down->setAccessibleName(tr("Fewer minutes"));
    keepFocusVisible(BitBtn1);

    // toggled also fires when code changes the box, so randomChanged follows every change, not
    // only clicks.
    connect(chance, &QCheckBox::toggled, this, &Toption::chanceClick);
    connect(zwischen, &QCheckBox::toggled, this, &Toption::zwischenClick);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::close);
    // finished() comes with every way of closing: the button, the close box, Escape.
    connect(this, &QDialog::finished, this, &Toption::FormClose);
}

int Toption::minutes() const
{
    return SpinEdit1->value();
}

bool Toption::testingMode() const
{
    return testingmode->isChecked();
}

void Toption::addOurOptions()
{
    // A second call returns here, so the boxes and the testing mode connection are made only once.
    if (certainty)
        return;
    // The designed controls end with Close; ours fill the strip below it.
    certainty = new QCheckBox(tr("Ask how sure I am"), this);
    certainty->setObjectName(QStringLiteral("certainty"));
    certainty->setGeometry(16, 264, 440, 18);
    studyMode = new QCheckBox(tr("Show whether each answer is right as soon as I move on"), this);
    studyMode->setObjectName(QStringLiteral("studyMode"));
    studyMode->setGeometry(16, 284, 440, 18);
    studyModeNote = new QLabel(tr("Not with testing mode,\nwhich hides the solutions."), this);
    studyModeNote->setObjectName(QStringLiteral("studyModeNote"));
    studyModeNote->setGeometry(280, 226, 178, 34);
    // The note's normal text colour is set to the disabled text colour, so it reads as dimmed
    // while the label itself stays enabled.
    QPalette grey = studyModeNote->palette();
    grey.setColor(QPalette::WindowText, grey.color(QPalette::Disabled, QPalette::WindowText));
    studyModeNote->setPalette(grey);
    const QString exclusive = tr("Testing mode and study mode exclude each other.");
    studyMode->setToolTip(exclusive);
    studyMode->setAccessibleDescription(exclusive);
    // Ties the note to the study mode box it qualifies.
    studyModeNote->setBuddy(studyMode);
    // Testing mode, a designed control, is never changed by ours: while it is ticked, study mode
    // is unticked and cannot be ticked.
    const auto exclude = [this] {
        if (testingmode->isChecked())
            studyMode->setChecked(false);
        studyMode->setEnabled(!testingmode->isChecked());
    };
    connect(testingmode, &QCheckBox::toggled, this, exclude);
    // Run once now, so a testing mode already ticked before this call disables study mode at once.
    exclude();
}

bool Toption::certaintyAsked() const
{
    // Before addOurOptions the box does not exist, and the answer is false.
    return certainty && certainty->isChecked();
}

bool Toption::studyModeOn() const
{
    // Checks testing mode again besides the rule exclude keeps, so study mode is never reported on
    // while testing mode is ticked.
    return studyMode && studyMode->isChecked() && !testingmode->isChecked();
}

void Toption::chanceClick()
{
    // Sends the box's state rather than a toggle, so the owner needs no memory of the previous
    // value.
    emit randomChanged(chance->isChecked());
}

void Toption::zwischenClick()
{
    emit interimChanged(zwischen->isChecked());
}

void Toption::FormClose()
{
    // Sent again however the dialog closes, so the owner learns the final state even when the
    // interim box was never touched.
    emit interimChanged(zwischen->isChecked());
}
