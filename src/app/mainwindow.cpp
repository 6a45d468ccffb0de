// SPDX-License-Identifier: MIT
#include "app/mainwindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "widgets/dialogs.h"
#include "widgets/spinedit.h"
#include "pool/loader.h"
#include "testrun/wronganswers.h"

QString LongTimeText(const QTime& time)
{
    const QLocale locale;
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("\\s*\\bt\\b")));
    return locale.toString(time, format.trimmed());
}

// The resource file lives in a static library; naming it here keeps the linker from dropping it.
static void initResources()
{
    Q_INIT_RESOURCE(brimlow);
}

namespace {

// The window layout is given in pixels of the client area: the toolbar takes the top 44, the
// question box the next 261; everything else sits on the area below them.
constexpr int ToolBarHeight = 44;
constexpr int MemoHeight = 261;
constexpr int BodyTop = ToolBarHeight + MemoHeight;

QFont windowFont()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(8);
    return f;
}

// Hints are written "tooltip|"; only the part before the bar is shown.
QString hintText(const QString& hint)
{
    return toDisplayText(hint.section(QLatin1Char('|'), 0, 0));
}

} // namespace

TForm1::TForm1(std::unique_ptr<Dialogs> dialogs, QWidget* parent)
    : QMainWindow(parent), st(std::make_unique<brimlow::PoolState>()),
      dlg(dialogs ? std::move(dialogs) : std::make_unique<QtDialogs>())
{
    initResources();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("BRIMLOW Version 1.03 beta"));
    setFont(windowFont());
    FontDialog1Font = windowFont();
    buildControls();

    resize(732, 594);
    const QRect area = screenArea();
    if (area.isValid())
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);

    falsche = new Tfalsche(this);
    falsche->hide();
    falsche->FormClose = [this] { falscheFormClose(); };

    FormCreate();
    setupDesktopIntegration();
}

TForm1::~TForm1() = default;

void TForm1::buildControls()
{
    // --- toolbar
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    ToolBar1->layout()->setSpacing(0);
    ToolBar1->layout()->setContentsMargins(0, 0, 0, 0);
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar { border: 0px; padding: 0px; spacing: 0px; }"));
    addToolBar(Qt::TopToolBarArea, ToolBar1);
    ToolBar1->setFixedHeight(ToolBarHeight); // after adding: the toolbar area resets the constraints

    auto toolButton = [this](const char* name, int width, const QString& caption, const char* glyph,
                             const QString& hint) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(width, 39);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        if (glyph)
            b->setIcon(QIcon(QStringLiteral(":/glyphs/") + QLatin1String(glyph) + QStringLiteral(".svg")));
        b->setText(caption);
        if (glyph && !caption.isEmpty())
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        else if (glyph)
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        else
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        if (!hint.isEmpty())
            b->setToolTip(hintText(hint));
        ToolBar1->addWidget(b);
        return b;
    };
    auto spacer = [&](const char* name, bool enabled) {
        QToolButton* b = toolButton(name, 23, {}, nullptr, {});
        b->setEnabled(enabled);
        return b;
    };

    preview = toolButton("preview", 41, {}, "previous", QStringLiteral("Go to preview database|"));
    next = toolButton("next", 40, {}, "next", QStringLiteral("Go to the next database|"));
    font = toolButton("font", 48, {}, "font", QStringLiteral("Change Font|"));
    // Its hint is never shown as a tooltip.
    open = toolButton("open", 40, QStringLiteral("Open"), "open", {});
    Start = toolButton("Start", 40, QStringLiteral("Start"), "start", QStringLiteral("Start the test|"));
    SpeedButton1 = spacer("SpeedButton1", false);
    closen =
        toolButton("closen", 49, QStringLiteral("Close"), "close", QStringLiteral("Close this program|"));
    SpeedButton2 = spacer("SpeedButton2", false);
    auswertung = toolButton("auswertung", 57, QStringLiteral("Evaluate"), "evaluate",
                            QStringLiteral("Evaluate the test|"));
    SpeedButton3 = spacer("SpeedButton3", false);
    about = toolButton("about", 57, QStringLiteral("About"), "about", QStringLiteral("About this program|"));
    SpeedButton4 = spacer("SpeedButton4", true);
    infopool = toolButton("infopool", 97, QStringLiteral("About this pool"), nullptr, {});

    // --- question box on top, the rest placed by pixel below it
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("client"));
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    Memo1 = new QPlainTextEdit(central);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFixedHeight(MemoHeight);
    column->addWidget(Memo1);
    auto* body = new QWidget(central);
    body->setObjectName(QStringLiteral("body"));
    column->addWidget(body, 1);
    setCentralWidget(central);

    auto place = [](QWidget* w, const char* name, int x, int y, int width, int height) {
        w->setObjectName(QLatin1String(name));
        w->setGeometry(x, y - BodyTop, width, height);
    };
    auto flatButton = [&](const char* name, const QString& caption, int x, int y, int w, int h) {
        auto* b = new QToolButton(body);
        b->setText(caption);
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        place(b, name, x, y, w, h);
        b->hide();
        return b;
    };

    bild = flatButton("bild", QStringLiteral("Picture"), 248, 312, 57, 33);
    loesung = flatButton("loesung", QStringLiteral("Solution"), 328, 312, 57, 25);
    loesung->setToolTip(hintText(QStringLiteral("Here can you see the right answer|")));
    remark = flatButton("remark", QStringLiteral("Remark"), 400, 312, 65, 33);
    {
        QPalette p = remark->palette();
        p.setColor(QPalette::ButtonText, Qt::red);
        remark->setPalette(p);
    }

    // The answer controls stand at fixed places below the caption; the caption sits on the frame
    // line so the first control does not touch it.
    const QString groupStyle = QStringLiteral(
        "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 7px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 7px; padding: 0 2px; }");
    antworten = new QGroupBox(QStringLiteral("Answer"), body);
    antworten->setStyleSheet(groupStyle);
    place(antworten, "antworten", 8, 320, 105, 177);
    antworten->hide();
    radioGroup = new QButtonGroup(this);
    radioGroup->setObjectName(QStringLiteral("radioGroup"));
    radioGroup->setExclusive(true);
    static const char* const radioNames[8] = {"rb_a", "rb_b", "rb_c", "rb_d", "rb_e", "rb_f", "rb_g", "rb_h"};
    static const int radioY[8] = {16, 35, 56, 77, 96, 115, 132, 152};
    for (int j = 0; j < 8; ++j) {
        auto* r = new QRadioButton(QStringLiteral("Answer ") + QChar(u'A' + j), antworten);
        r->setObjectName(QLatin1String(radioNames[j]));
        r->setGeometry(16, radioY[j], 81, 17);
        radioGroup->addButton(r, j + 1);
        rb[static_cast<std::size_t>(j)] = r;
        // Checking one runs the handler, whoever checks it; unchecking runs nothing.
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                rb_aClick();
        });
    }

    antworten1 = new QGroupBox(QStringLiteral("Answer"), body);
    antworten1->setStyleSheet(groupStyle);
    place(antworten1, "antworten1", 8, 317, 105, 209);
    antworten1->hide();
    static const char* const checkNames[8] = {"antworta", "Antwortb", "antwortc", "antwortd",
                                              "antworte", "antwortf", "antwortg", "antworth"};
    static const int checkY[8] = {19, 39, 63, 87, 111, 135, 155, 176};
    for (int j = 0; j < 8; ++j) {
        auto* c = new QCheckBox(QStringLiteral("Answer ") + QChar(u'A' + j), antworten1);
        c->setObjectName(QLatin1String(checkNames[j]));
        c->setGeometry(j == 7 ? 15 : 16, checkY[j], 81, 17);
        cb[static_cast<std::size_t>(j)] = c;
    }

    // Labels placed by pixel do not grow with their text, so they get room for their longest text.
    Label1 = new QLabel(body);
    place(Label1, "Label1", 256, 440, 228, 16);
    {
        QFont f(QStringLiteral("Arial"));
        f.setStyleHint(QFont::SansSerif);
        f.setPointSize(8);
        f.setBold(true);
        Label1->setFont(f);
        QPalette p = Label1->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        Label1->setPalette(p);
    }
    falsche_antwort = new QLabel(body);
    place(falsche_antwort, "falsche_antwort", 384, 472, 300, 16);
    Label2 = new QLabel(body);
    place(Label2, "Label2", 296, 528, 300, 16);

    SpinEdit1 = new TSpinEdit(body);
    place(SpinEdit1, "SpinEdit1", 168, 512, 65, 22);

    zwischen = new QPushButton(QStringLiteral("Intermediate result"), body);
    place(zwischen, "zwischen", 488, 408, 105, 25);
    zwischen->setToolTip(hintText(
        QStringLiteral("Here can you break the test. The result is from\ryour have answer question|")));
    zwischen->hide();

    chance = new QCheckBox(QStringLiteral("Random"), body);
    chance->setObjectName(QStringLiteral("chance"));
    chance->hide();

    // --- status bar
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    static const int panelWidths[6] = {50, 60, 60, 120, 160, 50};
    for (int i = 0; i < 6; ++i) {
        auto* p = new QLabel(StatusBar1);
        p->setObjectName(QStringLiteral("panel%1").arg(i));
        // The widths are minimums: a longer time, date or result widens its panel instead of being cut.
        p->setMinimumWidth(panelWidths[i]);
        p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        StatusBar1->addWidget(p, i == 5 ? 1 : 0);
        panels[static_cast<std::size_t>(i)] = p;
    }
    panels[2]->setText(QStringLiteral("Time Left"));
    setStatusBar(StatusBar1);

    // --- timers
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
    Timer1->start();
    Timer2->start();

    // --- handlers
    connect(preview, &QToolButton::clicked, this, &TForm1::previewClick);
    connect(next, &QToolButton::clicked, this, &TForm1::nextClick);
    connect(font, &QToolButton::clicked, this, &TForm1::fontClick);
    connect(open, &QToolButton::clicked, this, &TForm1::openClick);
    connect(Start, &QToolButton::clicked, this, &TForm1::StartClick);
    connect(closen, &QToolButton::clicked, this, &TForm1::closenClick);
    connect(auswertung, &QToolButton::clicked, this, &TForm1::auswertungClick);
    connect(about, &QToolButton::clicked, this, &TForm1::aboutClick);
    connect(infopool, &QToolButton::clicked, this, &TForm1::infopoolClick);
    connect(bild, &QToolButton::clicked, this, &TForm1::bildClick);
    connect(loesung, &QToolButton::clicked, this, [this] { loesungClick(loesung); });
    connect(remark, &QToolButton::clicked, this, &TForm1::remarkClick);
    connect(zwischen, &QPushButton::clicked, this, &TForm1::zwischenClick);
    connect(chance, &QCheckBox::toggled, this, &TForm1::chanceClick);
    connect(SpinEdit1, &TSpinEdit::changed, this, &TForm1::SpinEdit1Change);
}

void TForm1::setPanel(int index, const QString& text)
{
    if (index >= 0 && index < 6)
        panels[static_cast<std::size_t>(index)]->setText(text);
}

QString TForm1::panelText(int index) const
{
    return index >= 0 && index < 6 ? panels[static_cast<std::size_t>(index)]->text() : QString();
}

bool TForm1::RandomOrder() const
{
    return chance->isChecked();
}

void TForm1::setRandomOrder(bool on)
{
    chance->setChecked(on); // toggled() runs chanceClick only when the state changes
}

QRect TForm1::screenArea() const
{
    const QScreen* s = screen();
    return s ? s->availableGeometry() : QRect();
}

void TForm1::FormCreate()
{
    brimlow::ResetPool(*st);
    zwischen->hide();
    bild->hide();
    Label2->clear();
}

// Open's steps before its dialog: empty the pool and the window.
void TForm1::resetForOpen()
{
    st->Started = false;
    loesung->hide();
    remark->hide();
    Memo1->clear();
    st->CurQuestion = 0;
    st->QuestionCount = 0;
    antworten->hide();
    antworten1->hide();
    // With no question on show this only clears the ticks, so none of the old pool's can be stored
    // as an answer of the new one (a number typed before Start, then Next).
    ShowAnswerControls();
    st->RightMarks = 0;
    setRandomOrder(false);

    brimlow::ResetPool(*st);
    zwischen->hide();
    bild->hide();
    Label2->clear();
}

// Open's steps after its dialog; an empty path is a cancelled dialog.
void TForm1::finishOpen(const QString& path)
{
    if (!path.isEmpty()) {
        if (!loadPool(path))
            return;
        falsche_antwort->clear();
    }
    setPanel(3, QStringLiteral("Question %1 of %2").arg(0).arg(st->QuestionCount));
    st->TestingMode = false;
    if (!st->PoolCopyright.empty() || !st->PoolName.empty() || !st->PoolTime.empty())
        infopoolClick();
}

void TForm1::openClick()
{
    resetForOpen();
    const QString folder = lastPoolFolder.isEmpty() ? QDir::currentPath() : lastPoolFolder;
    const QString path = dialogs().openFileName(
        this, folder,
        {QStringLiteral("Brimlow Files (*.bml)"), QStringLiteral("Brimlow files cryted (*.bmx)")},
        QStringLiteral("bml"));
    finishOpen(path);
}

void TForm1::openPool(const QString& path)
{
    resetForOpen();
    finishOpen(path);
}

bool TForm1::loadPool(const QString& path)
{
    const brimlow::LoadResult r = brimlow::LoadQuestionFile(*st, QFile::encodeName(path).toStdString());
    const QString text = QString::fromStdString(r.message);
    switch (r.status) {
    case brimlow::LoadStatus::CannotOpen:
    case brimlow::LoadStatus::ReadError:
        dialogs().errorBox(this, text);
        return false;
    case brimlow::LoadStatus::Enciphered:
        dialogs().message(this, text);
        return false;
    case brimlow::LoadStatus::Ok:
        break;
    }
    lastPoolFolder = QFileInfo(path).absolutePath();
    if (r.tooManyQuestions)
        dialogs().message(this,
                          QString::fromUtf8(brimlow::TooManyQuestionsMessage.data(),
                                            static_cast<qsizetype>(brimlow::TooManyQuestionsMessage.size())));
    return true;
}

void TForm1::fontClick()
{
    // A cancelled dialog still hands back its last font, which the question box takes again.
    FontDialog1Font = dialogs().chooseFont(this, FontDialog1Font);
    Memo1->setFont(FontDialog1Font);
}

void TForm1::closenClick()
{
    if (dialogs().askYesNo(this, QStringLiteral("Are you sure, you want exit this program?")))
        close();
}

void TForm1::infopoolClick()
{
    dialogs().informationBox(this, QString::fromStdString(brimlow::PoolInfoText(*st)),
                             QStringLiteral("Information"));
}

void TForm1::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
}
