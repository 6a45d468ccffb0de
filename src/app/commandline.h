// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

// What the command line asks for.
struct CommandLine {
    bool runWindow = true;    // false: exit with exitCode without a window
    int exitCode = 0;
    std::string poolFile;     // a pool to open at start, empty for none
};

// Handles --help, --version, --check and --convert (which need no display) and finds the pool file.
// Writes to stdout and stderr itself.
CommandLine ParseCommandLine(int argc, char** argv);
