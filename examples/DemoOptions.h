#pragma once

#include <string>
#include <vector>

namespace rwdemo {

// What the command line asks of the demo host.
struct DemoOptions {
    enum class Mode {
        Steps,  // every step on the store file
        Form,   // one dialog form shown to a scripted user
        Help,   // the usage text on standard output, exit 0
        Wrong,  // the usage text and `problem` on standard error, exit 2
    };
    Mode mode = Mode::Steps;
    bool empty = false;     // --empty: the library's empty document
    std::string store;      // the store file named, empty for the default beside the program
    std::string form;       // --form's name
    std::string problem;    // why the command line is wrong
};

// Reads the arguments after the program's name. An argument that starts with "-" is an option;
// any option but --empty, --form NAME, --help and -h makes the line wrong, as does a second store
// file or --form beside anything else, so a mistyped option never becomes a file name.
DemoOptions ParseDemoOptions(const std::vector<std::string>& arguments);

// The modes, the store file and the settings that change what the demo does.
std::string DemoUsage();

// What a step that fails on the server read from `store` advises; empty when the demo built the
// server itself this run (`earlier` false). Only the demo's own default file that holds datasets,
// as every file the demo writes does, may be one an older demo wrote: it is advised deleted. A
// file named on the command line, or one without datasets, may be the user's or another host's:
// the advice is to name another file.
std::string StoreAdvice(const DemoOptions& options, const std::string& store, bool earlier, bool withDatasets);

// Why the store file cannot be used, with what to do: the library's `reason`, which ends in its
// own advice to name another file, and for the demo's own default file that it may be deleted
// too, also when it is no server file at all. A file named on the command line may be somebody
// else's: the reason stands as it is.
std::string UnusableStore(const DemoOptions& options, const std::string& reason);

// The reason for a store file that holds no document definition, the demo's one thing to open.
std::string NoDefinitionIn(const std::string& store);

// The exit status of a wrong command line.
constexpr int kWrongCommandLine = 2;

}  // namespace rwdemo
