/*
 * Checks how a layout's body and the units of a grouping level follow the server's definition
 * nodes. The tests prepare nodes through the fixture's builder and `banded`, wrap them with
 * NewBody, NewLevel or Chain, and compare the model with the node's entries after loading or
 * saving. The XML tests write a part, end the object it came from and read the text back. Calls
 * share errorInfo and status, so status speaks only for the latest call that was handed it.
 */
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "data/CRWSort.h"
#include "data/CRWSorts.h"
#include "layout/LevelsFixture.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw::test {
namespace {

using Body = Levels;
using GroupUnits = Levels;

// The query result is used unchecked, so pass only a node that offers ISortListOwner, such as a
// field group.
std::shared_ptr<ISortList> SortListOf(const std::shared_ptr<IDefinitionNode>& node) {
    return QueryInterface<ISortListOwner>(node)->Sorts();
}

TEST_F(Body, LoadsItsSectionsAndSavingMakesTheFieldGroupOfItsSorts) {
    const auto detail = NewBody(layout->groups->ID());
    EXPECT_EQ(detail->COMKey(), banded.body.Key());
    ASSERT_TRUE(detail->DetailHeader() && detail->Detail() && detail->DetailFooter());
    EXPECT_EQ(detail->Sorts()->Count(), 0);
    EXPECT_FALSE(detail->Group());
    EXPECT_EQ(detail->Layout(), layout);
    // Loading creates nothing on the server: the detail node is still childless here, and the
    // field group expected below is made by Save.
    EXPECT_EQ(banded.detail.Node()->ChildCount(), 0);

    // The third argument is the direction; false comes back as Direction() false on the server's
    // entry.
    detail->Sorts()->Add(builder.AddAttribute("Region"), Variant(), false, 1);
    detail->Save(errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    const auto fieldGroup = banded.detail.Node()->FirstChild();
    ASSERT_TRUE(fieldGroup);
    EXPECT_EQ(fieldGroup->NodeType(), 4);
    ASSERT_EQ(SortListOf(fieldGroup)->Count(), 1);
    EXPECT_FALSE(SortListOf(fieldGroup)->Item(1)->Direction());
}

TEST_F(Body, DetailSortsComeFromTheEntriesTheirSortTypeNames) {
    const auto fieldGroup = banded.detail.FieldGroup().Node();
    const auto list = SortListOf(fieldGroup);
    const auto region = builder.AddAttribute("Region");
    const auto revenue = builder.AddObject(server::kTypeMetric, "Revenue");
    // The first argument of Add is the sort type, and it decides which object is read from the
    // entry: 3 goes with an attribute here, 4 with a metric.
    list->Add(3, 0)->SetAttribute(region);
    auto metric = list->Add(4, 0);
    metric->SetMetric(revenue);
    metric->SetDirection(false);
    list->Add(99, 0)->SetAttribute(region);  // no sort type the body knows
    const auto detail = NewBody(layout->groups->ID());
    const auto sorts = detail->Sorts();
    // Three entries give two sorts, because the one of type 99 is passed over even though it
    // carries an attribute.
    ASSERT_EQ(sorts->Count(), 2);
    EXPECT_EQ(sorts->Item(1)->VKBObject(), region);
    // No direction was set on this entry, so ascending is the default.
    EXPECT_TRUE(sorts->Item(1)->Ascending());
    EXPECT_EQ(sorts->Item(2)->VKBObject()->ID(), revenue->ID());
    EXPECT_FALSE(sorts->Item(2)->Ascending());
}

TEST_F(Body, FragmentWritesFlagsSortsAndSectionsAndReadsBack) {
    const auto detail = NewBody(layout->groups->ID());
    const std::string plain = XmlOf(*detail);
    // rfind with position 0 can match only at the start, which makes this a prefix check: an
    // element without flags, then the sort list.
    EXPECT_EQ(plain.rfind("<eP/><eSs", 0), 0u) << plain;
    const std::regex section("<eSe ");
    // A default-constructed iterator marks the end, so the distance is the number of matches:
    // header, detail and footer. The space in the pattern keeps out longer element names that
    // begin the same way.
    EXPECT_EQ(std::distance(std::sregex_iterator(plain.begin(), plain.end(), section), std::sregex_iterator()), 3);

    detail->SetRenderChildrenHorizontally(true);
    detail->Sorts()->Add(builder.AddAttribute("Region"), Variant(), false, 1);
    detail->Sorts()->Item(1)->SetIsValid(true);  // no default dataset to validate against
    const std::string written = XmlOf(*detail);
    // One setter was called, yet two flags are written; the reread body must report both.
    EXPECT_EQ(written.rfind("<eP aRCH=\"True\" aRDH=\"True\"/>", 0), 0u) << written;
    // The sections keep their recorded IDs when read back, so the first body has to give them up
    // in the registry before the second one loads.
    detail->Terminate(TerminateMode::GroupLevel);

    auto reread = std::make_shared<CRWBody>();
    reread->Construct(*document, std::string(), errorInfo, status);
    Register(reread, layout->groups->ID());
    reread->SetCOMKey(banded.body.Key());
    XMLDOMDocument xml;
    // The fragment is a run of sibling elements, while an XML document needs a single root, hence
    // the wrapper.
    reread->LoadFromXML(Parse(xml, "<eGs>" + written + "</eGs>"), errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_TRUE(reread->RenderChildrenHorizontally());
    EXPECT_TRUE(reread->RepeatDetailHeader());
    // The sort list and its sorts take new IDs; the sections keep the recorded ones.
    const std::string rereadXml = XmlOf(*reread);
    EXPECT_EQ(rereadXml.substr(rereadXml.find("</eSs>")), written.substr(written.find("</eSs>")));
    ASSERT_EQ(reread->Sorts()->Count(), 1);
    EXPECT_EQ(reread->Sorts()->Item(1)->VKBObject()->Name(), "Region");
    EXPECT_FALSE(reread->Sorts()->Item(1)->Ascending());
}

TEST_F(Body, TerminateTakesItsPartsOutOfTheRegistry) {
    const auto detail = NewBody(layout->groups->ID());
    // The IDs are copied as strings beforehand, so the lookups below don't go through parts that
    // have been terminated.
    const std::string sectionId = detail->Detail()->ID(), sortsId = detail->Sorts()->ID();
    detail->Terminate(TerminateMode::Layout);
    for (const std::string& id : {detail->ID(), sectionId, sortsId}) EXPECT_FALSE(Storage().GetObject(id)) << id;
}

TEST_F(GroupUnits, LoadGivesEachUnitTheEntryAtItsPositionOrNone) {
    const auto region = builder.AddAttribute("Region"), city = builder.AddAttribute("City");
    // These nodes carry no sort entries, so each unit makes its sort from the object it groups by.
    const auto withoutEntries = Chain({3}, {region, city})[0]->Units();
    ASSERT_EQ(withoutEntries->Count(), 2);
    EXPECT_EQ(withoutEntries->ItemByIndex(1)->Sort()->VKBObject(), region);
    EXPECT_EQ(withoutEntries->ItemByIndex(2)->Sort()->VKBObject(), city);
    // Positions start at 1. With two units, 0 and 3 fall just outside the range and give null
    // instead of raising.
    EXPECT_FALSE(withoutEntries->ItemByIndex(0));
    EXPECT_FALSE(withoutEntries->ItemByIndex(3));

    auto node = banded.content.GroupBy({region, city});
    // One entry for two units: position 1 makes Region descending, while City finds nothing at
    // position 2 and falls back to an ascending sort on its own object.
    auto entry = node.Node()->Sorts()->Add(3, 0);
    entry->SetAttribute(region);
    entry->SetDirection(false);
    const auto oneEntry = NewLevel(layout->ID(), node.Node())->Units();
    ASSERT_EQ(oneEntry->Count(), 2);
    EXPECT_FALSE(oneEntry->ItemByIndex(1)->Sort()->Ascending());
    EXPECT_EQ(oneEntry->ItemByIndex(2)->Sort()->VKBObject(), city);
    EXPECT_TRUE(oneEntry->ItemByIndex(2)->Sort()->Ascending());
}

TEST_F(GroupUnits, SaveAfterARemovalLeavesNoEntryOfTheRemovedUnit) {
    const auto region = builder.AddAttribute("Region"), city = builder.AddAttribute("City");
    const auto level = Chain({3}, {region, city})[0];
    // The unit is terminated directly, not removed through its collection, so it must leave the
    // collection by itself for Save to write City alone, now in position 1.
    level->Units()->ItemByIndex(1)->Terminate(TerminateMode::GroupLevel);
    level->Save(errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    const auto list = nodes[0]->Sorts();
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->Item(1)->Attribute(), city);
}

TEST_F(GroupUnits, ExistsComparesTheObjectIDExactly) {
    // The two IDs differ only in case, so a comparison that ignored case would find `other` in the
    // units.
    const auto region = builder.AddAttribute("Region", "ABC1"), other = builder.AddAttribute("Other", "abc1");
    const auto units = Chain({3}, {region})[0]->Units();
    bool found = false;
    units->Exists(other, found, errorInfo, status);
    EXPECT_FALSE(found);
    units->Exists(region, found, errorInfo, status);
    EXPECT_TRUE(found);
}

TEST_F(GroupUnits, AddFromXMLAddsTheUnitOnTheServerOrLeavesNothing) {
    const auto region = builder.AddAttribute("Region"), city = builder.AddAttribute("City");
    const auto level = Chain({3}, {region})[0];
    const auto source = Chain({3}, {city})[0];
    CRWStringConcatenator buffer;
    buffer.Initialize(1000, errorInfo, status);
    source->Units()->ItemByIndex(1)->SaveToXML(buffer, errorInfo, status);
    std::string text = buffer.GetString();
    // From here on only the XML is left of the source unit; the add has to build its copy from
    // that text.
    source->Terminate(TerminateMode::GroupLevel);
    XMLDOMDocument xml;
    const XMLDOMElement element = Parse(xml, text);

    const std::string key = level->COMKey();
    // An unknown key makes the server's part of the add fail. The model must then be as before: no
    // unit handed out and still one in the list.
    level->SetCOMKey("no such node");
    std::shared_ptr<CRWGroupUnit> unit;
    level->Units()->AddFromXML(element, unit, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_FALSE(unit);
    EXPECT_EQ(level->Units()->Count(), 1);

    // The same element succeeds once the key is back, which also shows that the failed attempt
    // left nothing behind to block it.
    level->SetCOMKey(key);
    level->Units()->AddFromXML(element, unit, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(level->Units()->ItemByIndex(2), unit);
    EXPECT_EQ(nodes[0]->GroupByUnits()->Count(), 2);
    EXPECT_EQ(level->Caption(), "Region, City");
}

TEST_F(GroupUnits, AnEmptyUnitsElementGivesNoUnits) {
    // The level is loaded from no node; it serves only as the registered parent of the units.
    const auto level = NewLevel(layout->groups->ID(), nullptr);
    auto units = std::make_shared<CRWGroupUnits>();
    units->Construct(*document, "U1", errorInfo, status);
    Register(units, level->ID());
    XMLDOMDocument xml;
    units->LoadFromXML(Parse(xml, "<eGUs aID=\"U1\"/>"), errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(units->Count(), 0);
    units->Terminate(TerminateMode::WholeDocument);
    EXPECT_FALSE(Storage().GetObject("U1"));
}

}  // namespace
}  // namespace rw::test
