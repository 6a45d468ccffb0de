// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtPlugin>
#include <memory>

class QWidget;

namespace brimlow {

// The class report's bar chart of scores. It lives in the chart plugin beside the progress chart,
// so Qt Charts is loaded only when one is made.
class ScoreHistogram {
public:
    virtual ~ScoreHistogram() = default;
    virtual QWidget* widget() = 0;
    // One bar per entry of `counts`, labelled below with `labels`.
    virtual void setBins(const QList<int>& counts, const QStringList& labels, const QString& title) = 0;
};

// The chart plugin's second interface.
class ScoreHistogramPlugin {
public:
    virtual ~ScoreHistogramPlugin() = default;
    virtual std::unique_ptr<ScoreHistogram> makeScoreHistogram(QWidget* parent) = 0;
};

// Makes a histogram as a child of `parent`; nothing when the chart plugin cannot be loaded, and
// then `error` tells why.
std::unique_ptr<ScoreHistogram> makeScoreHistogram(QWidget* parent, QString& error);

} // namespace brimlow

#define BRIMLOW_SCORE_HISTOGRAM_PLUGIN_IID "org.example.brimlow.ScoreHistogramPlugin/1"
Q_DECLARE_INTERFACE(brimlow::ScoreHistogramPlugin, BRIMLOW_SCORE_HISTOGRAM_PLUGIN_IID)
