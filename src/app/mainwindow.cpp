// SPDX-License-Identifier: MIT
#include "app/mainwindow.h"

#include <QApplication>
#include <QButtonGroup>
#include <algorithm>
#include <functional>
#include <utility>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "about/aboutbox.h"
#include "app/settings.h"
#include "app/startupprobe.h"
#include "history/duewindow.h"
#include "editor/pooleditor.h"
#include "history/historydb.h"
#include "history/historyrecorder.h"
#include "history/historywindow.h"
#include "interchange/interchange.h"
#include "pictures/picturewindow.h"
#include "pool/version.h"
#include "testrun/placement.h"
#include "testrun/resumeflow.h"
#include "testrun/testrun.h"
#include "testrun/windows/answercontrols.h"
#include "testrun/windows/optiondialog.h"
#include "testrun/windows/review.h"
#include "testrun/windows/wronganswers.h"
#include "widgets/accessibility.h"
#include "widgets/dialogs.h"
#include "widgets/formatteddocument.h"
#include "widgets/formulas.h"
#include "widgets/icons.h"
#include "widgets/spinedit.h"

// The resource file lives in a static library; naming it here keeps the linker from dropping it.
static void initResources()
{
    Q_INIT_RESOURCE(brimlow);
}

namespace {

// The window layout is given in pixels of the client area: the toolbar takes the top 44, the
// question box the next 261; everything else sits on the area below them.
constexpr int ToolBarHeight = 44;
// The question box's fixed height; the same value is given to the formatted question box, so it
// can take the plain box's place without shifting the widgets below.
constexpr int MemoHeight = 261;
// BodyTop (44 + 261 = 305) turns a position given in client-area pixels into one inside the body
// widget. For example, a control designed at y 312 sits at y 7 of the body.
constexpr int BodyTop = ToolBarHeight + MemoHeight;

// The toolbar without frame, margins or spacing: its buttons sit edge to edge from the window's
// corner, drawn over the window's own background.
class FlatToolBarStyle final : public QProxyStyle {
public:
    // The proxy wraps a new style made from the application style's name, not the application's
    // style object itself. Each widget that gets one of these styles therefore has its own base
    // style.
    explicit FlatToolBarStyle(QObject* owner) : QProxyStyle(QApplication::style()->name())
    {
        // A widget's setStyle takes no ownership of the style. Parenting the proxy to its widget
        // deletes the proxy together with that widget.
        setParent(owner);
    }

    // The three metrics are zero so the toolbar adds no frame, margin or gap of its own. Together
    // with the layout's zero spacing and margins, the fixed-width buttons start at the window's
    // left edge and touch each other.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (metric) {
        case PM_ToolBarFrameWidth:
        case PM_ToolBarItemSpacing:
        case PM_ToolBarItemMargin:
            return 0;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        // Only the toolbar's own panel is skipped, so the window's background shows through.
        // Buttons and every other element are still drawn by the base style.
        if (element != CE_ToolBar)
            QProxyStyle::drawControl(element, option, painter, widget);
    }

    // The application's style draws the extension arrow without reading a picture file.
    QIcon standardIcon(StandardPixmap pixmap, const QStyleOption* option,
                       const QWidget* widget) const override
    {
        // Standard icons come from the application's shared style, not from this proxy's separate
        // base style.
        return QApplication::style()->standardIcon(pixmap, option, widget);
    }
};

// Open keeps its whole width for its glyph and caption; the arrow of its menu of recent pools
// sits beside the glyph instead of taking a strip off the caption.
class OpenButtonStyle final : public QProxyStyle {
public:
    explicit OpenButtonStyle(QObject* owner) : QProxyStyle(QApplication::style()->name())
    {
        setParent(owner);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override
    {
        // The button part covers the whole rectangle, so glyph and caption are laid out over the
        // full width. The menu arrow overlaps its right edge, 11 px wide and 18 px tall, from 2 px
        // below the top. For a 40 px button at x 0, rect.right() is 39 and the arrow spans x 28 to
        // 38, y 2 to 19.
        if (control == CC_ToolButton && sub == SC_ToolButton)
            return option->rect;
        if (control == CC_ToolButton && sub == SC_ToolButtonMenu)
            return QRect(option->rect.right() - 11, option->rect.top() + 2, 11, 18);
        return QProxyStyle::subControlRect(control, option, sub, widget);
    }

    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     const QPoint& point, const QWidget* widget) const override
    {
        // The two parts overlap, so the arrow's small rectangle is tested first and everything
        // else counts as the button. With the 40 px example, a press at (30, 10) opens the recent
        // pools, while one at (30, 25) runs Open.
        if (control == CC_ToolButton)
            return subControlRect(control, option, SC_ToolButtonMenu, widget).contains(point)
                       ? SC_ToolButtonMenu
                       : SC_ToolButton;
        return QProxyStyle::hitTestComplexControl(control, option, point, widget);
    }

    QIcon standardIcon(StandardPixmap pixmap, const QStyleOption* option,
                       const QWidget* widget) const override
    {
        return QApplication::style()->standardIcon(pixmap, option, widget);
    }
};

// Only the ButtonText role of a copy of the widget's palette changes, so its other colours stay as
// they were.
void setButtonTextColour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::ButtonText, colour);
    w->setPalette(p);
}

} // namespace

// The sans-serif style hint lets a system without the named family fall back to a sans-serif face
// at the same 8 points. main() sets this font application-wide before building the window, and the
// constructor sets it again on the window.
QFont TForm1::windowFont()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(8);
    return f;
}

// A null dialogs or settings argument is replaced by QtDialogs or a default Settings, so dlg and
// prefs are never null afterwards.
TForm1::TForm1(std::unique_ptr<Dialogs> dialogs, QWidget* parent, std::unique_ptr<brimlow::Settings> settings)
    : QMainWindow(parent), dlg(dialogs ? std::move(dialogs) : std::make_unique<QtDialogs>()),
      prefs(settings ? std::move(settings) : std::make_unique<brimlow::Settings>())
{
    initResources();
    brimlow::installFormulaTypesetter();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(
        QString::fromUtf8(brimlow::WindowTitle.data(), static_cast<qsizetype>(brimlow::WindowTitle.size())));
    setFont(windowFont());
    FontDialog1Font = windowFont();
    // The run must exist before buildControls, because buildControls connects the answer controls
    // straight to the run's slots. state() also forwards to it.
    run = std::make_unique<TestRun>(
        static_cast<TestView&>(*this), nullptr,
        TestRun::QuestionFileReader{brimlow::LoadAnyQuestionFile, brimlow::ImportReportText});
    buildControls();
    // The stored question font can be applied only here, once buildControls has made the question
    // box. Without a stored font, the box keeps the window font that was set above.
    if (const auto stored = prefs->questionFont()) {
        FontDialog1Font = *stored;
        Memo1->setFont(FontDialog1Font);
    }

    // The window is centred in the screen's available area. For example, an 800×600 window on a
    // 1920×1040 area at the origin moves to (560, 220). When screenArea() is invalid (no screen),
    // it stays where Qt puts it.
    resize(DesignedWindowSize);
    const QRect area = screenArea();
    if (area.isValid())
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);

    historyDb = new HistoryDb({}, this);
    // The default clock for due questions; setDueClock can replace it.
    dueNow = [] { return QDateTime::currentMSecsSinceEpoch(); };
    connect(historyDb, &HistoryDb::notice, this, [this](const HistoryNotice& n) {
        // While updateDueNote runs, holdNotices is set and notices are only queued.
        // showHeldNotices shows them later, when the history, due window or an evaluation is used.
        if (holdNotices)
            heldNotices.append(n);
        else
            showHistoryNotice(this->dialogs(), this, n);
    });
    // The note of due questions, once shown, follows the practice.
    connect(historyDb, &HistoryDb::changed, this, [this] {
        // Only a note that already shows a count is refreshed on a history change. An empty note
        // (nothing due, or not yet computed) is left empty here.
        if (!dueNote->text().isEmpty())
            updateDueNote();
    });
    recorder = new HistoryRecorder(*historyDb, this);
    // Qt runs slots in the order they were connected. So held notices are shown and the retention
    // reaches the history before the recorder's slot, connected next, handles the evaluation.
    connect(run.get(), &TestRun::evaluated, this, [this] {
        showHeldNotices();
        giveRetention();
    });
    connect(run.get(), &TestRun::evaluated, recorder, &HistoryRecorder::evaluated);
    // A reload offered while the test ran comes once it is evaluated; another pool drops it.
    connect(run.get(), &TestRun::evaluated, this, [this] {
        // Queued, so the reload question comes after every slot of this evaluation has run.
        // offerReload clears the flag itself.
        if (reloadPending)
            QMetaObject::invokeMethod(this, &TForm1::offerReload, Qt::QueuedConnection);
    });
    connect(run.get(), &TestRun::poolChanged, this, [this] { reloadPending = false; });
    connect(run.get(), &TestRun::poolChanged, this, [this] {
        // Only an existing history window is told the new pool; historyClick gives a newly made
        // one the current pool.
        if (history)
            history->setPool(run->poolPath(), QString::fromStdString(state().PoolName),
                             HistoryDb::poolIdentities(state()));
    });
    // The resume flow saves the run on each state change. A pool it opens is remembered through
    // poolLoaded, like one opened from the dialog.
    resume = new ResumeFlow(*run, *this, this);
    connect(resume, &ResumeFlow::poolOpened, this, &TForm1::poolLoaded);
    connect(run.get(), &TestRun::stateChanged, resume, &ResumeFlow::save);
    // An open review follows the latest evaluation.
    connect(run.get(), &TestRun::evaluated, this, [this](const brimlow::EvaluationSnapshot& e) {
        if (review)
            review->setSnapshot(e);
    });

    // setupDesktopIntegration comes last because it walks every child widget for names, shortcuts,
    // focus tracking and the tab order. Controls made after it would be missed.
    FormCreate();
    setupDesktopIntegration();
}

TForm1::~TForm1() = default;

brimlow::PoolState& TForm1::state()
{
    return run->state();
}

const brimlow::PoolState& TForm1::state() const
{
    return run->state();
}

void TForm1::buildControls()
{
    // --- toolbar
    ToolBar1 = new QToolBar(this);
    // The toolbar is fixed in place and has no context menu, so the layout computed from
    // ToolBarHeight always holds.
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    ToolBar1->layout()->setSpacing(0);
    ToolBar1->layout()->setContentsMargins(0, 0, 0, 0);
    ToolBar1->setStyle(new FlatToolBarStyle(ToolBar1));
    addToolBar(Qt::TopToolBarArea, ToolBar1);
    ToolBar1->setFixedHeight(ToolBarHeight); // after adding: the toolbar area resets the constraints

    // A command's tooltip is its hint, followed by its shortcut when it has one; a glyph without a
    // caption is named after its hint for screen readers.
    auto toolButton = [this](const char* name, int width, const QString& caption, const char* glyph,
                             const QString& hint, const QKeySequence& keys = {}) {
        // Each toolbar button is 39 px high inside the 44 px toolbar and takes no focus.
        // setupDesktopIntegration later gives TabFocus to the buttons in its tab order.
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(width, 39);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        if (glyph)
            b->setIcon(brimlow::glyphIcon(QLatin1String(glyph)));
        b->setText(caption);
        // A glyph with a caption shows the text under the icon; a glyph alone shows only the icon;
        // a caption alone, as for the pool information command, shows only text.
        if (glyph && !caption.isEmpty())
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        else if (glyph)
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        else
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        if (!hint.isEmpty()) {
            // A command with keys gets them in its tooltip in the platform's notation; for
            // example, the Evaluate hint becomes "Evaluate the test (Ctrl+E)".
            b->setToolTip(keys.isEmpty() ? hint
                                         : hint + QStringLiteral(" (") +
                                               keys.toString(QKeySequence::NativeText) + QLatin1Char(')'));
            if (caption.isEmpty())
                b->setAccessibleName(hint);
        }
        // Every command with keys is listed in commandKeys. setupDesktopIntegration turns these
        // into window shortcuts and into the keys that text fields must not claim.
        if (!keys.isEmpty())
            commandKeys.append({b, keys});
        ToolBar1->addWidget(b);
        return b;
    };
    // Every toolbar command once: its button, caption, glyph, hint, shortcut and handler. A spacer
    // has no glyph and no handler; only the last one is enabled.
    struct Command {
        // Points at the member that receives the made button, so one table fills all the toolbar
        // members.
        QToolButton** button;
        const char* name;
        int width;
        QString caption;
        const char* glyph;
        QString hint; // the tooltip, followed by the shortcut; none for Open, which has only the key
        QKeySequence keys;
        std::function<void(bool checked)> handler;
    };
    // A spacer is a 23 px button with no caption, glyph, hint, keys or handler.
    const auto spacerCommand = [](QToolButton** button, const char* name) {
        return Command{button, name, 23, {}, nullptr, {}, {}, nullptr};
    };
    // The table's order is the toolbar's order from left to right, because each button is added to
    // the toolbar as it is made.
    const Command commands[] = {
        {&preview,
         "preview",
         41,
         {},
         "previous",
         tr("Go to preview database"),
         QKeySequence(Qt::ALT | Qt::Key_Left),
         [this](bool) { previewClick(); }},
        {&next,
         "next",
         40,
         {},
         "next",
         tr("Go to the next database"),
         QKeySequence(Qt::ALT | Qt::Key_Right),
         [this](bool) { nextClick(); }},
        {&font, "font", 48, {}, "font", tr("Change Font"), {}, [this](bool) { fontClick(); }},
        {&open,
         "open",
         40,
         tr("Open"),
         "open",
         {},
         QKeySequence(Qt::CTRL | Qt::Key_O),
         [this](bool) { openClick(); }},
        {&Start, "Start", 40, tr("Start"), "start", tr("Start the test"), {}, [this](bool) { StartClick(); }},
        spacerCommand(&SpeedButton1, "SpeedButton1"),
        {&closen, "closen", 49, tr("Close"), "close", tr("Close this program"),
         QKeySequence(Qt::CTRL | Qt::Key_Q), [this](bool) { closenClick(); }},
        spacerCommand(&SpeedButton2, "SpeedButton2"),
        {&auswertung, "auswertung", 57, tr("Evaluate"), "evaluate", tr("Evaluate the test"),
         QKeySequence(Qt::CTRL | Qt::Key_E), [this](bool) { auswertungClick(); }},
        spacerCommand(&SpeedButton3, "SpeedButton3"),
        {&about,
         "about",
         57,
         tr("About"),
         "about",
         tr("About this program"),
         {},
         [this](bool) { aboutClick(); }},
        spacerCommand(&SpeedButton4, "SpeedButton4"),
        {&infopool,
         "infopool",
         97,
         tr("About this pool"),
         nullptr,
         {},
         {},
         [this](bool) { infopoolClick(); }},
        // Our additions follow the designed items.
        {&flag,
         "flag",
         40,
         {},
         "flag",
         tr("Flag this question for review"),
         QKeySequence(Qt::CTRL | Qt::Key_M),
         [this](bool checked) { flagClick(checked); }},
        {&historyTool,
         "historyTool",
         40,
         {},
         "history",
         tr("History"),
         QKeySequence(Qt::CTRL | Qt::Key_H),
         [this](bool) { historyClick(); }},
        {&dueTool, "dueTool", 40, {}, "due", tr("Due questions"), QKeySequence(Qt::CTRL | Qt::Key_D),
         [this](bool) { dueClick(); }},
    };
    // Each made button is written through c.button into its member. A command with a handler gets
    // clicked(bool) connected to it; the other rows are the spacers.
    for (const Command& c : commands) {
        QToolButton* b = toolButton(c.name, c.width, c.caption, c.glyph, c.hint, c.keys);
        *c.button = b;
        if (c.handler)
            connect(b, &QToolButton::clicked, this, c.handler);
        else
            b->setEnabled(c.button == &SpeedButton4);
    }
    // Made checkable after the loop, so clicked(bool) carries the new state to flagClick. A click
    // then sets or clears the flag, not just toggles a request.
    flag->setCheckable(true);

    // --- question box on top, the rest placed by pixel below it
    auto* central = new QWidget(this);
    // The central widget is a column: the question box at its fixed height, then the body, which
    // takes all the remaining height through its stretch of 1.
    central->setObjectName(QStringLiteral("client"));
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    Memo1 = new QPlainTextEdit(central);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Read-only, so typing A to H in the box ticks answers instead of entering text; keyPressEvent
    // checks for this.
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFixedHeight(MemoHeight);
    // The text cursor is read from the cursor theme's files, which takes a while: a pointer resting
    // on the box at start gets it once the window is on the screen.
    Memo1->viewport()->unsetCursor();
    // The I-beam cursor is set after the first paint. Until then, the viewport uses its parent's
    // cursor.
    brimlow::runAfterFirstPaint(this, [this] { Memo1->viewport()->setCursor(Qt::IBeamCursor); });
    column->addWidget(Memo1);
    auto* body = new QWidget(central);
    body->setObjectName(QStringLiteral("body"));
    column->addWidget(body, 1);
    setCentralWidget(central);

    // Positions are written in client-area pixels and moved into the body by subtracting BodyTop.
    // For example, the Solution button at (328, 312) lands at (328, 7).
    auto place = [](QWidget* w, const char* name, int x, int y, int width, int height) {
        w->setObjectName(QLatin1String(name));
        w->setGeometry(x, y - BodyTop, width, height);
    };
    // The question's buttons start hidden; setButtonVisible shows each one when the current
    // question has a use for it.
    auto flatButton = [&](const char* name, const QString& caption, int x, int y, int w, int h) {
        auto* b = new QToolButton(body);
        b->setText(caption);
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        place(b, name, x, y, w, h);
        b->hide();
        return b;
    };

    bild = flatButton("bild", tr("Picture"), 248, 312, 57, 33);
    loesung = flatButton("loesung", tr("Solution"), 328, 312, 57, 25);
    loesung->setToolTip(tr("Here can you see the right answer"));
    remark = flatButton("remark", tr("Remark"), 400, 312, 65, 33);
    // The Remark button's caption starts red; setRemarkHighlighted(false) returns it to the
    // window's text colour.
    setRemarkHighlighted(true);

    answers = new AnswerControls(body);
    // The radio group and the check group lie almost on top of each other at x 8. showAnswerGroup
    // shows one of them at a time.
    place(answers->radioGroupBox(), "antworten", 8, 320, 105, 177);
    place(answers->checkGroupBox(), "antworten1", 8, 317, 105, 209);
    // Ours: beside the answers, left of the question's buttons.
    place(answers->certaintyGroupBox(), "certaintyGroup", 120, 352, 124, 82);

    // Labels placed by pixel do not grow with their text, so they get room for their longest text.
    Label1 = new QLabel(body);
    // The countdown label is bold red, so the remaining time stands out.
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
    // The wrong-answer and progress labels are 300 px wide, so that their longest texts fit
    // without clipping.
    place(falsche_antwort, "falsche_antwort", 384, 472, 300, 16);
    Label2 = new QLabel(body);
    place(Label2, "Label2", 296, 528, 300, 16);

    SpinEdit1 = new TSpinEdit(body);
    // The question number field sits in the body at (168, 207), i.e. 512 − 305.
    place(SpinEdit1, "SpinEdit1", 168, 512, 65, 22);

    zwischen = new QPushButton(tr("Intermediate result"), body);
    place(zwischen, "zwischen", 488, 408, 105, 25);
    zwischen->setToolTip(
        toDisplayText(tr("Here can you break the test. The result is from\ryour have answer question")));
    zwischen->hide();

    chance = new QCheckBox(tr("Random"), body);
    chance->setObjectName(QStringLiteral("chance"));
    chance->hide();

    // Shown by setFlagShown only while the current question is flagged.
    flagMark = new QLabel(QStringLiteral("\u2691 ") + tr("Flagged for review"), body);
    place(flagMark, "flagMark", 488, 318, 220, 16);
    {
        QPalette p = flagMark->palette();
        p.setColor(QPalette::WindowText, QColor(0xa0, 0x60, 0x00));
        flagMark->setPalette(p);
    }
    flagMark->hide();

    studyNote = new QLabel(body);
    place(studyNote, "studyNote", 488, 338, 236, 66);
    // Plain text, so a remark taken from the pool is never read as markup. exposeAsAlert and
    // announce let a screen reader report it when it appears.
    studyNote->setTextFormat(Qt::PlainText); // the pool's remark, never markup
    studyNote->setWordWrap(true);
    studyNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    studyNote->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    studyNote->setMargin(3);
    exposeAsAlert(studyNote);
    studyNote->hide();

    // --- status bar
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    // One minimum width for each status panel, in order.
    static const int panelWidths[StatusPanelCount] = {50, 60, 60, 120, 160, 50};
    for (int i = 0; i < StatusPanelCount; ++i) {
        auto* p = new QLabel(StatusBar1);
        p->setObjectName(QStringLiteral("panel%1").arg(i));
        // The widths are minimums: a longer time, date or result widens its panel instead of being cut.
        p->setMinimumWidth(panelWidths[i]);
        // Only the last panel gets a stretch of 1, so it takes whatever room the bar has left. The
        // others keep their natural width, at least their minimum.
        p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        StatusBar1->addWidget(p, i == StatusPanelCount - 1 ? 1 : 0);
        // panels is indexed by the StatusPanel value; panel() looks each label up again there.
        panels[static_cast<std::size_t>(i)] = p;
    }
    // The countdown panel starts with the caption "Time Left" until the run writes a time into it.
    panel(StatusPanel::TimeLeft)->setText(tr("Time Left"));
    poolNote = new QLabel(StatusBar1);
    poolNote->setObjectName(QStringLiteral("poolNote"));
    poolNote->setTextFormat(Qt::PlainText); // it names the pool
    // The pool note and the due note are permanent widgets at the right end of the bar. Each stays
    // hidden until it has text.
    poolNote->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StatusBar1->addPermanentWidget(poolNote);
    poolNote->hide();
    dueNote = new QLabel(StatusBar1);
    dueNote->setObjectName(QStringLiteral("dueNote"));
    dueNote->setTextFormat(Qt::PlainText);
    dueNote->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StatusBar1->addPermanentWidget(dueNote);
    dueNote->hide();
    setStatusBar(StatusBar1);

    // --- timers
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Both timers tick every second from the moment the window is built: Timer1 updates the clock
    // and date panels, Timer2 drives the run's countdown.
    Timer1->setInterval(1000);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
    Timer1->start();
    Timer2->start();

    // --- handlers
    // The recent pools hang beside Open; a click on the button itself still opens the dialog.
    recent = new QMenu(open);
    recent->setObjectName(QStringLiteral("recentPools"));
    open->setMenu(recent);
    // MenuButtonPopup splits the button: the arrow part (placed by OpenButtonStyle) pops up the
    // menu, and the rest emits clicked for openClick.
    open->setPopupMode(QToolButton::MenuButtonPopup);
    open->setStyle(new OpenButtonStyle(open));
    // The menu is rebuilt each time it is about to show, so it follows the stored recent pools.
    // The call after it fills the menu once for the start.
    connect(recent, &QMenu::aboutToShow, this, &TForm1::fillRecentMenu);
    fillRecentMenu();
    connect(bild, &QToolButton::clicked, this, &TForm1::bildClick);
    connect(loesung, &QToolButton::clicked, this, &TForm1::loesungClick);
    connect(remark, &QToolButton::clicked, this, &TForm1::remarkClick);
    connect(zwischen, &QPushButton::clicked, this, &TForm1::zwischenClick);
    connect(chance, &QCheckBox::toggled, this, &TForm1::chanceClick);
    connect(SpinEdit1, &TSpinEdit::changed, this, &TForm1::SpinEdit1Change);
    // Answer ticks and the certainty choice go straight to the run; only checkClick passes through
    // the window.
    connect(answers, &AnswerControls::toggled, run.get(), &TestRun::answerToggled);
    connect(answers, &AnswerControls::checkClicked, this, &TForm1::checkClick);
    connect(answers, &AnswerControls::certaintyPicked, run.get(), &TestRun::certaintyClick);
    // Ctrl+Alt+Right and Ctrl+Alt+Left move between flagged questions. These keys do not go
    // through commandKeys.
    auto* nextFlagged = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Right), this);
    nextFlagged->setObjectName(QStringLiteral("nextFlaggedShortcut"));
    connect(nextFlagged, &QShortcut::activated, this, &TForm1::nextFlaggedClick);
    auto* previousFlagged = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Left), this);
    previousFlagged->setObjectName(QStringLiteral("previousFlaggedShortcut"));
    connect(previousFlagged, &QShortcut::activated, this, &TForm1::previousFlaggedClick);
    auto* reviewKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this);
    reviewKey->setObjectName(QStringLiteral("reviewShortcut"));
    // Ctrl+R opens the review with default arguments; reviewClick does nothing before a first
    // evaluation.
    connect(reviewKey, &QShortcut::activated, this, [this] { reviewClick(); });
}

// --- what the test shows

bool TForm1::askYesNo(const QString& text)
{
    // Every box goes through dialogs(), the object given to the constructor or QtDialogs.
    return dialogs().askYesNo(this, text);
}

void TForm1::showBox(BoxKind kind, const QString& text, const QString& caption)
{
    switch (kind) {
    case BoxKind::Message:
        dialogs().message(this, text);
        break;
    case BoxKind::Error:
        dialogs().errorBox(this, text);
        break;
    case BoxKind::Information:
        dialogs().informationBox(this, text, caption);
        break;
    }
}

StartOptions TForm1::askStartOptions(const std::function<void(bool)>& randomChanged,
                                     const std::function<void(bool)>& interimChanged)
{
    // The options dialog lives on the stack. Its random and interim changes reach the caller's
    // functions while it is open, not only after it closes.
    Toption option(this);
    option.addOurOptions();
    connect(&option, &Toption::randomChanged, this, randomChanged);
    connect(&option, &Toption::interimChanged, this, interimChanged);
    dialogs().exec(option);
    // However the dialog ended, its closing speaks last.
    option.FormClose();
    // The values are read from the dialog whatever way it ended, so a cancelled dialog still
    // returns its current settings.
    return {option.minutes(), option.testingMode(), option.certaintyAsked(), option.studyModeOn()};
}

void TForm1::showCertainty(bool shown)
{
    answers->showCertainty(shown);
}

void TForm1::setCertainty(brimlow::Certainty certainty)
{
    answers->setCertainty(certainty);
}

void TForm1::showStudyNote(const QString& text, bool right)
{
    // An empty text hides the note and also clears it, so a screen reader finds no stale text.
    if (text.isEmpty()) {
        studyNote->hide();
        studyNote->clear();
        return;
    }
    QPalette p = studyNote->palette();
    // Green marks a right answer and red a wrong one; the text is also the tooltip, for notes
    // longer than the box.
    p.setColor(QPalette::WindowText, right ? QColor(0x1b, 0x6e, 0x20) : QColor(0xb0, 0x1c, 0x1c));
    studyNote->setPalette(p);
    studyNote->setText(text);
    studyNote->setToolTip(text);
    studyNote->show();
    // announce comes after show, so the note is visible when the screen reader is told about it.
    announce(studyNote);
}

void TForm1::showAnswerGroup(AnswerGroup group, int count)
{
    // Any other group value changes nothing here; hideAnswerGroups hides both groups.
    if (group == AnswerGroup::Radios)
        answers->showRadios(count);
    else if (group == AnswerGroup::Checks)
        answers->showChecks(count);
}

void TForm1::hideAnswerGroups()
{
    answers->hideGroups();
}

void TForm1::setTicks(AnswerGroup group, const AnswerTicks& ticks)
{
    answers->setTicks(group, ticks);
}

void TForm1::setAnswerDescriptions(const QStringList& texts)
{
    answers->setDescriptions(texts);
}

void TForm1::setQuestionRange(int minimum, int maximum)
{
    SpinEdit1->setRange(minimum, maximum);
}

void TForm1::writeQuestionNumber(int number)
{
    SpinEdit1->setValue(number);
}

int TForm1::questionNumber() const
{
    return SpinEdit1->value();
}

void TForm1::setPanel(StatusPanel p, const QString& text)
{
    panel(p)->setText(text);
}

QString TForm1::panelText(StatusPanel p) const
{
    return panel(p)->text();
}

void TForm1::setLabel(TestLabel label, const QString& text)
{
    switch (label) {
    case TestLabel::Countdown:
        Label1->setText(text);
        break;
    case TestLabel::WrongAnswers:
        falsche_antwort->setText(text);
        break;
    case TestLabel::Progress:
        Label2->setText(text);
        break;
    }
}

void TForm1::setQuestionText(const QString& text)
{
    if (text.isEmpty())
        Memo1->clear();
    else
        Memo1->setPlainText(text);
    // The plain box keeps the text; a question with formatted texts shows them in its place.
    const brimlow::dbrec* q = text.isEmpty() ? nullptr : state().currentQuestion();
    // A formatted question is shown in the formatted box, while the plain box keeps the text for
    // the screen-reader description. When a plain or empty question follows a formatted one, the
    // formatted box is hidden, its document cleared and the plain box brought back.
    if (q && q->Formatted) {
        showFormattedQuestion(*q, text);
    } else if (formattedQuestion && formattedQuestion->isVisibleTo(this)) {
        formattedQuestion->hide();
        formattedQuestion->document()->clear();
        Memo1->show();
    }
}

void TForm1::showFormattedQuestion(const brimlow::dbrec& q, const QString& plainText)
{
    // The formatted box is made on first use. It is inserted right after the plain box in the
    // column, with the same height and font, so swapping the two leaves the body in place.
    if (!formattedQuestion) {
        formattedQuestion = new QTextBrowser(Memo1->parentWidget());
        formattedQuestion->setObjectName(QStringLiteral("formattedQuestion"));
        formattedQuestion->setOpenLinks(false);
        formattedQuestion->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        formattedQuestion->setFixedHeight(MemoHeight);
        formattedQuestion->setFont(Memo1->font());
        formattedQuestion->setAccessibleName(tr("Question"));
        connect(formattedQuestion, &QTextBrowser::anchorClicked, this,
                [](const QUrl& target) { FormattedDocument::openLink(target); });
        auto* column = static_cast<QVBoxLayout*>(Memo1->parentWidget()->layout());
        column->insertWidget(column->indexOf(Memo1) + 1, formattedQuestion);
    }
    // A new document is made for each question, parented to the browser, with pictures looked up
    // in the pool's folder.
    auto* document = new FormattedDocument(PictureSources::forPool(state().PoolFolder), formattedQuestion);
    document->setDefaultFont(Memo1->font());
    document->setQuestion(q);
    // The box's first document is its own and goes with the change; ours go here.
    QTextDocument* previous = formattedQuestion->document();
    // Only a document parented to the browser, i.e. one made here, is deleted. deleteLater drops
    // it once the current event is done, after the browser has switched to the new one.
    const bool ours = previous && previous->parent() == formattedQuestion;
    formattedQuestion->setDocument(document);
    if (ours)
        previous->deleteLater();
    // A screen reader reads the question as the plain box gives it.
    formattedQuestion->setAccessibleDescription(plainText);
    // The plain box is hidden after the formatted one is filled, so the column never shows both.
    Memo1->hide();
    formattedQuestion->show();
}

void TForm1::showFormattedRemark(const brimlow::dbrec& q)
{
    // The remark box lives on the stack; its document is parented to the browser inside it, so
    // both go when the method returns.
    QDialog box(this);
    box.setObjectName(QStringLiteral("formattedRemark"));
    box.setWindowTitle(QCoreApplication::applicationName());
    auto* layout = new QVBoxLayout(&box);
    auto* text = new QTextBrowser(&box);
    text->setObjectName(QStringLiteral("remarkText"));
    text->setOpenLinks(false);
    connect(text, &QTextBrowser::anchorClicked, &box,
            [](const QUrl& target) { FormattedDocument::openLink(target); });
    auto* document = new FormattedDocument(PictureSources::forPool(state().PoolFolder), text);
    document->setRemark(q);
    text->setDocument(document);
    // The raw remark text is the screen reader's description, while the formatted view shows the
    // rendered document.
    text->setAccessibleDescription(QString::fromStdString(q.Remark));
    text->setMinimumSize(420, 240);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    layout->addWidget(buttons);
    dialogs().exec(box);
}

void TForm1::setQuestionFont(const QFont& chosen)
{
    Memo1->setFont(chosen);
    // The formatted box and its current document take the new font. A later formatted question
    // gets the plain box's font through setDefaultFont in showFormattedQuestion.
    if (formattedQuestion) {
        formattedQuestion->setFont(chosen);
        formattedQuestion->document()->setDefaultFont(chosen);
    }
}

void TForm1::setButtonVisible(QuestionButton button, bool visible)
{
    switch (button) {
    case QuestionButton::Picture:
        bild->setVisible(visible);
        break;
    case QuestionButton::Solution:
        loesung->setVisible(visible);
        break;
    case QuestionButton::Remark:
        remark->setVisible(visible);
        break;
    case QuestionButton::Interim:
        zwischen->setVisible(visible);
        break;
    }
}

void TForm1::setRemarkHighlighted(bool on)
{
    // Off means the window's own text colour, not a fixed black, so the caption follows the
    // palette.
    setButtonTextColour(remark, on ? QColor(Qt::red) : palette().color(QPalette::WindowText));
}

bool TForm1::randomOrder() const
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
    // Without a screen the rectangle is invalid; the constructor then skips centring.
    return s ? s->availableGeometry() : QRect();
}

QSize TForm1::frameBorder() const
{
    // The frame's extra size over the client area; for example, a frame of 808×631 around a client
    // of 800×600 gives 8×31.
    return frameGeometry().size() - size();
}

void TForm1::setWindowBounds(int left, int top, int width, int height)
{
    // For a top-level window, move places the frame's corner while resize sets the client size, as
    // Qt defines them.
    move(left, top);
    resize(width, height);
}

void TForm1::setFlagShown(bool flagged)
{
    // setChecked does not emit clicked, so showing the flag state does not run flagClick again.
    flag->setChecked(flagged);
    flagMark->setVisible(flagged);
}

void TForm1::setPoolNote(const QString& note)
{
    poolNote->setText(note);
    poolNote->setVisible(!note.isEmpty());
    const QString title =
        QString::fromUtf8(brimlow::WindowTitle.data(), static_cast<qsizetype>(brimlow::WindowTitle.size()));
    // With a note the title reads "<title> - <note>"; an empty note restores the plain title and
    // hides the status panel.
    setWindowTitle(note.isEmpty() ? title : title + QStringLiteral(" - ") + note);
}

Tfalsche* TForm1::wrongAnswerWindow()
{
    // The wrong-answer window is made once and kept hidden; later calls reuse it. Its list gets a
    // name for screen readers.
    if (!falsche) {
        falsche = new Tfalsche(this);
        falsche->hide();
        connect(falsche, &Tfalsche::FormClose, this, &TForm1::falscheFormClose);
        connect(falsche, &Tfalsche::reviewRequested, this,
                [this](int question) { reviewClick(question, true); });
        falsche->ListBox1->setAccessibleName(tr("Wrong answers"));
    }
    return falsche;
}

void TForm1::placeWrongAnswers(QPoint position)
{
    wrongAnswerWindow()->move(position);
}

void TForm1::showWrongAnswers(const QStringList& lines, const QList<int>& questions)
{
    wrongAnswerWindow()->clearList();
    // Each line is paired with the question at the same index; a line beyond the end of questions
    // gets 0.
    for (qsizetype i = 0; i < lines.size(); ++i)
        falsche->addLine(lines[i], i < questions.size() ? questions[i] : 0);
    falsche->show();
    falsche->raise();
}

void TForm1::hideWrongAnswers()
{
    if (falsche)
        falsche->hide();
}

// --- handlers

void TForm1::FormCreate()
{
    run->FormCreate();
}

QString TForm1::lastPoolFolder() const
{
    return prefs->lastPoolFolder();
}

void TForm1::setHistoryRecording(bool on)
{
    recorder->setEnabled(on);
}

void TForm1::openClick()
{
    // The resume offer and the current run are dropped before the dialog opens. An empty stored
    // folder falls back to the current directory. Only when finishOpen succeeds is the pool
    // remembered.
    resume->discard();
    run->resetForOpen();
    const QString stored = prefs->lastPoolFolder();
    const QString folder = stored.isEmpty() ? QDir::currentPath() : stored;
    const QString path = dialogs().openFileName(this, folder, openFilters(), QStringLiteral("bml"));
    if (run->finishOpen(path))
        poolLoaded(path);
}

// The first filter is the one preselected in the dialog; the last covers every format read.
QStringList TForm1::openFilters()
{
    // The pool filters first (the first is preselected), then the formats read beside them.
    return {tr("Brimlow Files (*.bml)"),     tr("Brimlow files cryted (*.bmx)"),
            tr("GIFT files (*.gift *.txt)"), tr("Aiken files (*.txt)"),
            tr("Moodle XML files (*.xml)"),  tr("All question files (*.bml *.bmx *.gift *.txt *.xml)")};
}

void TForm1::openPool(const QString& path)
{
    // Same order as openClick without the dialog. Used for drops, recent pools, reloads and due
    // practice.
    resume->discard();
    run->resetForOpen();
    if (run->finishOpen(path))
        poolLoaded(path);
}

void TForm1::openPoolAtStart(const QString& path)
{
    // Unlike the other open paths, this one does not discard the resume offer, and it passes false
    // to finishOpen. Remembering the pool and its information box both wait for the first paint.
    run->resetForOpen();
    // Writing the settings file waits, like the pool's box, until the window is on the screen.
    if (run->finishOpen(path, false))
        brimlow::runAfterFirstPaint(this, [this, path] {
            poolLoaded(path);
            run->showPoolInfoIfAny();
        });
}

void TForm1::openRecentPool(const QString& path)
{
    // A recent pool whose file is gone is removed from the settings and the menu before the
    // message. A warning from writing the settings follows.
    if (!QFileInfo(path).isFile()) {
        prefs->removeRecentPool(path);
        fillRecentMenu();
        dialogs().message(this, brimlow::Settings::vanishedPoolMessage(path));
        showSettingsWarning();
        return;
    }
    openPool(path);
}

void TForm1::poolLoaded(const QString& path)
{
    // Remembering a pool writes the settings; a problem doing so comes back through takeWarning as
    // a message.
    prefs->rememberPool(path);
    fillRecentMenu();
    showSettingsWarning();
}

void TForm1::fillRecentMenu()
{
    // The menu is rebuilt from scratch each time. The separator appears only when there are recent
    // pools, so the two editor commands always come last.
    recent->clear();
    for (const QString& path : prefs->recentPools()) {
        QAction* a = recent->addAction(QDir::toNativeSeparators(path));
        connect(a, &QAction::triggered, this, [this, path] { openRecentPool(path); });
    }
    // The editor's commands follow the recent pools.
    if (!recent->isEmpty())
        recent->addSeparator();
    QAction* edit = recent->addAction(tr("Edit pool..."));
    edit->setObjectName(QStringLiteral("editPoolAction"));
    connect(edit, &QAction::triggered, this, &TForm1::editPoolClick);
    QAction* create = recent->addAction(tr("New pool..."));
    create->setObjectName(QStringLiteral("newPoolAction"));
    connect(create, &QAction::triggered, this, [this] { newPoolClick(); });
}

PoolEditor* TForm1::ensureEditor()
{
    // The editor is made once, with the current question font, and kept. Each save it makes goes
    // to editorSaved.
    if (!editor) {
        editor = new PoolEditor(dialogs(), FontDialog1Font, this);
        editor->setFont(windowFont());
        connect(editor, &PoolEditor::saved, this, &TForm1::editorSaved);
    }
    return editor;
}

bool TForm1::editPool(const QString& path)
{
    PoolEditor* e = ensureEditor();
    // A file that cannot be opened leaves the editor hidden and returns false; main() then exits
    // with 1.
    if (!e->openFile(path))
        return false;
    e->show();
    e->raise();
    e->activateWindow();
    return true;
}

void TForm1::editPoolClick()
{
    const QString stored = prefs->lastPoolFolder();
    const QString folder = stored.isEmpty() ? QDir::currentPath() : stored;
    const QString path = dialogs().openFileName(this, folder, openFilters(), QStringLiteral("bml"));
    if (!path.isEmpty())
        editPool(path);
}

void TForm1::newPoolClick(const QString& path)
{
    PoolEditor* e = ensureEditor();
    // A new pool the editor refuses is not shown.
    if (!e->newPool(path))
        return;
    e->show();
    e->raise();
    e->activateWindow();
}

void TForm1::editorSaved(const QString& path)
{
    const QString shown = run->poolPath();
    // Only a save of the pool on show matters; both paths are compared in canonical form, so
    // different spellings of one file match.
    if (shown.isEmpty() || QFileInfo(shown).canonicalFilePath() != QFileInfo(path).canonicalFilePath())
        return;
    reloadPending = true;
    // A running test is not disturbed: the offer waits for its evaluation.
    if (state().Started && !run->lastEvaluation())
        return;
    // With no test running, or one already evaluated, the offer comes at once; otherwise the
    // evaluated connection in the constructor brings it later.
    offerReload();
}

void TForm1::offerReload()
{
    // The flag is cleared before the question, so the offer is made once per save. Opening another
    // pool also clears it through poolChanged.
    if (!reloadPending)
        return;
    reloadPending = false;
    const QString path = run->poolPath();
    if (dialogs().askYesNo(
            this,
            tr("The pool %1 was saved in the editor.\nLoad it again?").arg(QDir::toNativeSeparators(path))))
        openPool(path);
}

void TForm1::showSettingsWarning()
{
    // takeWarning hands over a pending warning once, so each settings problem is shown once.
    if (const auto warning = prefs->takeWarning())
        dialogs().message(this, *warning);
}

void TForm1::fontClick()
{
    // A cancelled dialog still hands back its last font, which the question box takes again.
    FontDialog1Font = dialogs().chooseFont(this, FontDialog1Font);
    // The chosen font goes to the question boxes and to the settings on every call, including a
    // cancel.
    setQuestionFont(FontDialog1Font);
    prefs->setQuestionFont(FontDialog1Font);
    showSettingsWarning();
}

void TForm1::closenClick()
{
    // Confirmed here; closeEvent may still keep the window open for the editor's unsaved changes.
    if (dialogs().askYesNo(this, tr("Are you sure, you want exit this program?")))
        close();
}

void TForm1::infopoolClick()
{
    run->infopoolClick();
}

void TForm1::StartClick()
{
    run->StartClick();
}

void TForm1::chanceClick()
{
    run->chanceClick();
}

void TForm1::nextClick()
{
    run->nextClick();
}

void TForm1::previewClick()
{
    run->previewClick();
}

void TForm1::SpinEdit1Change(bool byUser)
{
    run->SpinEdit1Change(byUser);
}

void TForm1::rb_aClick()
{
    run->rb_aClick();
}

void TForm1::checkClick()
{
    run->checkClick();
}

void TForm1::loesungClick()
{
    run->loesungClick();
}

void TForm1::remarkClick()
{
    run->remarkClick();
}

void TForm1::zwischenClick()
{
    run->zwischenClick();
}

void TForm1::auswertungClick()
{
    run->auswertungClick();
}

void TForm1::falscheFormClose()
{
    run->falscheFormClose();
}

void TForm1::bildClick()
{
    const brimlow::dbrec* question = state().currentQuestion();
    // The picture button does nothing without a current question.
    if (question)
        ShowQuestionPicture(dialogs(), this, state().PoolFolder, question->Picture, screenArea());
}

void TForm1::aboutClick()
{
    // Released when the box closes, also when something in between throws.
    TAboutBox box(this);
    // The box is on the stack, so it is released when exec returns or something in it throws.
    dialogs().exec(box);
}

void TForm1::Timer1Timer()
{
    // The date uses the default locale's short format; the time comes from LongTimeText.
    const QLocale locale;
    setPanel(StatusPanel::Clock, LongTimeText(QTime::currentTime()));
    setPanel(StatusPanel::Date, locale.toString(QDate::currentDate(), QLocale::ShortFormat));
    // repaint draws the bar at once instead of waiting for the event loop.
    if (StatusBar1)
        StatusBar1->repaint();
}

void TForm1::Timer2Timer()
{
    const brimlow::PoolState& s = state();
    // counting is read before the run's tick, which may end the time. The resume flow thus hears
    // of the second that was still counting.
    const bool counting = s.Started && !s.NoLimit && !s.TimeOver;
    run->Timer2Timer();
    resume->countdownTicked(counting);
}

void TForm1::flagClick(bool on)
{
    run->flagClick(on);
}

void TForm1::nextFlaggedClick()
{
    run->nextFlaggedClick();
}

void TForm1::previousFlaggedClick()
{
    run->previousFlaggedClick();
}

void TForm1::reviewClick(int question, bool wrongOnly)
{
    const auto& evaluation = run->lastEvaluation();
    // Without an evaluation there is nothing to review.
    if (!evaluation)
        return;
    if (!review) {
        review = new TReview(dialogs(), this);
        review->setShowPicture([this](const std::string& folder, const brimlow::dbrec& q) {
            ShowQuestionPicture(dialogs(), review, folder, q.Picture, screenArea());
        });
        // A retake is built from the snapshot the review currently shows.
        connect(review, &TReview::retakeRequested, this, [this] { run->startRetake(review->snapshot()); });
        connect(review, &TReview::fullPoolRequested, this, [this] {
            // A copy: opening empties the pool, its path included.
            const QString file = run->poolPath();
            if (!file.isEmpty())
                openPool(file);
        });
    }
    review->setTextFont(FontDialog1Font);
    review->setSnapshot(*evaluation);
    // Question 0 means the first question, or, with wrongOnly, the first whose verdict is not
    // Right. When none qualifies, 1 is opened. For example, verdicts Right, Wrong, Right for
    // questions 1 to 3 with wrongOnly open question 2.
    if (question == 0) {
        for (const brimlow::QuestionOutcome& q : evaluation->questions) {
            if (!wrongOnly || q.verdict != brimlow::Verdict::Right) {
                question = q.number;
                break;
            }
        }
    }
    review->openAt(question == 0 ? 1 : question, wrongOnly);
}

void TForm1::historyClick()
{
    showHeldNotices();
    giveRetention(); // the hardest questions show when each comes due
    // The history window is made once. The learner's name is read from and written to the settings
    // through the two functions, and practice numbers are sorted before a retake starts.
    if (!history) {
        history = new THistory(historyDb, &dialogs(), this);
        history->setLearnerNameStore([this] { return prefs->learnerName(); },
                                     [this](const QString& name) { prefs->setLearnerName(name); });
        connect(history, &THistory::practiseRequested, this, [this](const QList<int>& numbers) {
            std::vector<int> questions(numbers.begin(), numbers.end());
            std::sort(questions.begin(), questions.end());
            run->startRetake(questions, brimlow::PoolKind::Practice);
        });
        history->setPool(run->poolPath(), QString::fromStdString(state().PoolName),
                         HistoryDb::poolIdentities(state()));
    }
    history->showHistory();
}

void TForm1::dueClick()
{
    showHeldNotices();
    if (!due) {
        due = new TDue(historyDb, &dialogs(), this);
        // The window's clock calls dueNow each time, so a later setDueClock also reaches the due
        // window.
        due->setClock([this] { return dueNow(); });
        due->setPracticeSettings({prefs->desiredRetention(), prefs->questionsPerPractice()});
        connect(due, &TDue::practiseRequested, this, &TForm1::practiseDue);
        // Changed practice settings are stored, a settings warning is shown if one is pending, and
        // a note that is on show is recounted.
        connect(due, &TDue::settingsChanged, this, [this](const DuePracticeSettings& values) {
            prefs->setDesiredRetention(values.retention); // the window has told the history
            prefs->setQuestionsPerPractice(values.questionsPerPractice);
            showSettingsWarning();
            if (!dueNote->text().isEmpty())
                updateDueNote();
        });
    }
    giveRetention();
    due->showDue();
}

void TForm1::practiseDue(const QString& poolPath)
{
    const QString file = HistoryDb::normalPoolPath(poolPath);
    // The questions are numbered into the whole pool as its file holds it now.
    const auto wholePoolShown = [this, &file] {
        // Practice numbers refer to the whole pool in its current file, so a partial run, such as
        // a retake or an earlier practice, reopens the pool even when its path matches.
        return run->poolKind() == brimlow::PoolKind::Whole && !run->poolPath().isEmpty() &&
               HistoryDb::normalPoolPath(run->poolPath()) == file;
    };
    if (!wholePoolShown()) {
        openPool(file);
        if (!wholePoolShown())
            return; // the file could not be opened; opening has said why
    }
    // At most questionsPerPractice due questions are asked for, from the pool just made current.
    const QList<int> numbers = historyDb->dueQuestions(file, HistoryDb::poolIdentities(state()), dueNow(),
                                                       prefs->questionsPerPractice());
    if (numbers.isEmpty()) {
        // The box is parented to the due window when it exists, so it opens over the window the
        // request came from.
        dialogs().informationBox(due ? static_cast<QWidget*>(due) : this,
                                 tr("No question of this pool is due for practice."), tr("Due questions"));
        return;
    }
    std::vector<int> questions(numbers.begin(), numbers.end());
    std::sort(questions.begin(), questions.end());
    run->startRetake(questions, brimlow::PoolKind::DuePractice);
}

void TForm1::setDueClock(std::function<qint64()> now)
{
    dueNow = std::move(now);
}

void TForm1::enableDueNote()
{
    // After the first paint, and then after what is already queued: the start-up shows nothing
    // of this before the window is on the screen.
    brimlow::runAfterFirstPaint(this, [this] { QTimer::singleShot(0, this, &TForm1::updateDueNote); });
}

// The note is refreshed from the history's summaries of all pools at the current time.
void TForm1::updateDueNote()
{
    // No history file: nothing is due, and nothing is made.
    if (!QFileInfo::exists(historyDb->path()))
        return;
    // A problem of the history is told when the history is next used, not as a box at start-up.
    holdNotices = true;
    // Retention is given before the summaries so the schedule uses the stored value; notices
    // raised meanwhile wait for showHeldNotices.
    giveRetention();
    const std::vector<DueSummary> pools = historyDb->dueSummaries(dueNow());
    holdNotices = false;
    // Pools whose file is missing are left out of the count. For example, pools with 3 and 2 due,
    // the second missing, give 3 and the note "3 questions due"; 0 empties and hides the note.
    int dueCount = 0;
    for (const DueSummary& d : pools)
        if (!d.fileMissing)
            dueCount += d.dueNow;
    dueNote->setText(dueCount == 0   ? QString()
                     : dueCount == 1 ? tr("1 question due")
                                     : tr("%n questions due", nullptr, dueCount));
    dueNote->setToolTip(tr("Open Due questions (%1) to practise them")
                            .arg(QKeySequence(Qt::CTRL | Qt::Key_D).toString(QKeySequence::NativeText)));
    dueNote->setVisible(dueCount > 0);
}

void TForm1::giveRetention()
{
    // The retention kept between runs reaches the history before it schedules or shows anything.
    if (retentionGiven)
        return;
    // Set once per window: later changes reach the history through the due window, as its
    // settingsChanged handler notes.
    retentionGiven = true;
    historyDb->setDesiredRetention(prefs->desiredRetention());
}

void TForm1::showHeldNotices()
{
    // The list is emptied before any box opens, so each held notice is shown once even if showing
    // one leads to another call here.
    const QList<HistoryNotice> notices = std::exchange(heldNotices, {});
    for (const HistoryNotice& n : notices)
        showHistoryNotice(dialogs(), this, n);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The editor's unsaved changes would go with the program: it asks first, and may keep it open.
    if (editor && editor->isVisible() && !editor->close()) {
        // Ignoring the event keeps both windows open when the editor refuses to close.
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    // The base handler leaves the event accepted unless something refused it; only a real close
    // discards the saved test.
    if (event->isAccepted())
        resume->discard(); // a test closed on purpose is not offered again
}

// --- resuming a test that was cut off

void TForm1::enableResume(const QString& folder)
{
    // The offer to resume waits for the first paint and then for any box of the start.
    resume->enable(folder);
    brimlow::runAfterFirstPaint(this, [this] { offerResumeWhenIdle(); });
}

void TForm1::offerResumeWhenIdle()
{
    // A box of the start (a pool from the command line) comes first; the question follows it.
    if (QApplication::activeModalWidget()) {
        // While a modal box is up, it is checked again every 250 ms, so the resume question never
        // stacks on top of another box.
        QTimer::singleShot(250, this, &TForm1::offerResumeWhenIdle);
        return;
    }
    offerResume();
}

void TForm1::offerResume()
{
    resume->offer();
}
