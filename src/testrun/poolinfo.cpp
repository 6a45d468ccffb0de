// SPDX-License-Identifier: MIT
#include "testrun/poolinfo.h"

#include <QCoreApplication>

#include <string_view>

#include "pool/pool.h"

namespace brimlow {
namespace {

// A header value as text. Qt's decoder would drop a byte order mark at its start; it is text here.
QString valueText(std::string_view value)
{
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (value.starts_with(bom))
        return QChar(0xFEFF) + valueText(value.substr(bom.size()));
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

} // namespace

QString PoolInfoText(const PoolState& s)
{
    if (s.PoolCopyright.empty() || s.PoolName.empty() || s.PoolTime.empty())
        return QCoreApplication::translate("TestRun", "Copyright: not available.");
    return QCoreApplication::translate("TestRun", "Copyright: %1 \r\nPool: %2 \r\nTime: %3")
        .arg(valueText(s.PoolCopyright), valueText(s.PoolName), valueText(s.PoolTime));
}

} // namespace brimlow
