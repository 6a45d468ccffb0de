// SPDX-License-Identifier: MIT
#include "app/commandline.h"

#include <iostream>
#include <string_view>
#include <vector>

#include "checker/checker.h"
#include "pool/version.h"

namespace {

constexpr std::string_view usage =
    "Usage: brimlow [FILE]\n"
    "       brimlow --check [--json] FILE...\n"
    "\n"
    "A trainer for multiple-choice tests. FILE is a question pool (.bml) to open at start.\n"
    "\n"
    "Options:\n"
    "  --check FILE...  check question pools for mistakes and exit (0 clean, 1 errors, 2 usage)\n"
    "  --json           with --check: print the report as JSON\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n";

}  // namespace

CommandLine ParseCommandLine(int argc, char** argv)
{
    CommandLine cl;
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.empty())
        return cl;

    const std::string& first = args.front();
    if (first == "--help" || first == "-h") {
        std::cout << usage;
        cl.runWindow = false;
        return cl;
    }
    if (first == "--version") {
        std::cout << brimlow::VersionLine << "\n";
        cl.runWindow = false;
        return cl;
    }
    if (first == "--check") {
        cl.runWindow = false;
        cl.exitCode = brimlow::RunPoolCheck({args.begin() + 1, args.end()}, std::cout, std::cerr);
        return cl;
    }
    if (args.size() == 1 && (first.empty() || first.front() != '-' || first == "-")) {
        cl.poolFile = first;
        return cl;
    }
    if (args.size() == 2 && first == "--") {
        cl.poolFile = args[1];
        return cl;
    }
    std::cerr << "brimlow: unexpected arguments\n" << usage;
    cl.runWindow = false;
    cl.exitCode = 2;
    return cl;
}
