/*
 * Checks the demo program's helpers one by one: the command-line parser, the advice about a store
 * file, the step runner's printed report and the sample picture writer. The option and advice
 * tests are tables of command lines that go through ParseDemoOptions, whose result is compared
 * directly or handed on to StoreAdvice and UnusableStore. The step tests capture standard output
 * around a CDemoSteps and compare the text exactly, so a change of wording or indentation in the
 * report fails them.
 */
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CDemoSteps.h"
#include "DemoOptions.h"
#include "DemoPicture.h"
#include "reportwriting/RWError.h"
#include "support/TempFolder.h"

namespace rwdemo {
namespace {

using Mode = DemoOptions::Mode;
using ::testing::HasSubstr;
using ::testing::Not;

// One row of the parsing table: the arguments without the program's name, then the result expected
// from them.
struct CommandLine {
    std::vector<std::string> arguments;
    Mode mode;
    std::string store;
    bool empty;
};

// A mistyped option never becomes the store file's name, and help wins over everything.
TEST(DemoOptions, EachCommandLineGivesItsModeAndAnOptionIsNeverAFile) {
    // Help wins over a store file, which is still kept in store, but an unknown option ahead of it
    // gives Wrong. The Wrong rows expect store and empty at their defaults, so {"a.xml", "b.xml"}
    // must not leave a.xml behind. --form needs a name that is not itself an option and accepts
    // nothing after it.
    const CommandLine lines[] = {
        {{}, Mode::Steps, "", false},
        {{"store.xml"}, Mode::Steps, "store.xml", false},
        {{"--empty", "e.xml"}, Mode::Steps, "e.xml", true},
        {{"e.xml", "--empty"}, Mode::Steps, "e.xml", true},
        {{"--help"}, Mode::Help, "", false},
        {{"-h"}, Mode::Help, "", false},
        {{"store.xml", "--help"}, Mode::Help, "store.xml", false},
        {{"--bogus", "--help"}, Mode::Wrong, "", false},
        {{"--form", "group"}, Mode::Form, "", false},
        {{"--hlep"}, Mode::Wrong, "", false},
        {{"-x"}, Mode::Wrong, "", false},
        {{"a.xml", "b.xml"}, Mode::Wrong, "", false},
        {{"--form"}, Mode::Wrong, "", false},
        {{"--form", "--empty"}, Mode::Wrong, "", false},
        {{"--form", "group", "a.xml"}, Mode::Wrong, "", false},
    };
    for (const auto& line : lines) {
        const DemoOptions options = ParseDemoOptions(line.arguments);
        const std::string shown = ::testing::PrintToString(line.arguments);
        EXPECT_EQ(options.mode, line.mode) << shown;
        EXPECT_EQ(options.store, line.store) << shown;
        EXPECT_EQ(options.empty, line.empty) << shown;
        if (options.mode == Mode::Wrong) {
            EXPECT_FALSE(options.problem.empty()) << shown;
        }
    }
    // The table has no column for the form's name or the problem text, so both are checked here;
    // the problem has to quote the mistyped option.
    EXPECT_EQ(ParseDemoOptions({"--form", "group"}).form, "group");
    EXPECT_THAT(ParseDemoOptions({"--hlep"}).problem, HasSubstr("--hlep"));
}

TEST(DemoSteps, EveryStepRunsWithItsVerdictAndOneLineNamesTheFailedOnes) {
    ::testing::internal::CaptureStdout();
    // The first argument is the total in "[1/4]", the second the advice. Of the two failing steps,
    // "denies" carries true and is followed by the advice, while "raises" carries false and is
    // not.
    CDemoSteps steps(4, "delete store.xml");
    steps.Run({"works", true, [] { return true; }});
    steps.Run({"denies", true, [] { return false; }});
    // The return type is spelled out because a body that only throws would be deduced as void. The
    // error counts as a failed step and does not end the run: step 4 still follows.
    steps.Run({"raises", false, []() -> bool { throw rw::RWError(5, "Refused"); }});
    steps.Run({"after", false, [] { return true; }});
    steps.Summarise();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(steps.AllPassed());
    EXPECT_EQ(out,
              "[1/4] works\n  passed\n"
              "[2/4] denies\n  FAILED\n  delete store.xml\n"
              "[3/4] raises\n  error 5 (invalid procedure call or argument): Refused\n  FAILED\n"
              "[4/4] after\n  passed\n"
              "4 steps ran: 2 passed, 2 failed: 2 (denies), 3 (raises)\n");
}

// A step that lacks what it needs says what, and fails with the advice on the store file.
TEST(DemoSteps, AStepWithoutWhatItNeedsSaysSoAndFails) {
    ::testing::internal::CaptureStdout();
    CDemoSteps steps(2, "delete store.xml");
    // The pointer is null, so Need has to leave the step before the dereference. Its second
    // argument becomes the end of "the document has no dataset".
    steps.Run({"needs a dataset", true, [] { return *Need(std::shared_ptr<bool>(), "dataset"); }});
    steps.Run({"has one", false, [] { return *Need(std::make_shared<bool>(true), "dataset"); }});
    steps.Summarise();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "[1/2] needs a dataset\n  the document has no dataset\n  FAILED\n  delete store.xml\n"
              "[2/2] has one\n  passed\n"
              "2 steps ran: 1 passed, 1 failed: 1 (needs a dataset)\n");
}

// The sample picture is written whole, or its step learns why not (a picture the demo could not
// write once read as "file not found" in the step that loads it).
TEST(DemoPicture, TheSamplePictureIsWrittenOrItsFailureSaid) {
    const rw::test::TempFolder temp;
    const auto folder = temp.Root();
    WriteSamplePicture(folder / "picture.bmp", 96, 192);
    // 54 bytes of bitmap headers, then 192 rows of 96 * 3 = 288 bytes. 288 is a multiple of four,
    // so the rows need no padding.
    EXPECT_EQ(std::filesystem::file_size(folder / "picture.bmp"), 54u + 288u * 192u);
    // The folder "missing" does not exist, and the writer is expected to fail rather than create
    // it.
    const auto missing = folder / "missing" / "picture.bmp";
    try {
        WriteSamplePicture(missing, 96, 192);
        // Without this line a writer that returned quietly would pass the test, since the checks
        // sit in the handler.
        ADD_FAILURE() << "no failure";
    } catch (const DemoShortfall& shortfall) {
        // The reason in brackets is the system's own text for a missing path, so this exact
        // comparison depends on the platform's wording.
        EXPECT_EQ(std::string(shortfall.what()),
                  "could not write the sample picture " + missing.string() +
                      " (No such file or directory): the demo writes it among the temporary files, so let TMPDIR "
                      "name a folder it may write to");
    }
}

// Covers the singular "1 step ran" and the summary without a list of failures.
TEST(DemoSteps, AllPassedIsSaidInTheOneLine) {
    ::testing::internal::CaptureStdout();
    CDemoSteps steps(1, "");
    steps.Run({"works", true, [] { return true; }});
    steps.Summarise();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "[1/1] works\n  passed\n1 step ran: all passed\n");
    EXPECT_TRUE(steps.AllPassed());
}

TEST(DemoOptions, TheUsageNamesTheModesTheStoreFileAndTheSettings) {
    const std::string usage = DemoUsage();
    for (const char* part : {"--empty", "--form", "--help", "STORE-FILE", "RW_LOG_FILE", "Exit status"})
        EXPECT_THAT(usage, HasSubstr(part));
    EXPECT_THAT(usage, Not(HasSubstr("\t")));
}

// Deleting is advised only for the demo's own file, which an older demo may have written; a file
// named on the command line, or one without datasets (which the demo never writes), may be
// somebody else's.
TEST(DemoOptions, OnlyTheDemosOwnFileWithDatasetsIsAdvisedDeleted) {
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        bool earlier;
        bool withDatasets;
        const char* says;  // nullptr: no advice
        bool deletes;
    } cases[] = {
        {"built this run", {}, false, true, nullptr, false},
        {"its own file", {}, true, true, "delete /d/rwdemo-server.xml or name another file", true},
        {"its own file without datasets", {}, true, false, "without datasets", false},
        {"a file named", {"/d/s.xml"}, true, true, "name another file", false},
        {"a file named without datasets", {"/d/s.xml"}, true, false, "without datasets", false},
    };
    for (const auto& c : cases) {
        const DemoOptions options = ParseDemoOptions(c.arguments);
        // A row without arguments leaves store empty, which is what makes its file the demo's own;
        // a fixed path then stands in for it.
        const std::string store = options.store.empty() ? "/d/rwdemo-server.xml" : options.store;
        const std::string advice = StoreAdvice(options, store, c.earlier, c.withDatasets);
        // This row has to leave the loop here, because HasSubstr cannot take a null pointer.
        if (!c.says) {
            EXPECT_EQ(advice, "") << c.name;
            continue;
        }
        EXPECT_THAT(advice, HasSubstr(c.says)) << c.name;
        EXPECT_THAT(advice, HasSubstr(store)) << c.name;
        // Looks for the word itself, so advice for the demo's own file without datasets must not
        // mention deleting at all.
        EXPECT_EQ(advice.find("delete") != std::string::npos, c.deletes) << c.name;
        EXPECT_THAT(advice, HasSubstr("name another file to start afresh")) << c.name;
    }
}

// A store file the demo cannot use says the library's reason, which ends in its advice to name
// another file; only the demo's own file, damaged or no server file at all, is advised deleted too.
TEST(DemoOptions, AnUnusableStoreIsAdvisedDeletedOnlyWhenItIsTheDemosOwn) {
    // Both reasons already hold the path and "name another file", as the library's own text does.
    // What UnusableStore may add is therefore judged by the word "delete" alone.
    const std::string damaged = "Not a server file: no <server> element; /d/s.xml is damaged: name another file";
    const std::string foreign = "Not a server file: no document element; /d/s.xml is no server file: name another file";
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string reason;
        bool deletes;
    } cases[] = {
        {"its own damaged file", {}, damaged, true},
        {"its own file that is no server file", {}, foreign, true},
        {"its own file without a definition", {}, NoDefinitionIn("/d/s.xml"), true},
        {"a damaged file named", {"/d/s.xml"}, damaged, false},
        {"a file named that is no server file", {"/d/s.xml"}, foreign, false},
        {"a file named without a definition", {"/d/s.xml"}, NoDefinitionIn("/d/s.xml"), false},
    };
    for (const auto& c : cases) {
        const std::string says = UnusableStore(ParseDemoOptions(c.arguments), c.reason);
        // rfind with position 0 can match only at the start, so this asks whether the text begins
        // with the unchanged reason.
        EXPECT_EQ(says.rfind(c.reason, 0), 0u) << c.name;
        EXPECT_THAT(says, HasSubstr("/d/s.xml")) << c.name;
        EXPECT_THAT(says, HasSubstr("name another file")) << c.name;
        EXPECT_EQ(says.find("delete") != std::string::npos, c.deletes) << c.name;
    }
    EXPECT_THAT(NoDefinitionIn("/d/s.xml"), HasSubstr("no document definition"));
}

}  // namespace
}  // namespace rwdemo
