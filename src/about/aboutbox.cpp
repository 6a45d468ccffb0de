// SPDX-License-Identifier: MIT
#include "about/aboutbox.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "about/urllabel.h"
#include "pool/version.h"

using namespace Qt::StringLiterals;

namespace {

const QString productName = QString::fromUtf8(brimlow::ProductName.data(), brimlow::ProductName.size());
const QString homepage = u"https://brimlow.example.org/"_s;
const QString mailAddress = u"brimlow@example.org"_s;
constexpr int boxWidth = 347;
constexpr int boxHeight = 155;
constexpr int boxMargin = 8;    // around the panel
constexpr int panelPadding = 6; // inside the panel

} // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(u"AboutBox"_s);
    setWindowTitle(tr("About"));
    setFixedSize(boxWidth, boxHeight);

    // Lowered outer and raised inner bevel: an etched frame.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(u"Panel1"_s);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setMidLineWidth(0);

    const QString lines[] = {tr("%1 © 2026 the BRIMLOW authors").arg(productName),
                             tr("Free software under the MIT licence")};
    Label1 = new QLabel(lines[0] + u"\n"_s + lines[1], Panel1);
    Label1->setObjectName(u"Label1"_s);
    Label1->setAlignment(Qt::AlignCenter);
    // Bold Arial 13 px; where Arial falls back to a wider face, a smaller size keeps the lines whole.
    QFont bold(u"Arial"_s);
    bold.setBold(true);
    const int room = boxWidth - 2 * (boxMargin + panelPadding + Panel1->frameWidth());
    for (int px = 13; px >= 9; --px) {
        bold.setPixelSize(px);
        const QFontMetrics fm(bold);
        if (std::max(fm.horizontalAdvance(lines[0]), fm.horizontalAdvance(lines[1])) <= room)
            break;
    }
    Label1->setFont(bold);

    Label2 = new QLabel(tr("Homepage:"), Panel1);
    Label2->setObjectName(u"Label2"_s);
    Label3 = new QLabel(tr("EMAIL:"), Panel1);
    Label3->setObjectName(u"Label3"_s);

    UrlLabel1 = new TUrlLabel(Panel1);
    UrlLabel1->setObjectName(u"UrlLabel1"_s);
    UrlLabel1->setText(homepage);
    UrlLabel1->setURL(homepage);
    Label2->setBuddy(UrlLabel1);

    UrlLabel2 = new TUrlLabel(Panel1);
    UrlLabel2->setObjectName(u"UrlLabel2"_s);
    UrlLabel2->setText(mailAddress);
    UrlLabel2->setURL(u"mailto:"_s + mailAddress + u"?subject="_s +
                      QString::fromLatin1(QUrl::toPercentEncoding(productName)));
    Label3->setBuddy(UrlLabel2);

    auto* links = new QGridLayout;
    links->setHorizontalSpacing(4);
    links->setVerticalSpacing(2);
    links->addWidget(Label2, 0, 0, Qt::AlignRight);
    links->addWidget(UrlLabel1, 0, 1, Qt::AlignLeft);
    links->addWidget(Label3, 1, 0, Qt::AlignRight);
    links->addWidget(UrlLabel2, 1, 1, Qt::AlignLeft);
    auto* centred = new QHBoxLayout;
    centred->addStretch();
    centred->addLayout(links);
    centred->addStretch();

    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(panelPadding, panelPadding, panelPadding, panelPadding);
    panelLayout->setSpacing(6);
    panelLayout->addWidget(Label1);
    panelLayout->addLayout(centred);
    panelLayout->addStretch();

    OKButton = new QPushButton(tr("OK"), this);
    OKButton->setObjectName(u"OKButton"_s);
    OKButton->setDefault(true);
    OKButton->setFixedSize(75, 25);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(boxMargin, boxMargin, boxMargin, 14);
    layout->setSpacing(0);
    layout->addWidget(Panel1, 1);
    layout->addSpacing(19);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);

    // OK first, so Enter closes the box; Tab then visits the two links.
    setTabOrder(OKButton, UrlLabel1);
    setTabOrder(UrlLabel1, UrlLabel2);
    OKButton->setFocus();

    // Centred on the screen the main window is on, not on the main window.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}
