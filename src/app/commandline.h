// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

// What the command line asks for.
struct CommandLine {
    bool runWindow = true;    // false: exit with exitCode without a window
    int exitCode = 0;
    std::string poolFile;     // a pool to open at start, empty for none
    bool recordHistory = true; // false: --no-history, evaluations are not recorded
    // --history: print the recorded attempts (as JSON with --json) and exit; main() does it,
    // because it needs the application's names to find the data folder.
    bool listHistory = false;
    // --due: print each pool's due and new questions (as JSON with --json) and exit; main() does it.
    bool listDue = false;
    bool json = false;
    std::string editFile; // --edit FILE: the pool editor on FILE instead of the main window
};

// Handles --help, --version, --check and --convert (which need no display), finds the pool file
// and reads --history, --due, --json, --no-history and --edit.
// Writes to stdout and stderr itself.
CommandLine ParseCommandLine(int argc, char** argv);
