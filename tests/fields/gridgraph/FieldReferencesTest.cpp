/*
 * Checks how grid/graph fields of a loaded document refer to each other, as providers (links under
 * property 122) and as targets (links under a unit of the selecting field). Nodes are added to the
 * definition first and loaded next, and field IDs are asked for only after that, because the load
 * is what gives them. Edits run through CRWSDP::ReplaceProviders or CRWGridGraphTargets, and both
 * leave their links in the document's one CRWReferences registry. The results are read back from
 * that registry, from the fields' XML, from the undo log and, after a save, from the controls on
 * the server node.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "core/CRWStringConcatenator.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsCollection.h"
#include "fields/CRWFieldsCollectionFace.h"
#include "fields/CRWFieldsData.h"
#include "fields/IRWField.h"
#include "fields/gridgraph/CRWGridGraphTarget.h"
#include "fields/gridgraph/CRWGridGraphTargets.h"
#include "fields/gridgraph/CRWReferences.h"
#include "fields/gridgraph/CRWSDP.h"
#include "layout/CRWBody.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "layout/LayoutsFixture.h"
#include "platform/server/CControlList.h"
#include "platform/server/CDocumentManipulator.h"
#include "platform/server/CTemplate.h"
#include "platform/xml/XMLDOMDocument.h"
#include "properties/modRWPropSets.h"
#include "reportwriting/server/IFieldDefinitions.h"
#include "support/HeardSession.h"

namespace rw {
namespace {

using namespace server;

// Grid/graphs of a loaded document's detail strip that refer to each other.
class FieldReferences : public test::Layouts {
protected:
    // A grid/graph node of the detail strip whose template has these units.
    std::shared_ptr<CDefinitionNode> GridGraphNode(std::vector<std::shared_ptr<IServerObject>> units = {}) {
        return WithTemplate(banded.detail.Child(kNodeTemplate, 0).Node(), std::move(units));
    }
    std::shared_ptr<CDefinitionNode> WithTemplate(std::shared_ptr<CDefinitionNode> node,
                                                  std::vector<std::shared_ptr<IServerObject>> units = {}) {
        // The counter goes up before it is used, so the nodes of one test get TPL1, TPL2 and so
        // on, and no two of them share a template.
        auto chosen = std::make_shared<CTemplate>(builder.Server(), "TPL" + std::to_string(++templates_));
        TemplateState state;
        state.units = std::move(units);
        chosen->SetState(state);
        node->SetContent(chosen);
        return node;
    }
    std::shared_ptr<CRWSubsection> Detail(CRWDocument& of) {
        // Layouts and strips both count from 1 here: this is the first detail strip of the first
        // layout, the one whose server node GridGraphNode adds its templates to.
        return LayoutAt(of, 1)->Body()->Detail()->Subsections()->ItemByIndex(1);
    }
    CRWFields& Fields(CRWDocument& of) { return *Detail(of)->Fields(); }
    CRWFields& Fields() { return Fields(*document); }
    // The ID the load gave the field of the node.
    std::string IdOf(CRWDocument& of, const std::shared_ptr<CDefinitionNode>& node) {
        // The table is searched row by row because it is the node key that is known, not the ID. A
        // matching row counts only while its ID is live, so after a field is removed its node
        // gives an empty ID. Take the IDs a test still needs before it removes the field.
        auto& data = *Fields(of).Data();
        for (int32_t row = 0; row < data.RecordCount(); ++row) {
            if (data.COMKey(row) == node->NodeKey() && data.IsLive(data.ID(row))) return data.ID(row);
        }
        return {};
    }
    std::string IdOf(const std::shared_ptr<CDefinitionNode>& node) { return IdOf(*document, node); }
    int32_t RowOf(const std::string& id) {
        int32_t row = -1;
        Fields().Data()->GetIndex(id, row, errorInfo, status);
        return row;
    }
    std::shared_ptr<IRWField> Field(const std::string& id) {
        return QueryInterface<IRWField>(document->Storage()->GetObject(id));
    }
    CRWReferences& References(CRWDocument& of) { return *QueryInterface<CRWReferences>(of.References()); }
    CRWReferences& References() { return References(*document); }
    std::string ElementOf(const std::string& id) {
        CRWStringConcatenator xml;
        Fields().Data()->SaveToXML(RowOf(id), xml, errorInfo, status);
        return xml.GetString();
    }
    void Save() {
        // A failed ASSERT ends only this helper, not the test that called it, so the checks after
        // Save() still run. The message guards against a null errorInfo because a save can end
        // without one.
        document->Save(errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done) << (errorInfo ? errorInfo->Description() : "");
    }

    BandedDefinition banded = builder.AddBandedDefinition("References");
    ScopedUndoReplay libraryReplay{nullptr};  // undo replays through the library itself

private:
    int templates_ = 0;
};

// ---- The registry over loaded fields ----

TEST_F(FieldReferences, LoadingResolvesNodeKeysTheLaterOfTwoStaysAndAnUnknownKeyStaysEmpty) {
    const auto widget = GridGraphNode();
    const auto first = GridGraphNode();
    const auto second = GridGraphNode();
    ASSERT_TRUE(Load(banded.definition)) << errorInfo->Description();
    const std::string w = IdOf(widget);
    // The server's list, blanks around the keys and the comma: two links.
    RWLoadSDPList(*document, " " + first->NodeKey() + " , " + second->NodeKey() + " ", w);
    // A cluster is found by the referring field's ID, a comma and the property, here the widget
    // and 122. Its items count from 1 and stand in the order of the list.
    auto cluster = References().GetCluster(w + ",122");
    ASSERT_TRUE(cluster);
    ASSERT_EQ(cluster->Count(), 2);
    EXPECT_EQ(cluster->Item(1)->COMTargetNodeKey(), first->NodeKey());
    EXPECT_EQ(cluster->Item(2)->COMTargetNodeKey(), second->NodeKey());
    RWLoadSDPList(*document, "  ", w);  // a blank list adds nothing
    // A second link to the first node, added after the two from the list. Once keys become IDs,
    // the two name the same target and only one can stay.
    auto later = document->NewSDP(w, first->NodeKey(), errorInfo, status);
    ASSERT_TRUE(later);
    References().Add(later);
    References().Add(document->NewSDP(w, "nowhere", errorInfo, status));
    // Four links are in the registry and none has an ID yet: four empty entries, joined by three
    // commas.
    EXPECT_EQ(References().GetTargetIDs(w, 122), ",,,");

    // The links stand as first, second, first again, nowhere. Resolving drops the earlier link to
    // the first node and keeps the later, which leaves second, first and one without an ID. That
    // last one is the empty entry after the final comma.
    References().FinalizeLoad(errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(References().GetTargetIDs(w, 122), IdOf(second) + "," + IdOf(first) + ",");
    EXPECT_EQ(cluster->Item(2), later);
    // The unresolved one still counts as a link of the widget, and saves nothing.
    EXPECT_EQ(cluster->Count(), 3);
    EXPECT_EQ(RWGetSDPList(*document, w), second->NodeKey() + "," + first->NodeKey());
    // One, not two: the dropped duplicate has also left the count kept for the target.
    EXPECT_EQ(References().CountReferencesToTarget(122, IdOf(first)), 1);
}

TEST_F(FieldReferences, OnlyGridGraphsAndStacksCarryTheElementOfTheirReferences) {
    const auto widget = GridGraphNode();
    const auto provider = GridGraphNode();
    banded.detail.FieldGroup().Field(kControlText, "plain", "Text");
    ASSERT_TRUE(Load(banded.definition)) << errorInfo->Description();
    const std::string w = IdOf(widget);
    const std::string p = IdOf(provider);
    CRWSDP::ReplaceProviders(*document, w, {p});
    // The link is written with the field referred to, not with the one that refers: aRefSrc is the
    // widget, aRefTgt the provider, and aRefIndex the provider's place in the widget's list,
    // counted from 1.
    EXPECT_NE(ElementOf(p).find("<eRs><eR aRefIndex=\"1\" aRefProp=\"122\" aRefSrc=\"" + w + "\" aRefTgt=\"" + p +
                                "\"/></eRs>"),
              std::string::npos);
    EXPECT_EQ(ElementOf(w).find("<eRs"), std::string::npos);  // nobody refers to the widget
    auto& data = *Fields().Data();
    for (int32_t row = 0; row < data.RecordCount(); ++row) {
        // Type 1 is the grid/graph. Every other field gets a link made by hand and put straight
        // into the registry, so that the element is absent because of the field's type and not for
        // want of a reference.
        if (data.FieldType(row) != 1) {
            auto text = std::make_shared<CRWSDP>();
            text->Construct2(w, data.ID(row), errorInfo, status);
            References().Add(text);
            EXPECT_EQ(ElementOf(data.ID(row)).find("<eRs"), std::string::npos);
        }
    }
}

// ---- Providers ----

TEST_F(FieldReferences, AProviderIsHiddenWhileSomeWidgetUsesIt) {
    const auto first = GridGraphNode();
    const auto second = GridGraphNode();
    const auto shared = GridGraphNode();
    ASSERT_TRUE(Load(banded.definition)) << errorInfo->Description();
    const std::string p = IdOf(shared);
    CRWSDP::ReplaceProviders(*document, IdOf(first), {p});
    CRWSDP::ReplaceProviders(*document, IdOf(second), {p});
    EXPECT_FALSE(Field(p)->Visible());
    // The provider has two users now. The first lets go, but the second still holds it, so it has
    // to stay hidden until the last link is gone.
    CRWSDP::ReplaceProviders(*document, IdOf(first), {});
    EXPECT_FALSE(Field(p)->Visible());
    CRWSDP::ReplaceProviders(*document, IdOf(second), {});
    EXPECT_TRUE(Field(p)->Visible());
    EXPECT_EQ(References().GetTargetIDs(IdOf(second), 122), "");
    // The repeated ID is refused only once its first mention is linked: the list was empty before
    // the call and reads p after it. A caller that needs all or nothing has to check the list
    // beforehand, as the field's property 122 does.
    EXPECT_THROW(CRWSDP::ReplaceProviders(*document, IdOf(first), {p, p}), RWError);
    EXPECT_EQ(References().GetTargetIDs(IdOf(first), 122), p);
}

TEST_F(FieldReferences, RemovingTheOnlyWidgetShowsItsProviderInTheSameUndoStep) {
    const auto widget = GridGraphNode();
    const auto provider = GridGraphNode();
    ASSERT_TRUE(Load(banded.definition)) << errorInfo->Description();
    const std::string p = IdOf(provider);
    CRWSDP::ReplaceProviders(*document, IdOf(widget), {p});
    ASSERT_FALSE(Field(p)->Visible());
    // Counted after the provider was hidden, so that the difference below is the removal's alone.
    const int32_t steps = UndoLog().UndoCount();
    ASSERT_EQ(Fields().Remove(RowOf(IdOf(widget)), true, errorInfo), RWStatus::Done);
    EXPECT_TRUE(Field(p)->Visible());
    // Taking the widget away and showing its provider again make one step. If they were two, the
    // single Undo below could bring back the widget and leave its provider visible.
    EXPECT_EQ(UndoLog().UndoCount(), steps + 1);
    UndoLog().Undo(1);
    EXPECT_FALSE(Field(p)->Visible());
}

TEST_F(FieldReferences, AnUndoneRemovalPutsTheProviderBackAtItsPlace) {
    const auto widget = GridGraphNode();
    const auto a = GridGraphNode();
    const auto p = GridGraphNode();
    const auto b = GridGraphNode();
    ASSERT_TRUE(Load(banded.definition)) << errorInfo->Description();
    const std::string w = IdOf(widget);
    // The provider to be removed stands in the middle on purpose. An undo that only appended it
    // would give a, b, p, which the last comparison would tell from a, p, b.
    const std::string list = IdOf(a) + "," + IdOf(p) + "," + IdOf(b);
    CRWSDP::ReplaceProviders(*document, w, {IdOf(a), IdOf(p), IdOf(b)});
    ASSERT_EQ(Fields().Remove(RowOf(IdOf(p)), true, errorInfo), RWStatus::Done);
    EXPECT_EQ(References().GetTargetIDs(w, 122), IdOf(a) + "," + IdOf(b));
    UndoLog().Undo(1);
    EXPECT_EQ(References().GetTargetIDs(w, 122), list);
}

// A pasted provider whose place is no whole number of 1 or more fails and changes nothing.
TEST_F(FieldReferences, APastedProviderWithABadPlaceChangesNothing) {
    const auto widget = GridGraphNode();
    const auto provider = GridGraphNode();
    ASSERT_TRUE(Load(banded.definition)) << errorInfo->Description();
    const std::string w = IdOf(widget);
    CRWSDP::ReplaceProviders(*document, w, {IdOf(provider)});
    // Taken while the provider is linked, so the element carries its reference with aRefIndex="1",
    // the attribute that each turn below replaces.
    const std::string element = ElementOf(IdOf(provider));
    // One text that is no number, and two numbers below 1, the lowest place a provider can have.
    for (const char* place : {"x", "0", "-2"}) {
        const std::string bad =
            std::regex_replace(element, std::regex("aRefIndex=\"1\""), std::string("aRefIndex=\"") + place + "\"");
        // Both halves are needed: the XML shows whether a field was left behind by the failed
        // paste, the target list whether a link was.
        const std::string before = XmlOf(Fields()) + "|" + References().GetTargetIDs(w, 122);
        XMLDOMDocument parsed;
        parsed.Load(bad);
        int32_t row = -1;
        EXPECT_EQ(Fields().AddFromXML(3, row, parsed.FirstChild().AsElement(), errorInfo, 0, 0), RWStatus::Failed)
            << place;
        EXPECT_EQ(XmlOf(Fields()) + "|" + References().GetTargetIDs(w, 122), before) << place;
    }
}

// ---- Grid/graph targets ----

// A collection the library did not make.
class ForeignCollection : public IZEPRWFieldsCollection {
public:
    // The answers do not matter. The test needs only an object that implements the interface
    // without being the library's own face, which SetTargets then refuses with a ComError.
    void Add(const std::string&) override {}
    int32_t Count() override { return 0; }
    bool Exists(const std::string&) override { return false; }
    std::shared_ptr<IZEPIterator> GetIterator() override { return nullptr; }
};

// A grid/graph acting on two fields through an attribute unit and on one through its metrics.
class GridGraphTargets : public FieldReferences {
protected:
    // Everything here goes into the definition before any load; each test calls Load or Reloaded
    // itself once it has changed what it wants changed.
    GridGraphTargets() {
        metric = builder.AddObject(kTypeMetric, "Revenue");
        selector = GridGraphNode({region, metric});
        auto built = banded.detail.Child(kNodeTemplate, 0);
        first = WithTemplate(built.Node());
        grouped = built.Child(kNodeSection, kSectionControlGroupBy).Node();
        second = GridGraphNode();
        grouped->UnitList()->Add(region, 1);
        // The first target is named by the key of a section inside its template node, the second
        // by the key of the node itself. Both ways have to lead to a field.
        AddDefinition(region, true, 3, {grouped->NodeKey(), second->NodeKey()});
        // No unit means the metrics. Mode 3 above reads back as using the desired element and mode
        // 2 here as not using it, so the two definitions differ in both flags.
        AddDefinition(nullptr, false, 2, {first->NodeKey()});
    }
    void AddDefinition(std::shared_ptr<IServerObject> unit, bool showAll, int32_t mode, std::vector<std::string> keys) {
        auto control = std::make_shared<CControl>();
        control->key = banded.definition->IssueKey();
        control->target = std::move(unit);
        control->showAll = showAll;
        control->elementMode = mode;
        control->targetKeys = std::move(keys);
        // Inserting at the current size appends, so the controls keep the order of the calls.
        selector->Controls()->Insert(selector->Controls()->Size(), control);
    }
    CRWGridGraphTargets& Targets(CRWDocument& of) { return *of.GridGraphTargets(); }
    CRWGridGraphTargets& Targets() { return Targets(*document); }
    // The targets of the selector's unit as the host gets them, each by its node key.
    std::vector<std::string> TargetNodes(CRWDocument& of, const std::string& unit) {
        // The host interface is cast to the library's face to get at the IDs behind it. An unknown
        // unit has to give an empty collection and not null, since the loop uses the face
        // unchecked.
        const auto face = std::dynamic_pointer_cast<CRWFieldsCollectionFace>(Targets(of).GetTargets(IdOf(of, selector), unit));
        std::vector<std::string> keys;
        for (int32_t position = 1; position <= face->Represented()->Count(); ++position) {
            const std::string id = face->Represented()->Item(position).ToString();
            keys.push_back(QueryInterface<IRWField>(of.Storage()->GetObject(id))->COMKey());
        }
        return keys;
    }
    std::shared_ptr<IZEPRWFieldsCollection> Collection(const std::vector<std::string>& ids) {
        auto collection = std::make_shared<CRWFieldsCollection>();
        collection->Initialize(document, errorInfo, status);
        for (const auto& id : ids) collection->Add(id, errorInfo, status);
        return collection->Face();
    }
    // Each control the selector's node keeps: its unit, flags and target nodes.
    std::vector<std::string> Controls() {
        std::vector<std::string> shown;
        const auto& controls = selector->Controls()->Items();
        for (std::size_t at = 0; at < controls.Size(); ++at) {
            const auto control = controls.At(at);
            // For the fixture's first definition the line reads "Region all mode 3: first second".
            // A control without a target object is shown as metrics.
            std::string line = (control->target ? control->target->Name() : "metrics") + (control->showAll ? " all" : "") +
                               " mode " + std::to_string(control->elementMode) + ":";
            for (const auto& key : control->targetKeys) line += " " + FieldNodeOf(key);
            shown.push_back(line);
        }
        return shown;
    }
    // "first", "second" or "?" for the field node a target key climbs to.
    std::string FieldNodeOf(const std::string& key) {
        // A key may name a group-by section, so the climb goes on until the node is no section. A
        // key that names no node leaves null, which equals neither field node and gives "?".
        auto node = banded.definition->Node(key);
        while (node && node->NodeType() == kNodeSection) node = node->OwnParent();
        return node == first ? "first" : node == second ? "second" : "?";
    }
    std::string Region() const { return region->ID(); }

    std::shared_ptr<CServerObject> metric;
    std::shared_ptr<CDefinitionNode> selector, first, second, grouped;
};

TEST_F(GridGraphTargets, TheDefinitionsLoadToFieldsAndTheirFlags) {
    ASSERT_TRUE(Load(banded.definition)) << errorInfo->Description();
    const std::string g = IdOf(selector);
    EXPECT_EQ(TargetNodes(*document, Region()), (std::vector<std::string>{first->NodeKey(), second->NodeKey()}));
    // An empty unit and the word metrics, in whatever case the tests write it, are the same key.
    // The value set as "METRICS" further down is therefore read back under "".
    EXPECT_EQ(TargetNodes(*document, ""), std::vector<std::string>{first->NodeKey()});
    EXPECT_EQ(TargetNodes(*document, "metrics"), std::vector<std::string>{first->NodeKey()});
    EXPECT_TRUE(Targets().GetShowAll(g, Region()));
    EXPECT_TRUE(Targets().GetUseDesiredElement(g, Region()));
    EXPECT_FALSE(Targets().GetShowAll(g, ""));
    EXPECT_FALSE(Targets().GetUseDesiredElement(g, "Metrics"));
    // A key never loaded or set.
    EXPECT_FALSE(Targets().GetShowAll(g, "nothing"));
    EXPECT_FALSE(Targets().GetUseDesiredElement("nobody", ""));
    EXPECT_TRUE(TargetNodes(*document, "nothing").empty());
    Targets().SetShowAll(g, "METRICS", true);
    EXPECT_TRUE(Targets().GetShowAll(g, ""));
    // The host reaches them through the document.
    EXPECT_EQ(std::dynamic_pointer_cast<IZEPRWGridGraphTargets>(face->GridGraphTargets()).get(),
              static_cast<IZEPRWGridGraphTargets*>(&Targets()));
}

TEST_F(GridGraphTargets, SaveAndReloadGiveTheSameTargetsAndFlags) {
    ASSERT_TRUE(Load(banded.definition)) << errorInfo->Description();
    // Turns the metrics definition from mode 2 to mode 3, so that the save has a changed flag to
    // write as well as loaded ones.
    Targets().SetUseDesiredElement(IdOf(selector), "", true);
    Save();
    // The first target keeps its group-by section; the second gets one.
    EXPECT_EQ(Controls(), (std::vector<std::string>{"Region all mode 3: first second", "metrics mode 3: first"}));
    EXPECT_EQ(first->ChildCount(), 2);  // the region's section, and the metrics' new one
    EXPECT_EQ(second->ChildCount(), 1);
    // The second document is loaded from the definition just saved, so what it answers has been
    // through the server. Its field IDs are looked up in it, not carried over from the first.
    auto again = Reloaded(banded.definition);
    ASSERT_TRUE(again) << errorInfo->Description();
    const std::string g = IdOf(*again, selector);
    EXPECT_EQ(TargetNodes(*again, Region()), (std::vector<std::string>{first->NodeKey(), second->NodeKey()}));
    EXPECT_EQ(TargetNodes(*again, ""), std::vector<std::string>{first->NodeKey()});
    EXPECT_TRUE(Targets(*again).GetShowAll(g, Region()));
    EXPECT_TRUE(Targets(*again).GetUseDesiredElement(g, "Metrics"));
    EXPECT_FALSE(Targets(*again).GetShowAll(g, "Metrics"));
}

TEST_F(GridGraphTargets, SetRemovedAndEmptiedTargetsSaveOnlyWhatIsLeft) {
    ASSERT_TRUE(Load(banded.definition)) << errorInfo->Description();
    const std::string g = IdOf(selector);
    // An empty collection takes the whole cluster away instead of leaving an empty one, which is
    // why the save below writes no metrics control.
    Targets().SetTargets(g, "", Collection({}));
    EXPECT_FALSE(References().GetCluster(g + ",Metrics"));
    // The order given is kept, second before first. The flags belong to the unit and not to its
    // targets: the control saved below still reads "all mode 3".
    Targets().SetTargets(g, Region(), Collection({IdOf(second), IdOf(first)}));
    EXPECT_EQ(TargetNodes(*document, Region()), (std::vector<std::string>{second->NodeKey(), first->NodeKey()}));
    ASSERT_EQ(Fields().Remove(RowOf(IdOf(second)), true, errorInfo), RWStatus::Done);
    EXPECT_EQ(TargetNodes(*document, Region()), std::vector<std::string>{first->NodeKey()});
    Save();
    EXPECT_EQ(Controls(), std::vector<std::string>{"Region all mode 3: first"});
    // A unit whose only target went adds no control at all.
    Targets().SetTargets(g, "", Collection({IdOf(first)}));
    // The first field was by now the only target of both units, so neither has anything left to
    // write and the node ends without controls.
    ASSERT_EQ(Fields().Remove(RowOf(IdOf(first)), true, errorInfo), RWStatus::Done);
    Save();
    EXPECT_EQ(Controls(), std::vector<std::string>{});
    EXPECT_THROW(Targets().SetTargets(g, "", std::make_shared<ForeignCollection>()), ComError);
}

TEST_F(GridGraphTargets, DefinitionsThatCannotLoadFailTheLoad) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"two definitions for one unit", [this] { AddDefinition(nullptr, true, 3, {}); }},
        {"a target node of no field", [this] { AddDefinition(city, false, 2, {banded.detail.Key()}); }},
    };
    for (const auto& [what, spoil] : cases) {
        spoil();
        EXPECT_FALSE(Reloaded(banded.definition)) << what;
        // Removes the control just added, the last one. The load that then succeeds shows that
        // this control alone was the cause, and the next case starts from a definition that loads.
        selector->Controls()->Remove(selector->Controls()->Items().At(selector->Controls()->Size() - 1)->key);
        EXPECT_TRUE(Reloaded(banded.definition)) << what;
    }
    // A key that names no node at all leaves a target that never resolves.
    AddDefinition(city, false, 2, {"nowhere"});
    auto again = Reloaded(banded.definition);
    ASSERT_TRUE(again);
    EXPECT_EQ(References(*again).GetTargetIDs(IdOf(*again, selector), 0), "");
    const auto cluster = References(*again).GetCluster(IdOf(*again, selector) + "," + city->ID());
    ASSERT_TRUE(cluster);
    // The link that found no field still counts in the cluster, but it is left out of the targets
    // the host gets.
    EXPECT_EQ(cluster->Count(), 1);
    EXPECT_TRUE(TargetNodes(*again, city->ID()).empty());
}

// One object shared by the test and the manipulators of its session, so the test can change the
// limit after the load. The high start value keeps AddControl working until then.
struct AddControlRefusal {
    int allowed = 1000;
};
class RefusingControls : public CDocumentManipulator {
public:
    RefusingControls(std::shared_ptr<CDocumentDefinition> definition, std::shared_ptr<AddControlRefusal> refusal)
        : CDocumentManipulator(std::move(definition)), refusal_(std::move(refusal)) {}
    std::string AddControl(int32_t tree, const std::string& node, int32_t kind, int32_t index,
                           const std::shared_ptr<IServerObject>& target, const Variant& value, const std::string& key,
                           const std::string& name, int32_t reserved) override {
        // The count is read before it goes down: with 1 allowed, the first call passes and leaves
        // 0, and the second is refused.
        if (refusal_->allowed-- <= 0) Fail(failures::InvalidArgument, "refused on purpose");
        return CDocumentManipulator::AddControl(tree, node, kind, index, target, value, key, name, reserved);
    }

private:
    std::shared_ptr<AddControlRefusal> refusal_;
};

// The save falls whole: the control made before the refusal goes with it. (The first edit after a
// load cleans the definition up, the template node's controls included, before it marks where the
// batch stands: the controls are then the save's to write.)
TEST_F(GridGraphTargets, ARefusedControlFailsTheSaveAndLeavesTheControlsAsTheyWere) {
    auto refusal = std::make_shared<AddControlRefusal>();
    // The session has to be wrapped before Load, so that the document loaded through it edits with
    // the refusing manipulator.
    session = std::make_shared<test::HeardSessionOf<RefusingControls, AddControlRefusal>>(session, refusal);
    ASSERT_TRUE(Load(banded.definition)) << errorInfo->Description();
    // The manipulator is asked for before the snapshot, so that `before` holds the controls as
    // they stand when the save begins.
    document->DocumentManipulator(false);
    const std::vector<std::string> before = Controls();
    // Two units have a control to write, so the first is made and the second refused. Allowing
    // none would not show that a control already made is taken back.
    refusal->allowed = 1;
    document->Save(errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_NE(errorInfo->Description().find("refused on purpose"), std::string::npos);
    EXPECT_EQ(Controls(), before);
}

}  // namespace
}  // namespace rw
