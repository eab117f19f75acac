/*
 * Checks the components a host hands out, each obtained through CreateComponent or through the
 * host's services and used by its interface. The first tests cover fresh objects, lists,
 * identifiers and colours. The preferences tests go through the process environment: a test sets
 * variables and perhaps writes a file, then Read creates a new reader that takes them in during
 * Initialize. Since the environment is shared by the whole process, the fixture clears its
 * variables before and after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "platform/host/CPreferencesReader.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/IHostApplication.h"
#include "reportwriting/IIdGenerator.h"
#include "reportwriting/IPreferencesReader.h"
#include "reportwriting/RWError.h"

namespace rw {
namespace {

// The application object is a temporary that is not kept here, so callers hold the services alone.
std::shared_ptr<IHostServices> Services() {
    return CreateComponent<IHostApplication>(clsid::HostApplication)->Services();
}

TEST(HostServices, EachRequestGivesANewEmptyObject) {
    auto services = Services();
    auto first = services->NewKeyedObjectTree(0);
    auto second = services->NewKeyedObjectTree(0);
    EXPECT_NE(first, second);
    first->AddRoot("R1", nullptr);
    second->AddRoot("R1", nullptr);  // a tree of its own: no clash
    // Both results live until the end of the statement, so different addresses do mean different
    // objects.
    EXPECT_NE(services->UndoManager(), services->UndoManager());
    EXPECT_FALSE(services->NewObserverRegistry()->IsLocked());
    EXPECT_EQ(services->NewObjectList()->Count(), 0);
    auto event = services->NewEvent(13, nullptr);
    EXPECT_EQ(event->EventId(), 13);
    EXPECT_EQ(event->Params(), nullptr);
}

TEST(HostServices, ListsKeepWhatIsAddedInOrder) {
    auto factory = CreateComponent<INameValueListFactory>(clsid::NameValueListFactory);
    auto params = factory->NewList();
    params->Add("PARAM_FIELDID", "R7");
    params->Add("PARAM_OLDVALUE", 10);
    // A repeated name is accepted and counted, but Item goes on answering with the first entry,
    // R7.
    params->Add("PARAM_FIELDID", "R8");
    EXPECT_EQ(params->Count(), 3);
    EXPECT_EQ(params->Item("PARAM_FIELDID"), Variant("R7"));
    EXPECT_EQ(params->Item("PARAM_OLDVALUE"), Variant(10));
    EXPECT_TRUE(params->Item("PARAM_GROUPCAPTION").IsEmpty());  // absent: Empty, no failure
    // A long list answers alike: the first entry of a name, Empty for one it lacks.
    for (int32_t i = 0; i < 20; ++i) params->Add(std::string("P").append(std::to_string(i % 10)), i);
    // The 3 entries from before and 20 new ones. The new names run from P0 to P9, each added
    // twice.
    EXPECT_EQ(params->Count(), 23);
    EXPECT_EQ(params->Item("PARAM_FIELDID"), Variant("R7"));
    // P9 was added with 9 and again with 19; the first one counts. P10 does not occur, because the
    // names use i % 10.
    EXPECT_EQ(params->Item("P9"), Variant(9));
    EXPECT_TRUE(params->Item("P10").IsEmpty());

    auto ids = factory->NewIdList(0);
    ids->Add("R3");
    ids->Add("R2");
    // Positions count from 1, so R2, added second, is item 2. Position 3 here and position 0 below
    // lie outside and throw.
    EXPECT_EQ(ids->Item(2), "R2");
    EXPECT_THROW(ids->Item(3), RWError);
    auto properties = factory->NewPropertyIdList(0);
    properties->Add(219);
    EXPECT_EQ(properties->Item(1), 219);
    auto objects = Services()->NewObjectList();
    objects->Add(ids);
    EXPECT_EQ(objects->Item(1), ids);
    EXPECT_THROW(objects->Item(0), RWError);
}

TEST(HostServices, IdsAreNeverHandedOutTwice) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        // A new generator each time, as the library makes one per call.
        const auto id = CreateComponent<IIdGenerator>(clsid::IdGenerator)->NewId();
        EXPECT_EQ(id.size(), 38u);
        // insert reports false in `second` when the identifier is already in the set, which is how
        // a repeat would show.
        EXPECT_TRUE(seen.insert(id).second) << id;
    }
}

TEST(HostServices, ColourConvertsBetweenValueAndComponents) {
    auto color = Services()->NewColor();
    color->SetOleColor(0x00336699);
    // Red is the lowest byte and blue the third, so 0x00336699 reads as red 0x99, green 0x66, blue
    // 0x33.
    EXPECT_EQ(color->Red(), 0x99);
    EXPECT_EQ(color->Green(), 0x66);
    EXPECT_EQ(color->Blue(), 0x33);
    color->SetRGB(255, 128, 0);
    EXPECT_EQ(color->OleColor(), 0x000080FF);
    color->SetRGB(300, -5, 17);  // clamped
    // 300 becomes 255, -5 becomes 0 and 17 is 0x11, which gives blue 0x11, green 0, red 0xFF.
    EXPECT_EQ(color->OleColor(), 0x001100FF);
    color->SetOleColor(static_cast<int32_t>(0x8000000F));  // a system colour: its low bytes
    EXPECT_EQ(color->OleColor(), 0x0F);
}

class PreferencesReader : public ::testing::Test {
protected:
    PreferencesReader() {
        // Clears what the calling shell may have set, which would otherwise override the defaults
        // and the file.
        for (const char* name : kVariables) unsetenv(name);
    }
    ~PreferencesReader() override {
        for (const char* name : kVariables) unsetenv(name);
    }

    std::string WriteFile(const std::string& text) {
        const std::string path = testing::TempDir() + "rw-preferences.ini";
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is returned. Each call overwrites the same file.
        std::ofstream(path) << text;
        return path;
    }

    // The ruler unit and grid size read, or -99 each when Initialize failed.
    std::pair<int32_t, int32_t> Read(ErrorInfoPtr& errorInfo) {
        auto reader = CreateComponent<IPreferencesReader>(clsid::PreferencesReader);
        // Starts as Done, so a failure is seen only if Initialize changes it.
        RWStatus status = RWStatus::Done;
        reader->Initialize(nullptr, errorInfo, status);
        if (status != RWStatus::Done) return {-99, -99};
        auto group = reader->Root()->Group();
        return {group->RulerUnit(), group->GridSize()};
    }

    static constexpr const char* kVariables[] = {"RW_PREFERENCES_FILE", "RW_RULER_UNIT",
                                                 "RW_GRID_SIZE"};
    ErrorInfoPtr errorInfo;
};

TEST_F(PreferencesReader, AbsentSettingsGiveTheDefaults) {
    EXPECT_EQ(Read(errorInfo), std::make_pair(CPreferencesReader::kRulerFollowsSystem,
                                              CPreferencesReader::kGridMedium));
    for (const char* name : kVariables) setenv(name, "", 1);  // set but empty counts as absent
    EXPECT_EQ(Read(errorInfo), std::make_pair(CPreferencesReader::kRulerFollowsSystem,
                                              CPreferencesReader::kGridMedium));
}

TEST_F(PreferencesReader, TheFileIsReadAndTheEnvironmentWins) {
    // The text mixes a comment line, spaces around the equals sign, an unknown name and a blank
    // line; none of them may disturb the two settings. setenv copies the path, so the temporary
    // string may go afterwards.
    setenv("RW_PREFERENCES_FILE",
           WriteFile("# designer\nRulerUnit = 1\nGridSize=2\nOther=x\n\n").c_str(), 1);
    EXPECT_EQ(Read(errorInfo), std::make_pair(1, 2));
    // 0 is a real value, not an absent one: it replaces the file's 2, while the ruler unit still
    // comes from the file.
    setenv("RW_GRID_SIZE", "0", 1);
    EXPECT_EQ(Read(errorInfo), std::make_pair(1, 0));
}

TEST_F(PreferencesReader, UnreadableSettingsFailTheInitialisation) {
    setenv("RW_PREFERENCES_FILE", "/nonexistent/rw-preferences.ini", 1);
    // A file that is named but cannot be opened fails the initialisation; the defaults do not step
    // in.
    EXPECT_EQ(Read(errorInfo).first, -99);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(errorInfo->Number(), 53);

    // With the file variable gone, only the unreadable number can cause the next failure.
    // `errorInfo` still holds the first error, so the second one must replace it for its number to
    // match.
    unsetenv("RW_PREFERENCES_FILE");
    setenv("RW_RULER_UNIT", "inches", 1);
    EXPECT_EQ(Read(errorInfo).first, -99);
    EXPECT_EQ(errorInfo->Number(), errors::TypeMismatch);

    auto reader = CreateComponent<IPreferencesReader>(clsid::PreferencesReader);
    EXPECT_THROW(reader->Root(), RWError);  // not initialised
}

}  // namespace
}  // namespace rw
