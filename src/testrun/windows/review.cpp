// SPDX-License-Identifier: MIT
#include "testrun/windows/review.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "pool/questiontext.h"
#include "testrun/certaintytext.h"
#include "testrun/windows/report.h"
#include "widgets/dialogs.h"
#include "widgets/formatteddocument.h"

using brimlow::QuestionOutcome;
using brimlow::Verdict;

namespace {

// The learner's tick, shown but not changed: a click or Space leaves it as the evaluation found it.
class ReviewTick final : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // QCheckBox calls nextCheckState on each click or Space to move to its next state. An empty
    // body leaves the state as it is, while setChecked from code still works, as buildAnswers
    // relies on.
    void nextCheckState() override {}
};

// A plain QWidget reaches screen readers as a client area; the review is a window with its caption.
class ReviewAccessible final : public QAccessibleWidget {
public:
    // Passing QAccessible::Window as the role is what makes assistive tools announce the review as
    // a window with its title rather than as a bare client area.
    explicit ReviewAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Window) {}
};

// Qt asks each installed factory for an interface by class name. This one answers only for TReview
// widgets and returns null for everything else, so other classes keep their usual interfaces.
QAccessibleInterface* reviewAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("TReview") && object != nullptr && object->isWidgetType())
        return new ReviewAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

// The three palette roles are set together so one helper colours a label (WindowText), a check box
// or button (ButtonText) and text fields (Text) alike.
void setTextColor(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::ButtonText, color);
    p.setColor(QPalette::Text, color);
    w->setPalette(p);
}

// The font is copied, changed and set back, so size and family stay as the widget already had
// them.
void setBold(QWidget* w, bool on)
{
    QFont f = w->font();
    f.setBold(on);
    w->setFont(f);
}

} // namespace

// Builds every widget and layout once; later questions only change texts, visibility and the rows
// of answers, and buildAnswers rebuilds those rows.
TReview::TReview(Dialogs& dialogs, QWidget* parent) : QWidget(parent, Qt::Window), dlg(dialogs)
{
    // A function-local static runs its initializer once per process, so the factory is installed
    // only once however many reviews are made, and C++ makes that first run thread-safe.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(reviewAccessibleFactory);
        return true;
    }();
    (void)factoryInstalled;

    setObjectName(QStringLiteral("review"));
    setWindowTitle(tr("Review"));

    reviewHeading = new QLabel(this);
    reviewHeading->setObjectName(QStringLiteral("reviewHeading"));
    QFont headingFont = reviewHeading->font();
    headingFont.setBold(true);
    // The heading is 1.2 times the inherited size, so a 10-point font becomes 12 points.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.2);
    reviewHeading->setFont(headingFont);

    reviewFlag = new QLabel(QStringLiteral("\u2691 ") + tr("Flagged"), this);
    reviewFlag->setObjectName(QStringLiteral("reviewFlag"));
    setTextColor(reviewFlag, QColor(0xb3, 0x5c, 0x00));
    setBold(reviewFlag, true);

    reviewOrigin = new QLabel(this);
    reviewOrigin->setObjectName(QStringLiteral("reviewOrigin"));

    reviewPicture = new QPushButton(tr("Picture"), this);
    reviewPicture->setObjectName(QStringLiteral("reviewPicture"));
    connect(reviewPicture, &QPushButton::clicked, this, &TReview::pictureClick);

    auto* headRow = new QHBoxLayout;
    headRow->addWidget(reviewHeading);
    headRow->addWidget(reviewFlag);
    headRow->addWidget(reviewOrigin);
    headRow->addStretch();
    headRow->addWidget(reviewPicture);

    // The question, its answers and the facts share one container so that showCurrent can hide
    // them all with one call when no question is on show.
    questionArea = new QWidget(this);
    reviewQuestion = new QPlainTextEdit(questionArea);
    reviewQuestion->setObjectName(QStringLiteral("reviewQuestion"));
    reviewQuestion->setReadOnly(true);
    // Keyboard selection lets a screen reader user move through the text.
    reviewQuestion->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    reviewQuestion->setAccessibleName(tr("Question"));
    reviewQuestion->setMinimumHeight(90);

    reviewAnswers = new QFrame(questionArea);
    reviewAnswers->setObjectName(QStringLiteral("reviewAnswers"));
    reviewAnswers->setAccessibleName(tr("Answers"));
    // answerRows is emptied and refilled by buildAnswers for each question; its rows are
    // QHBoxLayouts, not widgets.
    answerRows = new QVBoxLayout(reviewAnswers);
    answerRows->setContentsMargins(4, 4, 4, 4);
    answerRows->setSpacing(2);

    auto* verdictCaption = new QLabel(tr("Verdict:"), questionArea);
    reviewVerdict = new QLabel(questionArea);
    reviewVerdict->setObjectName(QStringLiteral("reviewVerdict"));
    setBold(reviewVerdict, true);
    // The buddy links each caption to its value, so a screen reader names the value by its
    // caption.
    verdictCaption->setBuddy(reviewVerdict);

    reviewRemarkCaption = new QLabel(tr("Remark:"), questionArea);
    reviewRemarkCaption->setObjectName(QStringLiteral("reviewRemarkCaption"));
    reviewRemarkCaption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    reviewRemark = new QLabel(questionArea);
    reviewRemark->setObjectName(QStringLiteral("reviewRemark"));
    reviewRemark->setTextFormat(Qt::PlainText);
    reviewRemark->setWordWrap(true);
    reviewRemark->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    reviewRemarkCaption->setBuddy(reviewRemark);

    reviewCertaintyCaption = new QLabel(tr("Certainty:"), questionArea);
    reviewCertaintyCaption->setObjectName(QStringLiteral("reviewCertaintyCaption"));
    reviewCertainty = new QLabel(questionArea);
    reviewCertainty->setObjectName(QStringLiteral("reviewCertainty"));
    reviewCertaintyCaption->setBuddy(reviewCertainty);

    auto* facts = new QGridLayout;
    // Only the value column stretches, so captions keep their natural width and values take the
    // rest.
    facts->setColumnStretch(1, 1);
    facts->addWidget(verdictCaption, 0, 0);
    facts->addWidget(reviewVerdict, 0, 1);
    facts->addWidget(reviewRemarkCaption, 1, 0);
    facts->addWidget(reviewRemark, 1, 1);
    facts->addWidget(reviewCertaintyCaption, 2, 0);
    facts->addWidget(reviewCertainty, 2, 1);

    auto* areaLayout = new QVBoxLayout(questionArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    // Stretch 2 gives the question text the spare height; formattedView inserts its browser with
    // the same factor.
    areaLayout->addWidget(reviewQuestion, 2);
    areaLayout->addWidget(reviewAnswers);
    areaLayout->addLayout(facts);

    reviewPrevious = new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack), tr("Previous"), this);
    reviewPrevious->setObjectName(QStringLiteral("reviewPrevious"));
    reviewPrevious->setToolTip(tr("Previous question (Alt+Left)"));
    connect(reviewPrevious, &QPushButton::clicked, this, &TReview::previousClick);
    reviewNext = new QPushButton(style()->standardIcon(QStyle::SP_ArrowForward), tr("Next"), this);
    reviewNext->setObjectName(QStringLiteral("reviewNext"));
    reviewNext->setToolTip(tr("Next question (Alt+Right)"));
    connect(reviewNext, &QPushButton::clicked, this, &TReview::nextClick);

    reviewWrongOnly = new QCheckBox(tr("Only wrong answers"), this);
    reviewWrongOnly->setObjectName(QStringLiteral("reviewWrongOnly"));
    connect(reviewWrongOnly, &QCheckBox::toggled, this, &TReview::filterChanged);
    reviewFlaggedOnly = new QCheckBox(tr("Only flagged questions"), this);
    reviewFlaggedOnly->setObjectName(QStringLiteral("reviewFlaggedOnly"));
    connect(reviewFlaggedOnly, &QCheckBox::toggled, this, &TReview::filterChanged);
    confidentWrong = new QCheckBox(tr("Only sure and wrong"), this);
    confidentWrong->setObjectName(QStringLiteral("confidentWrong"));
    connect(confidentWrong, &QCheckBox::toggled, this, &TReview::filterChanged);
    // The sure-and-wrong filter stays hidden until setSnapshot finds a test that asked for
    // certainty.
    confidentWrong->hide();
    reviewPosition = new QLabel(this);
    reviewPosition->setObjectName(QStringLiteral("reviewPosition"));

    auto* navRow = new QHBoxLayout;
    navRow->addWidget(reviewPrevious);
    navRow->addWidget(reviewNext);
    navRow->addSpacing(12);
    navRow->addWidget(reviewWrongOnly);
    navRow->addWidget(reviewFlaggedOnly);
    navRow->addWidget(confidentWrong);
    navRow->addStretch();
    navRow->addWidget(reviewPosition);

    retakeButton = new QPushButton(tr("Retake wrong answers"), this);
    retakeButton->setObjectName(QStringLiteral("retakeButton"));
    // The click is forwarded straight to retakeRequested; setSnapshot enables this only when some
    // answer was not right.
    connect(retakeButton, &QPushButton::clicked, this, &TReview::retakeRequested);
    fullPool = new QPushButton(tr("Back to the whole pool"), this);
    fullPool->setObjectName(QStringLiteral("fullPool"));
    connect(fullPool, &QPushButton::clicked, this, &TReview::fullPoolRequested);
    reportButton = new QPushButton(tr("Save report..."), this);
    reportButton->setObjectName(QStringLiteral("reportButton"));
    connect(reportButton, &QPushButton::clicked, this, &TReview::reportClick);
    printButton = new QPushButton(tr("Print..."), this);
    printButton->setObjectName(QStringLiteral("printButton"));
    connect(printButton, &QPushButton::clicked, this, &TReview::printClick);
    reviewClose = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), tr("Close"), this);
    reviewClose->setObjectName(QStringLiteral("reviewClose"));
    connect(reviewClose, &QPushButton::clicked, this, &QWidget::close);

    auto* actionRow = new QHBoxLayout;
    actionRow->addWidget(retakeButton);
    actionRow->addWidget(fullPool);
    actionRow->addStretch();
    actionRow->addWidget(reportButton);
    actionRow->addWidget(printButton);
    actionRow->addWidget(reviewClose);

    reviewCertaintyScore = new QLabel(this);
    reviewCertaintyScore->setObjectName(QStringLiteral("reviewCertaintyScore"));
    reviewCertaintyScore->setTextFormat(Qt::PlainText);
    reviewCertaintyScore->setWordWrap(true);
    reviewCertaintyScore->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The certainty summary stays hidden unless setSnapshot finds certainty was asked, and it then
    // holds several lines.
    reviewCertaintyScore->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(headRow);
    layout->addWidget(reviewCertaintyScore);
    layout->addWidget(questionArea, 1);
    layout->addSpacing(6);
    layout->addLayout(navRow);
    layout->addLayout(actionRow);

    // Straight to the handlers: a button's own shortcut clicks it only after a delay.
    auto* previousKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    connect(previousKey, &QShortcut::activated, this, &TReview::previousClick);
    auto* nextKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), this);
    connect(nextKey, &QShortcut::activated, this, &TReview::nextClick);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    // Tab from the question text goes straight to Next, so keyboard users step through questions
    // without passing the answer ticks.
    setTabOrder(reviewQuestion, reviewNext);
    resize(620, 440);
    showCurrent();
}

// The snapshot is taken by value and moved into snap. The report functions and the picture
// callback read this member, so it must live as long as the window does.
void TReview::setSnapshot(brimlow::EvaluationSnapshot snapshot)
{
    snap = std::move(snapshot);
    const QString title = QString::fromStdString(snap.poolTitle);
    setWindowTitle(title.isEmpty() ? tr("Review") : tr("Review: %1").arg(title));
    bool anyWrong = false;
    // The retake button is enabled when any verdict is other than Right; for example, 3 right and
    // 1 unanswered enables it.
    for (const QuestionOutcome& q : snap.questions)
        anyWrong = anyWrong || q.verdict != Verdict::Right;
    retakeButton->setEnabled(anyWrong);
    // "Back to the whole pool" appears only for pools of another kind than Whole, such as a
    // retake.
    fullPool->setVisible(snap.kind != brimlow::PoolKind::Whole);
    fullPool->setEnabled(snap.kind != brimlow::PoolKind::Whole);
    // A test that did not ask how sure shows nothing of it, not zeros.
    const QSignalBlocker quiet(confidentWrong);
    confidentWrong->setChecked(false);
    confidentWrong->setVisible(snap.certaintyAsked);
    reviewCertaintyScore->setVisible(snap.certaintyAsked);
    if (snap.certaintyAsked) {
        // The text is one score line, then one calibration line per level in the order NotSure,
        // FairlySure, Sure, joined by newlines.
        const brimlow::CertaintyScore score = CertaintyTexts::scoreOf(snap);
        QStringList lines{CertaintyTexts::scoreLine(score)};
        for (const brimlow::Certainty c :
             {brimlow::Certainty::NotSure, brimlow::Certainty::FairlySure, brimlow::Certainty::Sure})
            lines << CertaintyTexts::calibrationText(c, score.at(c));
        reviewCertaintyScore->setText(lines.join(QLatin1Char('\n')));
    }
    // The shown question starts at the first one that passes the filters, or at -1 when none does,
    // which gives the empty view.
    current = firstMatchFrom(0, 1);
    showCurrent();
}

// The search is by the question's number, not its position, and ignores the filters. An unknown
// number returns false and leaves current unchanged.
bool TReview::showQuestion(int number)
{
    for (std::size_t i = 0; i < snap.questions.size(); ++i) {
        if (snap.questions[i].number == number) {
            current = static_cast<int>(i);
            showCurrent();
            return true;
        }
    }
    return false;
}

int TReview::currentQuestion() const
{
    // 0 stands for "no question on show", since current is -1 then.
    return current >= 0 ? snap.questions[static_cast<std::size_t>(current)].number : 0;
}

// The numbers come in snapshot order, so an index in this list is a position among the questions
// shown.
QList<int> TReview::shownNumbers() const
{
    QList<int> out;
    for (const QuestionOutcome& q : snap.questions)
        if (matches(q))
            out << q.number;
    return out;
}

void TReview::setWrongOnly(bool on)
{
    // setChecked emits toggled only when the state really changes, and only then does
    // filterChanged run.
    reviewWrongOnly->setChecked(on);
}

void TReview::setFlaggedOnly(bool on)
{
    reviewFlaggedOnly->setChecked(on);
}

void TReview::setConfidentWrongOnly(bool on)
{
    confidentWrong->setChecked(on);
}

// The filter is set first, since it can move current, and the requested question is chosen
// afterwards, so it wins when the number exists even if the filter hides it.
void TReview::openAt(int number, bool wrongOnly)
{
    setWrongOnly(wrongOnly);
    showQuestion(number);
    show();
    raise();
    activateWindow();
    reviewQuestion->setFocus();
}

// Without a callback the picture button stays disabled; showCurrent repeats this check for each
// question.
void TReview::setShowPicture(ShowPicture callback)
{
    showPicture = std::move(callback);
    reviewPicture->setEnabled(static_cast<bool>(showPicture));
}

// A read-only view of formatted text put where `beside` is, made at the first need.
QTextBrowser* TReview::formattedView(QTextBrowser*& view, const char* name, QWidget* beside)
{
    // `view` refers to the caller's member pointer, so the browser made here is stored back and
    // made only once per slot.
    if (!view) {
        view = new QTextBrowser(beside->parentWidget());
        view->setObjectName(QLatin1String(name));
        // Links are not followed inside the browser; a click goes to FormattedDocument::openLink
        // instead.
        view->setOpenLinks(false);
        view->setAccessibleName(beside->accessibleName());
        connect(view, &QTextBrowser::anchorClicked, this,
                [](const QUrl& target) { FormattedDocument::openLink(target); });
        QWidget* area = beside->parentWidget();
        if (auto* column = qobject_cast<QVBoxLayout*>(area->layout());
            column && column->indexOf(beside) >= 0) {
            column->insertWidget(column->indexOf(beside) + 1, view, 2);
        } else {
            // The remark sits in the grid of facts inside the column.
            for (int i = 0; column && i < column->count(); ++i) {
                if (auto* grid = qobject_cast<QGridLayout*>(column->itemAt(i)->layout())) {
                    const int at = grid->indexOf(beside);
                    if (at >= 0) {
                        int row = 0, col = 0, rows = 0, cols = 0;
                        grid->getItemPosition(at, &row, &col, &rows, &cols);
                        // The browser shares the grid cell of `beside`; showCurrent keeps only one
                        // of the two visible at a time.
                        grid->addWidget(view, row, col);
                    }
                }
            }
        }
    }
    // Each question brings its own document; the one before goes.
    if (QTextDocument* previous = view->document(); previous && previous->parent() == view)
        previous->deleteLater();
    return view;
}

void TReview::setTextFont(const QFont& font)
{
    // Only the plain box takes the font directly; showCurrent copies it into a formatted
    // question's document the next time it builds one.
    reviewQuestion->setFont(font);
}

void TReview::previousClick()
{
    // The search goes backwards from the question before. When there is none, or current is -1 (so
    // the start is -2), the result is -1 and nothing changes.
    const int i = firstMatchFrom(current - 1, -1);
    if (i >= 0) {
        current = i;
        showCurrent();
    }
}

void TReview::nextClick()
{
    // The search goes forward from the next question; past the last one it returns -1 and the view
    // stays where it is.
    const int i = firstMatchFrom(current + 1, 1);
    if (i >= 0) {
        current = i;
        showCurrent();
    }
}

void TReview::pictureClick()
{
    // Nothing happens with no question on show or no callback; the picture is found from the
    // pool's folder and the question itself.
    if (current >= 0 && showPicture)
        showPicture(snap.poolFolder, snap.questions[static_cast<std::size_t>(current)].question);
}

void TReview::reportClick()
{
    // The report keeps a reference to snap, which is safe for as long as this window lives.
    saveReport(this, dlg, snap);
}

void TReview::printClick()
{
    printReport(this, dlg, snap);
}

void TReview::showEvent(QShowEvent* event)
{
    // Each time the window shows, focus returns to the question text, so a screen reader starts
    // reading there.
    QWidget::showEvent(event);
    activateWindow();
    reviewQuestion->setFocus();
}

bool TReview::matches(const QuestionOutcome& q) const
{
    // "Wrong" is what the evaluation counted wrong: a question left unanswered as well.
    return (!reviewWrongOnly->isChecked() || q.verdict != Verdict::Right) &&
           (!reviewFlaggedOnly->isChecked() || q.flagged) &&
           (!confidentWrong->isChecked() || CertaintyTexts::confidentWrong(q));
}

int TReview::firstMatchFrom(int index, int step) const
{
    // The walk goes from `index` in steps of `step` while inside the list. A start outside it
    // returns -1 at once; with 5 questions, index 5 and step 1 give -1.
    for (int i = index; i >= 0 && i < static_cast<int>(snap.questions.size()); i += step)
        if (matches(snap.questions[static_cast<std::size_t>(i)]))
            return i;
    return -1;
}

void TReview::filterChanged()
{
    // The question on show stays while it passes; else the next one that does, else the one before.
    if (current < 0 || !matches(snap.questions[static_cast<std::size_t>(current)])) {
        int i = firstMatchFrom(current < 0 ? 0 : current + 1, 1);
        if (i < 0 && current > 0)
            i = firstMatchFrom(current - 1, -1);
        current = i;
    }
    showCurrent();
}

void TReview::showCurrent()
{
    // The position label appears only while some filter is on; without filters it would always
    // read "n of all".
    const bool filtered =
        reviewWrongOnly->isChecked() || reviewFlaggedOnly->isChecked() || confidentWrong->isChecked();
    const QList<int> shown = shownNumbers();
    // Empty view: either the snapshot has no questions, or the filters leave none.
    if (current < 0) {
        reviewHeading->setText(snap.questions.empty() ? tr("There are no questions to review.")
                                                      : tr("No question matches the filters."));
        questionArea->hide();
        reviewFlag->hide();
        reviewOrigin->hide();
        reviewPicture->hide();
        reviewPosition->setVisible(filtered);
        reviewPosition->setText(tr("%1 of %2 shown").arg(0).arg(shown.size()));
        reviewPrevious->setEnabled(false);
        reviewNext->setEnabled(false);
        // An empty outcome still goes through buildAnswers so the rows of the previous question
        // are removed.
        buildAnswers(QuestionOutcome{});
        return;
    }

    const QuestionOutcome& q = snap.questions[static_cast<std::size_t>(current)];
    // The heading uses the question's own number and the snapshot's questionCount, not its index
    // in the list.
    reviewHeading->setText(tr("Question %1 of %2").arg(q.number).arg(snap.questionCount));
    reviewFlag->setVisible(q.flagged);
    // Example: a retake's question 2 that was question 17 of the pool shows "(question 17 of the
    // whole pool)".
    const bool retake = snap.kind == brimlow::PoolKind::Retake && q.poolNumber != q.number;
    reviewOrigin->setVisible(retake);
    reviewOrigin->setText(tr("(question %1 of the whole pool)").arg(q.poolNumber));
    // The button shows when the question has a picture, but it can only be clicked when a callback
    // is set.
    reviewPicture->setVisible(!q.question.Picture.empty());
    reviewPicture->setEnabled(static_cast<bool>(showPicture));
    questionArea->show();

    // The plain text is always filled, even when formatted text is shown, since the browser's
    // accessible description is taken from it.
    const brimlow::QuestionParts parts = brimlow::SplitQuestion(q.question);
    QStringList lines;
    for (const std::string& l : parts.questionLines)
        lines << QString::fromStdString(l);
    reviewQuestion->setPlainText(lines.join(QLatin1Char('\n')));
    // A question imported with formatting shows it; the plain box keeps the text meanwhile.
    const brimlow::FormattedQuestion* f = q.question.Formatted.get();
    const bool formattedText = f && f->text.formatted();
    if (formattedText) {
        QTextBrowser* view =
            formattedView(reviewFormattedQuestion, "reviewFormattedQuestion", reviewQuestion);
        // Each question gets a new document owned by the view; formattedView has already scheduled
        // the old one for deletion. Its default font follows the plain box, so setTextFont carries
        // over.
        auto* document = new FormattedDocument(PictureSources::forPool(snap.poolFolder), view);
        document->setDefaultFont(reviewQuestion->font());
        document->setFormattedText(f->text);
        view->setDocument(document);
        view->setAccessibleDescription(reviewQuestion->toPlainText());
    }
    reviewQuestion->setVisible(!formattedText);
    // The browser exists only once a formatted question has been shown, hence the null check.
    if (reviewFormattedQuestion)
        reviewFormattedQuestion->setVisible(formattedText);
    buildAnswers(q);

    reviewVerdict->setText(EvaluationReport::verdictText(q.verdict));
    setTextColor(reviewVerdict, EvaluationReport::verdictColor(q.verdict));
    // Testing mode hides remarks, just as buildAnswers then marks no answer as right.
    const bool remark = !snap.testingMode && !q.question.Remark.empty();
    reviewRemarkCaption->setVisible(remark);
    reviewRemark->setVisible(remark);
    reviewRemark->setText(remark ? toDisplayText(QString::fromStdString(q.question.Remark)).trimmed()
                                 : QString());
    reviewCertainty->setVisible(snap.certaintyAsked);
    reviewCertaintyCaption->setVisible(snap.certaintyAsked);
    reviewCertainty->setText(snap.certaintyAsked
                                 ? tr("%1, mark %2")
                                       .arg(CertaintyTexts::levelName(q.certainty),
                                            CertaintyTexts::markText(CertaintyTexts::markOf(q)))
                                 : QString());
    // A remark is shown formatted whenever the question has formatted data at all; the plain
    // label, shown just above, is hidden again and keeps the text for the accessible description.
    const bool formattedRemark = remark && f;
    if (formattedRemark) {
        QTextBrowser* view = formattedView(reviewFormattedRemark, "reviewFormattedRemark", reviewRemark);
        auto* document = new FormattedDocument(PictureSources::forPool(snap.poolFolder), view);
        document->setRemark(q.question);
        view->setDocument(document);
        view->setAccessibleDescription(reviewRemark->text());
        reviewRemark->setVisible(false);
    }
    if (reviewFormattedRemark)
        reviewFormattedRemark->setVisible(formattedRemark);

    // The position is -1 when showQuestion brought up a question the filters exclude. With shown
    // numbers [3, 7, 9], question 7 reads "2 of 3 shown".
    const int position = static_cast<int>(shown.indexOf(q.number));
    reviewPosition->setVisible(filtered);
    reviewPosition->setText(position >= 0 ? tr("%1 of %2 shown").arg(position + 1).arg(shown.size())
                                          : tr("not among the %1 shown").arg(shown.size()));
    // Each arrow is enabled only when a matching question exists in its direction, so a click
    // never lands on nothing.
    reviewPrevious->setEnabled(firstMatchFrom(current - 1, -1) >= 0);
    reviewNext->setEnabled(firstMatchFrom(current + 1, 1) >= 0);
}

void TReview::buildAnswers(const QuestionOutcome& q)
{
    // Rows of the question before go; a question has its own number of answers.
    while (QLayoutItem* item = answerRows->takeAt(0)) {
        // Each row is a layout. Its widgets are deleted first, then the row itself through its
        // layout item, since a QLayout is a QLayoutItem.
        if (QLayout* row = item->layout()) {
            while (QLayoutItem* inner = row->takeAt(0)) {
                delete inner->widget();
                delete inner;
            }
        }
        delete item->widget();
        delete item;
    }
    // The ticks and marks pointed at widgets just deleted, so the lists are emptied before being
    // refilled.
    ticks.clear();
    marks.clear();

    const brimlow::QuestionParts parts = brimlow::SplitQuestion(q.question);
    for (std::size_t i = 0; i < parts.answerLines.size(); ++i) {
        // j counts from 1 because Right and Chosen are indexed from 1.
        const int j = static_cast<int>(i) + 1;
        const QString content = QString::fromStdString(brimlow::AnswerContent(parts.answerLines[i]));
        const bool markable = j <= brimlow::MaxAnswerMarks;
        // In testing mode no answer is marked right.
        const bool isRight = markable && !snap.testingMode && q.question.Right[j] != 0;
        auto* row = new QHBoxLayout;
        QWidget* answer = nullptr;
        if (markable) {
            auto* tick = new ReviewTick(content, reviewAnswers);
            tick->setObjectName(QStringLiteral("reviewAnswer%1").arg(j));
            tick->setChecked(q.answer.Chosen[j] != 0);
            ticks.push_back(tick);
            answer = tick;
        } else {
            // Past the eighth answer nothing can be ticked; the line is still part of the question.
            auto* label = new QLabel(reviewAnswers);
            label->setTextFormat(Qt::PlainText); // the pool's text, never markup
            label->setText(content);
            label->setObjectName(QStringLiteral("reviewAnswer%1").arg(j));
            // The indent is the font's line height plus 4 pixels, so an 18-pixel line gives 22.
            label->setIndent(QFontMetrics(label->font()).height() + 4);
            answer = label;
        }
        row->addWidget(answer);
        // A formatted answer shows as formatted beside its letter; the control keeps the text
        // for screen readers.
        const brimlow::FormattedQuestion* f = q.question.Formatted.get();
        if (f && i < f->answers.size() && f->answers[i].formatted()) {
            // The formatted answer is drawn once into a pixmap at its ideal width. The stack
            // document is gone by the end of the loop turn, and the 1×1 minimum avoids a null
            // pixmap for empty content.
            FormattedDocument part(PictureSources::forPool(snap.poolFolder));
            part.setDefaultFont(answer->font());
            part.setDocumentMargin(0);
            part.setFormattedText(f->answers[i]);
            part.setTextWidth(part.idealWidth());
            QPixmap pixmap(part.size().toSize().expandedTo(QSize(1, 1)));
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            part.drawContents(&painter);
            painter.end();
            auto* shown = new QLabel(reviewAnswers);
            shown->setObjectName(QStringLiteral("reviewFormattedAnswer%1").arg(j));
            shown->setPixmap(pixmap);
            shown->setAccessibleName(content);
            if (auto* button = qobject_cast<QAbstractButton*>(answer)) {
                // The tick keeps only the first two characters of the line as its visible text,
                // while its accessible name keeps the whole line.
                button->setText(content.left(2));
                button->setAccessibleName(content);
            }
            row->addWidget(shown);
        }
        QLabel* mark = nullptr;
        // A right answer is marked by colour, by bold, by an accessible description and by a
        // visible ✔ label, so colour is not the only cue.
        if (isRight) {
            setTextColor(answer, EvaluationReport::rightColor());
            setBold(answer, true);
            answer->setAccessibleDescription(EvaluationReport::rightAnswerText());
            mark = new QLabel(QStringLiteral("\u2714 ") + EvaluationReport::rightAnswerText(), reviewAnswers);
            mark->setObjectName(QStringLiteral("reviewMark%1").arg(j));
            setTextColor(mark, EvaluationReport::rightColor());
            setBold(mark, true);
            row->addWidget(mark);
        }
        // marks gets one entry per tickable answer, null where the answer is not right, so
        // marks[k] and ticks[k] always refer to the same answer.
        if (markable)
            marks.push_back(mark);
        row->addStretch();
        answerRows->addLayout(row);
    }
    // The answers frame is hidden when the question has no answer lines, including in the empty
    // view.
    reviewAnswers->setVisible(!parts.answerLines.empty());
}
