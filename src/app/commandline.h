// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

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
    std::string historyPool; // --history --pool FILE: only that pool's attempts
    // --class-report OUT RESULTS...: main() writes it, because the PDF needs a (windowless) GUI
    // application.
    bool classReport = false;
    std::string reportFile;
    std::vector<std::string> resultFiles;
    int reportPick = 0; // 0 first, 1 best (--best), 2 last (--last) test of each learner
};

// Handles --help, --version, --check and --convert (which need no display), finds the pool file
// and reads --history, --due, --json, --pool, --class-report, --no-history and --edit.
// Writes to stdout and stderr itself.
CommandLine ParseCommandLine(int argc, char** argv);
