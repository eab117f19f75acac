/*
 * Checks sort keys one by one and in their list, as they pass to and from XML, the definition's
 * sort entries, a replayed command and the interface the host uses. Add puts a sort into the
 * fixture's list, while LooseSort makes one outside it for the tests that load a single sort. The
 * calls report through the shared status and errorInfo, so a test checks these before the next
 * call. The later tests cover validity against the default dataset, and the criteria a sort offers
 * for its object.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "data/CRWCriteria.h"
#include "data/CRWCriterion.h"
#include "data/CRWDatasetFace.h"
#include "data/CRWSortsFace.h"
#include "data/DataSourcesFixture.h"
#include "platform/host/CNameValueList.h"
#include "platform/server/CSortEntry.h"
#include "platform/server/CSortList.h"
#include "tracking/CRWCommand.h"
#include "tracking/RWCommandType.h"

namespace rw::test {
namespace {

class Sort : public DataSources {
protected:
    // The defaults, an Empty criterion, ascending and parent position 1, are the values a sort
    // leaves out of its XML. A null result is recorded as a failure but does not stop the test.
    std::shared_ptr<CRWSort> Add(const std::shared_ptr<IServerObject>& object, Variant criterion = {},
                                 bool ascending = true, int32_t parentPosition = 1) {
        auto sort = sorts->Add(object, criterion, ascending, parentPosition);
        EXPECT_TRUE(sort);
        return sort;
    }

    // A sort under the layout, outside the list, as a group unit holds one.
    std::shared_ptr<CRWSort> LooseSort() {
        auto sort = std::make_shared<CRWSort>();
        sort->Construct(*document, {}, errorInfo, status);
        Register(sort, layout->ID());
        return sort;
    }

    // The index counts from 0, so Form(1) is the second form, captioned Form 2.
    Variant Form(int index) { return Variant(UnknownPtr(forms[index])); }

    static std::string WithoutIDs(const std::string& xml) {
        // Removes the sorts' own IDs so that two texts can be compared by the rest: aID="S1"
        // aOID="R2" keeps only aOID="R2".
        return std::regex_replace(xml, std::regex(" aID=\"[^\"]*\""), "");
    }
};

TEST_F(Sort, ANewSortWritesOnlyItsIDAndObject) {
    const auto sort = Add(revenue);
    EXPECT_TRUE(sort->Ascending());
    EXPECT_TRUE(sort->IsValid());
    EXPECT_EQ(sort->ParentPosition(), 1);
    EXPECT_TRUE(sort->Criterion().IsEmpty());
    EXPECT_EQ(SortXML(*sort), "<eS aID=\"" + sort->ID() + "\" aOID=\"" + revenue->ID() + "\" aOT=\"4\"/>");
}

TEST_F(Sort, ACustomGroupWritesItsCriterionDirectionAndParentPosition) {
    const auto descending = Add(customGroup, Variant(int32_t{2}), false, 3);
    EXPECT_EQ(SortXML(*descending), "<eS aID=\"" + descending->ID() + "\" aOID=\"" + customGroup->ID() +
                                        "\" aOT=\"1\" aCr=\"2\" aA=\"False\" aPP=\"3\"/>");
    // Ascending and position 1 are the defaults, so both attributes are left out, while False and
    // 3 above are written.
    const auto ascending = Add(customGroup, Variant(int32_t{2}), true, 1);
    EXPECT_THAT(SortXML(*ascending), testing::Not(testing::HasSubstr("aA=")));
    EXPECT_THAT(SortXML(*ascending), testing::Not(testing::HasSubstr("aPP=")));
}

TEST_F(Sort, SettersKeepTheirRules) {
    const auto sort = Add(region, {}, false);
    // The setter ignores 0 and 4 without an error and keeps the old value; 3 is accepted.
    sort->SetParentPosition(0);
    sort->SetParentPosition(4);
    EXPECT_EQ(sort->ParentPosition(), 1);
    sort->SetParentPosition(3);
    EXPECT_EQ(sort->ParentPosition(), 3);

    sort->SetCriterion(Variant(int32_t{2}));  // a number leaves the direction
    EXPECT_FALSE(sort->Ascending());
    // Back to Empty first, because only a form that replaces Empty turns the direction to
    // ascending.
    sort->SetCriterion(Variant());
    sort->SetCriterion(Form(1));  // a form replacing Empty sorts ascending
    EXPECT_TRUE(sort->Ascending());
    sort->SetAscending(false);
    sort->SetCriterion(Form(2));  // a form replacing a form leaves it
    EXPECT_FALSE(sort->Ascending());
    EXPECT_EQ(sort->Criterion().ToObject(), UnknownPtr(forms[2]));
}

TEST_F(Sort, TheGroupUnitReaderStoresTheParentPositionAsWritten) {
    const auto sort = LooseSort();
    XMLDOMDocument xml;
    xml.Load("<eS aID=\"X\" aOID=\"" + customGroup->ID() + "\" aOT=\"1\" aCr=\"3\" aA=\"False\" aPP=\"7\"/>");
    sort->LoadFromXML(xml.DocumentElement(), errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(sort->VKBObject(), customGroup);
    // The reader does not apply the setter's range: SetParentPosition ignores 4, yet 7 is stored
    // here.
    EXPECT_EQ(sort->ParentPosition(), 7);
    EXPECT_EQ(sort->Criterion().ToString(), "3");
    EXPECT_FALSE(sort->Ascending());
}

TEST_F(Sort, TheGroupUnitReaderRefusesAMalformedValueBeforeChangingAnything) {
    // Each row pairs one malformed value with a good one that differs from the default. If the
    // reader stored values as it went, False or 2 would show up in the checks below.
    for (const char* values : {"aA=\"False\" aPP=\"3x\"", "aA=\"sometimes\" aPP=\"2\""}) {
        const auto sort = LooseSort();
        XMLDOMDocument xml;
        xml.Load("<eS aOID=\"" + customGroup->ID() + "\" aOT=\"1\" aCr=\"3\" " + values + "/>");
        sort->LoadFromXML(xml.DocumentElement(), errorInfo, status);
        EXPECT_EQ(status, RWStatus::Failed) << values;
        EXPECT_EQ(sort->VKBObject(), nullptr) << values;
        EXPECT_TRUE(sort->Criterion().IsEmpty()) << values;
        EXPECT_TRUE(sort->Ascending()) << values;
        EXPECT_EQ(sort->ParentPosition(), 1) << values;
    }
}

// ---- The definition's sort lists ----

TEST_F(Sort, SavesOneEntryByTheObjectsType) {
    auto otherGroup = builder.AddObject(server::kTypeCustomGroup, "Other group");
    struct Case {
        const char* name;
        std::shared_ptr<IServerObject> object;
        Variant criterion;
        int32_t sortType;  // 0: refused with message 1235
    };
    // The object's type picks the sort type, and for an attribute the criterion does too: Empty
    // gives 3, a form gives 2. A custom group is accepted only with the right subtype, so
    // otherGroup is refused although its type matches.
    const Case cases[] = {
        {"attribute", region, {}, 3},
        {"attribute by form", region, Form(0), 2},
        {"custom group", customGroup, Variant(int32_t{2}), 11},
        {"metric", revenue, {}, 4},
        {"consolidation", consolidation, {}, 10},
        {"other type", noUnit, {}, 0},
        {"custom group of another subtype", otherGroup, {}, 0},
    };
    for (const Case& c : cases) {
        // Each row is descending with parent position 3, so every saved entry can be checked for
        // its direction.
        const auto sort = Add(c.object, c.criterion, false, 3);
        const auto list = std::make_shared<server::CSortList>();
        sort->Save(list, errorInfo, status);
        if (c.sortType == 0) {
            EXPECT_EQ(status, RWStatus::Failed) << c.name;
            EXPECT_EQ(errorInfo->Description(), "This object cannot be kept as a sort key.") << c.name;
            // A refused sort adds no entry, so the list is not left with a half-filled one.
            EXPECT_EQ(list->Count(), 0) << c.name;
            continue;
        }
        ASSERT_EQ(list->Count(), 1) << c.name;
        const auto& entry = *list->Entries().front();
        EXPECT_EQ(entry.SortType(), c.sortType) << c.name;
        EXPECT_FALSE(entry.Direction()) << c.name;
        // The criterion number and parent position are checked only for type 11, the custom
        // group's entry.
        if (c.sortType == 11) {
            EXPECT_EQ(entry.CustomGroup(), customGroup);
            EXPECT_EQ(entry.CriterionNumber(), 2);
            EXPECT_EQ(entry.ParentPosition(), 3);
        }
        if (c.sortType == 2) {
            EXPECT_EQ(entry.Form(), forms[0]);
        }
    }
}

TEST_F(Sort, AListSavesInOrderAndStopsAtADeadMetric) {
    Add(region);
    Add(revenue);
    Add(consolidation);
    const auto list = std::make_shared<server::CSortList>();
    // If Save did not clear the list, this entry would make the count 4 instead of 3.
    list->Append(4);  // cleared first
    sorts->Save(list, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Entries()[1]->Metric(), revenue);

    // The metric is second of three. The next Save clears the list, writes region, fails at
    // revenue and never reaches consolidation, so one entry is left.
    revenue->MarkDeleted();
    sorts->Save(list, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(list->Count(), 1);  // the attribute saved before it stays
}

TEST_F(Sort, LoadsFromEntriesByTheirSortType) {
    struct Case {
        int32_t sortType;
        std::shared_ptr<IServerObject> object;
        Variant criterion;
        int32_t parentPosition;
    };
    // The last two columns are what the sort must hold after loading, not what the entry is given.
    const Case cases[] = {
        {2, region, Form(1), 1},
        {3, region, {}, 1},
        {10, consolidation, {}, 1},
        {11, customGroup, Variant(int32_t{3}), 2},
    };
    for (const Case& c : cases) {
        const auto sort = LooseSort();
        // A leftover value that Load must replace: types 3 and 10 have to end with an Empty
        // criterion, not 9.
        sort->SetCriterion(Variant(int32_t{9}));
        auto entry = std::make_shared<server::CSortEntry>(c.sortType);
        entry->SetDirection(false);
        // The entry carries a form, a number and a position whatever its type, and the sort type
        // decides which of them count. Type 3 ignores all three and ends with Empty and position
        // 1, while type 11 takes 3 and 2.
        entry->SetForm(forms[1]);
        entry->SetCriterionNumber(3);
        entry->SetParentPosition(2);
        sort->Load(c.object, entry, errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
        EXPECT_EQ(sort->VKBObject(), c.object);
        EXPECT_TRUE(sort->Criterion() == c.criterion) << c.sortType;
        EXPECT_EQ(sort->ParentPosition(), c.parentPosition) << c.sortType;
        EXPECT_FALSE(sort->Ascending()) << c.sortType;
    }
    const auto withoutEntry = LooseSort();
    withoutEntry->Load(customGroup, nullptr, errorInfo, status);
    // With no entry to read, a custom group falls back to criterion 1.
    EXPECT_EQ(withoutEntry->Criterion().ToLong(), 1);
}

// A definition's form entry that names no form (a damaged definition) gives no criterion, so the
// loaded document can still write its XML.
TEST_F(Sort, AFormEntryWithoutAFormGivesNoCriterionAndTheSortStaysWritable) {
    for (const auto& object : {std::shared_ptr<IServerObject>(region), std::shared_ptr<IServerObject>(revenue)}) {
        const auto sort = LooseSort();
        // Type 2 is the form entry, and SetForm is not called on it, so it names no form.
        sort->Load(object, std::make_shared<server::CSortEntry>(2), errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
        EXPECT_TRUE(sort->Criterion().IsEmpty());
        CRWStringConcatenator xml;
        sort->SaveToXML(xml, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        EXPECT_EQ(xml.GetString().find("aCr"), std::string::npos);
    }
}

// ---- Validity against the default dataset ----

TEST_F(Sort, IsValidOnlyForAUnitOfTheDefaultDataset) {
    // On the server but not added to the default dataset, so a sort by it is kept but invalid.
    auto absent = builder.AddObject(server::kTypeMetric, "Absent");
    EXPECT_TRUE(Add(revenue)->IsValid());
    EXPECT_FALSE(Add(absent)->IsValid());
    EXPECT_FALSE(Add(margin)->IsValid());  // a derived metric is no unit
    EXPECT_FALSE(Add(noUnit)->IsValid());
    const auto sort = Add(revenue);
    // With no default dataset there is nothing to check against, so even revenue, valid a few
    // lines above, becomes invalid.
    layout->defaultDataset = nullptr;
    sort->Validate();
    EXPECT_FALSE(sort->IsValid());
    EXPECT_FALSE(reporter->Records().empty());
}

// ---- The list ----

TEST_F(Sort, RemoveKeepsTheOrderOfTheOthersAndClearTerminatesEvery) {
    // The test keeps its own pointers so that it can look at the sorts after the list has let them
    // go.
    const auto first = Add(region);
    const auto second = Add(revenue);
    const auto third = Add(consolidation);
    sorts->Remove(Variant(second->ID()), errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    ASSERT_EQ(sorts->Count(), 2);
    EXPECT_EQ(sorts->Item(1), first);
    // Positions count from 1 and close up after a removal: third moves from 3 to 2.
    EXPECT_EQ(sorts->Item(2), third);
    // Terminating a sort drops its object, which is how these checks recognise it.
    EXPECT_EQ(second->VKBObject(), nullptr);  // terminated

    sorts->Clear(errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(sorts->Count(), 0);
    EXPECT_EQ(first->VKBObject(), nullptr);
    EXPECT_EQ(third->VKBObject(), nullptr);
}

// A criterion on an object of a kind that keeps none cannot be written: the failure says so.
TEST_F(Sort, ACriterionItsObjectCannotKeepFailsTheXMLWithItsCause) {
    const auto sort = Add(revenue);
    // The setter accepts a number on a metric; the conflict comes out only when the sort is
    // written.
    sort->SetCriterion(Variant(int32_t{2}));
    CRWStringConcatenator xml;
    // Reset so that the cause checked below can only come from SaveToXML.
    errorInfo = nullptr;
    sort->SaveToXML(xml, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_NE(errorInfo->Description().find(sort->ID()), std::string::npos);
    // A failed write leaves the buffer as it was, with no partial element in it.
    EXPECT_EQ(xml.GetString(), "");
}

TEST_F(Sort, ASortThatCannotBeWrittenStays) {
    Add(revenue);
    // A sort without an object is accepted into the list but cannot be written as XML.
    const auto unknown = Add(nullptr);
    sorts->Remove(Variant("nothing"), errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    // Clear is not all or nothing: revenue goes, the sort that cannot be written stays and moves
    // to position 1, and the status is Failed.
    sorts->Clear(errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(sorts->Count(), 1);
    EXPECT_EQ(sorts->Item(1), unknown);
}

TEST_F(Sort, TheListsXMLReadsBack) {
    Add(revenue, {}, false);
    Add(region, Form(1));
    Add(customGroup, Variant(int32_t{2}), false, 3);
    const std::string written = SortsXML();
    EXPECT_THAT(written, testing::StartsWith("<eSs aID=\"" + sorts->ID() + "\"><eS "));

    // Reading adds to what the list already holds, so without this Clear the three sorts would be
    // there twice.
    sorts->Clear(errorInfo, status);
    ASSERT_EQ(LoadSorts(written), RWStatus::Done);
    EXPECT_EQ(WithoutIDs(SortsXML()), WithoutIDs(written));
    // The XML holds only the form's ID, and reading resolves it back to the same form object.
    EXPECT_EQ(sorts->Item(2)->Criterion().ToObject(), UnknownPtr(forms[1]));
    EXPECT_TRUE(sorts->Item(2)->IsValid());
}

TEST_F(Sort, TheListsReaderSkipsWhatItCannotRead) {
    const std::string text = "<eSs aID=\"X\">"
                             "<eS aOID=\"" + revenue->ID() + "\" aOT=\"4\"/>"
                             "<eS aOID=\"nowhere\" aOT=\"4\" aCr=\"1\"/>"  // criterion of no object
                             "<eS aOID=\"" + region->ID() + "\" aOT=\"x\"/>"  // no number
                             "<eS aOID=\"nowhere\" aOT=\"4\"/>"  // kept, invalid
                             "</eSs>";
    // Elements that cannot be read are passed over without failing the whole list. Of the four,
    // the first and the last are kept.
    ASSERT_EQ(LoadSorts(text), RWStatus::Done);
    ASSERT_EQ(sorts->Count(), 2);
    EXPECT_EQ(sorts->Item(1)->VKBObject(), revenue);
    EXPECT_EQ(sorts->Item(2)->VKBObject(), nullptr);
    EXPECT_FALSE(sorts->Item(2)->IsValid());
    // An empty list element adds nothing and clears nothing, so the count stays 2.
    EXPECT_EQ(LoadSorts("<eSs aID=\"X\"/>"), RWStatus::Done);
    EXPECT_EQ(sorts->Count(), 2);
}

TEST_F(Sort, AFormTheWorkingSetNoLongerHasIsFoundOnTheServerOrLeftOut) {
    const auto unused = builder.AddForm(*region, "Unused", 5);  // the attribute's, not the working set's
    const auto stray = builder.NewForm("Stray", 4);               // a form object of no attribute
    const std::string text = "<eSs aID=\"X\">"
                             "<eS aOID=\"" + region->ID() + "\" aOT=\"12\" aCr=\"" + unused->Object()->ID() + "\"/>"
                             "<eS aOID=\"" + region->ID() + "\" aOT=\"12\" aCr=\"" + stray->Object()->ID() + "\"/>"
                             "<eS aOID=\"" + region->ID() + "\" aOT=\"12\" aCr=\"unknown\"/>"
                             "</eSs>";
    ASSERT_EQ(LoadSorts(text), RWStatus::Done);
    ASSERT_EQ(sorts->Count(), 3);
    // A form the attribute has comes back as the attribute's own entry for it, whereas the stray
    // one comes back as the bare form object. Code that compares criteria has to expect both.
    EXPECT_EQ(sorts->Item(1)->Criterion().ToObject(), UnknownPtr(unused));
    EXPECT_EQ(sorts->Item(2)->Criterion().ToObject(), UnknownPtr(stray->Object()));
    EXPECT_THAT(SortXML(*sorts->Item(2)), testing::HasSubstr("aCr=\"" + stray->Object()->ID() + "\""));
    // An ID found nowhere costs the sort its criterion, not its place in the list.
    EXPECT_TRUE(sorts->Item(3)->Criterion().IsEmpty());
    EXPECT_THAT(SortXML(*sorts->Item(3)), testing::Not(testing::HasSubstr("aCr")));

    const auto list = std::make_shared<server::CSortList>();
    sorts->Item(1)->Save(list, errorInfo, status);
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->Entries().front()->Form(), unused);  // saved with its form
}

TEST_F(Sort, ReplayingTheDetailSortsTwiceLeavesOneCopy) {
    const auto body = std::make_shared<TestObject>("B1", RWObjectType::Body);
    Register(body, layout->ID());
    const auto detail = std::make_shared<CRWSorts>();
    detail->Construct(*document, {}, errorInfo, status);
    // The command is given only the body's ID, so the detail list is registered under that body.
    Register(detail, body->ID());
    detail->Add(revenue, Variant(), true, 1);

    // The fixture's own list serves here only to produce the XML for the new value.
    Add(region, Form(0));
    Add(consolidation, {}, false);
    const std::string logged = SortsXML();
    auto params = std::make_shared<CNameValueList>();
    params->Add("PARAM_BODYID", Variant(body->ID()));
    // The logged old value is an empty list, although the detail list really holds a sort by
    // revenue.
    params->Add("PARAM_OLDVALUE", Variant("<eSs aID=\"X\"/>"));
    params->Add("PARAM_NEWVALUE", Variant(logged));
    auto command = std::make_shared<CRWCommand>();
    command->Initialize(document, static_cast<int32_t>(RWCommandType::ChangeDetailSorts), params);

    // Redo must replace the contents: if it only added, the one sort would become 3 and then 5,
    // not 2.
    EXPECT_EQ(command->Redo(), 0);
    EXPECT_EQ(command->Redo(), 0);
    ASSERT_EQ(detail->Count(), 2);
    CRWStringConcatenator buffer;
    detail->SaveToXML(buffer, errorInfo, status);
    EXPECT_EQ(WithoutIDs(buffer.GetString()), WithoutIDs(logged));

    EXPECT_EQ(command->Undo(), 0);
    // Undo puts back the logged old value, so the sort by revenue does not return.
    EXPECT_EQ(detail->Count(), 0);
}

TEST_F(Sort, TheHostReachesTheListThroughItsFace) {
    const auto face = sorts->Face();
    const auto added = face->Add(revenue, Variant(), false, 1);
    ASSERT_TRUE(added);
    EXPECT_FALSE(added->Ascending());
    EXPECT_EQ(face->Count(), 1);
    EXPECT_EQ(face->Item(1), added);
    // A position past the end gives null, not an error.
    EXPECT_EQ(face->Item(2), nullptr);
    const auto iterator = face->GetIterator();
    // A new iterator stands before the first element, so MoveNext has to come before Current.
    ASSERT_TRUE(iterator->MoveNext());
    EXPECT_EQ(QueryInterface<IZEPRWSort>(iterator->Current()), added);
}

TEST_F(Sort, AHeldSortFailsCleanlyOnceItsDocumentIsGone) {
    const std::shared_ptr<IZEPRWSort> held = Add(region);  // its criteria need the document
    // Taken while the document is still there; the last check uses it afterwards.
    const auto datasetFace = dataset->Face();
    // The document is terminated first, then the fixture's pointers to it and to the face are
    // dropped. From here on, held and datasetFace must cope without it.
    document->Terminate();
    document.reset();
    face.reset();
    // Criteria that need the missing document come back as null.
    EXPECT_EQ(held->Criteria(), nullptr);
    held->SetVKBObject(revenue);  // validation reported, not raised
    EXPECT_FALSE(held->IsValid());
    EXPECT_EQ(datasetFace->GetText(revenue, true), "Revenue");  // the name, the failure reported
}

// ---- Criteria ----

std::vector<std::string> Keys(IZEPRWCriteria& criteria) {
    std::vector<std::string> keys;
    const auto iterator = criteria.GetIterator();
    while (iterator->MoveNext()) {
        const auto criterion = QueryInterface<CRWCriterion>(iterator->Current());
        // Writes each criterion as its ID with a plus if it is sortable and a minus if not, so 2+
        // is a sortable criterion with ID 2.
        keys.push_back(criterion->ID() + (criterion->Sortable() ? "+" : "-"));
    }
    return keys;
}

TEST_F(Sort, OffersTheCriteriaOfItsObjectsType) {
    EXPECT_THAT(Keys(*Add(revenue)->Criteria()), testing::ElementsAre("DEFAULT+"));
    EXPECT_THAT(Keys(*Add(consolidation)->Criteria()), testing::ElementsAre("DEFAULT+"));
    EXPECT_THAT(Keys(*Add(customGroup)->Criteria()), testing::ElementsAre("1-", "2+", "3-"));
    // An object of a type that offers no criteria still gets a list, an empty one.
    EXPECT_THAT(Keys(*Add(noUnit)->Criteria()), testing::IsEmpty());
    EXPECT_THAT(Keys(*Add(region)->Criteria()),
                testing::ElementsAre("DEFAULT-", forms[0]->Object()->ID() + "+", forms[1]->Object()->ID() + "+",
                                     forms[2]->Object()->ID() + "+"));

    const auto criteria = Add(region)->Criteria();
    EXPECT_EQ(criteria->Item(1)->Caption(), "Default");
    // The default criterion carries Empty, the same value a sort has when no criterion was given.
    EXPECT_TRUE(criteria->Item(1)->Data().IsEmpty());
    // DEFAULT takes position 1, so forms[i] stands at position i + 2: position 3 is forms[1].
    EXPECT_EQ(criteria->Item(3)->Caption(), "Form 2");
    EXPECT_EQ(criteria->Item(3)->Data().ToObject(), UnknownPtr(forms[1]));
    EXPECT_EQ(Add(customGroup)->Criteria()->Item(2)->Data().ToLong(), 2);
}

TEST_F(Sort, CriteriaAreANewSnapshotEachTime) {
    const auto sort = Add(customGroup);
    const auto first = sort->Criteria();
    // first keeps its list alive, so the second list cannot reuse its address and the comparison
    // is sound.
    EXPECT_NE(first, sort->Criteria());
    const auto iterator = first->GetIterator();
    // Runs to the end, so the MoveNext after Reset succeeds only if Reset really goes back to
    // before the first criterion.
    while (iterator->MoveNext()) {}
    iterator->Reset();
    ASSERT_TRUE(iterator->MoveNext());
    EXPECT_EQ(QueryInterface<CRWCriterion>(iterator->Current())->ID(), "1");
    // The valid positions are 1 to 3; 0 and 4, just outside, give null.
    EXPECT_EQ(first->Item(0), nullptr);
    EXPECT_EQ(first->Item(4), nullptr);

    auto& own = dynamic_cast<CRWCriteria&>(*first);
    EXPECT_EQ(own.GetCriterionByCaption("VARIANT 2")->ID(), "2");
    EXPECT_EQ(own.GetCriterionByCaption("none"), nullptr);
    // Keys are unique in the list: adding a taken one returns null and leaves the count at 3.
    EXPECT_EQ(own.Add("2"), nullptr);  // a key already taken
    EXPECT_EQ(own.Count(), 3);
}

TEST_F(Sort, WithoutItsFormsAnAttributeOffersNoCriteria) {
    const auto sort = Add(region);
    // Taken away after the sort was made, so Criteria has to look the dataset up when called.
    layout->defaultDataset = nullptr;
    // Null here, unlike the empty list for noUnit, so a caller must check for both.
    EXPECT_EQ(sort->Criteria(), nullptr);
}

}  // namespace
}  // namespace rw::test
