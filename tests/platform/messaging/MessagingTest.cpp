/*
 * Exercises the logger, the placeholder formatter, the error number text and the message service,
 * each on its own objects and by exact comparison of what comes out. The logger test alone changes
 * state of the whole process, an environment variable and standard error, and puts both back
 * before its expectations run. The message service is checked twice: with a catalogue given as
 * text, and as constructed by default, where its drawn picture is decoded again to see its real
 * size.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/messaging/CLogger.h"
#include "platform/messaging/CMessageFormatter.h"
#include "platform/messaging/CMessageService.h"
#include "platform/messaging/ErrorNumberText.h"
#include "platform/picture/PictureDecoder.h"
#include "reportwriting/IPictureFetcher.h"
#include "reportwriting/RWError.h"

namespace rw {
namespace {

// RW_LOG_FILE naming a file in a folder that does not exist: standard error says so once, however
// many loggers are made, and the log lines go there.
TEST(Logger, ALogFileThatCannotBeOpenedIsSaidOnceAndTheLogGoesToStandardError) {
    const std::string path = (std::filesystem::temp_directory_path() / "rw-no-such-folder" /
                              ::testing::UnitTest::GetInstance()->current_test_info()->name() / "log.txt")
                                 .string();
    const char* before = std::getenv("RW_LOG_FILE");
    // Copied before setenv runs, since changing the environment may invalidate the pointer getenv
    // gave. From here on that pointer only tells whether the variable was set at all.
    const std::string kept = before ? before : "";
    ::setenv("RW_LOG_FILE", path.c_str(), 1);
    ::testing::internal::CaptureStderr();
    std::vector<std::unique_ptr<CLogger>> loggers;
    // With two loggers a notice written per logger would show up twice in the captured text.
    for (int made = 0; made < 2; ++made) {
        loggers.push_back(std::make_unique<CLogger>());
        loggers.back()->Initialize("Test", Variant());
    }
    std::vector<Variant> inserts;
    loggers.back()->Log(1, "still heard", inserts);
    const std::string said = ::testing::internal::GetCapturedStderr();
    // An unset variable and an empty one both leave an empty copy, so the pointer decides between
    // restoring and unsetting.
    before ? ::setenv("RW_LOG_FILE", kept.c_str(), 1) : ::unsetenv("RW_LOG_FILE");
    EXPECT_EQ(said, "RW_LOG_FILE names " + path +
                        ", which cannot be opened for writing (No such file or directory): the log goes to standard "
                        "error\n[Test][1] still heard\n");
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(MessageFormatter, FillsPlaceholdersInOrder) {
    CMessageFormatter formatter;
    std::vector<Variant> inserts{"Text", 3, 1.5};
    EXPECT_EQ(formatter.Format("Move %1 by %3 (%2 times)", inserts), "Move Text by 1.5 (3 times)");
    EXPECT_EQ(formatter.Format("%4 stays, 100% too", inserts), "%4 stays, 100% too");
    // Two digits must be read as one number: taken as %1 followed by a 2, the result would be
    // "x2!".
    std::vector<Variant> many(12, Variant("x"));
    many[11] = "twelve";
    EXPECT_EQ(formatter.Format("%12!", many), "twelve!");
}

// A result code of an outside component reads as it is published, not as a signed number.
TEST(ErrorNumberText, ShowsResultCodesInHexAndNamesTheKnownOnes) {
    const struct {
        // The constants exceed int32_t, so 2^32 is taken off first: 0x80070057 is 2147942487 and
        // becomes -2147024809.
        int32_t number;
        const char* text;
    } cases[] = {
        {int32_t(0x80070057 - 0x100000000LL), "0x80070057 (invalid argument)"},
        {int32_t(0x80041019 - 0x100000000LL), "0x80041019 (no such element)"},
        {int32_t(0x80004005 - 0x100000000LL), "0x80004005"},
        {INT32_MIN, "0x80000000"},
        {-1, "0xFFFFFFFF"},
        {91, "91 (object variable not set)"},
        {0, "0"},
        {1234, "1234"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorNumberText(c.number), c.text) << c.number;
}

TEST(MessageService, ReadsItsCatalogueAndRefusesUnknownIds) {
    // The text holds a comment, a line ended by CR LF, a backslash and n that must become a line
    // break, and a line without a tab, which must not stop the reading.
    CMessageService service("# comment\n100\tFirst\r\n200\tTwo\\nlines\nbroken line\n");
    EXPECT_EQ(service.GetString(100), "First");
    EXPECT_EQ(service.GetString(200), "Two\nlines");
    EXPECT_THROW(service.GetString(300), RWError);
}

TEST(MessageService, DrawsItsAttributePictureAtTheAskedSizeAndRefusesOthers) {
    CMessageService service;
    const auto picture = service.GetPicture(108, 16, 16);
    ASSERT_NE(picture, nullptr);
    const auto decoded = DecodePicture(picture->EncodedBytes(), PictureLimits{});
    EXPECT_EQ(decoded.pixels.width, 16);
    EXPECT_EQ(decoded.pixels.height, 16);
    EXPECT_EQ(DecodePicture(service.GetPicture(108, 3, 5)->EncodedBytes(), PictureLimits{}).pixels.width, 3);
    EXPECT_THROW(service.GetPicture(109, 16, 16), RWError);
    // Each pair has one bad side next to a valid 16, so either side alone must be enough for a
    // refusal.
    for (const auto& [width, height] : {std::pair{0, 16}, std::pair{16, -1}, std::pair{257, 16}}) {
        EXPECT_THROW(service.GetPicture(108, width, height), RWError) << width << " x " << height;
    }
}

}  // namespace
}  // namespace rw
