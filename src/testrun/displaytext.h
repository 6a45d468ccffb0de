// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QTime;

// Texts reach the screen with CR LF line breaks as the pool and messages build them.
QString toDisplayText(const QString& text);

// The time in the locale's long format, without the time zone Qt adds to it (a status panel is small).
QString LongTimeText(const QTime& time);
