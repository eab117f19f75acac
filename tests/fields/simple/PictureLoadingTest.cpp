/*
 * Checks how a source string becomes a picture with its size in inches, through the control, the
 * form around it and the cache, and how the dialog picks a source. A source with a known prefix is
 * downloaded and other text is read as a file name; the bytes are then decoded and measured. A
 * failed load comes back as a status with a cause and a report, within a time limit. A recording
 * fetcher is registered where the route or the number of fetches matters, while temporary files
 * and a local HTTP server feed the real one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <mutex>

#include "fields/simple/CRWPictureCache.h"
#include "fields/simple/frmRWDialogs.h"
#include "fields/simple/zorRWAsyncRead.h"
#include "platform/dialogs/CObjectSelectionDialog.h"
#include "platform/picture/CPictureFetcher.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/IObjectSelectionDialog.h"
#include "reportwriting/IPictureFetcher.h"
#include "support/LoopbackHttpServer.h"
#include "support/PictureSamples.h"
#include "support/ReportingRuntime.h"
#include "support/ScopedSetting.h"

namespace rw {
namespace {

using Clock = std::chrono::steady_clock;
using test::LoopbackHttpServer;

// Wide enough that a loaded machine running the sanitizers still fetches the endless answer's
// first byteLimit bytes within it; the slack is how late a failure may come back.
constexpr int kTimeLimitMs = 1500;
constexpr int kSlackMs = 1000;

// What one call of the control answered.
struct Load {
    // The starting values differ from what a load without a picture gives back (NotApplicable and
    // sizes of 0), so an output the control leaves untouched is noticed.
    RWStatus status = RWStatus::Failed;
    PictureDispPtr picture;
    double height = -1;
    double width = -1;
    ErrorInfoPtr errorInfo;
    int64_t elapsedMs = 0;

    // Gives 0 when no error came back, so callers can compare without a null check.
    int32_t ErrorNumber() const { return errorInfo ? errorInfo->Number() : 0; }
};

// Makes a new control for each call, so nothing carries over from an earlier load. The steady
// clock does not jump when the system time is set, which the time checks rely on.
Load LoadThroughControl(const std::string& source) {
    zorRWAsyncRead control;
    Load load;
    const auto start = Clock::now();
    load.status = control.LoadPicture(load.picture, load.height, load.width, source, load.errorInfo);
    load.elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    return load;
}

// Answers every fetch with one picture and keeps what it was asked, from any thread.
class RecordingFetcher : public IPictureFetcher {
public:
    // The word put before the address tells a download from a file read in the log. The limits and
    // the cancel flag are ignored.
    std::vector<uint8_t> Download(const std::string& address, const PictureLimits&,
                                  const std::atomic<bool>&) override {
        return Answer("download " + address);
    }
    std::vector<uint8_t> ReadFile(const std::string& fileName, const PictureLimits&,
                                  const std::atomic<bool>&) override {
        return Answer("file " + fileName);
    }
    std::vector<std::string> Calls() {
        // The lock is held while the list is copied, as fetches may run on other threads; the
        // caller then reads its copy freely.
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    // Logs the call before throwing as well, so failed fetches are counted too. The search for
    // "missing" has to come before the move, because the text cannot be relied on afterwards.
    std::vector<uint8_t> Answer(std::string call) {
        std::lock_guard lock(mutex_);
        if (call.find("missing") != std::string::npos) {
            calls_.push_back(std::move(call));
            throw RWError(picture_errors::FileNotFound, "File not found");
        }
        calls_.push_back(std::move(call));
        // The default BMP is 96 by 192 pixels, so good loads through this fetcher measure 1.0 by
        // 2.0 inches.
        return test::BmpOf({});
    }

    std::mutex mutex_;
    std::vector<std::string> calls_;
};

// Sets tight limits before a test body runs, 1500 milliseconds and 262144 bytes, so that endless
// and stalled answers fail quickly.
class PictureLoading : public test::ReportingRuntime {
protected:
    test::ScopedSetting timeLimit{"RW_PICTURE_TIMEOUT_MS", std::to_string(kTimeLimitMs)};
    test::ScopedSetting byteLimit{"RW_PICTURE_MAX_BYTES", std::to_string(1 << 18)};
    test::TempFolder folder;

    // Spells out a failed load: NotApplicable and not Failed, outputs set to 0, the expected
    // cause, an answer within 2500 milliseconds and at least one report. An empty source does not
    // fit here, since it brings neither an error nor a report.
    void ExpectNoPicture(const Load& load, int32_t cause) {
        EXPECT_EQ(load.status, RWStatus::NotApplicable);
        EXPECT_FALSE(load.picture);
        EXPECT_EQ(load.height, 0);
        EXPECT_EQ(load.width, 0);
        EXPECT_EQ(load.ErrorNumber(), cause);
        EXPECT_LT(load.elapsedMs, kTimeLimitMs + kSlackMs);
        EXPECT_FALSE(reporter->Records().empty());
    }
};

class WithRecordingFetcher : public PictureLoading {
protected:
    // Declared before the registration that hands it out, so it is made first and destroyed last.
    // The factory returns this same object each time, which lets a test read the calls afterwards.
    std::shared_ptr<RecordingFetcher> fetcher = std::make_shared<RecordingFetcher>();
    ScopedComponent fetcherComponent{clsid::PictureFetcher, [this] { return fetcher; }};
};

TEST_F(PictureLoading, EachFormatLoadsWithItsNaturalSizeInInches) {
    // 96 by 192 pixels at 96 to the inch are 1.0 by 2.0 inches. The picture itself measures in
    // hundredths of a millimetre, 2540 to the inch, hence the 2540 and 5080 below.
    const std::pair<const char*, test::Bytes> files[] = {
        {"a.png", test::PngOf(96, 192)},
        {"a.jpg", test::JpegOf(96, 192)},
        {"a.gif", test::GifOf(96, 192)},
        {"a.bmp", test::BmpOf({})},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const Load load = LoadThroughControl(folder.Write(name, bytes));
        EXPECT_EQ(load.status, RWStatus::Done);
        ASSERT_TRUE(load.picture);
        EXPECT_EQ(load.picture->Width(), 2540);
        EXPECT_EQ(load.picture->Height(), 5080);
        EXPECT_EQ(load.width, 1.0);
        EXPECT_EQ(load.height, 2.0);
        EXPECT_FALSE(load.errorInfo);
    }
    EXPECT_TRUE(reporter->Records().empty());
}

TEST_F(PictureLoading, InchesAreTheSinglePrecisionQuotient) {
    // 1000 / 2540 in single precision, widened to double, is 0.3937007784843445, while the double
    // quotient is about 0.3937007874. EXPECT_EQ compares exactly, so dividing in double precision
    // would fail here.
    EXPECT_EQ(zorRWAsyncRead::InchesFromHimetric(1000), 0.3937007784843445);
    EXPECT_EQ(zorRWAsyncRead::InchesFromHimetric(2540), 1.0);
    EXPECT_EQ(zorRWAsyncRead::InchesFromHimetric(0), 0.0);
}

TEST_F(PictureLoading, AnEmptySourceAnswersTwoAtOnceWithoutAReport) {
    // An empty source gives NotApplicable like a failed load, and the outputs are set to 0, but it
    // is not treated as an error.
    const Load load = LoadThroughControl("");
    EXPECT_EQ(load.status, RWStatus::NotApplicable);
    EXPECT_FALSE(load.picture);
    EXPECT_EQ(load.height, 0);
    EXPECT_EQ(load.width, 0);
    EXPECT_FALSE(load.errorInfo);
    EXPECT_TRUE(reporter->Records().empty());
}

TEST_F(PictureLoading, FilesThatHoldNoWholePictureFailWithTheirCause) {
    mkdir(folder.Path("folder").c_str(), 0700);
    // Opening a fifo for reading normally blocks until there is a writer, so it has to be refused,
    // with the same cause as the folder.
    mkfifo(folder.Path("fifo").c_str(), 0600);
    test::Bytes png = test::PngOf(64, 64);
    // Half the file still begins like a PNG, so recognising the format is not enough: the data has
    // to be complete.
    png.resize(png.size() / 2);
    // large.bmp has 1024 * 512 = 524288 pixels, which passes the 262144 bytes allowed even at one
    // byte a pixel. It fails for its size and not as an invalid picture.
    const std::pair<std::string, int32_t> cases[] = {
        {folder.Path("missing.png").string(), picture_errors::FileNotFound},
        {folder.Path("folder").string(), picture_errors::PathFileAccess},
        {folder.Path("fifo").string(), picture_errors::PathFileAccess},
        {folder.Write("empty.png", {}), picture_errors::InvalidPicture},
        {folder.Write("text.png", {'h', 'e', 'l', 'l', 'o'}), picture_errors::InvalidPicture},
        {folder.Write("cut.png", png), picture_errors::InvalidPicture},
        {folder.Write("large.bmp", test::BmpOf({1024, 512, 24})), picture_errors::SizeLimit},
        // Capitals are no download prefix: the file loader gets the address and finds no file.
        {"HTTP://127.0.0.1/a.png", picture_errors::FileNotFound},
    };
    for (const auto& [source, cause] : cases) {
        SCOPED_TRACE(source);
        ExpectNoPicture(LoadThroughControl(source), cause);
    }
}

// A failed load sets the caller's outputs back, whatever they held.
TEST_F(PictureLoading, EveryCallSetsTheOutputs) {
    zorRWAsyncRead control;
    Load load;
    const std::string good = folder.Write("a.bmp", test::BmpOf({}));
    // The good load fills the outputs with a picture and sizes first, so the empty values after
    // the second call must have been written by that call.
    ASSERT_EQ(control.LoadPicture(load.picture, load.height, load.width, good, load.errorInfo), RWStatus::Done);
    EXPECT_EQ(control.LoadPicture(load.picture, load.height, load.width, folder.Path("none").string(),
                                  load.errorInfo),
              RWStatus::NotApplicable);
    EXPECT_FALSE(load.picture);
    EXPECT_EQ(load.height, 0);
    EXPECT_EQ(load.width, 0);
}

TEST_F(WithRecordingFetcher, DownloadPrefixesAreExactAndTheSourceIsUsedAsItStands) {
    // The lower-case prefixes lead to a download. Capitals, a drive letter, a server share and a
    // leading space all send the source to the file reader. The text arrives unchanged, so the
    // last row shows two spaces: one from the log and one from the source.
    const std::pair<std::string, std::string> cases[] = {
        {"http://host/a.bmp", "download http://host/a.bmp"},
        {"www.host/a.bmp", "download www.host/a.bmp"},
        {"https://host/a.bmp", "download https://host/a.bmp"},
        {"ftp://host/a.bmp", "download ftp://host/a.bmp"},
        {"file:///tmp/a.bmp", "download file:///tmp/a.bmp"},
        {"HTTP://host/a.bmp", "file HTTP://host/a.bmp"},
        {"Www.host/a.bmp", "file Www.host/a.bmp"},
        {"C:\\pictures\\a.bmp", "file C:\\pictures\\a.bmp"},
        {"\\\\server\\share\\a.bmp", "file \\\\server\\share\\a.bmp"},
        {" http://host/a.bmp", "file  http://host/a.bmp"},
    };
    for (const auto& [source, call] : cases) {
        SCOPED_TRACE(source);
        EXPECT_EQ(LoadThroughControl(source).status, RWStatus::Done);
        // Calls pile up over the loop, so the last one belongs to this source.
        EXPECT_EQ(fetcher->Calls().back(), call);
    }
}

// A download that delivers no picture is reported by the completion too; the load fails with
// the delivered cause.
TEST_F(WithRecordingFetcher, AFailedDownloadIsReportedWithItsCause) {
    // The word "missing" in the address makes the recording fetcher throw.
    const Load load = LoadThroughControl("http://host/missing.bmp");
    EXPECT_EQ(load.status, RWStatus::NotApplicable);
    EXPECT_EQ(load.ErrorNumber(), picture_errors::FileNotFound);
    std::vector<std::string> procedures;
    for (const auto& record : reporter->Records()) procedures.push_back(record.className + "." + record.procedureName);
    // The order counts: the completion reports first and the load after it. The reports carry the
    // class name zorAsyncRead, which differs from the name of the C++ class.
    EXPECT_THAT(procedures, testing::ElementsAre("zorAsyncRead.UserControl_AsyncReadComplete",
                                                 "zorAsyncRead.LoadPicture"));
}

class Downloads : public PictureLoading {
protected:
    // Has to stand before the server, because members are initialized in the order of their
    // declaration and the replies are built from these bytes.
    test::Bytes picture = test::PngOf(96, 192);
    // The file behind /to-file holds a good picture, so a refusal there concerns the redirect and
    // not the content. /loop leads back to itself and never reaches a picture. A path that is not
    // listed, such as /nothing-here, ends as a failed download.
    LoopbackHttpServer server{{
        {"/a.png", LoopbackHttpServer::Reply(200, picture)},
        {"/text.png", LoopbackHttpServer::Reply(200, {'<', 'h', 't', 'm', 'l', '>'})},
        {"/endless", LoopbackHttpServer::Endless()},
        {"/stall", LoopbackHttpServer::Stall()},
        {"/to-file", LoopbackHttpServer::Redirect("file://" + folder.Write("secret.png", picture))},
        {"/to-picture", LoopbackHttpServer::Redirect("/a.png")},
        {"/loop", LoopbackHttpServer::Redirect("/loop")},
    }};
};

TEST_F(Downloads, APictureLoadsDirectlyOrThroughARedirect) {
    for (const char* path : {"/a.png", "/to-picture"}) {
        SCOPED_TRACE(path);
        const Load load = LoadThroughControl(server.Url(path));
        EXPECT_EQ(load.status, RWStatus::Done);
        EXPECT_EQ(load.width, 1.0);
        EXPECT_EQ(load.height, 2.0);
    }
    // A local file address is accepted when it is the source itself; the refusal of /to-file in
    // the next test is about being sent to a file by a server.
    EXPECT_EQ(LoadThroughControl("file://" + folder.Write("b.png", picture)).status, RWStatus::Done);
    EXPECT_TRUE(reporter->Records().empty());
}

TEST_F(Downloads, EveryBadAnswerFailsWithinTheTimeLimit) {
    // /endless runs into the byte limit and /stall into the time limit, so these two depend on the
    // small values the fixture sets.
    const std::pair<const char*, int32_t> cases[] = {
        {"/nothing-here", picture_errors::DownloadFailed},
        {"/text.png", picture_errors::InvalidPicture},
        {"/endless", picture_errors::SizeLimit},
        {"/stall", picture_errors::Timeout},
        {"/to-file", picture_errors::RefusedRedirect},
        {"/loop", picture_errors::RefusedRedirect},
    };
    for (const auto& [path, cause] : cases) {
        SCOPED_TRACE(path);
        ExpectNoPicture(LoadThroughControl(server.Url(path)), cause);
    }
}

// "www." addresses have no scheme: the download takes them as http.
TEST_F(Downloads, AnAddressWithoutSchemeIsDownloadedOverHttp) {
    CPictureFetcher fetcher;
    const std::atomic<bool> cancelled{false};
    const std::string address = server.Url("/a.png").substr(std::string("http://").size());
    EXPECT_EQ(fetcher.Download(address, PictureLimits{}, cancelled), picture);
}

TEST_F(Downloads, AnAddressNamingAnotherHostsFileIsRefused) {
    ExpectNoPicture(LoadThroughControl("file://elsewhere/etc/hosts"), picture_errors::RefusedAddress);
}

TEST_F(WithRecordingFetcher, TheFormPassesTheControlsStatusOn) {
    // The form answers with numbers: 1 for Done and 2 for NotApplicable. The recording fetcher
    // supplies a.bmp, so no such file is needed.
    frmRWDialogs form;
    Load load;
    EXPECT_EQ(form.LoadPicture(load.picture, load.height, load.width, "a.bmp", load.errorInfo), 1);
    EXPECT_EQ(load.width, 1.0);
    EXPECT_EQ(form.LoadPicture(load.picture, load.height, load.width, "", load.errorInfo), 2);
}

TEST_F(PictureLoading, TheFormAnswersZeroWhenItsControlCannotBeMade) {
    // A factory that returns null makes the creation fail. The form then answers 0, distinct from
    // the 1 and 2 it passes on from its control, and the single report carries the form's class
    // name.
    ScopedComponent broken{clsid::zorRWAsyncRead, [] { return nullptr; }};
    frmRWDialogs form;
    Load load;
    EXPECT_EQ(form.LoadPicture(load.picture, load.height, load.width, "a.bmp", load.errorInfo), 0);
    EXPECT_EQ(load.ErrorNumber(), errors::CannotCreateComponent);
    ASSERT_EQ(reporter->Records().size(), 1u);
    EXPECT_EQ(reporter->Records()[0].className, "frmDialogs");
}

class ImageSourceDialog : public test::ReportingRuntime {
protected:
    // What the scripted dialog saw of the file dialog it was given.
    std::string proposed;
    std::string filter;
    int32_t flags = 0;

    void Script(CObjectSelectionDialog::Script play) {
        // Wraps the test's script to note the name, filter and flags first, because the script may
        // overwrite the file name. The lambdas hold this, so the registration is kept as a member
        // of the fixture.
        scripted_.emplace(clsid::ObjectSelectionDialog, [this, play] {
            return std::make_shared<CObjectSelectionDialog>(
                [this, play](ICommonDialog& fileDialog, std::shared_ptr<ICallContext>& context) {
                    proposed = fileDialog.FileName();
                    filter = fileDialog.Filter();
                    flags = fileDialog.Flags();
                    return play(fileDialog, context);
                });
        });
    }

    RWStatus Show(std::string& source, ErrorInfoPtr& errorInfo) {
        frmRWDialogs form;
        RWStatus status = RWStatus::Done;
        // source goes in as the proposed name and comes back changed only when the dialog was
        // accepted with another one.
        form.ShowImageSourceDialog(source, errorInfo, status);
        form.Unload();
        return status;
    }

private:
    std::optional<ScopedComponent> scripted_;
};

TEST_F(ImageSourceDialog, ResultsGiveDoneCancelledOrFailed) {
    struct Case {
        int32_t result;
        const char* chosen;
        RWStatus status;
        const char* source;
    };
    // Result 1 takes the chosen name, 0 also counts as Done, 2 is a cancel and 3 a failure that
    // hands on the dialog's own error, 1234. After 2 and 3 the name set in the dialog is dropped
    // and old.bmp stays.
    const Case cases[] = {
        {1, "new.gif", RWStatus::Done, "new.gif"},
        {0, "old.bmp", RWStatus::Done, "old.bmp"},
        {2, "new.gif", RWStatus::NotApplicable, "old.bmp"},
        {3, "new.gif", RWStatus::Failed, "old.bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        Script([&](ICommonDialog& fileDialog, std::shared_ptr<ICallContext>& context) {
            fileDialog.SetFileName(c.chosen);
            if (c.result == 3) context = std::make_shared<ErrorInfo>(1234, "the dialog broke", "dialog");
            return c.result;
        });
        std::string source = "old.bmp";
        ErrorInfoPtr errorInfo;
        EXPECT_EQ(Show(source, errorInfo), c.status);
        EXPECT_EQ(source, c.source);
        EXPECT_EQ(proposed, "old.bmp");
        EXPECT_EQ(filter, "Bitmap (*.bmp)|*.bmp|JPEG (*.jpeg, *.jpg)|*.jpeg; *jpg|GIF (*.gif)|*.gif");
        EXPECT_EQ(flags, 4);
        EXPECT_EQ(errorInfo ? errorInfo->Number() : 0, c.result == 3 ? 1234 : 0);
    }
    // A dialog that ran and failed is not reported here; its error just goes to the caller. A
    // dialog that cannot be created, as in the next test, is reported.
    EXPECT_TRUE(reporter->Records().empty());
}

TEST_F(ImageSourceDialog, AMissingOutsideDialogFailsWithAReport) {
    ScopedComponent missing{clsid::ObjectSelectionDialog, [] { return nullptr; }};
    std::string source = "old.bmp";
    ErrorInfoPtr errorInfo;
    EXPECT_EQ(Show(source, errorInfo), RWStatus::Failed);
    EXPECT_EQ(source, "old.bmp");
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(errorInfo->Number(), errors::CannotCreateComponent);
    EXPECT_EQ(reporter->Records().size(), 1u);
}

TEST_F(ImageSourceDialog, TheHeadlessDialogCancels) {
    // No script is registered in this test, so the default dialog answers as cancelled without
    // anyone at a screen.
    std::string source = "old.bmp";
    ErrorInfoPtr errorInfo;
    EXPECT_EQ(Show(source, errorInfo), RWStatus::NotApplicable);
    EXPECT_EQ(source, "old.bmp");
}

// Runs the cache over the recording fetcher, so a hit shows as a load that adds no call.
class PictureCache : public WithRecordingFetcher {
protected:
    CRWPictureCache cache;

    int32_t Load(const std::string& source) {
        PictureDispPtr picture;
        double height = 0;
        double width = 0;
        ErrorInfoPtr errorInfo;
        return cache.LoadPicture(picture, height, width, source, errorInfo);
    }
};

TEST_F(PictureCache, ASourceLoadedAgainIsFetchedOnceAndFailuresAreNotKept) {
    EXPECT_EQ(Load("logo.bmp"), 1);
    EXPECT_EQ(Load("logo.bmp"), 1);
    EXPECT_EQ(Load("./logo.bmp"), 1);  // exact text: another source
    EXPECT_EQ(Load("missing.bmp"), 2);
    EXPECT_EQ(Load("missing.bmp"), 2);
    // Two loads of logo.bmp made one call, while two of missing.bmp made two, so a failure is
    // tried again the next time. The count of 2 below stands for the two spellings of the logo.
    EXPECT_THAT(fetcher->Calls(), testing::ElementsAre("file logo.bmp", "file ./logo.bmp", "file missing.bmp",
                                                       "file missing.bmp"));
    EXPECT_EQ(cache.Count(), 2u);
}

TEST_F(PictureCache, PastItsBudgetTheLeastRecentlyUsedPictureGoes) {
    // What one picture is reckoned to take from the budget. With twice this amount two pictures
    // fit and a third pushes one out.
    const int64_t one = static_cast<int64_t>(test::BmpOf({}).size()) + 8;
    CRWPictureCache small(2 * one);
    PictureDispPtr picture;
    double height = 0;
    double width = 0;
    ErrorInfoPtr errorInfo;
    // a1 and b1 are fetched and fill the budget. The second a1 is a hit and leaves b1 as the one
    // unused longest, so c1 pushes b1 out, a1 is a hit again and b1 has to be fetched once more.
    // Six loads make four calls; dropping the picture loaded first would have cost a1 instead.
    for (const char* source : {"a1.bmp", "b1.bmp", "a1.bmp", "c1.bmp", "a1.bmp", "b1.bmp"}) {
        EXPECT_EQ(small.LoadPicture(picture, height, width, source, errorInfo), 1);
    }
    EXPECT_THAT(fetcher->Calls(), testing::ElementsAre("file a1.bmp", "file b1.bmp", "file c1.bmp", "file b1.bmp"));
    EXPECT_LE(small.Bytes(), 2 * one);
}

TEST_F(PictureCache, ABatchFetchesEachDistinctSourceOnceAndAnswersInOrder) {
    // Kept beforehand, so the batch meets a hit next to a duplicate, an empty source and a
    // failure.
    EXPECT_EQ(Load("kept.bmp"), 1);
    const auto results = cache.LoadPictures({"a.bmp", "", "kept.bmp", "a.bmp", "http://h/b.bmp", "missing.bmp"});
    ASSERT_EQ(results.size(), 6u);
    // There is one answer for each entry asked, at the same index, duplicates and the empty source
    // included.
    const std::vector<int32_t> expected = {1, 2, 1, 1, 1, 2};
    for (size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(results[i].status, expected[i]);
        EXPECT_EQ(results[i].picture != nullptr, expected[i] == 1);
        EXPECT_EQ(results[i].width, expected[i] == 1 ? 1.0 : 0.0);
    }
    // The duplicate shares the picture object of the first a.bmp instead of getting its own.
    EXPECT_EQ(results[0].picture, results[3].picture);
    EXPECT_EQ(results[5].errorInfo->Number(), picture_errors::FileNotFound);
    EXPECT_FALSE(results[1].errorInfo);
    auto calls = fetcher->Calls();
    // The fetches of a batch may be logged in any order, so they are sorted before the comparison.
    // The first call is left in place, as kept.bmp was loaded before the batch.
    std::sort(calls.begin() + 1, calls.end());
    EXPECT_THAT(calls, testing::ElementsAre("file kept.bmp", "download http://h/b.bmp", "file a.bmp",
                                            "file missing.bmp"));
    // missing.bmp is reported and the empty source is not.
    EXPECT_EQ(reporter->Records().size(), 1u);
    // A batch fills the cache too: this load adds no fifth call.
    EXPECT_EQ(Load("a.bmp"), 1);
    EXPECT_EQ(fetcher->Calls().size(), 4u);
}

TEST_F(Downloads, ABatchOfStalledSourcesReturnsWithinTheTimeLimit) {
    CRWPictureCache cache;
    const auto start = Clock::now();
    // The stalled source comes first and uses up its 1500 milliseconds, and the second must still
    // deliver its picture. The batch has 2500 in all, room for one time limit but not for two.
    const auto results = cache.LoadPictures({server.Url("/stall"), server.Url("/a.png")});
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(kTimeLimitMs + kSlackMs));
    EXPECT_EQ(results[0].errorInfo->Number(), picture_errors::Timeout);
    EXPECT_EQ(results[1].status, 1);
}

}  // namespace
}  // namespace rw
