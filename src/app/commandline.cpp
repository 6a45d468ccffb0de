// SPDX-License-Identifier: MIT
#include "app/commandline.h"

#include <cstdio>
#include <sstream>
#include <string_view>
#include <vector>

#include "app/checkformats.h"
#include "interchange/convert.h"
#include "pool/version.h"

namespace {

constexpr std::string_view usage =
    "Usage: brimlow [--no-history] [FILE]\n"
    "       brimlow --check [--json] FILE...\n"
    "       brimlow --history [--json] [--pool FILE]\n"
    "       brimlow --due [--json]\n"
    "       brimlow --class-report OUT RESULTS... [--best | --last]\n"
    "       brimlow --convert IN OUT [--aiken]\n"
    "       brimlow --edit FILE\n"
    "\n"
    "A trainer for multiple-choice tests. FILE is a question pool (.bml) or a GIFT, Aiken or\n"
    "Moodle XML file to open at start.\n"
    "\n"
    "Options:\n"
    "  --check FILE...  check question files for mistakes and exit (0 clean, 1 errors, 2 usage);\n"
    "                   questions a GIFT, Aiken or Moodle XML reader skips are errors\n"
    "  --json           with --check: print the report as JSON\n"
    "  --convert IN OUT convert a question file (.bml, GIFT, Aiken, Moodle XML) to OUT, whose\n"
    "                   extension picks the format: .bml, .gift, .xml, or .txt (Aiken); prints what\n"
    "                   could not be carried over and exits (0 all carried, 1 some skipped, 2 error)\n"
    "  --aiken          with --convert: write OUT as Aiken (.txt is ambiguous, so it must be asked for)\n"
    "  --history        print the recorded attempts of every pool, tab-separated, and exit (2 when\n"
    "                   the history cannot be read)\n"
    "  --json           with --history: print them as JSON, with the learner's name (as given in\n"
    "                   the history window) and each question's answers: a result file\n"
    "  --pool FILE      with --history: only the attempts of the pool FILE\n"
    "  --due            print per pool the questions due today, due in the next 7 days, never\n"
    "                   answered, and the predicted recall now, tab-separated, and exit (2 when the\n"
    "                   history cannot be read)\n"
    "  --json           with --due: print them as JSON\n"
    "  --class-report OUT RESULTS...\n"
    "                   merge the learners' result files of one pool and write the class's figures\n"
    "                   to OUT, whose extension picks the format: .pdf, .html or .json; counts the\n"
    "                   first test of each learner, or the best (--best) or last (--last) one; exits\n"
    "                   0 when every file was counted, 1 when some were skipped (named on stderr),\n"
    "                   2 on an error\n"
    "  --no-history     run without recording evaluations in the history\n"
    "  --edit FILE      open FILE in the pool editor (a new pool when FILE does not exist; GIFT,\n"
    "                   Aiken and Moodle XML files are converted into a new .bml beside them)\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n";

// Through stdio, not <iostream>: its static initialiser would set up the standard streams and
// their locale on every start of the window as well.
void write(std::FILE* stream, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
}

} // namespace

CommandLine ParseCommandLine(int argc, char** argv)
{
    CommandLine cl;
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.empty())
        return cl;

    const std::string& first = args.front();
    if (first == "--help" || first == "-h") {
        write(stdout, usage);
        cl.runWindow = false;
        return cl;
    }
    if (first == "--version") {
        write(stdout, std::string(brimlow::VersionLine) + "\n");
        cl.runWindow = false;
        return cl;
    }
    if (first == "--check") {
        cl.runWindow = false;
        std::ostringstream out;
        std::ostringstream err;
        cl.exitCode = brimlow::RunCheckCommand({args.begin() + 1, args.end()}, out, err);
        write(stdout, out.view());
        write(stderr, err.view());
        return cl;
    }
    if (first == "--convert") {
        cl.runWindow = false;
        std::ostringstream out;
        std::ostringstream err;
        cl.exitCode = brimlow::RunConvertCommand({args.begin() + 1, args.end()}, out, err);
        write(stdout, out.view());
        write(stderr, err.view());
        return cl;
    }
    if (first == "--history") {
        bool ok = true, pool = false;
        for (std::size_t i = 1; ok && i < args.size(); ++i) {
            if (args[i] == "--json" && !cl.json)
                cl.json = true;
            else if (args[i] == "--pool" && !pool && i + 1 < args.size() && !args[i + 1].empty()) {
                pool = true;
                cl.historyPool = args[++i];
            } else
                ok = false;
        }
        if (ok) {
            cl.runWindow = false;
            cl.listHistory = true;
            return cl;
        }
        cl = CommandLine();
    }
    if (first == "--class-report") {
        cl.runWindow = false;
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "--best" || args[i] == "--last") {
                if (cl.reportPick != 0) {
                    write(stderr, "brimlow: --best and --last go alone\n");
                    cl.exitCode = 2;
                    return cl;
                }
                cl.reportPick = args[i] == "--best" ? 1 : 2;
            } else if (cl.reportFile.empty()) {
                cl.reportFile = args[i];
            } else {
                cl.resultFiles.push_back(args[i]);
            }
        }
        if (cl.reportFile.empty() || cl.resultFiles.empty()) {
            write(stderr, "brimlow: --class-report needs an output file and at least one result file\n");
            write(stderr, usage);
            cl.exitCode = 2;
            return cl;
        }
        std::string suffix =
            cl.reportFile.substr(std::min(cl.reportFile.size(), cl.reportFile.rfind('.') + 1));
        for (char& c : suffix)
            c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (cl.reportFile.rfind('.') == std::string::npos ||
            (suffix != "pdf" && suffix != "html" && suffix != "htm" && suffix != "json")) {
            write(stderr, "brimlow: the class report's file must end in .pdf, .html or .json\n");
            cl.exitCode = 2;
            return cl;
        }
        cl.classReport = true;
        return cl;
    }
    if (first == "--due" && (args.size() == 1 || (args.size() == 2 && args[1] == "--json"))) {
        cl.runWindow = false;
        cl.listDue = true;
        cl.json = args.size() == 2;
        return cl;
    }
    if (first == "--edit") {
        if (args.size() == 2 && !args[1].empty()) {
            cl.editFile = args[1];
            return cl;
        }
        write(stderr, "brimlow: --edit needs one FILE\n");
        write(stderr, usage);
        cl.runWindow = false;
        cl.exitCode = 2;
        return cl;
    }
    if (first == "--no-history") {
        cl.recordHistory = false;
        args.erase(args.begin());
        if (args.empty())
            return cl;
    }
    const std::string& file = args.front();
    if (args.size() == 1 && (file.empty() || file.front() != '-' || file == "-")) {
        cl.poolFile = file;
        return cl;
    }
    if (args.size() == 2 && file == "--") {
        cl.poolFile = args[1];
        return cl;
    }
    write(stderr, "brimlow: unexpected arguments\n");
    write(stderr, usage);
    cl.runWindow = false;
    cl.exitCode = 2;
    return cl;
}
