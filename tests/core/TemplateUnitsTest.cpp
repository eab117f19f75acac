/*
 * Checks how templates are filled from a list of objects or from a report, how the objects are
 * read back from the units, and how dataset units and autostyles are chosen. GetNewTemplateObject
 * writes into a template, and GetTemplateUnitObjects reads such a template again. GetDatasetUnits
 * makes the selection that also decides which units a report gives a template. Small helpers turn
 * lists, units and the chosen style into short texts, so that order, grouping and omissions all
 * show in one comparison.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/modCommonFunctions.h"
#include "platform/server/CAutostyle.h"
#include "platform/server/CFolder.h"
#include "platform/server/CReportTemplateUnit.h"
#include "platform/server/CServerBuilder.h"
#include "platform/server/CTemplate.h"
#include "platform/server/CUnitPrompt.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "support/ReportingRuntime.h"

namespace rw {
namespace {

using Objects = std::vector<std::shared_ptr<IServerObject>>;

// A server with objects of every unit kind, a template to fill and a grid autostyle.
class TemplateUnits : public test::ReportingRuntime {
protected:
    // The name is passed as the ID as well, which is why the expected texts can be written with
    // names. The subtype matters to the dataset selection, where an attribute of an unsuitable one
    // is left out.
    std::shared_ptr<server::CServerObject> Add(int32_t type, const std::string& name, int32_t subtype = 0) {
        auto object = builder.AddObject(type, name, name);
        object->SetSubtype(subtype);
        return object;
    }
    std::shared_ptr<IServerObjectList> List(const Objects& objects) {
        auto list = CreateComponent<IServerObjectList>(clsid::ServerObjectList);
        for (const auto& object : objects) list->Add(object);
        return list;
    }
    // A null list gives the same empty text as an empty one, so tests that care about the
    // difference check the pointer first.
    static std::string IDs(const std::shared_ptr<IServerObjectList>& list) {
        std::string text;
        for (int32_t position = 1; list && position <= list->Count(); ++position)
            text.append(text.empty() ? "" : " ").append(list->Item(Variant(position))->ID());
        return text;
    }
    // The template's units as "kind:objects", e.g. "1:A1 3:M1,M2".
    static std::string Describe(server::CTemplate& filled) {
        std::string text;
        for (const auto& entry : filled.Units()) {
            auto unit = std::dynamic_pointer_cast<server::CReportTemplateUnit>(entry);
            text.append(text.empty() ? "" : " ").append(std::to_string(unit->UnitType())).append(":");
            // Ends at the first place that gives null. A metrics unit has several places, the
            // other units in these tests have one.
            for (std::size_t place = 0; unit->Place(place); ++place)
                text.append(place ? "," : "").append(unit->Place(place)->ItemObject()->ID());
        }
        return text;
    }
    std::string SelectedStyle() {
        // A missing set or property reads as an empty text, which the tests take to mean that no
        // autostyle was applied.
        const auto set = target->Sets()->Named("Template Formatting");
        const auto property = set ? set->Find("SelectedAutostyleID") : nullptr;
        return property ? property->Value().ToString() : "";
    }

    // Declared first because the session, the template and the objects below are all made from it
    // while the fixture is being built.
    server::CServerBuilder builder;
    std::shared_ptr<IServerSession> session = builder.NewSession();
    std::shared_ptr<server::CTemplate> target =
        std::static_pointer_cast<server::CTemplate>(builder.AddObject(server::kTypeTemplate, "T"));
    std::shared_ptr<server::CServerObject> style = builder.AddObject(server::kTypeAutostyle, "Style", "STYLE");
    std::shared_ptr<server::CServerObject> a1 = Add(server::kTypeAttribute, "A1", 3072);
    std::shared_ptr<server::CServerObject> a2 = Add(server::kTypeAttribute, "A2", 3072);
    std::shared_ptr<server::CServerObject> m1 = Add(server::kTypeMetric, "M1", 1024);
    std::shared_ptr<server::CServerObject> m2 = Add(server::kTypeMetric, "M2", 1024);
    std::shared_ptr<server::CServerObject> m3 = Add(server::kTypeMetric, "M3", 1024);
    std::shared_ptr<server::CServerObject> d1 = Add(server::kTypeDimension, "D1");
    std::shared_ptr<server::CServerObject> g1 = Add(server::kTypeCustomGroup, "G1", 257);
    std::shared_ptr<server::CServerObject> c1 = Add(server::kTypeConsolidation, "C1", 12032);
    std::shared_ptr<server::CServerObject> r1 = Add(server::kTypeReport, "R1");
    ErrorInfoPtr errorInfo;
};

TEST_F(TemplateUnits, EachSourceObjectGetsTheUnitOfItsTypeAndAllMetricsShareOne) {
    struct Case {
        const char* what;
        Objects source;
        bool styled;
        const char* units;
    };
    // Each object gets a unit of its own in source order, except that metrics share a single unit
    // placed last: A1, M1, A2, M2, M3 becomes two attribute units and then one with M1, M2, M3.
    // Reports are passed over, repeated attributes are not merged, and no metrics unit appears
    // without a metric. An empty list still gets its style.
    const std::vector<Case> cases = {
        {"two attributes, three metrics", {a1, m1, a2, m2, m3}, false, "1:A1 1:A2 3:M1,M2,M3"},
        {"no metrics: no metrics unit", {a1, g1}, false, "1:A1 4:G1"},
        {"a report is no unit", {r1, a1}, false, "1:A1"},
        {"every kind", {c1, d1, m2, g1}, false, "5:C1 2:D1 4:G1 3:M2"},
        {"one attribute twice", {a1, a1}, false, "1:A1 1:A1"},
        {"empty list, styled", {}, true, ""},
    };
    for (const auto& c : cases) {
        // Each case needs an empty template, or the units and style of the case before would show
        // up in its result.
        target = std::static_pointer_cast<server::CTemplate>(builder.AddObject(server::kTypeTemplate, "T"));
        EXPECT_EQ(GetNewTemplateObject(session, List(c.source), target, c.styled ? style : nullptr, errorInfo),
                  RWStatus::Done)
            << c.what;
        EXPECT_EQ(Describe(*target), c.units) << c.what;
        EXPECT_EQ(SelectedStyle(), c.styled ? "STYLE" : "") << c.what;
    }
}

TEST_F(TemplateUnits, ASourceOfNeitherKindIsRefusedAndTheTemplateUntouched) {
    // An attribute is neither a list nor a report, and null is refused in the same way. The
    // refusal comes before anything is written, so units and style both stay empty.
    for (const UnknownPtr& source : {UnknownPtr(a1), UnknownPtr()}) {
        EXPECT_EQ(GetNewTemplateObject(session, source, target, style, errorInfo), RWStatus::Failed);
        ASSERT_TRUE(errorInfo);
        EXPECT_EQ(errorInfo->Number(), -2147221503);
        EXPECT_EQ(errorInfo->Description(), "Invalid parameter type for Template Source");
        EXPECT_EQ(errorInfo->Source(), "VKBReportWriterLib");
        EXPECT_EQ(Describe(*target), "");
        EXPECT_EQ(SelectedStyle(), "");
    }
}

TEST_F(TemplateUnits, AServerFailureKeepsTheUnitsAddedBeforeItAndLeavesTheStyleOff) {
    // The third object of four is the one that fails. A1 and M1 are already on the template and
    // stay there, M2 is never reached, and the style is missing because it is applied only once
    // the units are complete. A caller must not take a failed template for an empty one.
    a2->MarkDeleted();
    EXPECT_EQ(GetNewTemplateObject(session, List({a1, m1, a2, m2}), target, style, errorInfo), RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(Describe(*target), "1:A1 3:M1");
    EXPECT_EQ(SelectedStyle(), "");
}

TEST_F(TemplateUnits, TheUnitObjectsOfATemplateFollowUnitsAndMetricsAndActivePrompts) {
    const auto origin = Add(server::kTypeAttribute, "ORIGIN", 3072);
    // Asserted, because the lines below index units 0 to 3 and must not run on a shorter list.
    ASSERT_EQ(GetNewTemplateObject(session, List({a1, a2, d1, m1, m2, m3}), target, nullptr, errorInfo), RWStatus::Done);
    const auto units = target->Units();
    const auto unitAt = [&](std::size_t at) { return std::dynamic_pointer_cast<server::CReportTemplateUnit>(units[at]); };
    unitAt(0)->Place(0)->SetPrompt(std::make_shared<server::CUnitPrompt>(origin, true));
    unitAt(1)->Place(0)->SetPrompt(std::make_shared<server::CUnitPrompt>(origin, false));
    unitAt(2)->Place(0)->SetPrompt(std::make_shared<server::CUnitPrompt>(origin, true));  // dimensions: never
    // Place 1 of the shared metrics unit is M2, so a prompt belongs to one metric and not to the
    // whole unit.
    unitAt(3)->Place(1)->SetPrompt(std::make_shared<server::CUnitPrompt>(origin, true));
    std::shared_ptr<IServerObjectList> found;
    EXPECT_EQ(GetTemplateUnitObjects(found, target, errorInfo), RWStatus::Done);
    // An active prompt puts its origin in the object's place, as for A1 and M2. A2 keeps its place
    // because its prompt is inactive, and D1 because prompts on dimensions are ignored. ORIGIN
    // appears twice, so the result is not freed of duplicates.
    EXPECT_EQ(IDs(found), "ORIGIN A2 D1 M1 ORIGIN M3");
    // A template that cannot be read still hands back a list.
    target->MarkDeleted();
    // Cleared so that the list asserted below can only come from the failing call.
    found = nullptr;
    EXPECT_EQ(GetTemplateUnitObjects(found, target, errorInfo), RWStatus::Failed);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Count(), 0);
}

TEST_F(TemplateUnits, ADatasetListsTheWorkingSetObjectsItsTemplateShowsInWorkingSetOrder) {
    const auto report = builder.AddReport("Sales");
    const auto offTemplate = Add(server::kTypeAttribute, "OFF", 3072);
    const auto flagged = Add(server::kTypeMetric, "FLAGGED", 1024);
    const auto embedded = Add(server::kTypeCustomGroup, "EMBEDDED", 257);
    embedded->SetExtendedFlags(server::kEmbedded);
    const auto otherSubtype = Add(server::kTypeAttribute, "OTHER", 999);
    // Nine objects go in and four are left out, each for a different reason: EMBEDDED by its
    // extended flag, OFF because it is not on the template, FLAGGED by its metric flag, and OTHER
    // by its subtype. The five that remain keep the order given here.
    for (const auto& object : Objects{m1, embedded, a1, offTemplate, g1, flagged, otherSubtype, c1, m2})
        report->AddWorkingSetObject(object, object->Name());
    report->LeaveOffTemplate("OFF");
    report->SetMetricFlag("FLAGGED");
    std::shared_ptr<IServerObjectList> units;
    EXPECT_EQ(GetDatasetUnits(session, report, units, errorInfo), RWStatus::Done);
    EXPECT_EQ(IDs(units), "M1 A1 G1 C1 M2");
    // The same data source fills a template: the units of those objects, the metrics together.
    EXPECT_EQ(GetNewTemplateObject(session, report, target, nullptr, errorInfo), RWStatus::Done);
    EXPECT_EQ(Describe(*target), "1:A1 4:G1 5:C1 3:M1,M2");
    // A data source that is no report: status 3 and an empty list, the template as it was.
    units = nullptr;
    EXPECT_EQ(GetDatasetUnits(session, a1, units, errorInfo), RWStatus::Failed);
    ASSERT_TRUE(units);
    EXPECT_EQ(units->Count(), 0);
    // The template already has units at this point, so this shows that an unreadable report
    // neither clears nor adds to them.
    report->MarkDeleted();
    EXPECT_EQ(GetNewTemplateObject(session, report, target, style, errorInfo), RWStatus::Failed);
    EXPECT_EQ(Describe(*target), "1:A1 4:G1 5:C1 3:M1,M2");
    EXPECT_EQ(SelectedStyle(), "");
}

TEST_F(TemplateUnits, AutostylesComeFromFolder51ThenTheFlaggedOnesOfFolder61) {
    std::shared_ptr<IServerObjectCollection> styles;
    // Reads the collection through a reference each time it is called, so it describes the result
    // of the latest lookup.
    const auto names = [&] {
        std::string text;
        for (int32_t position = 1; styles && position <= styles->Count(); ++position)
            text.append(text.empty() ? "" : " ").append(styles->Item(position)->ID());
        return text;
    };
    // Both folders missing: no error, nothing found.
    EXPECT_EQ(GetAutoStylesCollection(session, styles, errorInfo, true, true), RWStatus::Done);
    ASSERT_TRUE(styles);
    EXPECT_EQ(styles->Count(), 0);
    // The folders are fetched only now, because the check above needs both of them to be missing.
    const auto project = builder.Server()->SystemFolder(51);
    const auto shared = builder.Server()->SystemFolder(61);
    const auto filed = [&](const std::shared_ptr<server::CFolder>& folder, int32_t type, const std::string& id,
                           int32_t subtype, int32_t flags) {
        auto object = builder.AddObject(type, id, id);
        object->SetSubtype(subtype);
        object->SetFlags(flags);
        folder->File(object);
    };
    // The shared folder is filled first although its styles are expected last, which shows that
    // the order comes from the folders and not from the time of filing.
    filed(shared, server::kTypeAutostyle, "SHARED-ON", 0, 1);
    filed(shared, server::kTypeAutostyle, "SHARED-OFF", 0, 2);
    // Has no flags and is still listed, since the flag counts only for folder 61. The report filed
    // next carries flag 1 and is dropped because of its type.
    filed(project, server::kTypeAutostyle, "PROJECT", 1536, 0);
    filed(project, server::kTypeReport, "NOT-A-STYLE", 0, 1);
    EXPECT_EQ(GetAutoStylesCollection(session, styles, errorInfo, true, true), RWStatus::Done);
    EXPECT_EQ(names(), "PROJECT SHARED-ON");
    // The two switches choose folder 51 and folder 61 in that order. With the first off, PROJECT
    // disappears, so the collection from the call before is replaced and not extended.
    EXPECT_EQ(GetAutoStylesCollection(session, styles, errorInfo, false, true), RWStatus::Done);
    EXPECT_EQ(names(), "SHARED-ON");
}

TEST_F(TemplateUnits, IsOnTemplateCountsAnyErrorAsAbsence) {
    const auto list = List({a1, m1});
    EXPECT_TRUE(IsOnTemplate(list, a1));
    EXPECT_FALSE(IsOnTemplate(list, a2));
    // A null list or a null object gives false and no exception, so a caller cannot tell a failed
    // check from an object that is really absent.
    EXPECT_FALSE(IsOnTemplate(nullptr, a1));
    EXPECT_FALSE(IsOnTemplate(list, nullptr));
}

}  // namespace
}  // namespace rw
