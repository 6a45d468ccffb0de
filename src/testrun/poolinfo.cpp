// SPDX-License-Identifier: MIT
#include "testrun/poolinfo.h"

#include <QCoreApplication>

#include <string_view>

#include "files/utf8text.h"
#include "pool/pool.h"

namespace brimlow {

QString PoolInfoText(const PoolState& s)
{
    if (s.PoolCopyright.empty() || s.PoolName.empty() || s.PoolTime.empty())
        return QCoreApplication::translate("TestRun", "Copyright: not available.");
    return QCoreApplication::translate("TestRun", "Copyright: %1 \r\nPool: %2 \r\nTime: %3")
        .arg(Utf8Text(s.PoolCopyright), Utf8Text(s.PoolName), Utf8Text(s.PoolTime));
}

} // namespace brimlow
