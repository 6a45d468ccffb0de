// SPDX-License-Identifier: MIT
#pragma once

#include <QCheckBox>
#include <QLatin1String>
#include <QRadioButton>
#include <QWidget>
#include <QtGlobal>

// A window's control by its object name; the test stops when there is none of that type.
template <typename T> T* ctl(const QObject& window, const QString& name)
{
    T* w = window.findChild<T*>(name);
    if (!w)
        qFatal("no control named %s", qPrintable(name));
    return w;
}

template <typename T> T* ctl(const QObject& window, const char* name)
{
    return ctl<T>(window, QLatin1String(name));
}

// The answer controls in the order of the answers A to H; `index` counts from 0 like the tests' loops.
template <typename Index> QRadioButton* rbAt(const QObject& window, Index index)
{
    static const char* const names[8] = {"rb_a", "rb_b", "rb_c", "rb_d", "rb_e", "rb_f", "rb_g", "rb_h"};
    return ctl<QRadioButton>(window, names[static_cast<std::size_t>(index)]);
}

template <typename Index> QCheckBox* cbAt(const QObject& window, Index index)
{
    static const char* const names[8] = {"antworta", "Antwortb", "antwortc", "antwortd",
                                         "antworte", "antwortf", "antwortg", "antworth"};
    return ctl<QCheckBox>(window, names[static_cast<std::size_t>(index)]);
}
