/*
 * Checks that a document's fields come back unchanged from saving and reloading, from undo and
 * redo, and from being made again out of their XML element. The fixture loads one banded
 * definition; tests fill its detail strip, then compare the XML of the whole document before and
 * after. Reloaded reads the definition the server holds, so edits reach it only after Save.
 * Further tests hand in bad numbers, texts, formats or records and expect a failure that leaves
 * the XML as it was. Calls share errorInfo and status, so each result has to be checked before the
 * next call.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <functional>
#include <limits>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/IRWField.h"
#include "fields/gridgraph/CRWReferences.h"
#include "fields/panels/CRWFieldPanelStack.h"
#include "fields/panels/CRWPanels.h"
#include "fields/simple/CRWPictureCache.h"
#include "formatting/CRWDocumentProperties.h"
#include "formatting/CRWLayoutProperties.h"
#include "layout/CRWBody.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "layout/LayoutsFixture.h"
#include "platform/server/CDefinitionNode.h"
#include "platform/server/CFieldNodeList.h"
#include "platform/server/CServerStore.h"
#include "platform/xml/XMLDOMDocument.h"
#include "support/LoopbackHttpServer.h"
#include "support/PictureSamples.h"
#include "support/ScopedSetting.h"

namespace rw {
namespace {

using namespace server;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Property IDs for ChangeProperty. One number serves several kinds of object: kTooltip is set on a
// field and on the strip, kName on a field and on the layout, kWidth on fields and on the strip.
enum : int32_t {
    kFontName = 37,
    kHeight = 57,
    kHyperlink = 64,
    kImageSource = 66,
    kLeft = 70,
    kName = 87,
    kNumberFormat = 92,
    kProviders = 122,
    kAliasForAll = 125,
    kSourceID = 134,
    kText = 146,
    kTitle = 148,
    kTooltip = 186,
    kTop = 187,
    kWatermarkText = 207,
    kWidgetID = 212,
    kWidth = 214,
};

// A loaded document whose detail strip the tests fill through the library's adding members; undo
// and redo replay through the library itself.
class FieldPersistence : public test::Layouts {
protected:
    // Members are initialised before this body runs, so banded is already in the builder when Load
    // reads it. A gtest ASSERT cannot be used in a constructor, hence EXPECT.
    FieldPersistence() { EXPECT_TRUE(Load(banded.definition)) << Described(); }

    // errorInfo may be null while nothing has failed, so this gives an empty text then and can be
    // streamed into any message.
    std::string Described() const { return errorInfo ? errorInfo->Description() : std::string(); }
    // Takes the document as a parameter because many tests look at a reloaded copy next to the
    // fixture's own document.
    std::shared_ptr<CRWSubsection> Strip(CRWDocument& of) {
        return LayoutAt(of, 1)->Body()->Detail()->Subsections()->ItemByIndex(1);
    }
    CRWFields& Fields(CRWDocument& of) { return *Strip(of)->Fields(); }
    CRWFields& Fields() { return Fields(*document); }
    std::shared_ptr<IRWField> Field(const std::string& id) { return Fields().ItemByID(id); }
    CRWReferences& References(CRWDocument& of) { return *QueryInterface<CRWReferences>(of.References()); }
    // The ID of the field an adding member made in `row`; empty when it failed.
    std::string Made(RWStatus added, const int32_t& row) {
        // Callers add the field in the first argument and pass row as the second. C++ does not fix
        // which is evaluated first, so row is taken by reference and read only here, after the add
        // has filled it in; a copy could still hold -1.
        EXPECT_EQ(added, RWStatus::Done) << Described();
        return added == RWStatus::Done ? Fields().Data()->ID(row) : std::string();
    }
    std::string AddText(const std::string& text) {
        int32_t row = -1;
        return Made(Fields().AddText(text, 0.5, 0.25, 1.5, 0.25, row, errorInfo), row);
    }
    std::string AddGridGraph(double left) {
        int32_t row = -1;
        return Made(Fields().AddGridGraph(left, 1, 2, 1, row, errorInfo), row);
    }
    std::string AddImage(const std::string& source) {
        int32_t row = -1;
        return Made(Fields().AddImage(source, 4, 0, 0, 0, row, errorInfo), row);
    }
    std::string AddSelector() {
        int32_t row = -1;
        return Made(Fields().AddSelector(0.25, 3, 2, 0.5, 0, 0, 0, row, errorInfo), row);
    }
    // A widget grid/graph served by one provider.
    std::pair<std::string, std::string> AddWidgetWithProvider() {
        // The widget is added before its provider and so lies behind it. Tests that read a reload
        // by place rely on this: LiveFields gives the widget as ids[0] and the provider as ids[1].
        const std::string widget = AddGridGraph(0);
        const std::string provider = AddGridGraph(3);
        EXPECT_EQ(Change(widget, kWidgetID, Variant(int32_t{1})), RWStatus::Done) << Described();
        EXPECT_EQ(Change(widget, kProviders, Variant(provider)), RWStatus::Done) << Described();
        return {widget, provider};
    }
    RWStatus Change(const std::string& id, int32_t propertyId, const Variant& value) {
        return Field(id)->ChangeProperty(propertyId, value, errorInfo);
    }
    void Remove(const std::string& id) {
        // Tests keep IDs, and the row is looked up just before it is used. A failing ASSERT leaves
        // only this helper, so the calling test carries on after it.
        ASSERT_EQ(Fields().Remove(Fields().Data()->RowOf(id), true, errorInfo), RWStatus::Done) << Described();
    }
    // The "eF" element of a field of the strip.
    std::string ElementOf(const std::string& id) {
        CRWStringConcatenator xml;
        Fields().Data()->SaveToXML(Fields().Data()->RowOf(id), xml, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done) << Described();
        return xml.GetString();
    }
    // The ID of the field made from `element` in load `mode`; empty when that failed.
    std::string AddFromXML(const std::string& element, int32_t mode) {
        // Unlike Made, this raises no test failure when the field is refused, because several
        // tests want exactly that. They compare the returned ID with an empty string, and the
        // reason is then in errorInfo.
        XMLDOMDocument parsed;
        parsed.Load(element);
        int32_t row = -1;
        const RWStatus added = Fields().AddFromXML(mode, row, parsed.DocumentElement(), errorInfo, 1, 1);
        return added == RWStatus::Done ? Fields().Data()->ID(row) : std::string();
    }
    // The IDs of the strip's live fields, back to front.
    std::vector<std::string> LiveFields(CRWDocument& of) {
        // Follows the sibling chain in the storage from the first child of the strip's fields.
        // Only direct children are listed, so a panel inside a stack is not. As the order is back
        // to front, front() is the rearmost field and back() the one added last.
        std::vector<std::string> ids;
        CRWStorage& storage = *of.Storage();
        for (std::string id = storage.GetFirstChildID(Fields(of).ID()); !id.empty(); id = storage.GetNextSiblingID(id))
            ids.push_back(id);
        return ids;
    }
    void Save(CRWDocument& of) {
        of.Save(errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done) << Described();
    }
    // Failed when `edit` raised, with the error in `errorInfo`.
    RWStatus Raised(const std::function<void()>& edit) {
        // Some members, such as Move and SetWidth, throw RWError where ChangeProperty returns a
        // status. Turning the exception into Failed lets one table of cases hold both sorts; an
        // exception of another type still passes through.
        try {
            edit();
        } catch (const RWError& error) {
            errorInfo = std::make_shared<ErrorInfo>(error.Number(), error.Description(), error.Source());
            return RWStatus::Failed;
        }
        return RWStatus::Done;
    }
    std::string Xml(CRWDocument& of) { return DocumentXml(of); }
    std::string Xml() { return DocumentXml(*document); }

    BandedDefinition banded = builder.AddBandedDefinition("Persistence");
    ScopedUndoReplay libraryReplay{nullptr};
};

// ---- The whole document ----

TEST_F(FieldPersistence, EveryKindSurvivesSaveAndReloadAndEveryRemovalSurvivesUndoAndRedo) {
    test::TempFolder folder;
    // The text mixes characters of two, three and four UTF-8 bytes with signs that XML has to
    // escape. The literal is split before the "e" because a hex escape takes every hex digit that
    // follows, so \x9F and e would otherwise be read as one escape.
    AddText("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80 <&\">");
    int32_t row = -1;
    Made(Fields().AddLine(0, 2, 0, 3, row, errorInfo), row);
    Made(Fields().AddShape(3, 2, 1, 1, true, row, errorInfo), row);
    AddImage(folder.Write("logo.png", test::PngOf(48, 24)));
    AddWidgetWithProvider();
    Made(Fields().AddPanel(1, 0.5, 3, 2, row, errorInfo), row);
    Made(Fields().AddPanelStack(5, 0.5, 2, 2, row, errorInfo), row);
    const std::string selector = AddSelector();
    ASSERT_EQ(Change(selector, kSourceID, Variant(std::string("a\"b<c>&d e"))), RWStatus::Done) << Described();
    Save(*document);

    auto loaded = Reloaded(banded.definition);
    ASSERT_TRUE(loaded) << Described();
    // The XML compared is that of the first reload and of a second one made after saving the first
    // unchanged, so a save of what was just read must not alter anything.
    const std::string xml = Xml(*loaded);
    Save(*loaded);
    auto again = Reloaded(banded.definition);
    ASSERT_TRUE(again) << Described();
    EXPECT_EQ(Xml(*again), xml);

    const auto ids = LiveFields(*loaded);
    // Text, line, shape, image, widget, provider, panel, stack and selector make nine. The panel
    // that a new stack comes with is a child of the stack and is not counted.
    ASSERT_EQ(ids.size(), 9u);
    for (const auto& id : ids) {
        ASSERT_EQ(Fields(*loaded).Remove(Fields(*loaded).Data()->RowOf(id), true, errorInfo), RWStatus::Done) << id;
    }
    const std::string emptied = Xml(*loaded);
    // Each removal is one undo step, so nine steps bring back all nine fields.
    const int32_t steps = static_cast<int32_t>(ids.size());
    loaded->UndoStack()->Undo(steps);
    EXPECT_EQ(Xml(*loaded), xml);
    loaded->UndoStack()->Redo(steps);
    EXPECT_EQ(Xml(*loaded), emptied);
    // A second undo shows that the redo left records which can themselves be undone, not only
    // replayed once.
    loaded->UndoStack()->Undo(steps);
    EXPECT_EQ(Xml(*loaded), xml);
}

// A saved field's format holds what the save wrote into it and nothing the server answers by
// itself: each value its sets hold is one the store writes, and so is each property they keep.
// (Every property of every set the save wrote into took some 25 KB a field.)
TEST_F(FieldPersistence, ASavedFieldsFormatHoldsWhatTheStoreWritesOfItAndNoDefaults) {
    int32_t row = -1;
    AddText("plain");
    Made(Fields().AddLine(0, 2, 0, 3, row, errorInfo), row);
    Made(Fields().AddShape(3, 2, 1, 1, true, row, errorInfo), row);
    AddWidgetWithProvider();
    Made(Fields().AddPanelStack(5, 0.5, 2, 2, row, errorInfo), row);
    AddSelector();
    Save(*document);

    pugi::xml_document stored;
    // The store is written out as text and parsed with pugixml, independently of the library's own
    // reader, so the counts held in memory can be compared with the elements really written.
    ASSERT_TRUE(stored.load_string(CServerStore::SaveToText(*builder.Server()).c_str()));
    std::size_t formats = 0;
    const auto expectWritten = [&](const CFormatObject& format, const std::string& element) {
        ASSERT_NE(format.ExistingSets(), nullptr) << element;
        // A written property is a "p" element, and one that also has a value carries valueType.
        // The first query therefore counts values and the second counts every property kept, with
        // or without a value.
        const auto values = stored.select_nodes((element + "/set/p[@valueType]").c_str());
        EXPECT_EQ(format.ExistingSets()->ValueCount(), values.size()) << element;
        const auto kept = stored.select_nodes((element + "/set/p").c_str());
        EXPECT_EQ(format.ExistingSets()->KeptCount(), kept.size()) << element;
        ++formats;
    };
    // The strip's nodes (grid/graphs, panel stacks and selectors are nodes) and the fields of its
    // field group.
    std::function<void(const CDefinitionNode&)> walk = [&](const CDefinitionNode& node) {
        for (const auto& [index, format] : node.Formats()) {
            const std::string key = node.NodeKey();
            expectWritten(*format, "//node[@key='" + key + "']/format[@index='" + std::to_string(index) + "']");
        }
        if (const auto& fields = node.ExistingFields()) {
            for (std::size_t at = 0; at < fields->Fields().Size(); ++at) {
                const CFieldNode& field = *fields->Fields().At(at);
                if (field.OwnFormat()) expectWritten(*field.OwnFormat(), "//field[@key='" + field.Key() + "']/format");
            }
        }
        for (std::size_t at = 0; at < node.Children().Size(); ++at) walk(*node.Children().At(at));
    };
    walk(*banded.detail.Node());
    // Without this a walk that found no formats would compare nothing and still pass.
    EXPECT_GE(formats, 8u);
}

// A new text field holds no number format of its own, so it holds what a reading of its saved form
// gives it: the same element, but for the field's ID, before the save and after the reload.
TEST_F(FieldPersistence, ANewTextFieldHoldsTheNumberFormatAReloadGivesIt) {
    const auto withoutID = [](std::string element) {
        // Cuts the ID out of the element, since the reloaded field may have another one: aID="R5"
        // aIx="1" becomes aIx="1". The leading space in the pattern keeps it from matching the
        // tail of a longer attribute name.
        return std::regex_replace(element, std::regex(" aID=\"[^\"]*\""), "");
    };
    const std::string made = ElementOf(AddText("total"));
    // Checked on the new field directly, because two elements that both lacked this value would
    // also compare as equal.
    EXPECT_NE(made.find("aNC=\"-1\""), std::string::npos) << made;
    Save(*document);
    auto loaded = Reloaded(banded.definition);
    ASSERT_TRUE(loaded) << Described();
    const auto ids = LiveFields(*loaded);
    ASSERT_EQ(ids.size(), 1u);
    CRWStringConcatenator xml;
    // Written out here because ElementOf reads the fixture's own document, and this field belongs
    // to the reloaded one.
    Fields(*loaded).Data()->SaveToXML(Fields(*loaded).Data()->RowOf(ids[0]), xml, errorInfo, status);
    EXPECT_EQ(withoutID(made), withoutID(xml.GetString()));
}

// ---- Geometry ----

TEST_F(FieldPersistence, GeometryThatIsNotFiniteIsRefusedWithNothingChanged) {
    const std::string text = AddText("plain");
    const auto strip = Strip(*document);
    // Each case wraps one way of setting geometry on the field or the strip and boils its outcome
    // down to a status, whether the call returns it, stores it in status or throws.
    const struct {
        const char* what;
        std::function<RWStatus()> change;
    } cases[] = {
        {"field left NaN", [&] { return Change(text, kLeft, Variant(kNaN)); }},
        {"field top +inf", [&] { return Change(text, kTop, Variant(kInfinity)); }},
        {"field width -inf", [&] { return Change(text, kWidth, Variant(-kInfinity)); }},
        {"field height NaN", [&] { return Change(text, kHeight, Variant(kNaN)); }},
        {"field moved", [&] { return Raised([&] { Field(text)->Move(3.0, kInfinity); }); }},
        {"field let", [&] { return Raised([&] { Field(text)->SetWidth(-kInfinity); }); }},
        {"strip width +inf", [&] {
             strip->ChangeProperty(kWidth, Variant(kInfinity), errorInfo, status);
             return status;
         }},
        {"strip height NaN", [&] {
             strip->ChangeProperty(kHeight, Variant(kNaN), errorInfo, status);
             return status;
         }},
    };
    for (const auto& [what, change] : cases) {
        // The XML and the undo count are taken anew for each case, so a failure points at the case
        // that caused it. The count matters as well as the XML: a refused edit that still left a
        // record would use up a later undo step without showing any effect.
        const std::string before = Xml();
        const int32_t steps = UndoLog().UndoCount();
        EXPECT_EQ(change(), RWStatus::Failed) << what;
        EXPECT_EQ(Xml(), before) << what;
        EXPECT_EQ(UndoLog().UndoCount(), steps) << what;
    }
}

// ---- Texts ----

// Each entry of the host's text: a field's own texts, an added text field and an image source,
// a strip's tooltip, the layout's name and a document text. A NUL is refused too: the server keeps
// what the document saves, and its store file cannot hold one.
TEST_F(FieldPersistence, TextThatIsNoUTF8OfXMLCharactersIsRefusedAtEveryEntry) {
    const std::string text = AddText("plain");
    const std::string image = AddImage("nowhere.png");
    const std::string grid = AddGridGraph(3);
    const std::string selector = AddSelector();
    const auto strip = Strip(*document);
    const auto layout = LayoutAt(1)->Properties();
    const auto properties = document->Properties();
    // Each entry is one way for the host's text to enter the document, reduced to a function from
    // a text to a status, so that every bad text can be tried on each of them.
    const struct {
        const char* what;
        std::function<RWStatus(const std::string&)> change;
    } entries[] = {
        {"text", [&](const std::string& value) { return Change(text, kText, Variant(value)); }},
        {"name", [&](const std::string& value) { return Change(text, kName, Variant(value)); }},
        {"tooltip", [&](const std::string& value) { return Change(text, kTooltip, Variant(value)); }},
        {"hyperlink", [&](const std::string& value) { return Change(text, kHyperlink, Variant(value)); }},
        {"number format", [&](const std::string& value) { return Change(text, kNumberFormat, Variant(value)); }},
        {"font", [&](const std::string& value) { return Change(text, kFontName, Variant(value)); }},
        {"image source", [&](const std::string& value) { return Change(image, kImageSource, Variant(value)); }},
        {"title", [&](const std::string& value) { return Change(grid, kTitle, Variant(value)); }},
        {"source ID", [&](const std::string& value) { return Change(selector, kSourceID, Variant(value)); }},
        {"alias", [&](const std::string& value) { return Change(selector, kAliasForAll, Variant(value)); }},
        {"new text", [&](const std::string& value) {
             int32_t row = -1;
             return Fields().AddText(value, 0, 0, 1, 1, row, errorInfo);
         }},
        {"strip tooltip", [&](const std::string& value) {
             strip->ChangeProperty(kTooltip, Variant(value), errorInfo, status);
             return status;
         }},
        {"layout name", [&](const std::string& value) {
             layout->ChangeProperty(kName, Variant(value), errorInfo, status);
             return status;
         }},
        {"watermark", [&](const std::string& value) {
             properties->ChangeProperty(kWatermarkText, Variant(value), errorInfo, status);
             return status;
         }},
    };
    // The last two texts hold a NUL, so their lengths are given: a string built from the bare
    // literal would stop at the NUL. In the first, 6 characters, the NUL and 7 more make 14. The
    // second literal is split because \0 followed directly by 3 would be read as the single octal
    // escape \03.
    const std::string refused[] = {
        "cut \xC3",             // a character cut short
        "stray \x80",           // a continuation byte alone
        "overlong \xC0\xAF",    // "/" in two bytes
        "surrogate \xED\xA0\x80",
        "not a character \xEF\xBF\xBE",
        std::string("a NUL \0 inside", 14),
        std::string("\0" "3", 2),  // as a number typed after one
    };
    for (const auto& [what, change] : entries) {
        for (const std::string& value : refused) {
            const std::string before = Xml();
            const int32_t steps = UndoLog().UndoCount();
            EXPECT_EQ(change(value), RWStatus::Failed) << what << ": " << value;
            // The wording of the error ties the failure to the check of the text; a refusal for
            // some unrelated reason would not contain it.
            EXPECT_NE(Described().find(" given for "), std::string::npos) << what << ": " << value;
            EXPECT_EQ(Xml(), before) << what << ": " << value;
            EXPECT_EQ(UndoLog().UndoCount(), steps) << what << ": " << value;
        }
        // The same entry then takes a good text, which shows that the refusals were due to the
        // text and not to the entry. A tab is a control character that XML allows, and the
        // accented letters take two bytes each.
        EXPECT_EQ(change("tab\tand \xC3\xA9t\xC3\xA9"), RWStatus::Done) << what << ": " << Described();
    }
}

TEST_F(FieldPersistence, ASelectorSourceIDOfAnyTextComesBackWithItsSelector) {
    // These hold the signs that have to be escaped inside an attribute. The text &#38; is itself a
    // character reference: unescaped once too often, it would come back as a plain ampersand.
    for (const char* id : {"a\"b", "<c>", "d&e", "&#38;", "f g"}) {
        const std::string selector = AddSelector();
        ASSERT_EQ(Change(selector, kSourceID, Variant(std::string(id))), RWStatus::Done) << id;
        const std::string before = Xml();
        // The undo has to make the selector again from what its removal recorded, so the source ID
        // passes through that record and must come back exactly as it was.
        Remove(selector);
        UndoLog().Undo(1);
        EXPECT_EQ(Xml(), before) << id;
        EXPECT_EQ(QueryInterface<IRWField>(document->Storage()->GetObject(selector))->ChangeProperty(
                      kSourceID, Variant(std::string(id)), errorInfo),
                  RWStatus::Done);
    }
}

// ---- Providers ----

TEST_F(FieldPersistence, AWidgetReMadeFromItsElementTakesItsProvidersBack) {
    const auto [widget, provider] = AddWidgetWithProvider();
    const std::string other = AddGridGraph(6);
    // A grid/graph that serves a widget as provider is hidden. The cases below rely on this when
    // they check that the provider is still not visible.
    ASSERT_FALSE(Field(provider)->Visible());
    // Taken before any case runs, so it names the one provider set above whatever the cases do
    // afterwards.
    const std::string element = ElementOf(widget);
    const struct {
        const char* how;
        std::function<std::string()> remake;
        std::string providers;
    } cases[] = {
        {"undo of its removal", [&] { Remove(widget); UndoLog().Undo(1); return widget; }, provider},
        {"redo of a paste", [&] {
             // Pasting gives the copy an ID of its own, so that ID is returned and not the
             // widget's. Removing the copy and undoing this brings it back under the same ID, now
             // made from the undo record.
             const std::string pasted = AddFromXML(element, 3);
             Remove(pasted);
             UndoLog().Undo(1);
             return pasted;
         }, provider},
        {"paste", [&] { return AddFromXML(element, 3); }, provider},
        {"duplicate", [&] { return AddFromXML(element, 2); }, provider},
        {"paste of a list naming a field gone and one that is no grid/graph", [&] {
             std::string edited = element;
             // Skips the 6 characters of aSDP=" and replaces the provider's ID behind them with
             // three others: a text field, R999, which names no field, and another grid/graph.
             // Only the last can serve, so the expected list is other alone.
             edited.replace(edited.find("aSDP=\"") + 6, provider.size(), AddText("t") + ",R999," + other);
             return AddFromXML(edited, 1);
         }, other},
    };
    for (const auto& [how, remake, providers] : cases) {
        const std::string made = remake();
        ASSERT_FALSE(made.empty()) << how << ": " << Described();
        EXPECT_EQ(References(*document).GetTargetIDs(made, kProviders), providers) << how;
        // The expected list can be passed as a field ID because it holds exactly one ID in every
        // case.
        EXPECT_FALSE(Field(providers)->Visible()) << how;
    }
}

// Providers are kept whatever the grid/graph shows: set without a widget, they come back from
// the definition as they were set.
TEST_F(FieldPersistence, ProvidersOfAGridGraphWithoutAWidgetSurviveSaveAndReload) {
    const auto [widget, provider] = AddWidgetWithProvider();
    // Setting the widget ID back to 0 takes the widget away and leaves the list of providers
    // alone, which is the state to be saved.
    ASSERT_EQ(Change(widget, kWidgetID, Variant(int32_t{0})), RWStatus::Done);
    Save(*document);
    auto again = Reloaded(banded.definition);
    ASSERT_TRUE(again) << Described();
    const auto ids = LiveFields(*again);  // the widget, then its provider
    ASSERT_EQ(ids.size(), 2u);
    // The fields are told apart by place, not by the IDs they had before the save, since the
    // reload need not hand out the same ones.
    EXPECT_EQ(References(*again).GetTargetIDs(ids[0], kProviders), ids[1]);
    EXPECT_FALSE(Fields(*again).ItemByID(ids[1])->Visible());
}

// A shape read from a node without a format reads its corners as a reload of its save does: a
// radius of 0 would be saved as the 0 that stands for corners on top only.
TEST_F(FieldPersistence, AShapeReadWithoutAFormatKeepsItsCornersThroughSaveAndReload) {
    auto formatless = builder.AddBandedDefinition("Formatless");
    formatless.detail.Field(kControlShape, "", "Box");
    auto loaded = Reloaded(formatless.definition);
    ASSERT_TRUE(loaded) << Described();
    auto& data = *Fields(*loaded).Data();
    const int32_t row = data.RowOf(LiveFields(*loaded).front());
    // With no format to read from, the shape gets a radius of 5 on all corners. The save has to
    // write that so it reads back the same, which the comparison of the two XML texts confirms.
    EXPECT_FALSE(data.RoundedCornersOnTopOnly(row));
    EXPECT_EQ(data.RoundedCornerRadius(row), 5);
    const std::string xml = Xml(*loaded);
    Save(*loaded);
    auto again = Reloaded(formatless.definition);
    ASSERT_TRUE(again) << Described();
    EXPECT_EQ(Xml(*again), xml);
}

// A radius or depth of 0 in a pasted element stands for none, as it does in a format: kept as 0
// it would be saved as the 0 that reads back as corners on top only, or as a depth of 3.
TEST_F(FieldPersistence, AShapePastedWithARadiusOrDepthOf0KeepsItThroughSaveAndReload) {
    int32_t row = -1;
    std::string element = ElementOf(Made(Fields().AddShape(3, 2, 1, 1, true, row, errorInfo), row));
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"aRCR=\"4\"", "aRCR=\"0\""},
                                   {"aDrSD=\"3\"", "aDrSD=\"0\""}}) {
        // Calling replace with npos as the position would throw, so the attribute has to be found
        // first. This also confirms that the new shape starts with a radius of 4 and a depth of 3,
        // values unlike those expected at the end.
        ASSERT_NE(element.find(from), std::string::npos) << element;
        element.replace(element.find(from), from.size(), to);
    }
    const std::string pasted = AddFromXML(element, 1);
    ASSERT_NE(pasted, "") << Described();
    Save(*document);
    auto again = Reloaded(banded.definition);
    ASSERT_TRUE(again) << Described();
    // The paste in front, in the document pasted into and in its reload.
    for (auto* of : {document.get(), again.get()}) {
        const auto& data = *Fields(*of).Data();
        // The pasted shape was added last, so it is the last in LiveFields; the shape it was
        // copied from lies behind it.
        const int32_t at = data.RowOf(LiveFields(*of).back());
        EXPECT_FALSE(data.RoundedCornersOnTopOnly(at));
        // The pasted zeros are held as a radius of 5 and a depth of 2. The document pasted into is
        // checked as well as its reload, so the change has to happen when the element is read and
        // not only on the way through the store.
        EXPECT_EQ(data.RoundedCornerRadius(at), 5);
        EXPECT_EQ(data.DropShadowDepth(at), 2);
    }
}

// ---- Panels ----

// A stack without panels, its last panel removed or pasted without any, has no current panel: it
// saves naming none, and a reload reads it as it was.
TEST_F(FieldPersistence, AStackWithoutPanelsSavesAndReloadsAsItWas) {
    int32_t row = -1;
    const std::string stack = Made(Fields().AddPanelStack(1, 0.5, 2, 2, row, errorInfo), row);
    const auto panels = std::dynamic_pointer_cast<CRWFieldPanelStack>(Field(stack))->Panels();
    ASSERT_EQ(panels->Count(), 1);
    // A new stack comes with one panel, and panels are counted from 1, so this removes the only
    // one.
    ASSERT_EQ(panels->Remove(1, errorInfo), RWStatus::Done) << Described();
    ASSERT_FALSE(panels->Current());
    const std::string element = ElementOf(stack);
    for (const int32_t mode : {1, 2, 3}) ASSERT_NE(AddFromXML(element, mode), "") << Described();
    Save(*document);
    auto again = Reloaded(banded.definition);
    ASSERT_TRUE(again) << Described();
    const auto ids = LiveFields(*again);
    // The stack itself and one copy for each of the three load modes.
    ASSERT_EQ(ids.size(), 4u);
    for (const auto& id : ids) {
        const auto reloaded = std::dynamic_pointer_cast<CRWFieldPanelStack>(Fields(*again).ItemByID(id));
        ASSERT_TRUE(reloaded);
        EXPECT_EQ(reloaded->Panels()->Count(), 0);
    }
    const std::string xml = Xml(*again);
    Save(*again);
    EXPECT_EQ(Xml(*Reloaded(banded.definition)), xml);
}

TEST_F(FieldPersistence, AFreePanelKeepsItsSizeThroughSaveAndReload) {
    int32_t row = -1;
    const std::string panel = Made(Fields().AddPanel(1, 0.5, 3, 2, row, errorInfo), row);
    // 2.75 is 11/4 and exact in binary, so the reloaded width can be compared without a tolerance.
    // The height of 2 was given when the panel was added and must not follow the change of width.
    ASSERT_EQ(Change(panel, kWidth, Variant(2.75)), RWStatus::Done);
    Save(*document);
    auto again = Reloaded(banded.definition);
    ASSERT_TRUE(again) << Described();
    const auto reloaded = Fields(*again).ItemByID(LiveFields(*again).front());
    EXPECT_EQ(reloaded->Width(), 2.75);
    EXPECT_EQ(reloaded->Height(), 2.0);
}

// A format keeps six gradient variants (0-5): any other would come back from a save as another
// one, so neither a let nor a pasted element gives a field one; a variant it keeps comes back.
TEST_F(FieldPersistence, OnlyAGradientVariantAFormatKeepsIsTaken) {
    int32_t row = -1;
    const std::string stack = Made(Fields().AddPanelStack(5, 0.5, 2, 2, row, errorInfo), row);
    const std::string text = AddText("shaded");
    const std::string stackElement = ElementOf(stack);
    const std::string before = Xml();
    const struct {
        std::string id;
        int32_t propertyId;
        int32_t variant;
    } lets[] = {{text, 45, 6}, {stack, 45, -1}, {stack, 170, 6}};
    // The values tried lie just outside 0-5 on either side: 6 and -1 for property 45, and 6 for
    // property 170.
    for (const auto& c : lets) {
        EXPECT_EQ(Change(c.id, c.propertyId, Variant(c.variant)), RWStatus::Failed) << c.propertyId << " " << c.variant;
        EXPECT_EQ(Xml(), before) << c.propertyId << " " << c.variant;
    }
    // The stack's element with `name` set to `value` in its own "eS".
    const auto withVariant = [&](const std::string& name, const std::string& value) {
        // The attribute already there is taken out before the new one goes in right behind the
        // "<eS" tag name. An element with the same attribute twice is not well-formed XML and
        // could be refused for that instead of for its value. The leading space keeps aGrV from
        // matching inside aTiGrV.
        const std::regex held(" " + name + "=\"[^\"]*\"");
        std::string element = std::regex_replace(stackElement, held, "", std::regex_constants::format_first_only);
        return element.insert(element.find("<eS") + 3, " " + name + "=\"" + value + "\"");
    };
    for (const auto& [name, value] : {std::pair{"aTiGrV", "6"}, std::pair{"aGrV", "9"}}) {
        const std::string element = withVariant(name, value);
        for (const int32_t mode : {1, 2, 3}) {
            EXPECT_EQ(AddFromXML(element, mode), "") << name << " in mode " << mode;
            EXPECT_EQ(Xml(), before) << name << " in mode " << mode;
        }
    }
    // 5 is the highest variant a format keeps. The two properties get different values, so the
    // searches in the reloaded XML cannot mistake one for the other: property 170 comes back as
    // aTiGrV and 45 as aGrV.
    ASSERT_EQ(Change(stack, 170, Variant(5)), RWStatus::Done) << Described();
    ASSERT_EQ(Change(text, 45, Variant(4)), RWStatus::Done) << Described();
    Save(*document);
    const auto loaded = Reloaded(banded.definition);
    ASSERT_TRUE(loaded) << Described();
    const std::string reloaded = Xml(*loaded);
    EXPECT_NE(reloaded.find(" aTiGrV=\"5\""), std::string::npos);
    EXPECT_NE(reloaded.find(" aGrV=\"4\""), std::string::npos);
}

// ---- Formatting pasted from an element ----

TEST_F(FieldPersistence, ABadFormatLeavesEveryKindAsItWas) {
    int32_t row = -1;
    const std::string line = Made(Fields().AddLine(0, 2, 0, 3, row, errorInfo), row);
    const std::string shape = Made(Fields().AddShape(3, 2, 1, 1, false, row, errorInfo), row);
    const std::string image = AddImage("nowhere.png");
    const std::string text = AddText("t");
    // Formatting alone (what 4) as pasting a format reads it, or everything (what -1).
    const struct {
        const std::string& id;
        int32_t what;
        const char* style;
    } cases[] = {
        {line, 4, R"(aLC="255" aLW="heavy")"},
        {line, 4, R"(aLC="255" aLS="1e12")"},
        {line, -1, R"(aLC="255" aLO="sideways")"},
        {shape, 4, R"(aBC="255" aLC="255" aRCR="x")"},
        {shape, 4, R"(aBC="255" aRC="perhaps")"},
        {image, 4, R"(aB3DE="1" aBBC="255" aDrSD="lots")"},
        {image, -1, R"(aHy="x" aIH="perhaps")"},
        {text, 4, R"(aBC="255" aFS="big")"},
    };
    // Most styles put good attributes before the bad one, such as aLC="255" before aLW="heavy". A
    // load that applied each value as it read it would fail at the second with the first already
    // changed, and the XML comparison would show that.
    for (const auto& [id, what, style] : cases) {
        XMLDOMDocument fragment;
        fragment.Load(std::string(R"(<eF aID="R999" aIx="1" aF="4" aPID="R1"><eC aN="n"/><eS )") + style + "/></eF>");
        const std::string before = Xml();
        EXPECT_EQ(Field(id)->LoadFromXML(fragment.DocumentElement(), what, 0, errorInfo), RWStatus::Failed) << style;
        EXPECT_EQ(Xml(), before) << style;
    }
}

// ---- Undo records ----

TEST_F(FieldPersistence, AFieldRecordWithANegativePlaceMakesNothing) {
    const std::string text = AddText("t");
    std::string element = ElementOf(text);
    // The element gets an ID no field has, so that the negative place is what is wrong with it and
    // not a clash with the live field. The 6 counts aID=" and the closing quote around the ID; the
    // 7 below is the length of aIx="1".
    element.replace(element.find("aID=\"" + text + "\""), 6 + text.size(), "aID=\"R999\"");
    element.replace(element.find("aIx=\"1\""), 7, "aIx=\"-2\"");
    // The row count is compared as well as the XML, so that a row added before the refusal and
    // left behind in the table is noticed too.
    const int32_t rows = Fields().Data()->RecordCount();
    const std::string before = Xml();
    EXPECT_EQ(AddFromXML(element, 4), "");
    // The error has to quote the offending attribute, which shows that the record was refused for
    // its place.
    EXPECT_NE(Described().find("aIx=\"-2\""), std::string::npos) << Described();
    EXPECT_EQ(Fields().Data()->RecordCount(), rows);
    EXPECT_EQ(Xml(), before);
}

// ---- Pictures ----

TEST_F(FieldPersistence, ASourceIsFetchedOnceForManyFieldsAndTheirUndo) {
    // Allows a request up to 5000 milliseconds for the time of this test.
    test::ScopedSetting timeLimit{"RW_PICTURE_TIMEOUT_MS", "5000"};
    test::LoopbackHttpServer server{{{"/logo.png", test::LoopbackHttpServer::Reply(200, test::PngOf(48, 24))}}};
    const std::string source = server.Url("/logo.png");
    std::vector<std::string> images;
    // Five fields name the same address, and together they account for a single request.
    for (int copy = 0; copy < 5; ++copy) images.push_back(AddImage(source));
    Remove(images.front());
    UndoLog().Undo(1);
    // The added "?" makes this a different text although it leads to the same picture, so it costs
    // the second request. Changing back to the first text finds that picture already fetched and
    // adds none.
    ASSERT_EQ(Change(images.back(), kImageSource, Variant(source + "?")), RWStatus::Done);
    ASSERT_EQ(Change(images.back(), kImageSource, Variant(source)), RWStatus::Done);
    // The field re-made by the undo has the picture's width: 48 pixels give 0.5, that is 96 pixels
    // to the unit.
    EXPECT_EQ(Field(images.front())->Width(), 0.5);
    EXPECT_EQ(server.Requests(), 2);  // the source, and once the other text naming it
}

}  // namespace
}  // namespace rw
