/*
 * Tests how a layout of one document takes over the formatting of another, the style. A test
 * formats the style through the library, calls SaveStyle, then Apply, and reads fills, records or
 * autostyles back from the target. That order matters because Apply hands over the style's
 * definition and not the open style document, so an edit has to be saved before it can count.
 * Layouts, sections and strips are reached by positions that start at 1.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/IRWField.h"
#include "formatting/CRWDocumentProperties.h"
#include "layout/CRWBody.h"
#include "platform/server/CAutostyle.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroups.h"
#include "layout/CRWGroupsIterator.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutFace.h"
#include "layout/CRWLayoutSections.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "core/CRWStringConcatenator.h"
#include "reportwriting/RWError.h"
#include "support/LoadedDocument.h"
#include "tracking/CRWUndoStack.h"

namespace rw {
namespace {

// A target document of three group levels and a style document of two, both on one server. The
// style is composed with the library itself and saved into its definition.
class Autostyles : public test::LoadedDocument {
protected:
    // The member initialisers further down have run by now, so the style definition exists and
    // both documents can be loaded here. Three target levels against two style levels make the
    // style run out first. ASSERT macros contain a return that a constructor does not allow, hence
    // EXPECT.
    Autostyles() {
        banded = builder.AddBandedDefinition("Target", {{a}, {b}, {c}});
        EXPECT_TRUE(LoadDocument()) << (errorInfo ? errorInfo->Description() : "");
        styleFace->Load(session, styleBanded.definition, false, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
    }

    // Collects the groups in the order the iterator yields them. If no iterator comes back the
    // list stays empty, which shows up in the sizes and values the tests compare.
    static std::vector<std::shared_ptr<CRWGroup>> Levels(CRWLayout& layout) {
        std::vector<std::shared_ptr<CRWGroup>> levels;
        std::shared_ptr<CRWGroupsIterator> iterator;
        ErrorInfoPtr ignored;
        RWStatus done = RWStatus::Failed;
        layout.Groups()->GetIterator(iterator, ignored, done);
        while (iterator && iterator->MoveNext()) levels.push_back(QueryInterface<CRWGroup>(iterator->Current()));
        return levels;
    }
    static std::shared_ptr<CRWLayout> FirstLayout(CRWDocument& of) { return of.Layouts()->ItemByIndex(1); }
    static std::shared_ptr<CRWSubsection> Strip(const std::shared_ptr<CRWSection>& section, int32_t position = 1) {
        return section->Subsections()->ItemByIndex(position);
    }
    // Returns the first detail section by position, or null if there is none. The tests pass the
    // result on without a check, so they rely on each document having one.
    static std::shared_ptr<CRWSection> Detail(CRWDocument& of) {
        const auto sections = FirstLayout(of)->Sections();
        for (int32_t position = 1; position <= sections->Count(); ++position)
            if (sections->ItemByIndex(position)->SectionType() == RWSectionType::Detail) return sections->ItemByIndex(position);
        return nullptr;
    }
    // The row of a new text field of that fill in the strip.
    int32_t AddText(CRWSubsection& strip, double left, double top, int32_t fill) {
        int32_t row = -1;
        EXPECT_EQ(strip.Fields()->AddText("t", left, top, 1, 0.25, row, errorInfo), RWStatus::Done);
        // The fill is written straight into the field's record. It works as a marker: the number
        // found in the target later tells which style field the format came from.
        strip.Fields()->Data()->Record(row).BackColor = fill;
        return row;
    }
    // Puts the style into the definition that Apply passes on. ASSERT returns from the function it
    // stands in, so this one has to return void.
    void SaveStyle() {
        style->Save(errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done) << (errorInfo ? errorInfo->Description() : "");
    }
    // Goes through the layout's face, where a failure arrives as a ComError and not as a status.
    void Apply(int32_t layout = 1) {
        document->Layouts()->ItemByIndex(layout)->Face()->ApplyAutostyle(styleBanded.definition, Variant());
    }

    // Initialisers run in the order of declaration, so the attributes must stand before
    // styleBanded, which groups by two of them, and styleFace before style, which is taken out of
    // it.
    std::shared_ptr<server::CAttribute> a = builder.AddAttribute("A");
    std::shared_ptr<server::CAttribute> b = builder.AddAttribute("B");
    std::shared_ptr<server::CAttribute> c = builder.AddAttribute("C");
    server::BandedDefinition styleBanded = builder.AddBandedDefinition("Style", {{a}, {b}});
    std::shared_ptr<IZEPRWDocument> styleFace = ZEPRWFactory::Create()->NewZEPRWDocument();
    std::shared_ptr<CRWDocument> style = std::dynamic_pointer_cast<CRWDocumentFace>(styleFace)->Document();
};

TEST_F(Autostyles, TargetLevelsTakeTheStyleLevelsInTurnAndTheDocumentPropertiesOnlyAreUndone) {
    const auto styleLevels = Levels(*FirstLayout(*style));
    ASSERT_EQ(styleLevels.size(), 2u);
    // Headers get 101 and 102, footers 201 and 202, so a value read back tells both the level and
    // the kind of strip it came from.
    for (std::size_t level = 0; level < styleLevels.size(); ++level) {
        Strip(styleLevels[level]->GroupHeader())->SetBackColor(101 + static_cast<int32_t>(level));
        Strip(styleLevels[level]->GroupFooter())->SetBackColor(201 + static_cast<int32_t>(level));
    }
    style->Properties()->SetBackColor(77);
    style->Properties()->SetBorderTopStyle(2);
    SaveStyle();
    // Read before Apply, because this is the value the undo has to bring back.
    const int32_t backColor = document->Properties()->BackColor();
    Apply();
    std::vector<int32_t> headers;
    std::vector<int32_t> footers;
    for (const auto& level : Levels(*FirstLayout(*document))) {
        headers.push_back(Strip(level->GroupHeader())->BackColor());
        footers.push_back(Strip(level->GroupFooter())->BackColor());
    }
    // The style level is the target level modulo 2: indexes 0, 1 and 2 take 0, 1 and 0, so the
    // third level shows 101 and 201 again.
    EXPECT_EQ(headers, (std::vector<int32_t>{101, 102, 101}));
    EXPECT_EQ(footers, (std::vector<int32_t>{201, 202, 201}));
    EXPECT_EQ(document->Properties()->BackColor(), 77);
    EXPECT_EQ(document->Properties()->BorderTopStyle(), 2);
    // One step restores the document's back colour, while the first group header below still has
    // its 101 from the style.
    document->UndoStack()->Undo(1);
    EXPECT_EQ(document->Properties()->BackColor(), backColor);
    EXPECT_EQ(Strip(Levels(*FirstLayout(*document)).front()->GroupHeader())->BackColor(), 101);
}

TEST_F(Autostyles, TheKeyFieldIsNearestTheTopLeftAndTheFrontOneWinsATie) {
    const auto styleDetail = Strip(Detail(*style));
    // In a straight line from the corner (1, 1) is about 1.41 away and (2, 0.5) about 2.06, so the
    // third field loses although it is higher. The first two tie, and the one added later lies in
    // front, which makes 2 the expected fill.
    AddText(*styleDetail, 1, 1, 1);    // behind
    AddText(*styleDetail, 1, 1, 2);    // same place, in front: the key
    AddText(*styleDetail, 2, 0.5, 3);  // higher up but further right
    SaveStyle();
    const auto detail = Strip(Detail(*document));
    // Neither field sits where a style field does, so the shared fill 2 cannot come from matching
    // places; both take it from the one key.
    const int32_t first = AddText(*detail, 3, 3, 0);
    const int32_t second = AddText(*detail, 0.5, 4, 0);
    Apply();
    const auto& data = *detail->Fields()->Data();
    EXPECT_EQ(data.Record(first).BackColor, 2);
    EXPECT_EQ(data.Record(second).BackColor, 2);
    // Formatting never moves or sizes a field.
    EXPECT_EQ(data.Record(first).Left, 3.0);
    EXPECT_EQ(data.Record(second).Top, 4.0);
    EXPECT_EQ(data.Record(first).Width, 1.0);
}

TEST_F(Autostyles, ASelectorAsTheKeyFieldGivesTheFormatOfItsControl) {
    // Both documents get a selector of the same place and size that differs only in fill, 5
    // against 0, so a 5 in the target has to come from the style.
    const auto addSelector = [&](CRWSubsection& strip, int32_t fill) {
        int32_t row = -1;
        EXPECT_EQ(strip.Fields()->AddSelector(0.5, 0.5, 2, 0.5, 0, 0, 0, row, errorInfo), RWStatus::Done);
        strip.Fields()->Data()->Record(row).BackColor = fill;
        return row;
    };
    addSelector(*Strip(Detail(*style)), 5);
    SaveStyle();
    const auto detail = Strip(Detail(*document));
    const int32_t selector = addSelector(*detail, 0);
    Apply();
    EXPECT_EQ(detail->Fields()->Data()->Record(selector).BackColor, 5);
}

TEST_F(Autostyles, GridGraphsTakeTheKeysAutostyleElseKeepTheirOwn) {
    // The cast is not checked at run time, so the type constant passed to AddObject and the class
    // named here must agree.
    const auto keyStyle = std::static_pointer_cast<server::CAutostyle>(builder.AddObject(server::kTypeAutostyle, "Key"));
    const auto ownStyle = std::static_pointer_cast<server::CAutostyle>(builder.AddObject(server::kTypeAutostyle, "Own"));
    const auto gridGraph = [&](CRWSubsection& strip, const std::shared_ptr<server::CAutostyle>& selected) {
        int32_t row = -1;
        EXPECT_EQ(strip.Fields()->AddGridGraph(0, 0, 2, 2, row, errorInfo), RWStatus::Done);
        // The choice of autostyle is kept in the template of the field's row; a null argument
        // leaves the grid/graph without one.
        if (selected) selected->ApplyToTemplate(strip.Fields()->Data()->Template(row));
        return row;
    };
    const auto styleHeader = Strip(FirstLayout(*style)->ReportHeader());
    const auto styleFooter = Strip(FirstLayout(*style)->ReportFooter());
    gridGraph(*styleHeader, keyStyle);
    gridGraph(*styleFooter, nullptr);  // a key without an autostyle, and the style has no default
    SaveStyle();
    const auto header = Strip(FirstLayout(*document)->ReportHeader());
    const auto footer = Strip(FirstLayout(*document)->ReportFooter());
    // Both target fields start with the Own autostyle. The header must then change to Key, while
    // the footer shows that a key without a choice does not clear what the field had.
    const int32_t styled = gridGraph(*header, ownStyle);
    const int32_t kept = gridGraph(*footer, ownStyle);
    Apply();
    // Shared pointers compare by address, so this expects the very same server object and not just
    // an equal one.
    EXPECT_EQ(header->Fields()->Data()->SelectedAutostyleID(styled), std::shared_ptr<IServerObject>(keyStyle));
    EXPECT_EQ(footer->Fields()->Data()->SelectedAutostyleID(kept), std::shared_ptr<IServerObject>(ownStyle));
}

// The style is only read: a strip whose key is a grid/graph keeps no field group, and applying
// the style adds none to its definition.
TEST_F(Autostyles, ApplyingAStyleLeavesTheStyleDefinitionAsItWas) {
    const auto styleHeader = Strip(FirstLayout(*style)->ReportHeader());
    int32_t row = -1;
    ASSERT_EQ(styleHeader->Fields()->AddGridGraph(0, 0, 2, 2, row, errorInfo), RWStatus::Done);
    SaveStyle();
    // Finds the node again at each call, so the second count sees the state after Apply. The
    // comparison adds 1 for a field group and 0 for another child.
    const auto fieldGroups = [&] {
        int32_t groups = 0;
        const auto node = styleBanded.definition->Node(styleHeader->COMKey());
        for (std::size_t at = 0; at < node->Children().Size(); ++at)
            groups += node->Children().At(at)->NodeType() == server::kNodeFieldGroup;
        return groups;
    };
    // Without this baseline, a field group written by the save could not be told from one added by
    // Apply.
    ASSERT_EQ(fieldGroups(), 0);
    // The target's report header needs a field too, so that there is something to format from the
    // style's strip.
    const auto header = Strip(FirstLayout(*document)->ReportHeader());
    ASSERT_EQ(header->Fields()->AddGridGraph(0, 0, 2, 2, row, errorInfo), RWStatus::Done);
    Apply();
    EXPECT_EQ(fieldGroups(), 0);
}

TEST_F(Autostyles, TheSubsectionsOfASectionTakeTheStylesInTurn) {
    const auto styleDetail = Detail(*style);
    std::shared_ptr<CRWSubsection> added;
    styleDetail->Subsections()->Add(added, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    Strip(styleDetail, 1)->SetBackColor(11);
    Strip(styleDetail, 2)->SetBackColor(12);
    SaveStyle();
    const auto detail = Detail(*document);
    // One strip from loading and three added make four. With two style strips, positions 1 to 4
    // take 1, 2, 1, 2. The variable added is just an out parameter that each call overwrites.
    for (int extra = 0; extra < 3; ++extra) {
        detail->Subsections()->Add(added, errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
    }
    Apply();
    std::vector<int32_t> fills;
    for (int32_t position = 1; position <= 4; ++position) fills.push_back(Strip(detail, position)->BackColor());
    EXPECT_EQ(fills, (std::vector<int32_t>{11, 12, 11, 12}));
}

TEST_F(Autostyles, OnlyTheLayoutThatWasAskedIsStyled) {
    Strip(Detail(*style))->SetBackColor(55);
    SaveStyle();
    std::shared_ptr<CRWLayout> second;
    document->Layouts()->AddLayout("", second, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    const auto detail = Strip(Detail(*document));
    const int32_t before = detail->BackColor();
    // The unchanged fill means something only because the style does hold 55 for this strip, which
    // Apply(1) proves right after.
    Apply(2);
    EXPECT_EQ(detail->BackColor(), before);
    Apply(1);
    EXPECT_EQ(detail->BackColor(), 55);
}

TEST_F(Autostyles, AStyleThatIsMissingOrDoesNotLoadIsAnErrorAndChangesNothing) {
    std::shared_ptr<CRWStringConcatenator> buffer = std::make_shared<CRWStringConcatenator>();
    document->SaveToXML(buffer, errorInfo, status);
    // Comparing the whole saved text catches a change in anything that is saved, not just in a few
    // chosen properties.
    const std::string xml = buffer->GetString();
    const auto broken = builder.AddDefinition("Broken");  // bare roots: no layout to load
    // A braced list needs one element type, so both entries are converted to the interface
    // pointer. The first is null, the second a definition without a layout.
    for (const auto& definition : {std::shared_ptr<IDocumentDefinition>(), std::shared_ptr<IDocumentDefinition>(broken)}) {
        EXPECT_THROW(FirstLayout(*document)->Face()->ApplyAutostyle(definition, Variant()), ComError);
        auto after = std::make_shared<CRWStringConcatenator>();
        document->SaveToXML(after, errorInfo, status);
        EXPECT_EQ(after->GetString(), xml);
    }
}

}  // namespace
}  // namespace rw
