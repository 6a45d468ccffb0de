// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QLabel>
#include <QUrl>
#include <functional>

class QAction;
class QMenu;

// A label that works as a link: blue and underlined, a pointing hand over it, ActiveColor while the
// left button is down, a click opens URL (or the caption when URL is blank) in the desktop's
// browser or mail program, and its context menu copies the caption.
class TUrlLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString URL READ URL WRITE setURL)
    Q_PROPERTY(QColor ActiveColor READ ActiveColor WRITE setActiveColor)
public:
    explicit TUrlLabel(QWidget* parent = nullptr);
    ~TUrlLabel() override;

    QString URL() const { return url; }
    void setURL(const QString& u) { url = u; }
    QColor ActiveColor() const { return activeColor; }
    void setActiveColor(const QColor& c) { activeColor = c; }

    QMenu* popupMenu() const { return menu; }
    QAction* copyItem() const { return copyAction; }

    // What a click opens: `url` when it is not blank, else `caption`, trimmed of spaces and control
    // characters; an address without a scheme goes through QUrl::fromUserInput, a bare e-mail
    // address becomes a mailto: link. An empty QUrl means nothing to open.
    static QUrl clickTarget(const QString& url, const QString& caption);

    // Opens a target; QDesktopServices::openUrl unless replaced. Returns the previous opener, so
    // tests can put it back.
    using Opener = std::function<void(const QUrl&)>;
    static Opener setOpener(Opener opener);

    // The label's click: emits clicked(), then opens the target. Its result is not looked at.
    void click();

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void copyClick();
    void setTextColor(const QColor& c);

    QString url;
    QColor activeColor;
    QColor savedColor;
    bool leftDown = false;
    QMenu* menu = nullptr;
    QAction* copyAction = nullptr;
};
