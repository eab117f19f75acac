/*
 * Turns the command line into a DemoOptions and words the messages that depend on it. Parsing goes
 * left to right and stops at the first error or request for help; a clash between options is
 * looked for only once all arguments are read. The store messages then go by whether options.store
 * is empty, which tells the demo's default file from one the user named.
 */
#include "DemoOptions.h"

#include <utility>

namespace rwdemo {

namespace {

// Starts from fresh options, so nothing parsed before the error reaches the caller beside the
// problem text.
DemoOptions Wrong(std::string problem) {
    DemoOptions options;
    options.mode = DemoOptions::Mode::Wrong;
    options.problem = std::move(problem);
    return options;
}

// A lone "-" and an empty argument are not options, so the parser takes either as a store file
// name.
bool IsOption(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

}  // namespace

DemoOptions ParseDemoOptions(const std::vector<std::string>& arguments) {
    DemoOptions options;
    // Kept apart from options.store because an empty argument counts as a store file too: ""
    // followed by "a.xml" is refused as a second one.
    bool stored = false;
    for (size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        // Whichever comes first decides: "--help --bad" gives help, "--bad --help" gives the
        // unknown option error.
        if (argument == "--help" || argument == "-h") {
            options.mode = DemoOptions::Mode::Help;
            return options;
        }
        if (argument == "--empty") {
            options.empty = true;
        } else if (argument == "--form") {
            // The bounds test must come first, since it guards the read of the next argument. With
            // "--form --empty" the name counts as missing, rather than "--empty" being taken for
            // it.
            if (at + 1 == arguments.size() || IsOption(arguments[at + 1])) return Wrong("--form needs the name of a form");
            options.mode = DemoOptions::Mode::Form;
            // Steps past the name, or the next round would take it for a store file. The name is
            // not compared with the known forms here, and a repeated --form replaces the earlier
            // one.
            options.form = arguments[++at];
        } else if (IsOption(argument)) {
            return Wrong("unknown option " + argument);
        } else if (stored) {
            return Wrong("one store file only, not " + options.store + " and " + argument);
        } else {
            stored = true;
            options.store = argument;
        }
    }
    // Tested after the loop so that order does not matter: "--form detail a.xml" and "a.xml --form
    // detail" are both refused.
    if (options.mode == DemoOptions::Mode::Form && (options.empty || stored))
        return Wrong("--form takes no store file and no --empty");
    return options;
}

// The parser does not read this text, so a new option has to be added in both places.
std::string DemoUsage() {
    return "usage: rwdemo [--empty] [STORE-FILE]\n"
           "       rwdemo --form detail|group|hyperlinks|filter\n"
           "       rwdemo --help\n"
           "\n"
           "Drives the report-writing library end to end on its in-memory server: each step says what it\n"
           "did and whether it passed, and the last line names how many steps ran and which failed.\n"
           "One step has the library refuse an HTML field on purpose: the library's log line about it\n"
           "on standard error is expected.\n"
           "\n"
           "  STORE-FILE   where the in-memory server is kept between runs; by default\n"
           "               rwdemo-server.xml beside the program (rwdemo-empty-server.xml with --empty).\n"
           "               Without the file the demo builds a fresh definition and writes it there;\n"
           "               with it, the demo opens what an earlier run wrote. To start afresh, name\n"
           "               another file, or delete the default one.\n"
           "  --empty      starts from the library's empty document instead of the demo's definition.\n"
           "  --form NAME  prints one dialog form, a control a line (\"hidden\" after one not shown):\n"
           "               detail, group and filter show theirs to a scripted user, print it as it\n"
           "               waits, then what the user's choices gave; hyperlinks prints the hyperlink\n"
           "               editor as laid out, with no user. No file is written.\n"
           "  -h, --help   prints this text.\n"
           "\n"
           "Settings that change what the demo shows (the README lists them all):\n"
           "  RW_LOG_FILE=PATH           the library's log goes to PATH instead of standard error (when\n"
           "                             PATH cannot be opened, a line there says so and it stays).\n"
           "  RW_TRACE=1                 the log also traces every call of the library.\n"
           "  RW_RULER_UNIT=0|1          the ruler in inches or centimetres (otherwise the locale's\n"
           "                             measurement, or RW_PREFERENCES_FILE's RulerUnit= line).\n"
           "  RW_COMMON_FILES_PATH=DIR   the folder whose widgets.xml lists the widgets offered.\n"
           "  RW_REPORT_PAGE_URL=URL     the report page that a link to a report starts with.\n"
           "\n"
           "Exit status: 0 when every step passed, 1 when a step failed or the store file could not\n"
           "be used, 2 for a wrong command line.\n";
}

std::string StoreAdvice(const DemoOptions& options, const std::string& store, bool earlier, bool withDatasets) {
    // An empty advice makes CDemoSteps print nothing under a failed step.
    if (!earlier) return "";
    const std::string afresh = "name another file to start afresh";
    if (!withDatasets) return store + " holds a document without datasets, which the demo never writes: " + afresh;
    // Only the default file is suggested for deletion, in the last return; one the user named may
    // belong to another host.
    if (!options.store.empty()) {
        return std::string("this step works on the server in ") + store +
               ", which another host or an older demo may have written without what it needs: " + afresh;
    }
    return std::string("this step works on the server file an earlier run wrote; a file from an older demo may lack "
                       "what it needs: delete ") +
           store + " or " + afresh;
}

std::string UnusableStore(const DemoOptions& options, const std::string& reason) {
    return options.store.empty() ? reason + " (or delete it: it is the demo's own file)" : reason;
}

std::string NoDefinitionIn(const std::string& store) {
    return "The server holds no document definition; " + store + " has none for the demo to open: name another file";
}

}  // namespace rwdemo
