// SPDX-License-Identifier: MIT
#include "testrun/windows/wronganswers.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include "widgets/accessibility.h"

Tfalsche::Tfalsche(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("falsche"));
    setWindowTitle(tr("Wrong Answer"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(0, 0, 129, 401);
    BitBtn1 =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), tr("&Close"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(32, 408, 75, 25);
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);
    reviewButton = new QPushButton(tr("Review..."), this);
    reviewButton->setObjectName(QStringLiteral("reviewButton"));
    reviewButton->setGeometry(32, 438, 75, 25);
    connect(reviewButton, &QPushButton::clicked, this, [this] {
        const QListWidgetItem* item = ListBox1->currentItem();
        emit reviewRequested(item ? item->data(Qt::UserRole).toInt() : 0);
    });
    connect(ListBox1, &QListWidget::itemActivated, this,
            [this](const QListWidgetItem* item) { emit reviewRequested(item->data(Qt::UserRole).toInt()); });
    // Sized to its contents, with the buttons' margin below them as well.
    setFixedSize(129, 471);
    move(948, 187);
    exposeAsWindow(this, ListBox1);
}

void Tfalsche::clearList()
{
    ListBox1->clear();
}
void Tfalsche::addLine(const QString& line, int question)
{
    auto* item = new QListWidgetItem(line, ListBox1);
    item->setData(Qt::UserRole, question);
    // The number is a question's: "Answer 3" is read as "question 3".
    item->setData(Qt::AccessibleTextRole, questionLineText(line));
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
