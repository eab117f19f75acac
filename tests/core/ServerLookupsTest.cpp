/*
 * Runs the lookups that find definition nodes, formats, forms, template objects and group-by
 * sections against a server document put together by a builder. The base fixture registers a
 * recording logger and an error handler, then fetches the runtime, and two derived fixtures add an
 * attribute with forms or a nest of group-by sections. The tests compare what comes back through
 * three channels: the status, the out parameter, and the error information together with the
 * handler's records. The lookups differ in how they use these, since some failures come back
 * silently and others are also reported.
 */
#include <gtest/gtest.h>

#include "core/RWRuntime.h"
#include "core/modRWCommon.h"
#include "platform/messaging/CErrorHandler.h"
#include "platform/server/CObjectSource.h"
#include "platform/server/CServerBuilder.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/server/ServerConstants.h"
#include "support/FreshRuntime.h"
#include "support/RecordingLogger.h"
#include "support/ServerDocument.h"

namespace rw {
namespace {

using namespace server;

// Members are built in the order they are declared and the constructor body runs last, so the
// order below matters: the logger and reporter exist before their registrations, and the builder
// before the definition made from it. Destruction runs in reverse, so each registration ends
// before the object it hands out is released.
class ServerLookups : public test::FreshRuntime {
protected:
    ServerLookups() {
        document.session = builder.NewSession();
        document.definition = banded.definition;
    }

    std::shared_ptr<test::RecordingLogger> logger = std::make_shared<test::RecordingLogger>();
    // The lambda reads the member when the component is asked for, so whoever creates a logger
    // gets the very object the tests inspect.
    ScopedComponent loggerComponent{clsid::Logger, [this] { return logger; }};
    std::shared_ptr<CErrorHandler> reporter = std::make_shared<CErrorHandler>();
    ScopedComponent reporterComponent{clsid::ErrorHandler, [this] { return reporter; }};
    // Fetched after both registrations, so whatever it creates from here on finds the recording
    // logger and this handler.
    std::shared_ptr<RWRuntime> runtime = RWRuntime::Current();
    CServerBuilder builder;
    BandedDefinition banded = builder.AddBandedDefinition("Sales");
    test::ServerDocument document;
    // Filled in beforehand so that a test can tell a lookup that leaves the error information
    // alone from one that replaces it.
    ErrorInfoPtr errorInfo = std::make_shared<ErrorInfo>(1, "left alone", "caller");
};

TEST_F(ServerLookups, AKeyOnlyInThePageFooterTreeIsFoundThere) {
    std::shared_ptr<IDefinitionNode> node;
    // The content tree is asked for although the key belongs to the page footer, so finding the
    // node shows that the search goes on beyond the tree it is given.
    EXPECT_EQ(RWFindVKBNode(document, kTreeContent, banded.pageFooter.Key(), node, errorInfo), RWStatus::Done);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->NodeKey(), banded.pageFooter.Key());

    int32_t tree = 0;
    EXPECT_EQ(RWGetCOMTreeTypeFromNodeKey(document, banded.pageFooter.Key(), tree, errorInfo), RWStatus::Done);
    EXPECT_EQ(tree, kTreePageFooter);
    // The variable still holds the footer's tree from the call before, so this also shows that an
    // earlier result is overwritten.
    EXPECT_EQ(RWGetCOMTreeTypeFromNodeKey(document, banded.pageHeader.Key(), tree, errorInfo), RWStatus::Done);
    EXPECT_EQ(tree, kTreePageHeader);
    EXPECT_EQ(logger->lines.front(), "32 [modRWCommon][RWFindVKBNode] Function Enter");
    EXPECT_EQ(logger->lines.back(), "32 [modRWCommon][RWGetCOMTreeTypeFromNodeKey] Function Leave");
}

TEST_F(ServerLookups, AnUnknownKeyIsDoneWithNothingFound) {
    // Starts out pointing at a real node, so the null below proves that an unsuccessful search
    // clears the out parameter. The tree lookup further down does the opposite and leaves its
    // parameter as it was.
    std::shared_ptr<IDefinitionNode> node = banded.detail.Node();
    EXPECT_EQ(RWFindVKBNode(document, kTreePageHeader, "no such key", node, errorInfo), RWStatus::Done);
    EXPECT_EQ(node, nullptr);

    int32_t tree = 7;  // the caller's own default
    EXPECT_EQ(RWGetCOMTreeTypeFromNodeKey(document, "no such key", tree, errorInfo), RWStatus::Done);
    EXPECT_EQ(tree, 7);
    // An unknown key is an ordinary answer, not an error: the caller's error information keeps its
    // text and the handler gets no record.
    EXPECT_EQ(errorInfo->Description(), "left alone");
    EXPECT_TRUE(reporter->Records().empty());
}

TEST_F(ServerLookups, AnyOtherServerFailureFailsWithoutAReport) {
    std::shared_ptr<IDefinitionNode> node;
    // The key exists, but 0 is not accepted as a tree, so this is a failure and not a search that
    // found nothing.
    EXPECT_EQ(RWFindVKBNode(document, 0, banded.detail.Key(), node, errorInfo), RWStatus::Failed);
    EXPECT_EQ(node, nullptr);

    // Without a definition there is nothing to search, so both lookups fail. The tree type still
    // keeps the caller's 7, and neither call touches the error information or reports.
    document.definition = nullptr;
    int32_t tree = 7;
    EXPECT_EQ(RWGetCOMTreeTypeFromNodeKey(document, banded.detail.Key(), tree, errorInfo), RWStatus::Failed);
    EXPECT_EQ(tree, 7);
    EXPECT_EQ(RWFindVKBNode(document, kTreeContent, banded.detail.Key(), node, errorInfo), RWStatus::Failed);
    EXPECT_EQ(errorInfo->Description(), "left alone");
    EXPECT_TRUE(reporter->Records().empty());
}

TEST_F(ServerLookups, ANodeFormatIsMadeOnceAndKept) {
    std::shared_ptr<IDefinitionTreeNode> node = banded.reportHeader.Node();
    // The node must begin without a format, otherwise the call below would not show that one is
    // made on demand.
    ASSERT_EQ(node->Format(), nullptr);
    auto format = RWGetNodeFormat(document, node);
    ASSERT_TRUE(format);
    EXPECT_EQ(format->Type(), kTypeFormat);
    // The same pointer comes back because the first call stored the format on the node. A new
    // format on each call would lose whatever a caller had set on the earlier one.
    EXPECT_EQ(RWGetNodeFormat(document, node), format);
    EXPECT_EQ(node->Format(), format);

    auto numbered = QueryInterface<IControlContainerNode>(node);
    // Index 1 is the node's plain format, the one made above, while index 2 has a format of its
    // own that is likewise made once and kept.
    auto title = RWGetNodeFormatByIndex(document, numbered, 2);
    EXPECT_NE(title, format);
    EXPECT_EQ(RWGetNodeFormatByIndex(document, numbered, 2), title);
    EXPECT_EQ(RWGetNodeFormatByIndex(document, numbered, 1), format);
    // This function has no status to return, so a missing node comes out as an exception.
    EXPECT_THROW(RWGetNodeFormat(document, nullptr), RWError);
}

TEST_F(ServerLookups, ObjectsAreFoundInTheSourceOrTheFailureIsReported) {
    auto report = builder.AddReport("Sales report");
    std::shared_ptr<IServerObject> found;
    auto source = document.session->ObjectSource();
    EXPECT_EQ(RWFindVKBObjectInSource(source, report->ID(), kTypeReport, found, errorInfo), RWStatus::Done);
    EXPECT_EQ(found, report);

    // The ID is right but the type is not, and that counts as not found. Unlike the node lookups,
    // this one replaces the error information and makes one record under its own module and
    // procedure name.
    EXPECT_EQ(RWFindVKBObjectInSource(source, report->ID(), kTypeAttribute, found, errorInfo), RWStatus::Failed);
    EXPECT_EQ(errorInfo->Number(), failures::ObjectNotFound);
    ASSERT_EQ(reporter->Records().size(), 1u);
    EXPECT_EQ(reporter->Records()[0].className, "modRWCommon");
    EXPECT_EQ(reporter->Records()[0].procedureName, "RWFindVKBObjectInSource");
}

// Template units as a template of the server hands them out.
struct UnitInfo : IAttribute, IDimension, ICustomGroup, IConsolidation {
    // One Info override answers for the attribute, dimension, custom group and consolidation
    // alike, so a test sets a single object whichever kind is asked for.
    std::shared_ptr<IServerObject> object;
    std::shared_ptr<IServerObject> Info() override { return object; }
    std::shared_ptr<IElementSource> Forms() override { return nullptr; }
    std::shared_ptr<IElementSource> XDAForms() override { return nullptr; }
};
struct UnitDetails : ITemplateAttributeUnit, ITemplateDimensionUnit, ITemplateCustomGroupUnit, ITemplateConsolidationUnit {
    // Null until a test sets it, and then all four accessors return null. The test of missing
    // details relies on that.
    std::shared_ptr<UnitInfo> info;
    std::shared_ptr<IAttribute> Attribute() override { return info; }
    std::shared_ptr<IDimension> Dimension() override { return info; }
    std::shared_ptr<ICustomGroup> CustomGroup() override { return info; }
    std::shared_ptr<IConsolidation> Consolidation() override { return info; }
};
struct TemplateUnit : ITemplateUnitEntry {
    int32_t type = 0;
    std::shared_ptr<UnitDetails> details = std::make_shared<UnitDetails>();
    int32_t UnitType() const override { return type; }
    UnknownPtr Details() override { return details; }
};

TEST_F(ServerLookups, TemplateUnitsGiveTheObjectOfTheirKind) {
    auto unitObject = builder.AddObject(kTypeAttribute, "Region");
    auto before = builder.AddObject(kTypeReport, "Before");
    // Kinds 1, 2, 4 and 5 replace the object with the unit's own. Kinds 3 and 6 still return Done
    // but leave the out parameter alone, which is why it starts as a different object and not as
    // null.
    for (const int32_t type : {1, 2, 3, 4, 5, 6}) {
        auto unit = std::make_shared<TemplateUnit>();
        unit->type = type;
        unit->details->info = std::make_shared<UnitInfo>();
        unit->details->info->object = unitObject;
        std::shared_ptr<IServerObject> object = before;
        EXPECT_EQ(RWGetObjectFromTemplateUnit(unit, object, errorInfo), RWStatus::Done) << type;
        EXPECT_EQ(object, type == 3 || type == 6 ? std::shared_ptr<IServerObject>(before) : unitObject) << type;
    }
}

TEST_F(ServerLookups, AMissingUnitDetailIsSkippedExceptForADimension) {
    // The unit has details, but their info is null, so each kind asks for its interface and gets
    // nothing.
    auto unit = std::make_shared<TemplateUnit>();
    std::shared_ptr<IServerObject> object;
    for (const int32_t type : {1, 4, 5}) {
        unit->type = type;
        EXPECT_EQ(RWGetObjectFromTemplateUnit(unit, object, errorInfo), RWStatus::Done) << type;
        EXPECT_EQ(object, nullptr);
    }
    unit->type = 2;
    // A dimension is the exception: its missing interface is an error with ObjectRequired, where
    // the other three kinds give Done and no object.
    EXPECT_EQ(RWGetObjectFromTemplateUnit(unit, object, errorInfo), RWStatus::Failed);
    EXPECT_EQ(errorInfo->Number(), errors::ObjectRequired);
}

// The forms are chosen so that each takes a different way in or out of the list: ID has base form
// 0, Long is in the report's working set, Both combines 0 and 1, Desc has neither claim, and Odd
// combines 0 and 2 with a gap.
class AttributeForms : public ServerLookups {
protected:
    AttributeForms() {
        builder.AddForm(*region, "Desc", 1);
        // The working set is what lets Long into the list, since its base form is 2 and it is no
        // ID form.
        sales->WorkingSetForms(region->ID())->Add(longForm);
        builder.AddForm(*region, "Both", std::nullopt, {builder.NewForm("B0", 0), builder.NewForm("B1", 1)}, true);
        builder.AddForm(*region, "Odd", std::nullopt, {builder.NewForm("O0", 0), builder.NewForm("O2", 2)}, true);
    }

    std::vector<std::string> Names(const RWFormCollection& forms) const {
        std::vector<std::string> names;
        // Form collections count from 1, so the loop includes Count itself.
        for (int32_t i = 1; i <= forms.Count(); ++i) names.push_back(forms.Item(i)->Object()->Name());
        return names;
    }

    std::shared_ptr<CAttribute> region = builder.AddAttribute("Region");
    std::shared_ptr<CAttributeForm> idForm = builder.AddForm(*region, "ID", 0);
    std::shared_ptr<CAttributeForm> longForm = builder.AddForm(*region, "Long", 2);
    std::shared_ptr<CReport> sales = builder.AddReport("Sales report");
};

TEST_F(AttributeForms, UsedFormsAndIDFormsAreListedInOrder) {
    RWFormCollection forms;
    // An entry left from earlier use. Had it been kept, ID would head the list twice, so the
    // result shows that the collection is emptied first.
    forms.Add(idForm, "stale");
    EXPECT_TRUE(RWGetAttributeForms(document, sales, region, forms, errorInfo));
    EXPECT_EQ(Names(forms), (std::vector<std::string>{"ID", "Long", "Both"}));
    EXPECT_EQ(forms.Find(longForm->Object()->ID()), longForm);
}

TEST_F(AttributeForms, AFormListedTwiceFailsKeepingTheFormsBefore) {
    // The ID form now stands in both form lists of the attribute. Forms are keyed by object ID, so
    // its second arrival fails after ID, Long and Both have gone in, and those three stay.
    region->OwnXDAForms()->Add(idForm);
    RWFormCollection forms;
    auto workingSet = document.session->ReportDefinitionService()->NewInstance(sales, nullptr, 0, nullptr)->Workingset();
    EXPECT_EQ(RWGetReportObjectForms(workingSet, region, forms, errorInfo), RWStatus::Failed);
    EXPECT_EQ(errorInfo->Number(), 457);
    EXPECT_EQ(Names(forms), (std::vector<std::string>{"ID", "Long", "Both"}));
}

TEST_F(AttributeForms, ADataSourceThatIsNoReportGivesFalse) {
    RWFormCollection forms;
    EXPECT_FALSE(RWGetAttributeForms(document, region, region, forms, errorInfo));
    ASSERT_FALSE(reporter->Records().empty());
    // Only the last record is compared, so functions further down may have reported before this
    // one.
    EXPECT_EQ(reporter->Records().back().procedureName, "RWGetAttributeForms");
}

TEST_F(AttributeForms, IDFormsAreBuiltOnBaseFormZeroInOrder) {
    struct Case {
        std::optional<int32_t> base;
        std::vector<std::optional<int32_t>> parts;
        bool isID;
    };
    // A form with its own base counts only if that base is 0. Otherwise its parts are counted up
    // from 0, skipping those without a base: none, 0, none, 1 reads as 0, 1 and passes, while 0, 2
    // breaks at the second number. With no numbered part at all the answer is false.
    const Case cases[] = {
        {0, {}, true},
        {1, {}, false},
        {std::nullopt, {0, 1, 2}, true},
        {std::nullopt, {0, 2}, false},
        {std::nullopt, {std::nullopt, 0, std::nullopt, 1}, true},
        {std::nullopt, {std::nullopt}, false},
        {std::nullopt, {}, false},
    };
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<CAttributeForm>> parts;
        for (const auto& base : c.parts) parts.push_back(builder.NewForm("part", base));
        EXPECT_EQ(IsFormID(builder.NewForm("form", c.base, parts)), c.isID);
    }
    EXPECT_FALSE(IsFormID(nullptr));
    EXPECT_FALSE(IsFormInCollection(region->Forms(), nullptr));
    EXPECT_TRUE(IsFormInCollection(region->Forms(), idForm));
    EXPECT_FALSE(IsFormInCollection(region->XDAForms(), idForm));
}

// Three group-by sections lie inside one another: the outer one holds region as kind 1, the next
// holds a template as kind 2, and the innermost has no units and contains the control. A second
// control sits directly in the detail, outside them all.
class ControlGroupBy : public ServerLookups {
protected:
    ControlGroupBy() {
        auto outer = banded.detail.Section(kSectionControlGroupBy);
        outer.Node()->UnitList()->Add(region, 1);
        auto metrics = outer.Section(kSectionControlGroupBy);
        metrics.Node()->UnitList()->Add(builder.AddObject(kTypeTemplate, "Metrics"), kMetricsUnit);
        auto bare = metrics.Section(kSectionControlGroupBy);
        control = bare.Child(kNodeControl, 0).Key();
        plainControl = banded.detail.Child(kNodeControl, 0).Key();
        outerKey = outer.Key();
        metricsKey = metrics.Key();
        bareKey = bare.Key();
    }

    std::string Found(int32_t kind, const std::shared_ptr<IServerObject>& object, const std::string& key) {
        std::shared_ptr<IControlContainerNode> node;
        // A false return reads as "none" whether nothing matched or the lookup failed, so the
        // tests look at the reporter to tell the two apart.
        if (!RWDoesControlGroupByNodeExist(document, key, kind, object, node)) return "none";
        return QueryInterface<IDefinitionTreeNode>(node)->NodeKey();
    }

    static constexpr int32_t kMetricsUnit = 2;
    std::shared_ptr<CReport> region = builder.AddReport("Region");
    std::string control, plainControl, outerKey, metricsKey, bareKey;
};

TEST_F(ControlGroupBy, TheNearestMatchingGroupBySectionIsFound) {
    // The search climbs from the control: the bare section and the metrics section do not hold
    // region, the outer one does. With no object and kind 1 it stops at the bare section, and with
    // kind 2 it passes that one and stops at the metrics section.
    EXPECT_EQ(Found(1, region, control), outerKey);
    EXPECT_EQ(Found(1, nullptr, control), bareKey);
    EXPECT_EQ(Found(2, nullptr, control), metricsKey);
    EXPECT_EQ(Found(1, builder.AddReport("Other"), control), "none");
    EXPECT_EQ(Found(3, region, control), "none");
    EXPECT_TRUE(reporter->Records().empty());
}

TEST_F(ControlGroupBy, AControlOutsideGroupBySectionsStopsAtOnce) {
    EXPECT_EQ(Found(1, nullptr, plainControl), "none");
    EXPECT_TRUE(reporter->Records().empty());
    // An unknown control key also gives "none", but as a failure with a record, where the control
    // outside the sections gave none.
    EXPECT_EQ(Found(1, nullptr, "no such key"), "none");
    ASSERT_EQ(reporter->Records().size(), 1u);
    EXPECT_EQ(reporter->Records()[0].procedureName, "RWDoesControlGroupByNodeExist");
}

TEST_F(ServerLookups, AnObjectIsValidWhileTheServerStillHasIt) {
    auto report = builder.AddReport("Sales report");
    EXPECT_TRUE(RWIsObjectValid(report));
    // The test still holds the report, so a valid pointer is not enough: the answer turns false
    // because the server no longer has the object.
    builder.Server()->Objects()->Delete(report->ID());
    EXPECT_FALSE(RWIsObjectValid(report));
    EXPECT_FALSE(RWIsObjectValid(nullptr));
    EXPECT_TRUE(reporter->Records().empty());
}

}  // namespace
}  // namespace rw
