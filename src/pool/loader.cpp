// SPDX-License-Identifier: MIT
#include "pool/loader.h"

namespace brimlow {

LoadResult LoadQuestionFile(PoolState& s, const std::string& path, LoadLog* log)
{
    (void)s;
    (void)log;
    return {LoadStatus::CannotOpen, "Database " + path + " can't be open", false};
}

LoadResult LoadQuestionBytes(PoolState& s, std::string_view bytes, LoadLog* log)
{
    (void)s;
    (void)bytes;
    (void)log;
    return {};
}

std::string PoolInfoText(const PoolState& s)
{
    (void)s;
    return {};
}

}  // namespace brimlow
