// SPDX-License-Identifier: MIT
#include "checker/checker.h"

#include <ostream>

namespace brimlow {

int RunPoolCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    (void)args;
    (void)out;
    err << "brimlow: --check is not available yet\n";
    return 2;
}

}  // namespace brimlow
