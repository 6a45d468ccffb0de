// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QtGlobal>

namespace brimlow {

// A function of one of the program's modules (brimlow_chart, brimlow_print): libraries that only
// some windows need, kept out of the program so that a start does not load them. The module is
// loaded on first use and stays loaded. Nothing when it cannot be loaded or lacks `symbol`; then
// `error` says why.
QFunctionPointer moduleFunction(const QString& module, const char* symbol, QString& error);

} // namespace brimlow
