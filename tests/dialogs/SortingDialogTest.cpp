/*
 * Drives RWShowSortingDialog with an editor whose answer the test sets beforehand, and checks the
 * sorts of a layout's details and group-by levels afterwards. The dialog offers the dataset's
 * objects with their criteria and positions, lists the present sorts, lets the editor answer,
 * checks the answer against what was offered, and then replaces the detail sorts before it changes
 * the levels. A test calls LoadGrouped first, since layout and sorts are null until then, adds
 * sorts directly to the model, sets result, details, groupBy or play, and calls Show. Sorts are
 * compared as short texts or as XML.
 */
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/CRWSort.h"
#include "data/CRWSorts.h"
#include "dialogs/modRWSortingDlg.h"
#include "editing/modRWExecuteCommand.h"
#include "layout/CRWBody.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroupUnit.h"
#include "layout/CRWGroupUnits.h"
#include "layout/CRWGroups.h"
#include "layout/LayoutsFixture.h"
#include "platform/dialogs/CSortingEditor.h"
#include "platform/server/CAttributeForm.h"
#include "platform/server/CDerivedMetric.h"
#include "platform/server/CObjectSource.h"
#include "platform/server/CReportTemplateUnit.h"
#include "reportwriting/ISortingEditor.h"
#include "tracking/RWCommandType.h"

namespace rw {
namespace {

using namespace server;

// A form entry whose form object is gone: a sort holding it cannot be written.
class BrokenForm : public ISortCriterion {
public:
    std::shared_ptr<IServerObject> Object() const override { return nullptr; }
    std::shared_ptr<IBaseForm> BaseForm() const override { return nullptr; }
    std::vector<std::shared_ptr<ISortCriterion>> SubForms() const override { return {}; }
};

// A report whose template also shows a dimension, as another server's may.
class ReportWithADimension : public CReport {
public:
    using CReport::CReport;
    // Builds a new template on each call, so the report's own one stays as it is, and adds a unit
    // for the dimension as it stands at that moment.
    std::shared_ptr<IReportTemplate> Template() override {
        struct Shown : IReportTemplate {
            std::vector<std::shared_ptr<ITemplateUnitEntry>> units;
            std::vector<std::shared_ptr<ITemplateUnitEntry>> Units() override { return units; }
        };
        auto shown = std::make_shared<Shown>();
        // The qualified name calls the base version; a plain Template() would be this override
        // again and recurse without end.
        shown->units = CReport::Template()->Units();
        shown->units.push_back(std::make_shared<CReportTemplateUnit>(2, std::vector<std::shared_ptr<IServerObject>>{dimension}));
        return shown;
    }
    std::shared_ptr<IServerObject> dimension;
};

// Sales shows region (forms ID and DESC), city (no form), revenue, the custom group Top, the
// consolidation Quarters, and has the derived metric Margin; the documents are grouped on it by
// the test's levels. The sorting editor is played by the test: it answers `result`, leaves the
// choices of `details` and `groupBy` and runs `play` on what it was shown first.
class SortingDialog : public test::Layouts {
protected:
    SortingDialog() {
        // The forms are added to the working set for region alone, which is why region offers
        // criteria by form and city just the default.
        for (const auto& form : {idForm, descForm}) sales->WorkingSetForms(region->ID())->Add(form);
        const struct {
            std::shared_ptr<CServerObject> object;
            int32_t subtype;
        } shown[] = {{region, 3072}, {city, 3072}, {revenue, 1024}, {top, 257}, {quarters, 12032}};
        for (const auto& each : shown) {
            each.object->SetSubtype(each.subtype);
            sales->AddWorkingSetObject(each.object, each.object->Name());
        }
        // Stray has Top's subtype and so is of a kind the editor can offer. Its sorts are invalid
        // because it is not part of Sales.
        stray->SetSubtype(257);
    }

    // Loads a definition grouped by one level per object, with Sales as its default dataset.
    void LoadGrouped(const std::vector<std::shared_ptr<IServerObject>>& levels,
                     const std::shared_ptr<CReport>& report = nullptr) {
        std::vector<std::vector<std::shared_ptr<IServerObject>>> units;
        // Each object becomes a unit list of its own, hence a level of its own, in the order
        // given. An empty list gives a layout without group-by levels.
        for (const auto& level : levels) units.push_back({level});
        const auto definition = builder.AddBandedDefinition("Sorted", units).definition;
        definition->OwnDatasets()->Add(report ? report : sales, true);
        // The derived metric belongs to the dataset and not to the report, so it is attached to
        // the dataset entry just added, which is the last one, and before the definition is
        // loaded.
        auto margin = std::make_shared<CDerivedMetric>(builder.Server(), builder.Server()->NewObjectID(), "1", false);
        margin->SetName("Margin");
        definition->OwnDatasets()->Entries().back()->Metrics().push_back(margin);
        ASSERT_TRUE(Load(definition)) << errorInfo->Description();
        layout = LayoutAt(1);
        sorts = layout->Body()->Sorts();
        document->SetIsDirty(false);
    }
    std::shared_ptr<CRWSort> Sort(const std::shared_ptr<IServerObject>& object, Variant criterion = {},
                                  bool ascending = true, int32_t position = 1) {
        auto sort = sorts->Add(object, criterion, ascending, position);
        EXPECT_NE(sort, nullptr);
        return sort;
    }
    // Follows the child links from the outermost level inwards, so the result has the order of the
    // objects given to LoadGrouped. It takes the first unit's sort, which is enough because
    // LoadGrouped gives a level one unit.
    std::vector<std::shared_ptr<CRWSort>> LevelSorts() {
        std::vector<std::shared_ptr<CRWSort>> found;
        for (auto level = layout->Groups()->GetChild(); level; level = level->Child())
            found.push_back(level->Units()->ItemByIndex(1)->Sort());
        return found;
    }

    // The undo captions that the tests expect are worded by the dialog from the parts that
    // changed, and not taken from the text passed here.
    RWStatus Show() { return RWShowSortingDialog(*document, *layout, "not read", errorInfo); }

    // A sort as "Object criterion [desc] [@position] [invalid]".
    static std::string Described(CRWSort& sort) {
        // Values that match the defaults are left out. A sort on Revenue, ascending, at position 1
        // and without a criterion reads "Revenue"; one on Stray with criterion 3, descending, at
        // position 2 and outside the dataset reads "Stray 3 desc @2 invalid".
        std::string text = sort.VKBObject()->Name();
        const Variant criterion = sort.Criterion();
        if (criterion.IsObject()) {
            // An object criterion is a form and is named after its object, so the form must still
            // have one: a sort holding a BrokenForm cannot be described this way.
            text += " " + QueryInterface<ISortCriterion>(criterion.ToObject())->Object()->Name();
        } else if (!criterion.IsEmpty()) {
            text += " " + criterion.ToString();
        }
        if (!sort.Ascending()) text += " desc";
        if (sort.ParentPosition() != 1) text += " @" + std::to_string(sort.ParentPosition());
        if (!sort.IsValid()) text += " invalid";
        return text;
    }
    std::vector<std::string> DetailSorts() {
        std::vector<std::string> described;
        for (int32_t position = 1; position <= sorts->Count(); ++position) described.push_back(Described(*sorts->Item(position)));
        return described;
    }
    std::vector<std::string> GroupBySorts() {
        std::vector<std::string> described;
        for (const auto& sort : LevelSorts()) described.push_back(Described(*sort));
        return described;
    }
    // The detail sorts' XML without the sorts' own IDs, which every rewrite renews.
    std::string SortsXML() {
        RWStatus written = RWStatus::Failed;
        const std::string xml = RWSortsXML(*sorts, errorInfo, written);
        EXPECT_EQ(written, RWStatus::Done);
        return std::regex_replace(xml, std::regex("<eS aID=\"[^\"]*\""), "<eS");
    }

    // The captions of a part's objects, in order.
    static std::vector<std::string> Offered(ISortingEditorItem& part) {
        std::vector<std::string> captions;
        const auto available = part.Available();
        for (int32_t i = 1; i <= available->Count(); ++i) captions.push_back(available->ItemByIndex(i)->Caption());
        return captions;
    }
    // A part's sorts as "Object criterion-caption asc|desc position-caption", or "Object invalid".
    static std::vector<std::string> Listed(ISortingEditorItem& part) {
        std::vector<std::string> listed;
        const auto selected = part.Selected();
        for (int32_t i = 1; i <= selected->Count(); ++i) {
            const auto sort = selected->ItemByIndex(i);
            std::string text = sort->Object()->Caption();
            if (sort->Invalid()) {
                // An invalid sort ends here, before its criterion and position are read; the
                // listing shows it by its object alone.
                listed.push_back(text + " invalid");
                continue;
            }
            text += " " + (sort->Criterion() ? sort->Criterion()->Caption() : std::string("?"));
            text += sort->Ascending() ? " asc" : " desc";
            if (sort->Position()) text += " " + sort->Position()->Caption();
            listed.push_back(text);
        }
        return listed;
    }
    // The key under which a region criterion is offered is the ID of the form's object, the
    // counterpart of the fixed key DEFAULT.
    std::string Key(const std::shared_ptr<CAttributeForm>& form) { return form->Object()->ID(); }

    // The editor's answer: 1 accepts, 2 cancels and 3 fails with the error set in the factory
    // below.
    int32_t result = 1;
    // Without a value the part counts as unchanged, which is not the same as an empty list of
    // sorts.
    std::optional<std::vector<SortingChoice>> details;
    std::optional<std::vector<SortingChoice>> groupBy;
    std::function<void(ISortingEditorList&)> play;
    int shows = 0;
    std::shared_ptr<CSortingEditor> editor;  // the last one made
    ScopedComponent editorComponent{clsid::SortingEditor, [this] {
                                        editor = std::make_shared<CSortingEditor>(
                                            [this](ISortingEditorList& shown, SortingAnswer& answer, ErrorInfoPtr& error) {
                                                ++shows;
                                                // Runs before the answer is filled in, so play can
                                                // check what was offered and can even alter it
                                                // before the dialog reads the answer.
                                                if (play) play(shown);
                                                answer.details = details;
                                                answer.groupBy = groupBy;
                                                if (result == 3) error = std::make_shared<ErrorInfo>(1009, "the editor broke", "test");
                                                return result;
                                            });
                                        return editor;
                                    }};
    ScopedUndoReplay modelReplay{nullptr};

    std::shared_ptr<CAttributeForm> idForm = builder.AddForm(*region, "ID", 0);
    std::shared_ptr<CAttributeForm> descForm = builder.AddForm(*region, "DESC", 1);
    std::shared_ptr<CServerObject> revenue = builder.AddObject(kTypeMetric, "Revenue");
    std::shared_ptr<CServerObject> top = builder.AddObject(kTypeCustomGroup, "Top");
    std::shared_ptr<CServerObject> quarters = builder.AddObject(kTypeConsolidation, "Quarters");
    // Objects outside the dataset: sorts on them are invalid.
    std::shared_ptr<CServerObject> stray = builder.AddObject(kTypeCustomGroup, "Stray");
    std::shared_ptr<CServerObject> gone = builder.AddObject(kTypeMetric, "Gone");
    std::shared_ptr<CAttribute> county = builder.AddAttribute("County");
    std::shared_ptr<CRWLayout> layout;
    std::shared_ptr<CRWSorts> sorts;
};

TEST_F(SortingDialog, CancelAnswers2AndDropsOnlyTheSortsWhoseObjectIsGone) {
    LoadGrouped({region});
    Sort(revenue);
    Sort(gone);
    Sort(stray, Variant(int32_t{3}), false, 2);
    Sort(city, {}, false);
    // Deleted after its sort was added. That sort is dropped even though the user cancels, and
    // dropping it neither marks the document dirty nor opens a group. Stray's sort is merely
    // invalid and stays.
    gone->MarkDeleted();
    result = 2;
    // A changed part that must be ignored: if the answer were read after a cancel, the details
    // would end up empty.
    details = std::vector<SortingChoice>{};
    EXPECT_EQ(Show(), RWStatus::NotApplicable);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(DetailSorts(), (std::vector<std::string>{"Revenue", "Stray 3 desc @2 invalid", "City desc"}));
    EXPECT_EQ(Listed(*editor->Details()),
              (std::vector<std::string>{"Revenue Default asc", "Stray invalid", "City Default desc"}));
    EXPECT_EQ(Listed(*editor->GroupBy()), std::vector<std::string>{"Region Default asc"});
    EXPECT_TRUE(services->manager->captions.empty());
    EXPECT_FALSE(document->IsDirty());
}

TEST_F(SortingDialog, AcceptingWithNoPartChangedAnswers1AndOpensNoGroup) {
    LoadGrouped({region});
    Sort(revenue, {}, false);
    const std::string before = SortsXML();
    EXPECT_EQ(Show(), RWStatus::Done);
    EXPECT_EQ(SortsXML(), before);
    EXPECT_TRUE(services->manager->captions.empty());
    EXPECT_EQ(services->manager->UndoCount(), 0);
    EXPECT_FALSE(document->IsDirty());
}

TEST_F(SortingDialog, TheEditorsFailureComesBackWithItsErrorAndNothingWritten) {
    LoadGrouped({region});
    Sort(revenue);
    const std::string before = SortsXML();
    result = 3;
    // A valid change goes along with the failure, so the unchanged XML proves that the answer is
    // not applied when the editor fails.
    details = std::vector<SortingChoice>{SortingChoice::By(city->ID(), "DEFAULT")};
    EXPECT_EQ(Show(), RWStatus::Failed);
    ASSERT_NE(errorInfo, nullptr);
    EXPECT_EQ(errorInfo->Number(), 1009);
    EXPECT_EQ(SortsXML(), before);
    EXPECT_FALSE(document->IsDirty());
}

TEST_F(SortingDialog, TheUndoCaptionSaysWhichPartsChangedAndTheDocumentIsDirty) {
    LoadGrouped({region});
    const struct {
        bool details;
        bool groupBy;
        const char* caption;
    } cases[] = {{true, true, "Sort details and group-by levels"},
                 {true, false, "Sort details"},
                 {false, true, "Sort group-by levels"}};
    for (const auto& c : cases) {
        // The members keep their values from one case to the next, and a leftover choice would
        // make the next caption name both parts.
        details.reset();
        groupBy.reset();
        // The third argument is the direction, and borrowing the other part's flag makes each case
        // a real change. Revenue goes ascending in the first case and descending in the second;
        // Region DESC goes ascending in the first and descending in the third, which is the text
        // expected at the end.
        if (c.details) details = std::vector<SortingChoice>{SortingChoice::By(revenue->ID(), "DEFAULT", c.groupBy)};
        if (c.groupBy) groupBy = std::vector<SortingChoice>{SortingChoice::By(region->ID(), Key(descForm), c.details)};
        document->SetIsDirty(false);
        const auto pushed = services->manager->pushed.size();
        EXPECT_EQ(Show(), RWStatus::Done) << c.caption;
        ASSERT_FALSE(services->manager->captions.empty());
        EXPECT_EQ(services->manager->captions.back(), c.caption);
        EXPECT_EQ(services->manager->openGroups, 0);
        EXPECT_TRUE(document->IsDirty()) << c.caption;
        // A record for the details, one for the level whose sort changed.
        EXPECT_EQ(services->manager->pushed.size(), pushed + (c.details ? 1 : 0) + (c.groupBy ? 1 : 0)) << c.caption;
    }
    EXPECT_EQ(GroupBySorts(), std::vector<std::string>{"Region DESC desc"});
}

// The levels' sorts go back and forth with the step, a form, a direction and a position included.
TEST_F(SortingDialog, UndoGivesTheLevelsSortsBackAndRedoTheChoice) {
    LoadGrouped({region, top});
    const std::vector<std::string> loaded = GroupBySorts();
    // By takes the object, the key of a criterion, the direction and the key of a position, so the
    // second choice must read "Top 2 desc @3".
    groupBy = std::vector<SortingChoice>{SortingChoice::By(region->ID(), Key(descForm), false),
                                         SortingChoice::By(top->ID(), "2", false, "3")};
    ASSERT_EQ(Show(), RWStatus::Done);
    const std::vector<std::string> chosen = GroupBySorts();
    EXPECT_EQ(chosen, (std::vector<std::string>{"Region DESC desc", "Top 2 desc @3"}));
    // One undo covers both levels, although each changed level pushes a record of its own, because
    // the records lie in one group.
    UndoLog().Undo(1);
    EXPECT_EQ(GroupBySorts(), loaded);
    UndoLog().Redo(1);
    EXPECT_EQ(GroupBySorts(), chosen);
}

TEST_F(SortingDialog, DetailsAreWrittenInTheEditorsOrderAsOneUndoStep) {
    LoadGrouped({region});
    Sort(revenue);
    Sort(city, {}, false);
    const std::string before = SortsXML();
    // None of the new sorts equals an old one: revenue goes, city turns ascending, region and
    // quarters are new. Undo must therefore bring back objects, order and directions together,
    // which comparing the XML covers.
    details = std::vector<SortingChoice>{SortingChoice::By(city->ID(), "DEFAULT"),
                                         SortingChoice::By(region->ID(), Key(idForm), false),
                                         SortingChoice::By(quarters->ID(), "DEFAULT")};
    EXPECT_EQ(Show(), RWStatus::Done);
    EXPECT_EQ(DetailSorts(), (std::vector<std::string>{"City", "Region ID desc", "Quarters"}));
    const std::string after = SortsXML();
    ASSERT_FALSE(services->manager->pushed.empty());
    EXPECT_EQ(services->manager->pushed.back()->CommandType(), static_cast<int32_t>(RWCommandType::ChangeDetailSorts));
    EXPECT_EQ(services->manager->UndoCount(), 1);

    UndoLog().Undo(1);
    EXPECT_EQ(SortsXML(), before);
    UndoLog().Redo(1);
    EXPECT_EQ(SortsXML(), after);
}

TEST_F(SortingDialog, InvalidSortsComeBackWithTheirOwnValuesWhereTheEditorPutsThem) {
    LoadGrouped({region});
    // An invalid choice names just the object, so the two sorts on Stray differ in criterion,
    // direction and position to show which is which. The first invalid choice takes the first one,
    // 3 desc @2, and the second the other, 1 @3.
    Sort(stray, Variant(int32_t{3}), false, 2);
    Sort(revenue);
    Sort(stray, Variant(int32_t{1}), true, 3);
    play = [](ISortingEditorList& shown) {
        EXPECT_EQ(Offered(*shown.Details()).back(), "Stray");  // offered once for both sorts
        EXPECT_EQ(Listed(*shown.Details()),
                  (std::vector<std::string>{"Stray invalid", "Revenue Default asc", "Stray invalid"}));
    };
    details = std::vector<SortingChoice>{
        SortingChoice::By(revenue->ID(), "DEFAULT", false), SortingChoice::Invalid(stray->ID()),
        SortingChoice::Invalid(stray->ID())};
    EXPECT_EQ(Show(), RWStatus::Done);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(DetailSorts(),
              (std::vector<std::string>{"Revenue desc", "Stray 3 desc @2 invalid", "Stray 1 @3 invalid"}));
}

TEST_F(SortingDialog, ObjectsAreOfferedWithTheCriteriaAndPositionsOfTheirType) {
    LoadGrouped({});
    auto other = builder.AddObject(kTypeCustomGroup, "Other");
    other->SetSubtype(256);
    auto dimension = builder.AddObject(kTypeDimension, "Dimension");
    CSortingEditor shown;
    const auto available = shown.Details()->Available();
    const auto report = session->ReportDefinitionService()->NewInstance(sales, nullptr, 0, nullptr);
    // Region reads "Default- ID+ DESC+ (ID)": three criteria, of which the default cannot be
    // sorted on while the two forms can, and ID is the one proposed. Empty parentheses mean that
    // the default key finds no criterion, as with city. Null criteria mark an object that must not
    // be offered.
    const struct {
        std::shared_ptr<IServerObject> object;
        const char* criteria;  // caption and + when sortable, then the default key's caption
        const char* positions;
    } cases[] = {
        {region, "Default- ID+ DESC+ (ID)", ""},
        {city, "Default- ()", ""},
        {revenue, "Default+ ()", ""},
        {quarters, "Default+ ()", ""},
        {top, "Variant 1- Variant 2+ Variant 3- ()", "Default=1 Parent first=2 Parent last=3"},
        {other, nullptr, nullptr},  // a custom group of another kind is not offered
    };
    for (const auto& c : cases) {
        const auto count = available->Count();
        ASSERT_EQ(AddObjectToAvailableSorts(*layout, *available, c.object, report, errorInfo), RWStatus::Done);
        const auto offered = available->Item(c.object->ID());
        if (!c.criteria) {
            EXPECT_EQ(offered, nullptr);
            EXPECT_EQ(available->Count(), count);
            continue;
        }
        ASSERT_NE(offered, nullptr) << c.object->Name();
        EXPECT_EQ(offered->Caption(), c.object->Name());
        EXPECT_EQ(offered->Data(), c.object);
        std::string criteria;
        const auto each = offered->Criteria();
        for (int32_t i = 1; i <= each->Count(); ++i)
            criteria += each->ItemByIndex(i)->Caption() + (each->ItemByIndex(i)->Sortable() ? "+ " : "- ");
        const auto proposed = each->Item(each->DefaultKey());
        criteria += "(" + (proposed ? proposed->Caption() : std::string()) + ")";
        EXPECT_EQ(criteria, c.criteria);
        std::string positions;
        for (int32_t i = 1; i <= offered->Positions()->Count(); ++i) {
            const auto position = offered->Positions()->ItemByIndex(i);
            positions += (i > 1 ? " " : "") + position->Caption() + "=" + position->Data().ToString();
        }
        EXPECT_EQ(positions, c.positions);
        EXPECT_EQ(offered->HasPositions(), !positions.empty());
    }
    // What the criteria carry into the sorts.
    EXPECT_EQ(available->Item(region->ID())->Criteria()->Item(Key(idForm))->Data().ToObject(), UnknownPtr(idForm));
    EXPECT_TRUE(available->Item(region->ID())->Criteria()->Item("DEFAULT")->Data().IsEmpty());
    EXPECT_EQ(available->Item(top->ID())->Criteria()->Item("2")->Data().ToLong(), 2);

    // An object offered already stays as it is; one of a type the editor cannot offer fails.
    const auto count = available->Count();
    EXPECT_EQ(AddObjectToAvailableSorts(*layout, *available, region, report, errorInfo), RWStatus::Done);
    EXPECT_EQ(AddObjectToAvailableSorts(*layout, *available, dimension, report, errorInfo), RWStatus::Failed);
    ASSERT_NE(errorInfo, nullptr);
    EXPECT_EQ(errorInfo->Description(), "Cannot sort on objects of type #14");
    EXPECT_EQ(available->Count(), count);
}

TEST_F(SortingDialog, TheDetailsOfferTheUnitsThenTheDerivedMetricsAndTheLevelsTheirOwnObjects) {
    // Region stands twice to show that the offer holds no duplicates while the sorts are listed
    // per level. County is not in Sales, so its level is listed as invalid.
    LoadGrouped({region, county, region});
    result = 2;
    EXPECT_EQ(Show(), RWStatus::NotApplicable);
    EXPECT_EQ(Offered(*editor->Details()),
              (std::vector<std::string>{"Region", "City", "Revenue", "Top", "Quarters", "Margin"}));
    // Two levels on one object offer it once; a level whose sort is invalid is listed as such.
    EXPECT_EQ(Offered(*editor->GroupBy()), (std::vector<std::string>{"Region", "County"}));
    EXPECT_EQ(Listed(*editor->GroupBy()),
              (std::vector<std::string>{"Region Default asc", "County invalid", "Region Default asc"}));
}

TEST_F(SortingDialog, EachLevelTakesThePartsFirstSortOnItsObjectAndInvalidOnesStayAsTheyWere) {
    LoadGrouped({region, county, region});
    // The choices stand in another order than the levels, which stay where they are. Both region
    // levels look for a sort on their object and find DESC descending first, so the later ID
    // choice has no effect.
    groupBy = std::vector<SortingChoice>{SortingChoice::Invalid(county->ID()),
                                         SortingChoice::By(region->ID(), Key(descForm), false),
                                         SortingChoice::By(region->ID(), Key(idForm), true)};
    EXPECT_EQ(Show(), RWStatus::Done);
    EXPECT_EQ(GroupBySorts(), (std::vector<std::string>{"Region DESC desc", "County invalid", "Region DESC desc"}));
}

TEST_F(SortingDialog, OnlyObjectsWithPositionsTakeTheChosenPosition) {
    LoadGrouped({region, top});
    // Old positions that differ from the choice of 1. The region level keeps its 2, since region
    // offers no positions and the chosen one is not taken; the Top level goes from 3 to 1. The
    // detail sorts are made new, so the old region position 3 is gone there.
    LevelSorts()[0]->SetParentPosition(2);
    LevelSorts()[1]->SetParentPosition(3);
    Sort(region, {}, true, 3);
    details = std::vector<SortingChoice>{SortingChoice::By(top->ID(), "2", false, "2"),
                                         SortingChoice::By(region->ID(), "DEFAULT", true, "1")};
    groupBy = std::vector<SortingChoice>{SortingChoice::By(region->ID(), "DEFAULT", true, "1"),
                                         SortingChoice::By(top->ID(), "2", true, "1")};
    EXPECT_EQ(Show(), RWStatus::Done);
    EXPECT_EQ(DetailSorts(), (std::vector<std::string>{"Top 2 desc @2", "Region"}));
    EXPECT_EQ(GroupBySorts(), (std::vector<std::string>{"Region @2", "Top 2"}));
}

TEST_F(SortingDialog, AFailureOnceTheSortsAreBeingReplacedPutsTheOldOnesBackAndRecordsNothing) {
    LoadGrouped({region});
    Sort(revenue, {}, false);
    Sort(region, Variant(UnknownPtr(idForm)));
    const std::string before = SortsXML();
    // The editor hands back a form it broke: the new sorts cannot be written.
    play = [&](ISortingEditorList& shown) {
        // Runs in the show, after the objects have been offered, so the key of DESC still passes
        // the check and the broken form comes to light when the new sorts are written.
        shown.Details()->Available()->Item(region->ID())->Criteria()->Item(Key(descForm))->SetData(
            Variant(UnknownPtr(std::make_shared<BrokenForm>())));
    };
    details = std::vector<SortingChoice>{SortingChoice::By(region->ID(), Key(descForm)),
                                         SortingChoice::By(revenue->ID(), "DEFAULT")};
    groupBy = std::vector<SortingChoice>{SortingChoice::By(region->ID(), Key(descForm), false)};
    EXPECT_EQ(Show(), RWStatus::Failed);
    ASSERT_NE(errorInfo, nullptr);
    EXPECT_EQ(errorInfo->Number(), errors::ObjectRequired);
    EXPECT_EQ(SortsXML(), before);
    EXPECT_EQ(services->manager->UndoCount(), 0);
    // The failure must not leave a group open or the recording switched off, or later changes
    // would go into the wrong step or into none.
    EXPECT_EQ(services->manager->openGroups, 0);
    EXPECT_TRUE(UndoLog().Recording());
    EXPECT_FALSE(document->IsDirty());
    EXPECT_EQ(GroupBySorts(), std::vector<std::string>{"Region"});  // the details go first
}

TEST_F(SortingDialog, ASortOnWhatThePartDoesNotOfferFailsBeforeAnySortChanges) {
    LoadGrouped({region});
    Sort(revenue);
    Sort(stray);
    const std::string before = SortsXML();
    // A valid change for the levels, paired with details that fail. Had the levels been changed
    // before the details were checked, it would show up as "Region DESC desc".
    const std::vector<SortingChoice> regionDescending{SortingChoice::By(region->ID(), Key(descForm), false)};
    // The cases fail in turn on an object not offered, a revenue criterion other than DEFAULT, a
    // position Top does not have, one invalid choice more than there are invalid sorts on Stray,
    // and a key that is none of region's criteria. A failed show leaves the sorts untouched, so
    // the XML taken once before the loop serves for each case.
    const struct {
        const char* name;
        std::optional<std::vector<SortingChoice>> details;
        std::optional<std::vector<SortingChoice>> groupBy;
    } cases[] = {
        {"an object", std::vector<SortingChoice>{SortingChoice::By("NOT OFFERED", "DEFAULT")}, regionDescending},
        {"a criterion", std::vector<SortingChoice>{SortingChoice::By(revenue->ID(), "1")}, regionDescending},
        {"a position", std::vector<SortingChoice>{SortingChoice::By(top->ID(), "2", true, "9")}, regionDescending},
        {"an invalid sort", std::vector<SortingChoice>{SortingChoice::Invalid(stray->ID()), SortingChoice::Invalid(stray->ID())},
         regionDescending},
        {"a level's criterion", std::nullopt, std::vector<SortingChoice>{SortingChoice::By(region->ID(), "NOT OFFERED")}},
    };
    for (const auto& c : cases) {
        details = c.details;
        groupBy = c.groupBy;
        errorInfo.reset();
        EXPECT_EQ(Show(), RWStatus::Failed) << c.name;
        EXPECT_NE(errorInfo, nullptr) << c.name;
        EXPECT_EQ(SortsXML(), before) << c.name;
        EXPECT_EQ(GroupBySorts(), std::vector<std::string>{"Region"}) << c.name;
        EXPECT_EQ(services->manager->UndoCount(), 0) << c.name;
        EXPECT_FALSE(document->IsDirty()) << c.name;
    }
}

TEST_F(SortingDialog, ALayoutWithoutADefaultDatasetFailsWith91BeforeTheEditorShows) {
    LoadGrouped({});
    // Removed after loading, because LoadGrouped gives the definition a default dataset.
    layout->SetDefaultDataset(nullptr);
    EXPECT_EQ(Show(), RWStatus::Failed);
    ASSERT_NE(errorInfo, nullptr);
    EXPECT_EQ(errorInfo->Number(), errors::ObjectRequired);
    EXPECT_EQ(shows, 0);
}

TEST_F(SortingDialog, AUnitOfATypeTheEditorCannotOfferFailsBeforeTheEditorShows) {
    auto report = std::make_shared<ReportWithADimension>(builder.Server(), builder.Server()->NewObjectID());
    report->SetName("Odd");
    builder.Server()->Objects()->Add(report);
    auto dimension = builder.AddObject(kTypeDimension, "Dimension");
    dimension->SetSubtype(3072);
    report->dimension = dimension;
    report->AddWorkingSetObject(revenue, "Revenue");
    report->AddWorkingSetObject(dimension, "Dimension");
    // Passing the report makes it the default dataset in place of Sales, so that the dialog meets
    // the dimension among the units it has to offer. The error is the one a direct call to
    // AddObjectToAvailableSorts gives.
    LoadGrouped({}, report);
    EXPECT_EQ(Show(), RWStatus::Failed);
    EXPECT_EQ(shows, 0);
    ASSERT_NE(errorInfo, nullptr);
    EXPECT_EQ(errorInfo->Description(), "Cannot sort on objects of type #14");
}

}  // namespace
}  // namespace rw
