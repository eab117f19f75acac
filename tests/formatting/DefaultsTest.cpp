/*
 * Exercises CRWDefaults, which moves formatting between fields, the default format objects a
 * definition keeps by kind number, and an XML element. A typical test formats a field row or the
 * strip, has the model copy that formatting, and reads the object of the matching kind straight
 * from the definition. Model calls share the fixture's errorInfo and status, so a status has to be
 * read before the next call replaces it. Tests for side effects snapshot the server text, registry
 * and recorded changes first and compare afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/SharedFieldFixture.h"
#include "fields/panels/CRWFieldPanel.h"
#include "fields/panels/CRWFieldPanelStack.h"
#include "fields/panels/CRWPanels.h"
#include "formatting/CRWDefaults.h"
#include "formatting/CRWDocumentProperties.h"
#include "platform/server/CServerStore.h"
#include "platform/xml/XMLDOMDocument.h"
#include "properties/RWPropertyID.h"
#include "properties/modRWPropSets.h"
#include "reportwriting/IZEPRWDefaults.h"
#include "reportwriting/server/IDocumentDefinition.h"
#include "reportwriting/server/ServerConstants.h"
#include "support/ErrorOf.h"

namespace rw {
namespace {

using Texts = std::vector<std::string>;

// The defaults of a loaded document, with a strip to take fields and formatting from.
class Defaults : public test::SharedFields {
protected:
    CRWDefaults& Model() { return *document->Defaults(); }
    std::shared_ptr<IFormatObject> Kind(int32_t kind) { return document->VKBDocumentDefinition()->DefaultFormat(kind); }
    // The back colour a default object gives, as the fill of its patterns.
    int32_t BackColorOf(int32_t kind) {
        Variant value;
        EXPECT_TRUE(RWGetPropertyValueByIndex(std::shared_ptr<IServerObject>(Kind(kind)), propset::PatternsId, 1, Variant(-1), value, false));
        return value.ToLong();
    }
    Variant Named(int32_t kind, const char* set, const char* property) {
        Variant value;
        EXPECT_TRUE(RWGetPropertyValue(RWGetPropertySet(std::shared_ptr<IServerObject>(Kind(kind)), set), property, value)) << set << "." << property;
        return value;
    }
    // Equal texts before and after a call show that it wrote nothing to the server, without naming
    // each object it might have touched.
    std::string ServerText() { return server::CServerStore::SaveToText(*builder.Server()); }
    CRWFields& Fields() { return *strip->Fields(); }
    std::shared_ptr<CRWFieldPanelStack> AddStack(int32_t panels) {
        int32_t row = -1;
        EXPECT_EQ(Fields().AddPanelStack(1, 1, 3, 2, row, errorInfo), RWStatus::Done);
        auto stack = std::dynamic_pointer_cast<CRWFieldPanelStack>(Fields().ItemByIndex(row));
        // A new stack already has one panel, so counting starts at 1: AddStack(3) inserts twice
        // and AddStack(1) not at all.
        for (int32_t more = 1; more < panels; ++more) {
            std::shared_ptr<CRWFieldPanel> panel;
            EXPECT_EQ(stack->Panels()->Insert(0, panel, errorInfo), RWStatus::Done);
        }
        return stack;
    }
    int32_t RowOf(const std::string& id) {
        int32_t row = -1;
        data->GetIndex(id, row, errorInfo, status);
        return row;
    }
    RWStatus Populate(int32_t row) {
        Model().PopulateFromField(*data, row, errorInfo, status);
        return status;
    }
    std::string SavedDefaults() {
        CRWStringConcatenator xml;
        Model().SaveToXML(xml, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return xml.GetString();
    }
    RWStatus Load(const std::string& text) {
        XMLDOMDocument xml;
        // Parsing has to succeed even for the bad elements, so that a Failed answer comes from
        // LoadFromXML and not from text that is no XML.
        EXPECT_TRUE(xml.LoadXML(text)) << text;
        Model().LoadFromXML(xml.DocumentElement(), errorInfo, status);
        return status;
    }
    // What the registry holds under the document, for "nothing left behind".
    int32_t RootChildren() { return Storage().GetChildCount(document->ID()); }
};

TEST_F(Defaults, EachFieldTypeAndTheSubsectionsHaveTheirKindAndHtmlAndOtherNumbersNone) {
    const struct {
        int32_t fieldType;
        int32_t kind;  // 0: no object
    } cases[] = {{0, 0}, {1, 4}, {2, 0}, {3, 3}, {4, 5}, {5, 17}, {6, 10}, {7, 11}, {8, 6}, {9, 2}, {10, 0}, {-1, 0}};
    const auto host = QueryInterface<IZEPRWDefaults>(face->Defaults());
    ASSERT_TRUE(host);
    EXPECT_EQ(host, QueryInterface<IZEPRWDefaults>(face->Defaults()));  // one face
    for (const auto& c : cases) {
        // An object no field type has stands for what the caller passed.
        const auto passed = document->VKBDocumentDefinition()->DefaultFormat(99);
        std::shared_ptr<IFormatObject> format = passed;
        Model().GetFieldDefaults(c.fieldType, format, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done) << c.fieldType;
        const std::shared_ptr<IFormatObject> expected = c.kind ? Kind(c.kind) : nullptr;
        // The two ways in differ for a type without a kind. For type 2 the model answers Done and
        // leaves format as DefaultFormat(99) gave it, while the interface returns null; for type 3
        // both hand out the object of kind 3.
        EXPECT_EQ(format, c.kind ? expected : passed) << c.fieldType;
        EXPECT_EQ(host->GetFieldDefaults(c.fieldType), expected) << c.fieldType;
    }
    std::shared_ptr<IFormatObject> subsection;
    Model().GetSubsectionDefaults(subsection, errorInfo, status);
    EXPECT_EQ(subsection, Kind(7));
    EXPECT_EQ(host->GetSubsectionDefaults(), subsection);
    // A face kept after the document is gone raises 91.
    face->Terminate();
    EXPECT_EQ(test::ErrorOf<ComError>([&] { host->GetSubsectionDefaults(); }), errors::ObjectRequired);
}

TEST_F(Defaults, WithoutADefinitionEveryMemberAnswers3WithTheErrorReportedUnderTheClass) {
    const auto unloaded = CRWDocument::Create();
    unloaded->Construct(nullptr, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    CRWDefaults& defaults = *unloaded->Defaults();
    std::shared_ptr<IFormatObject> format;
    CRWStringConcatenator xml;
    const std::vector<std::function<void()>> calls = {
        [&] { defaults.GetFieldDefaults(1, format, errorInfo, status); },
        [&] { defaults.GetSubsectionDefaults(format, errorInfo, status); },
        [&] { defaults.Initialize(errorInfo, status); },
        [&] { defaults.PopulateFromSubsection(*strip, errorInfo, status); },
        [&] { defaults.SaveToXML(xml, errorInfo, status); },
    };
    for (const auto& call : calls) {
        // Cleared before each call, because status still holds Failed from the call before; a
        // fresh errorInfo is what ties the failure to this one.
        errorInfo = nullptr;
        call();
        EXPECT_EQ(status, RWStatus::Failed);
        ASSERT_TRUE(errorInfo);
        EXPECT_EQ(errorInfo->Number(), errors::ObjectRequired);
        EXPECT_EQ(reporter->Records().back().className, "RWDefaults");
    }
    unloaded->Terminate();
}

TEST_F(Defaults, InitializeWritesTheLibrarysDefaults) {
    Model().Initialize(errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    const struct {
        int32_t kind;
        const char* set;
        const char* property;
        Variant value;
    } cases[] = {
        {11, "FormattingSize", "Height", Variant(0.2)},
        {11, "FormattingSize", "HeightMode", Variant(int32_t{2})},
        {10, "FormattingSize", "Height", Variant(int16_t{3})},
        {10, "FormattingSize", "Width", Variant(int16_t{4})},
        {10, "FormattingAppearance", "HasRoundedCorners", Variant(true)},
        {10, "FormattingView", "ShowTitleBar", Variant(true)},
        {15, "FormattingFont", "Color", Variant(int32_t{16777215})},
        {16, "FormattingAlignment", "Horizontal", Variant(int32_t{2})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Named(c.kind, c.set, c.property).ToDouble(), c.value.ToDouble()) << c.kind << " " << c.property;
}

TEST_F(Defaults, AGridGraphGivesItsFormattingTitleAndTheDefaultGridStyleWithItsOwnRecord) {
    const auto style = builder.AddObject(server::kTypeAutostyle, "Banded");
    int32_t row = -1;
    ASSERT_EQ(Fields().AddGridGraph(0, 0, 2, 2, row, errorInfo), RWStatus::Done);
    data->SetBackColor(row, 255);
    data->SetTitleBackColor(row, 65280);
    const auto selected = data->Template(row)->PropertySets()->Item("Template Formatting")->Item("SelectedAutostyleID");
    selected->SetValue(Variant(style->ID()));
    // Drops what the setup recorded, so the records and heard IDs below belong to Populate alone.
    Forget();

    EXPECT_EQ(Populate(row), RWStatus::Done);
    EXPECT_EQ(BackColorOf(4), 255);
    EXPECT_EQ(BackColorOf(15), 65280);
    EXPECT_EQ(document->Properties()->DefaultGridStyle(), std::shared_ptr<IServerObject>(style));
    // A record reads old value, ">", new value after its prefix: nothing to style here, and style
    // to nothing once the selection is cleared. It is the only record, so the colours copied to
    // kinds 4 and 15 leave none of their own.
    EXPECT_EQ(Records(), Texts({"24:>" + style->ID()}));
    EXPECT_EQ(HeardIds().size(), 1u);
    // The same style again changes nothing; a template selecting none clears it.
    Forget();
    EXPECT_EQ(Populate(row), RWStatus::Done);
    EXPECT_TRUE(Records().empty());
    selected->SetValue(Variant(std::string()));
    EXPECT_EQ(Populate(row), RWStatus::Done);
    EXPECT_FALSE(document->Properties()->DefaultGridStyle());
    EXPECT_EQ(Records(), Texts({"24:" + style->ID() + ">"}));
}

TEST_F(Defaults, AStackGivesItsOwnItsTitlesAndItsCurrentPanelsFormattingAlsoAfterPanelsMoved) {
    const auto stack = AddStack(3);
    auto& panels = *stack->Panels();
    auto& panelData = *panels.Data();
    const int32_t colors[] = {0x111111, 0x222222, 0x333333};
    for (int32_t position = 1; position <= 3; ++position) {
        int32_t panelRow = -1;
        // Panel data is addressed by row, which need not equal the position, so the row is looked
        // up through the panel's ID.
        panelData.GetIndex(panels.ItemByIndex(position)->ID(), panelRow, errorInfo, status);
        panelData.SetBackColor(panelRow, colors[position - 1]);
    }
    // Rows stay where they were made while positions change.
    ASSERT_EQ(panels.Move(3, 1, errorInfo), RWStatus::Done);
    // After the move the panel coloured 0x333333 stands at position 1 and becomes current, yet
    // keeps its old row. Code that took the position for the row would copy another panel's colour
    // into kind 17.
    ASSERT_EQ(panels.SetCurrent(panels.ItemByIndex(1), errorInfo), RWStatus::Done);
    const int32_t row = RowOf(stack->ID());
    data->SetTitleBackColor(row, 0x444444);
    data->SetRoundedCorners(row, true);

    EXPECT_EQ(Populate(row), RWStatus::Done);
    EXPECT_EQ(BackColorOf(17), 0x333333);
    EXPECT_EQ(BackColorOf(16), 0x444444);
    EXPECT_TRUE(Named(10, "FormattingAppearance", "HasRoundedCorners").ToBool());

    // A stack without panels writes no panel default.
    ASSERT_EQ(panels.Remove(3, errorInfo), RWStatus::Done);
    // Working from the last position down leaves the lower positions unchanged, so 2 and 1 still
    // name the panels that remain.
    ASSERT_EQ(panels.Remove(2, errorInfo), RWStatus::Done);
    ASSERT_EQ(panels.Remove(1, errorInfo), RWStatus::Done);
    EXPECT_EQ(Populate(row), RWStatus::Done);
    // The value is left over from the first Populate: with no current panel the call still answers
    // Done and does not touch kind 17.
    EXPECT_EQ(BackColorOf(17), 0x333333);
}

TEST_F(Defaults, AnHtmlFieldHasNoDefaultsAndNothingIsWritten) {
    int32_t row = -1;
    data->AddNew(RWFieldType::HTML, row, errorInfo, 0, status);
    ASSERT_EQ(status, RWStatus::Done);
    // Taken after the row was added, so only Populate can make a difference. It must refuse the
    // field with an error, whereas GetFieldDefaults answers Done for a type without a kind.
    const std::string before = ServerText();
    EXPECT_EQ(Populate(row), RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_NE(errorInfo->Description().find("HTML"), std::string::npos);
    EXPECT_EQ(ServerText(), before);
}

TEST_F(Defaults, ASubsectionGivesItsFormatting) {
    strip->SetBackColor(0x123456);
    Model().PopulateFromSubsection(*strip, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(BackColorOf(7), 0x123456);
}

TEST_F(Defaults, TheDefaultsElementHoldsEachKindAsMadeAndLeavesNothingBehind) {
    const auto style = builder.AddObject(server::kTypeAutostyle, "Banded");
    document->Properties()->SetDefaultGridStyle(style);
    Model().Initialize(errorInfo, status);
    RWSavePropertyValueByIndex(std::shared_ptr<IServerObject>(Kind(2)), propset::PatternsId, 1, Variant(), Variant(int32_t{0xABCDEF}));
    for (const auto& kind : kDefaultsKinds) Kind(kind.kind);  // the server makes them on first use
    Forget();
    // The snapshots come after the loop has made the default objects; one first made while saving
    // would otherwise show up as a change to the server.
    const std::string server = ServerText();
    const int32_t children = RootChildren();
    const int32_t steps = Steps();

    XMLDOMDocument xml;
    ASSERT_TRUE(xml.LoadXML(SavedDefaults()));
    const auto root = xml.DocumentElement();
    EXPECT_EQ(root.NodeName(), "eDe");
    Texts kinds;
    for (auto node = root.FirstChild(); !node.IsNull(); node = node.NextSibling()) {
        const auto element = node.AsElement();
        // The grid style is told by its ID and a field by its type number. The subsection has no
        // aF, so the empty fallback leaves plain "eSu".
        kinds.push_back(node.NodeName() + element.GetAttribute(node.NodeName() == "eGd" ? "aID" : "aF").value_or(""));
    }
    // The order is part of the expectation. Type 2 is written although it has no kind, and type 5
    // is absent from this level: only direct children are walked, and the stack's panel sits
    // deeper, under ePs.
    EXPECT_EQ(kinds, Texts({"eGd" + style->ID(), "eF1", "eF2", "eF3", "eF4", "eF6", "eF7", "eF8", "eF9", "eSu"}));
    const auto fields = root.GetElementsByTagName("eF");
    // Kind 2 belongs to field type 9, the last field written, so the colour set above must turn up
    // there, as decimal text: 0xABCDEF gives "11259375".
    EXPECT_EQ(fields.back().FirstElementByTagName("eS").GetAttribute("aBC"), std::to_string(0xABCDEF));
    // The stack comes with its first panel, current.
    const auto stackPanels = root.GetElementsByTagName("ePs");
    ASSERT_EQ(stackPanels.size(), 1u);
    EXPECT_EQ(stackPanels[0].GetElementsByTagName("eF").size(), 1u);
    EXPECT_EQ(stackPanels[0].FirstElementByTagName("eP").GetAttribute("aCE"), "1");

    EXPECT_EQ(ServerText(), server);
    EXPECT_EQ(RootChildren(), children);
    EXPECT_EQ(Steps(), steps);
    EXPECT_TRUE(recorder->heard.empty());
    EXPECT_TRUE(reporter->Records().empty());
}

TEST_F(Defaults, ReadingTheElementSetsOnlyTheDefaultGridStyleAndABadOneNothing) {
    const auto style = builder.AddObject(server::kTypeAutostyle, "Banded");
    const auto other = builder.AddObject(server::kTypeAutostyle, "Plain");
    document->Properties()->SetDefaultGridStyle(style);
    const std::string saved = SavedDefaults();
    // Switching to another style after saving makes a load visible: success brings back the saved
    // style, and a failed load must leave this one.
    document->Properties()->SetDefaultGridStyle(other);
    int32_t live = -1;
    ASSERT_EQ(Fields().AddText("kept", 0, 0, 1, 1, live, errorInfo), RWStatus::Done);
    const std::string liveID = data->ID(live);
    const std::string field = R"(<eF aID="R9000" aIx="1" aF="9" aPID="X"><eC aL="0" aT="0"/><eS/></eF>)";
    // Changes the first occurrence in a copy, so each bad field differs from the good one in a
    // single attribute. The searched text has to be present, as std::string::replace throws when
    // given npos as its position.
    const auto replace = [&](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    // Several texts put a valid eGd before the faulty part. A loader that set the style as soon as
    // it read it would already have changed the document when the failure came.
    const struct {
        const char* what;
        std::string text;
    } bad[] = {
        {"a kind outside 1-9", "<eDe><eGd aID=\"" + style->ID() + "\"/>" + replace(field, "aF=\"9\"", "aF=\"10\"") + "</eDe>"},
        {"a value that does not convert", "<eDe><eGd aID=\"" + style->ID() + "\"/>" + replace(field, "aL=\"0\"", "aL=\"x\"") + "</eDe>"},
        {"an autostyle the server lacks", "<eDe><eGd aID=\"nothing\"/></eDe>"},
        {"an ID live in the document", "<eDe><eGd aID=\"" + style->ID() + "\"/>" + replace(field, "R9000", liveID) + "</eDe>"},
        {"a strip that does not convert", "<eDe><eGd aID=\"" + style->ID() + "\"/><eSu><eP aH=\"x\"/><eFs/></eSu></eDe>"},
        {"another element", "<eD/>"},
        {"a panel's list taking a live key", [&] {
             std::string text = saved;
             // Finds the first field list after the stack's ePs. The 10 is the length of the
             // searched text, so at points just past the opening quote, and the ID up to the
             // closing quote gives way to that of the document's own fields.
             const auto at = text.find("<eFs aID=\"", text.find("<ePs")) + 10;
             return text.replace(at, text.find('"', at) - at, Fields().ID());
         }()},
    };
    Forget();
    const std::string server = ServerText();
    const int32_t children = RootChildren();
    for (const auto& c : bad) {
        EXPECT_EQ(Load(c.text), RWStatus::Failed) << c.what;
        EXPECT_TRUE(errorInfo) << c.what;
        EXPECT_EQ(document->Properties()->DefaultGridStyle(), std::shared_ptr<IServerObject>(other)) << c.what;
        // Compared after each text, so objects left from a half-finished load are blamed on the
        // case that made them.
        EXPECT_EQ(RootChildren(), children) << c.what;
    }
    // One bad text reuses this field's ID. Undoing that load must not remove or alter the live
    // field that owns the ID.
    EXPECT_EQ(data->Text(live), "kept");
    EXPECT_TRUE(data->IsLive(liveID));
    EXPECT_EQ(Storage().GetChildCount(Fields().ID()), 1);

    EXPECT_EQ(Load(saved), RWStatus::Done);
    EXPECT_EQ(document->Properties()->DefaultGridStyle(), std::shared_ptr<IServerObject>(style));
    // Forget ran before the bad texts, so a single record here also proves that none of the failed
    // loads recorded a change.
    EXPECT_EQ(Records(), Texts({"24:" + other->ID() + ">" + style->ID()}));
    EXPECT_EQ(HeardIds().size(), 1u);
    EXPECT_EQ(ServerText(), server);
    EXPECT_EQ(RootChildren(), children);
}

}  // namespace
}  // namespace rw
