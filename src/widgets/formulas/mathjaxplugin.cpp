// SPDX-License-Identifier: MIT
// The formula plugin: the only code of the program that loads Qt WebEngine and Qt SVG. MathJax,
// from the system's package, typesets in a page of its own that may load nothing but MathJax's
// files.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#include <atomic>

#include "widgets/formulaengine.h"

namespace {

// Gives the engine's messages a tr() in the translation context Formulas; it holds no data.
struct EngineTexts {
    Q_DECLARE_TR_FUNCTIONS(Formulas)
};

// The page MathJax runs in. Errors in the TeX are reported, not drawn: the program shows them
// itself. One SVG per formula, holding its own glyphs, so that each can be drawn on its own.
// brimlowTypeset() answers through the console, which needs no channel object in the page.
const char pageHtml[] = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8">
<script type="text/x-mathjax-config">
MathJax.Hub.Config({
  skipStartupTypeset: true,
  messageStyle: "none",
  showMathMenu: false,
  showProcessingMessages: false,
  jax: ["input/TeX", "output/SVG"],
  extensions: [],
  TeX: {extensions: ["AMSmath.js", "AMSsymbols.js"]},
  SVG: {useGlobalCache: false, useFontCache: true, linebreaks: {automatic: false},
        EqnChunk: 1000, EqnChunkFactor: 1, EqnChunkDelay: 0}
});
var brimlowErrors = new Map();
MathJax.Hub.Register.MessageHook("TeX Jax - parse error", function (m) {
  brimlowErrors.set(m[4], String(m[1]));
});
// No pauses between the phases of typesetting: nobody watches this page being drawn.
MathJax.Hub.processSectionDelay = 0;
MathJax.Hub.processUpdateDelay = 0;
MathJax.Hub.processUpdateTime = 1000;
MathJax.Hub.Register.StartupHook("End", function () { console.log("brimlow-ready"); });
function brimlowTypeset(id, items) {
  var box = document.createElement("div");
  document.body.appendChild(box);
  var scripts = items.map(function (item) {
    var script = document.createElement("script");
    script.type = item.display ? "math/tex; mode=display" : "math/tex";
    script.text = item.tex;
    box.appendChild(script);
    return script;
  });
  MathJax.Hub.Queue(["Typeset", MathJax.Hub, box], function () {
    var out = scripts.map(function (script) {
      if (brimlowErrors.has(script)) {
        var message = brimlowErrors.get(script);
        brimlowErrors.delete(script);
        return {error: message};
      }
      var jax = MathJax.Hub.getJaxFor(script);
      var frame = jax && document.getElementById(jax.inputID + "-Frame");
      var svg = frame && frame.querySelector("svg");
      if (!svg)
        return {error: "no output"};
      return {svg: new XMLSerializer().serializeToString(svg)};
    });
    MathJax.Hub.Queue(function () { box.remove(); });
    console.log("brimlow-typeset:" + id + ":" + JSON.stringify(out));
  });
}
</script>
<script src="MathJax.js%1"></script>
</head><body></body></html>
)";

// Lets through the page itself and MathJax's own files; refuses everything else.
class LocalOnly final : public QWebEngineUrlRequestInterceptor {
public:
    // The engine passes `folder` already cleaned with QDir::cleanPath, so it compares directly
    // with the cleaned request paths in interceptRequest().
    LocalOnly(const QString& folder, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent), folder_(folder)
    {
    }

    // Lets data: URLs through, and local files inside folder_; every other request is blocked and
    // counted.
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QUrl url = info.requestUrl();
        if (url.scheme() == QLatin1String("data"))
            return;
        // Cleaning the path first stops ".." segments from leading out of the folder. The appended
        // slash stops a sibling from passing: with folder "/usr/share/mathjax", the file
        // "/usr/share/mathjax2/x.js" does not start with "/usr/share/mathjax/".
        if (url.isLocalFile() && QDir::cleanPath(url.toLocalFile()).startsWith(folder_ + QLatin1Char('/')))
            return;
        info.block(true);
        ++blocked_;
    }

    // The count behind MathJaxEngine::blockedRequests().
    int blocked() const { return blocked_; }

private:
    QString folder_;
    std::atomic<int> blocked_ = 0;
};

// Turns the page's console output into a signal, because the page's script answers only through
// console.log.
class MathJaxPage final : public QWebEnginePage {
    Q_OBJECT

public:
    using QWebEnginePage::QWebEnginePage;

signals:
    void said(const QString& message);

protected:
    // The level, line number and source are dropped; heard() looks only at the text.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                  const QString&) override
    {
        emit said(message);
    }
};

// WebEngine wants OpenGL contexts shared before the application object is made, which a program
// that only may need it some day does not do: it then shares them itself, saying so twice.
void startWebEngine()
{
    // WebEngine is initialised at most once per process, however many engines are made.
    static bool started = false;
    if (started)
        return;
    started = true;
    // Its page has no view and so counts as hidden: Chromium would slow its timers, on which
    // MathJax's queue runs, to one a second.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // The flags are added to any the user already set. When the variable was empty the result
    // starts with a space, which trimmed() removes.
    flags += " --disable-background-timer-throttling --disable-renderer-backgrounding";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
    // previous is static so that the capture-less lambda, which must convert to a plain
    // QtMessageHandler, can reach it. Only warnings mentioning "initialize" are swallowed, and
    // only until the old handler is put back after initialize().
    static QtMessageHandler previous = nullptr;
    previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (type != QtWarningMsg || !message.contains(QLatin1String("initialize")))
                previous(type, context, message);
        });
    // Called after the Chromium flags are in the environment.
    QtWebEngineQuick::initialize();
    qInstallMessageHandler(previous);
}

// The SVG's size in em: MathJax draws at 1000 units to the em, with the baseline at y = 0.
bool measure(brimlow::TypesetFormula& formula)
{
    // Captures the viewBox's min-x, min-y, width and height. Only the first 2000 bytes are
    // searched, where the root element and its viewBox attribute come.
    static const QRegularExpression viewBox(
        QStringLiteral("viewBox=\"\\s*(-?[\\d.]+)\\s+(-?[\\d.]+)\\s+([\\d.]+)\\s+([\\d.]+)\\s*\""));
    const QRegularExpressionMatch m = viewBox.match(QString::fromUtf8(formula.svg.left(2000)));
    if (!m.hasMatch())
        return false;
    formula.width = m.captured(3).toDouble() / 1000;
    formula.height = m.captured(4).toDouble() / 1000;
    // Height is the whole box; depth is the part below the baseline. For viewBox "0 -750 2000
    // 1000": width 2, height 1, depth (-750 + 1000) / 1000 = 0.25 em.
    formula.depth = (m.captured(2).toDouble() + m.captured(4).toDouble()) / 1000;
    // A box of zero width or height counts as unreadable.
    return formula.width > 0 && formula.height > 0;
}

// Holds the page's state: ready_ and answers_ are filled by heard() and failure_ by fail().
// typeset() waits on them through waitFor(), which wakes on each progressed().
class MathJaxEngine final : public QObject, public brimlow::FormulaEngine {
    Q_OBJECT

public:
    // When MathJax.js is missing, the failure is recorded and WebEngine is never started. page_
    // and interceptor_ then stay null, typeset() returns that failure at once, and
    // blockedRequests() returns 0.
    MathJaxEngine(const QString& folder, const QString& language) : folder_(QDir::cleanPath(folder))
    {
        if (!QFileInfo(folder_ + QStringLiteral("/MathJax.js")).isFile()) {
            fail(EngineTexts::tr("MathJax was not found in %1").arg(QDir::toNativeSeparators(folder_)));
            return;
        }
        startWebEngine();
        // Off the record: nothing of it is kept on disk.
        profile_ = new QWebEngineProfile(this);
        profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        profile_->setSpellCheckEnabled(false);
        interceptor_ = new LocalOnly(folder_, this);
        profile_->setUrlRequestInterceptor(interceptor_);
        page_ = new MathJaxPage(profile_, this);
        QWebEngineSettings* settings = page_->settings();
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
        settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
        page_->setVisible(true);
        connect(page_, &MathJaxPage::said, this, &MathJaxEngine::heard);
        // A failed load sets failure_, which ends every wait, including the wait for startup.
        connect(page_, &QWebEnginePage::loadFinished, this, [this](bool ok) {
            if (!ok)
                fail(EngineTexts::tr("MathJax could not be loaded"));
        });
        connect(page_, &QWebEnginePage::renderProcessTerminated, this,
                [this] { fail(EngineTexts::tr("The formula typesetter stopped")); });
        // A language MathJax has no messages in would only cost a failed look-up.
        const QString locale = QFileInfo(folder_ + QStringLiteral("/localization/") + language).isDir()
                                   ? QStringLiteral("?locale=") + language
                                   : QString();
        // The base URL inside the folder makes the relative script src resolve to a file the
        // interceptor lets through.
        page_->setHtml(QString::fromUtf8(pageHtml).arg(locale),
                       QUrl::fromLocalFile(folder_ + QLatin1Char('/')));
    }

    ~MathJaxEngine() override
    {
        // The page before its profile.
        delete page_;
        // Deleting a child removes it from this object's children, so neither is deleted a second
        // time.
        delete profile_;
    }

    // One deadline covers both waits, for startup and for the answer; results stays parallel to
    // formulas.
    QList<brimlow::TypesetFormula> typeset(const QList<brimlow::FormulaRequest>& formulas,
                                           int timeoutMs) override
    {
        QList<brimlow::TypesetFormula> results(formulas.size());
        const QDeadlineTimer deadline(timeoutMs);
        // retry is set only for the two timeouts; a load failure or a crashed typesetter is
        // reported without it.
        const auto failAll = [&results](const QString& error, bool retry = false) {
            for (brimlow::TypesetFormula& result : results) {
                result.error = error;
                result.retry = retry;
            }
            return results;
        };
        if (!waitFor([this] { return ready_ || !failure_.isEmpty(); }, deadline))
            return failAll(EngineTexts::tr("The formula typesetter did not start in time"), true);
        if (!failure_.isEmpty())
            return failAll(failure_);
        // An empty request still waits for the typesetter to start and reports its failure.
        if (formulas.isEmpty())
            return results;

        QJsonArray items;
        for (const brimlow::FormulaRequest& formula : formulas)
            items.append(QJsonObject{{QStringLiteral("tex"), formula.tex},
                                     {QStringLiteral("display"), formula.display}});
        // Each call gets its own id. If a nested call runs inside this call's event loop, its
        // answer stays in answers_ under its own id until that call takes it.
        const int id = ++lastId_;
        // Compact JSON is also a valid JavaScript literal. arg(id) fills %1; the JSON then fills
        // %2, and is not scanned for further markers.
        page_->runJavaScript(
            QStringLiteral("brimlowTypeset(%1, %2)")
                .arg(id)
                .arg(QString::fromUtf8(QJsonDocument(items).toJson(QJsonDocument::Compact))));
        if (!waitFor([this, id] { return answers_.contains(id) || !failure_.isEmpty(); }, deadline))
            return failAll(EngineTexts::tr("The formula typesetter did not answer in time"), true);
        // Woken by a failure, not by this call's answer.
        if (!answers_.contains(id))
            return failAll(failure_);

        // take() removes the answer, so answers_ keeps only answers not yet collected.
        const QJsonArray answer = QJsonDocument::fromJson(answers_.take(id).toUtf8()).array();
        for (qsizetype i = 0; i < results.size(); ++i) {
            // If the answer is shorter than the request, or not an array, the missing entries are
            // empty objects and get the generic error below.
            const QJsonObject one = answer.at(i).toObject();
            brimlow::TypesetFormula& result = results[i];
            if (one.contains(QStringLiteral("svg"))) {
                // The serialiser declares the links' namespace afresh on each; Qt SVG reads only
                // "xlink:href".
                static const QRegularExpression link(
                    QStringLiteral(" xmlns:(\\w+)=\"http://www\\.w3\\.org/1999/xlink\" \\1:href="));
                result.svg = one.value(QStringLiteral("svg"))
                                 .toString()
                                 .replace(link, QStringLiteral(" xlink:href="))
                                 .toUtf8();
                if (!measure(result)) {
                    // Cleared so that no SVG or partial measures stay beside the error.
                    result = {};
                    result.error = EngineTexts::tr("The typeset formula could not be read");
                }
            } else {
                result.error = one.value(QStringLiteral("error")).toString();
                if (result.error.isEmpty())
                    result.error = EngineTexts::tr("The typeset formula could not be read");
            }
        }
        return results;
    }

    // currentColor becomes color.name(), for black "#000000". An invalid SVG yields a fully
    // transparent image of `size`, not an error.
    QImage render(const QByteArray& svg, QSize size, const QRectF& target, const QColor& color) override
    {
        QByteArray coloured = svg;
        coloured.replace("currentColor", color.name().toLatin1());
        QSvgRenderer renderer(coloured);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        if (renderer.isValid()) {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            renderer.render(&painter, target);
        }
        return image;
    }

    int blockedRequests() const override { return interceptor_ ? interceptor_->blocked() : 0; }

signals:
    void progressed();

private:
    // Messages look like "brimlow-typeset:7:[...]". The colon is searched for after the prefix, so
    // colons inside the JSON do not matter; this gives id 7. Other console text is ignored without
    // waking anyone.
    void heard(const QString& message)
    {
        static const QString typeset = QStringLiteral("brimlow-typeset:");
        if (message == QLatin1String("brimlow-ready")) {
            ready_ = true;
        } else if (message.startsWith(typeset)) {
            const qsizetype colon = message.indexOf(QLatin1Char(':'), typeset.size());
            if (colon < 0)
                return;
            answers_.insert(message.mid(typeset.size(), colon - typeset.size()).toInt(),
                            message.mid(colon + 1));
        } else {
            return;
        }
        emit progressed();
    }

    // Only the first reason is kept, but every call wakes the waiters so that they check again.
    void fail(const QString& why)
    {
        if (failure_.isEmpty())
            failure_ = why;
        emit progressed();
    }

    // The layout of the text waits for its pictures, so the call waits too, with a local event
    // loop: WebEngine answers on this thread. Input is held back meanwhile.
    template <typename Done> bool waitFor(Done done, const QDeadlineTimer& deadline)
    {
        // progressed() fires for any answer or for readiness, not only the one awaited, so the
        // condition is checked again after each wake-up. Each turn uses a fresh loop and a timer
        // for the time left; the timer goes away with its loop.
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            QEventLoop loop;
            connect(this, &MathJaxEngine::progressed, &loop, &QEventLoop::quit);
            QTimer::singleShot(deadline.remainingTime(), &loop, &QEventLoop::quit);
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
        return true;
    }

    QString folder_;
    QWebEngineProfile* profile_ = nullptr;
    LocalOnly* interceptor_ = nullptr;
    MathJaxPage* page_ = nullptr;
    // Set when the page's "End" startup hook logs brimlow-ready.
    bool ready_ = false;
    // Empty while all is well; once set, every later typeset() fails at once with it.
    QString failure_;
    int lastId_ = 0;
    // The raw JSON answer text, by request id, until typeset() takes it.
    QHash<int, QString> answers_;
};

} // namespace

// The plugin's root object. Each makeEngine() builds a new engine. A missing MathJax folder still
// gives an engine, whose typeset() reports the error.
class MathJaxPlugin final : public QObject, public brimlow::FormulaEnginePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BRIMLOW_FORMULA_ENGINE_PLUGIN_IID)
    Q_INTERFACES(brimlow::FormulaEnginePlugin)

public:
    std::unique_ptr<brimlow::FormulaEngine> makeEngine(const QString& scriptFolder,
                                                       const QString& language) override
    {
        return std::make_unique<MathJaxEngine>(scriptFolder, language);
    }
};

#include "mathjaxplugin.moc"
