/*
 * Checks, to the letter, the address RWGenerateHyperlink makes for a report. Expected texts are
 * put together from the fixture's BaseAddress, then the part for the prompt mode, then one key for
 * each attribute found. The fixture's settings keep the default page in force unless a test
 * overrides them, and a failure shows as an empty address.
 */
#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "HyperlinkFixture.h"
#include "hyperlinks/modRWHyperlink.h"
#include "platform/server/CServerObject.h"

namespace rw {
namespace {

class HyperlinkGeneration : public test::HyperlinkDocument {
protected:
    std::string Generate(int32_t mode, const KeyedCollection* attributes) {
        return RWGenerateHyperlink(*document, sales, mode, attributes);
    }
    KeyedCollection Attributes(std::initializer_list<std::string> guids) {
        KeyedCollection list;
        // The GUID is both item and key, just as the fixture fills a link's own Attributes.
        for (const auto& guid : guids) list.Add(Variant(guid), guid);
        return list;
    }
};

TEST_F(HyperlinkGeneration, TheQueryFollowsThePromptModeAndTheAttributesFound) {
    const std::string regionKey = "&elementsPromptAnswers={&[Region]@GUID};{&[Region]@ElementID}";
    const std::string yearKey = "&elementsPromptAnswers={&[Year]@GUID};{&[Year]@ElementID}";
    const KeyedCollection both = Attributes({region->ID(), year->ID()});
    const KeyedCollection unknownFirst = Attributes({"NO-SUCH-GUID", region->ID()});
    const KeyedCollection none;
    // Modes 1 and 2 each add their own part, while 0 and 7 add none. A null and an empty
    // collection give the same address, and an unknown GUID is skipped without losing the Region
    // key after it.
    const struct {
        int32_t mode;
        const KeyedCollection* attributes;
        std::string expected;
    } cases[] = {
        {0, nullptr, ""},
        {0, &none, ""},
        {1, &both, "&originMessageID={&DOCUMENTMESSAGEID}" + regionKey + yearKey},
        {2, &unknownFirst, "&promptsAnswerXML={&PROMPTXML}" + regionKey},
        {7, &both, regionKey + yearKey},
    };
    for (const auto& c : cases) {
        const std::string generated = Generate(c.mode, c.attributes);
        EXPECT_EQ(generated, BaseAddress("Sales") + c.expected) << c.mode;
        // A stored address is compared with a fresh one, so the same input gives the same text.
        EXPECT_EQ(Generate(c.mode, c.attributes), generated);
    }
}

TEST_F(HyperlinkGeneration, NamesGoInAsTheyAre) {
    sales->SetName("Sales & [Costs] %1");
    year->SetName("Fiscal year");
    const KeyedCollection attributes = Attributes({year->ID()});
    EXPECT_EQ(Generate(0, &attributes),
              BaseAddress("Sales & [Costs] %1") +
                  "&elementsPromptAnswers={&[Fiscal year]@GUID};{&[Fiscal year]@ElementID}");
}

TEST_F(HyperlinkGeneration, ThePageComesFromTheSettings) {
    const std::string file = ::testing::TempDir() + "hyperlink-preferences.ini";
    // Holds a comment, another setting and blanks around the value; the address expected below
    // starts with the bare value.
    std::ofstream(file) << "# designer\nRulerUnit=1\nReportPageURL = https://reports.example.test/run \n";
    // What follows the default page is put behind another page unchanged, even behind one that
    // already has a query such as "?lang=en".
    const std::string query = BaseAddress("Sales").substr(std::string(kDefaultReportPageURL).size());
    {
        test::ScopedSetting preferences("RW_PREFERENCES_FILE", file);
        EXPECT_EQ(Generate(0, nullptr), "https://reports.example.test/run" + query);
        // Set while the file still names a page: the variable wins.
        test::ScopedSetting variable("RW_REPORT_PAGE_URL", "http://intranet/exec?lang=en");
        EXPECT_EQ(Generate(0, nullptr), "http://intranet/exec?lang=en" + query);
    }
    std::remove(file.c_str());
    // A file that is named but missing gives no address, not the default page.
    test::ScopedSetting missing("RW_PREFERENCES_FILE", file);
    EXPECT_EQ(Generate(0, nullptr), "");
}

TEST_F(HyperlinkGeneration, AnUnreadableNameGivesNoAddressAtAll) {
    const KeyedCollection attributes = Attributes({region->ID()});
    region->MarkDeleted();  // the server finds it no more: it is skipped
    EXPECT_EQ(Generate(1, &attributes), BaseAddress("Sales") + "&originMessageID={&DOCUMENTMESSAGEID}");
    // An attribute that cannot be found costs only its key, but without the report's name there is
    // no address.
    sales->MarkDeleted();
    EXPECT_EQ(Generate(0, nullptr), "");
    EXPECT_EQ(RWGenerateHyperlink(*document, nullptr, 0, nullptr), "");
    // The caller sees just an empty string; the cause goes to the reporter under the procedure's
    // name.
    ASSERT_FALSE(reporter->Records().empty());
    EXPECT_EQ(reporter->Records().back().procedureName, "RWGenerateHyperlink");
}

}  // namespace
}  // namespace rw
