// SPDX-License-Identifier: MIT
#include "testrun/wronganswers.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include "widgets/accessibility.h"

Tfalsche::Tfalsche(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("falsche"));
    setWindowTitle(QStringLiteral("Wrong Answer"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(0, 0, 129, 401);
    BitBtn1 =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("&Close"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(32, 408, 75, 25);
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);
    // Sized to its contents, with the button's margin below it as well.
    setFixedSize(129, 441);
    move(948, 187);
    exposeAsWindow(this, ListBox1);
}

void Tfalsche::clearList()
{
    ListBox1->clear();
}
void Tfalsche::addLine(const QString& line)
{
    ListBox1->addItem(line);
    // The number is a question's: "Answer 3" is read as "question 3".
    ListBox1->item(ListBox1->count() - 1)->setData(Qt::AccessibleTextRole, questionLineText(line));
}

QStringList Tfalsche::lines() const
{
    QStringList out;
    for (int i = 0; i < ListBox1->count(); ++i)
        out << ListBox1->item(i)->text();
    return out;
}

void Tfalsche::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    emit FormClose();
}
