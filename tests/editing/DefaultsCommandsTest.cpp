/*
 * Runs the commands that set and apply defaults, paste formatting, restore an image's size and add
 * a subsection, and checks them by their effect on the document. A test builds fields or strips,
 * selects some, runs a command by its number, and then reads records, XML, the undo count or the
 * error. The selection is the commands' input, and several helpers change it, so the targets have
 * to be selected last. Much of the checking concerns undo: how many steps a command leaves, what
 * one undo gives back, and what remains after a failure.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CRWStringConcatenator.h"
#include "editing/SelectionFixture.h"
#include "fields/gridgraph/CRWFieldGridGraph.h"
#include "fields/simple/CRWFieldImage.h"
#include "fields/simple/CRWFieldShape.h"
#include "formatting/CRWDocumentProperties.h"
#include "platform/xml/XMLDOMDocument.h"
#include "reportwriting/IUndoManager.h"
#include "reportwriting/server/IServerObject.h"
#include "reportwriting/server/ServerConstants.h"
#include "support/PictureSamples.h"
#include "support/ScopedClipboard.h"
#include "support/ServerAgreement.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/UndoGroup.h"

namespace rw {
namespace {

constexpr int32_t kAddBefore = 0, kAddAfter = 1, kApplyDefaults = 10, kCopy = 34, kPasteFormatting = 141,
                  kRestoreImageSize = 149, kSetDefaults = 174;
// Properties are numbered apart from commands: 34 is the copy command above, but the bold property
// where a test hands it to ChangeProperty.
constexpr int32_t kBackColor = 2, kLineColor = 72, kWidth = 214;

// The helpers share the inherited errorInfo and status, so a test that examines an error has to
// look before the next helper call can overwrite it.
class DefaultsCommands : public test::Selecting {
protected:
    CRWUndoStack& UndoLog() { return *document->UndoStack(); }
    // A save that yields no buffer gives "". Two such saves would compare as equal, but the
    // expectation on status has failed the test by then.
    std::string DocumentXml() {
        std::shared_ptr<CRWStringConcatenator> buffer;
        document->SaveToXML(buffer, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return buffer ? buffer->GetString() : "";
    }
    // The IDs must come back in the order given. A failed ASSERT leaves just this helper, so the
    // calling test runs on, already marked as failed.
    void Select(const std::vector<std::string>& ids) {
        selection->SelectFields(ListOf(ids), errorInfo, status);
        ASSERT_EQ(Selected(), ids);
    }
    void SelectStrip(const std::shared_ptr<CRWSubsection>& strip) {
        selection->SelectSubsection(strip, errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
    }
    // The record of a field of `strip` (panels of a stack: of its panel list).
    const FieldRecord& RecordOf(CRWFieldsData& data, const std::string& id) { return data.Record(data.RowOf(id)); }
    // Looks in the header strip; a field of another strip needs the form above with that strip's
    // data. The row is found again by ID on each call, so tests can hold IDs across commands and
    // undos without tracking where a record stands.
    const FieldRecord& RecordOf(const std::string& id) { return RecordOf(*header->Fields()->Data(), id); }
    void Set(const std::string& id, int32_t property, const Variant& value) {
        ASSERT_EQ(Field(id)->ChangeProperty(property, value, errorInfo), RWStatus::Done);
    }
    std::string XmlOf(const std::string& id) {
        CRWStringConcatenator buffer;
        EXPECT_EQ(Field(id)->SaveToXML(buffer, errorInfo), RWStatus::Done);
        return buffer.GetString();
    }
    // Each kind goes through its own maker, which answers the row in an out parameter, and the ID
    // is read from that row at the end. A text returns early because AddText already answers the
    // ID.
    std::string AddKind(RWFieldType type, double left = 0.5) {
        int32_t row = -1;
        auto& fields = *header->Fields();
        switch (type) {
            case RWFieldType::Text: return AddText(fields, left);
            case RWFieldType::Line: EXPECT_EQ(fields.AddLine(left, 0.25, 0, 1.0, row, errorInfo), RWStatus::Done); break;
            case RWFieldType::Shape: EXPECT_EQ(fields.AddShape(left, 0.25, 1, 0.5, false, row, errorInfo), RWStatus::Done); break;
            case RWFieldType::GridGraph: EXPECT_EQ(fields.AddGridGraph(left, 0.25, 2, 1, row, errorInfo), RWStatus::Done); break;
            case RWFieldType::Image: EXPECT_EQ(fields.AddImage("", left, 0.25, 1, 1, row, errorInfo), RWStatus::Done); break;
            default: {
                // A bare record: an HTML field, or a grid/graph without a template.
                RWStatus made = RWStatus::Failed;
                fields.Data()->AddNew(type, row, errorInfo, 0, made);
                EXPECT_EQ(made, RWStatus::Done);
            }
        }
        return fields.Data()->ID(row);
    }
    // The clipboard as a copy of the fields leaves it.
    void CopyFields(const std::vector<std::string>& ids) {
        // Copying needs a selection, so the copied fields are left selected; a caller has to
        // select its targets afterwards.
        Select(ids);
        ASSERT_EQ(Run(kCopy), RWStatus::Done);
    }
    // Gives the XML of the selected fields without touching the clipboard, so a test can alter it
    // before putting it there. Like CopyFields, it leaves these fields selected.
    std::string PayloadOf(const std::vector<std::string>& ids) {
        Select(ids);
        std::shared_ptr<CRWStringConcatenator> buffer;
        selection->SaveToXML(buffer, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return buffer->GetString();
    }
    std::string ImageWithPicture(double left) {
        const std::string id = AddKind(RWFieldType::Image, left);
        // The file is named after the field's ID, so that a second image in the same test does not
        // overwrite the first one's picture.
        RWCastToFieldImage(Field(id))->SetImageSource(folder.Write(id + ".bmp", test::BmpOf({192, 96})));
        return id;
    }

    test::ScopedClipboard clipboard;
    test::TempFolder folder;
};

// ---- Enabled flags ----

TEST_F(DefaultsCommands, EachCommandIsEnabledByWhatIsSelected) {
    const std::string text = AddText(*header), other = AddText(*header, 2), bare = AddKind(RWFieldType::Image, 3);
    const std::string image = ImageWithPicture(4), image2 = ImageWithPicture(5);
    const std::string stack = AddStack(*header, 2)->ID();
    // Puts one copied text field on the clipboard before the cases run, so that the paste
    // formatting column varies with the selection alone.
    CopyFields({text});
    const int32_t commands[] = {kAddBefore, kAddAfter, kApplyDefaults, kSetDefaults, kPasteFormatting, kRestoreImageSize};
    // Neighbouring rows differ in one point, which shows what a flag depends on: an image with or
    // without its picture, one such image or two, a header strip or the detail strip.
    const struct {
        const char* name;
        std::function<void()> select;
        std::vector<bool> enabled;  // in the order of `commands`
    } cases[] = {
        {"nothing", [&] { selection->Clear(errorInfo, status); }, {0, 0, 0, 0, 0, 0}},
        {"the layout", [&] { selection->SelectLayout(errorInfo, status); }, {0, 0, 0, 0, 0, 0}},
        {"a text field", [&] { Select({text}); }, {0, 0, 1, 1, 1, 0}},
        {"two fields", [&] { Select({text, other}); }, {0, 0, 1, 1, 1, 0}},
        {"an image without a picture", [&] { Select({bare}); }, {0, 0, 1, 1, 1, 0}},
        {"an image with its picture", [&] { Select({image}); }, {0, 0, 1, 1, 1, 1}},
        {"two images with pictures", [&] { Select({image, image2}); }, {0, 0, 1, 1, 1, 0}},
        {"a header strip", [&] { SelectStrip(header); }, {1, 1, 1, 1, 0, 0}},
        {"the detail strip", [&] { SelectStrip(detail); }, {0, 0, 1, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.select();
        for (std::size_t at = 0; at < std::size(commands); ++at) EXPECT_EQ(Enabled(commands[at]), c.enabled[at]) << commands[at];
    }
    // A stack's panels are field elements of their own: its formatting is no one field's.
    CopyFields({stack});
    // The copy left the stack selected. A single text field enabled the command in the table
    // above, so the flag now goes off because of what was copied, not because of the selection.
    Select({text});
    EXPECT_FALSE(Enabled(kPasteFormatting));
}

// ---- Apply defaults and set defaults ----

TEST_F(DefaultsCommands, EachFieldTakesTheDefaultsOfItsKindAsOneUndoStep) {
    // Each kind's defaults come from one field of it; a second field of each kind then takes them.
    const struct {
        RWFieldType type;
        int32_t property;
        int32_t model, changed;
    } kinds[] = {{RWFieldType::Text, kBackColor, 0x0000FF, 0x00FF00},
                 {RWFieldType::Line, kLineColor, 0x00FFFF, 0xFF0000},
                 {RWFieldType::Shape, kBackColor, 0xFF00FF, 0x808080}};
    std::vector<std::string> targets;
    double left = 0;
    for (const auto& kind : kinds) {
        // The left edge moves on by 1 for each field: models stand at 1, 3 and 5, targets at 2, 4
        // and 6. That is why the first target is expected at 2.0 below, and not at its model's
        // 1.0.
        const std::string model = AddKind(kind.type, left += 1), target = AddKind(kind.type, left += 1);
        Set(model, kind.property, Variant(kind.model));
        Set(target, kind.property, Variant(kind.changed));
        Select({model});
        ASSERT_EQ(Run(kSetDefaults), RWStatus::Done);
        targets.push_back(target);
    }
    // Defaults come from one field only: two selected write nothing.
    Set(targets[0], kBackColor, Variant(0x123456));
    Select({targets[0], targets[2]});
    // An enabled command may still refuse to run: the flag is on for two fields, and the run
    // fails.
    EXPECT_TRUE(Enabled(kSetDefaults));
    EXPECT_EQ(Run(kSetDefaults), RWStatus::Failed);
    // Gives the undo below a known colour to return to. Had the refused command stored 0x123456 as
    // the default, the apply would now bring that colour and not the model's 0x0000FF.
    Set(targets[0], kBackColor, Variant(kinds[0].changed));

    const int32_t steps = UndoLog().UndoCount();
    // The whole element is kept, not just the colour, so the undo is also held to any other value
    // the defaults changed in the line.
    const std::string lineBefore = XmlOf(targets[1]);
    Select(targets);
    ASSERT_EQ(Run(kApplyDefaults), RWStatus::Done);
    EXPECT_EQ(RecordOf(targets[0]).BackColor, kinds[0].model);
    EXPECT_EQ(RecordOf(targets[1]).LineColor, kinds[1].model);
    EXPECT_EQ(RecordOf(targets[2]).BackColor, kinds[2].model);
    EXPECT_EQ(RecordOf(targets[0]).Left, 2.0);  // the position is the field's own
    ASSERT_EQ(UndoLog().UndoCount(), steps + 1);
    UndoLog().Undo(1);
    EXPECT_EQ(RecordOf(targets[0]).BackColor, kinds[0].changed);
    EXPECT_EQ(RecordOf(targets[1]).LineColor, kinds[1].changed);
    EXPECT_EQ(RecordOf(targets[2]).BackColor, kinds[2].changed);
    EXPECT_EQ(XmlOf(targets[1]), lineBefore);
}

TEST_F(DefaultsCommands, AGridGraphTakesItsTitleDefaultsAndTheDefaultGridStyle) {
    const std::string model = AddKind(RWFieldType::GridGraph, 0), target = AddKind(RWFieldType::GridGraph, 3);
    auto& data = *header->Fields()->Data();
    data.SetTitleBackColor(data.RowOf(model), 0x0000AA);
    Select({model});
    ASSERT_EQ(Run(kSetDefaults), RWStatus::Done);
    // The style is created after the model's defaults were taken, so those cannot contain it; it
    // reaches the target by way of the document's properties.
    const auto style = builder.AddObject(server::kTypeAutostyle, "Banded");
    document->Properties()->SetDefaultGridStyle(style);
    data.SetTitleBackColor(data.RowOf(target), 0x00AA00);

    Select({target});
    ASSERT_EQ(Run(kApplyDefaults), RWStatus::Done);
    EXPECT_EQ(RecordOf(target).TitleBackColor, 0x0000AA);
    // Shared pointers compare by address, so the field must hold this very style object and not an
    // equal one.
    EXPECT_EQ(RWCastToFieldGridGraph(Field(target))->AutoStyle(), std::shared_ptr<IServerObject>(style));
}

TEST_F(DefaultsCommands, AStackTakesThePanelDefaultsOnItsCurrentPanelFoundByIdAfterAMove) {
    const auto stack = AddStack(*header, 3);
    auto& panels = *stack->Panels();
    auto& panelData = *panels.Data();
    // Goes from position to ID to row, because a panel's position and the row of its record part
    // ways once a panel is moved. Positions count from 1.
    const auto colourPanel = [&](int32_t position, int32_t colour) {
        panelData.SetBackColor(panelData.RowOf(panels.ItemByIndex(position)->ID()), colour);
    };
    colourPanel(1, 0x111111);
    ASSERT_EQ(panels.SetCurrent(panels.ItemByIndex(1), errorInfo), RWStatus::Done);
    Select({stack->ID()});
    ASSERT_EQ(Run(kSetDefaults), RWStatus::Done);  // the panel defaults: 0x111111

    // The model panel is recoloured after its defaults were taken, so 0x111111 now exists in the
    // defaults alone and marks whichever panel receives them.
    colourPanel(1, 0xAAAAAA);
    colourPanel(2, 0x222222);
    colourPanel(3, 0x333333);
    // The panel made last now stands first; its record is still the last row.
    const std::string moved = panels.ItemByIndex(3)->ID(), first = panels.ItemByIndex(1)->ID();
    ASSERT_EQ(panels.Move(3, 1, errorInfo), RWStatus::Done);
    ASSERT_EQ(panels.SetCurrent(panels.ItemByIndex(1), errorInfo), RWStatus::Done);
    // Moving 3 to 1 turns the order 1, 2, 3 into 3, 1, 2, so the last place now holds the panel
    // that was second. The current panel is first by position and last by row: taking its position
    // for a row would recolour the panel that holds 0xAAAAAA.
    const std::string middle = panels.ItemByIndex(3)->ID();

    Select({stack->ID()});
    ASSERT_EQ(Run(kApplyDefaults), RWStatus::Done);
    EXPECT_EQ(RecordOf(panelData, moved).BackColor, 0x111111);
    EXPECT_EQ(RecordOf(panelData, first).BackColor, 0xAAAAAA);
    EXPECT_EQ(RecordOf(panelData, middle).BackColor, 0x222222);
}

TEST_F(DefaultsCommands, AStripTakesTheStripDefaultsWithoutAStepAndMarksTheDocumentChanged) {
    std::shared_ptr<CRWSubsection> second;
    header->Section()->Subsections()->Add(second, errorInfo, status);
    ASSERT_TRUE(second);
    header->SetBackColor(0x0000FF);
    SelectStrip(header);
    ASSERT_EQ(Run(kSetDefaults), RWStatus::Done);
    second->SetBackColor(0x00FF00);
    const std::string text = AddText(*second);
    Set(text, kBackColor, Variant(0x00FF00));

    // Building the strips may have marked the document as changed; clearing the mark makes sure
    // that the one seen below comes from the command.
    document->SetIsDirty(false);
    const int32_t steps = UndoLog().UndoCount();
    SelectStrip(second);
    ASSERT_EQ(Run(kApplyDefaults), RWStatus::Done);
    EXPECT_EQ(second->BackColor(), 0x0000FF);
    EXPECT_EQ(RecordOf(*second->Fields()->Data(), text).BackColor, 0x00FF00);  // not its fields
    EXPECT_TRUE(document->IsDirty());
    // Its group stays empty, and the undo log keeps no empty step.
    EXPECT_EQ(UndoLog().UndoCount(), steps);
    // Defaults already in place change nothing, and say so.
    document->SetIsDirty(false);
    ASSERT_EQ(Run(kApplyDefaults), RWStatus::Done);
    EXPECT_FALSE(document->IsDirty());
}

TEST_F(DefaultsCommands, AnHtmlFieldIsLeftAsItIsAndTheOthersAreDone) {
    const std::string model = AddText(*header), text = AddText(*header, 2), html = AddKind(RWFieldType::HTML, 3);
    Set(model, kBackColor, Variant(0x0000FF));
    Select({model});
    ASSERT_EQ(Run(kSetDefaults), RWStatus::Done);
    Set(text, kBackColor, Variant(0x00FF00));
    // The HTML field is selected first, so the text can change only if the command goes on past
    // the field it leaves alone.
    Select({html, text});
    const std::string htmlBefore = XmlOf(html);
    ASSERT_EQ(Run(kApplyDefaults), RWStatus::Done);
    EXPECT_EQ(XmlOf(html), htmlBefore);
    EXPECT_EQ(RecordOf(text).BackColor, 0x0000FF);
    // Set defaults on it writes nothing.
    Select({html});
    EXPECT_EQ(Run(kSetDefaults), RWStatus::Failed);
}

TEST_F(DefaultsCommands, AFieldThatFailsStopsTheCommandWithWhatWasDoneAsOneClosedStep) {
    const std::string model = AddText(*header), text = AddText(*header, 2);
    // A grid/graph whose node the server no longer knows has no template to take a style.
    const std::string grid = AddKind(RWFieldType::GridGraph, 3);
    Field(grid)->SetCOMKey("gone");
    Set(model, kBackColor, Variant(0x0000FF));
    Select({model});
    ASSERT_EQ(Run(kSetDefaults), RWStatus::Done);
    // Gives the grid/graph a style to take, the step that needs the missing template. It is set
    // after the defaults were taken from the text model.
    document->Properties()->SetDefaultGridStyle(builder.AddObject(server::kTypeAutostyle, "Banded"));
    Set(text, kBackColor, Variant(0x00FF00));

    const int32_t steps = UndoLog().UndoCount();
    // The text comes first, so it has already changed when the grid/graph fails. Applying defaults
    // keeps such partial work as a step that can be undone, while a failed paste of formatting
    // gives everything back.
    Select({text, grid});
    EXPECT_EQ(Run(kApplyDefaults), RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(errorInfo->Number(), errors::ObjectRequired);
    EXPECT_EQ(RecordOf(text).BackColor, 0x0000FF);
    EXPECT_EQ(UndoLog().UndoCount(), steps + 1);
    // The group was closed: the next edit is a step of its own.
    Set(text, kBackColor, Variant(0x00FF00));
    EXPECT_GT(UndoLog().UndoCount(), steps + 1);
    // The text went from 0x00FF00 to 0x0000FF by the command and back to 0x00FF00 by the edit. Two
    // steps back pass through 0x0000FF and end at the colour from before the command; one step
    // would stop at 0x0000FF.
    UndoLog().Undo(2);
    EXPECT_EQ(RecordOf(text).BackColor, 0x00FF00);
}

// ---- Paste formatting ----

// The size is read only where a field element is read whole, so it stays each field's own.
TEST_F(DefaultsCommands, PasteFormattingGivesEverySelectedFieldTheCopiedFieldsFormatting) {
    const std::string source = AddText(*header), text = AddText(*header, 2), shape = AddKind(RWFieldType::Shape, 4);
    Set(source, kBackColor, Variant(0x0000FF));
    // A width unlike the 1.0 of a new text, so a size that was wrongly pasted would show.
    Set(source, kWidth, Variant(2.5));
    CopyFields({source});
    const int32_t steps = UndoLog().UndoCount();

    Select({text, shape});
    ASSERT_EQ(Run(kPasteFormatting), RWStatus::Done);
    for (const auto& id : {text, shape}) {
        EXPECT_EQ(RecordOf(id).BackColor, 0x0000FF) << id;
    }
    EXPECT_EQ(RecordOf(text).Width, 1.0);
    EXPECT_EQ(RecordOf(text).Left, 2.0);
    EXPECT_EQ(RecordOf(text).Text, "text");
    EXPECT_EQ(UndoLog().UndoCount(), steps + 1);
}

// However many fields and values it changes, a paste of formatting is one step, and one undo
// gives every field back what it had.
TEST_F(DefaultsCommands, APasteOfFormattingIsOneStepThatUndoTakesBackWhole) {
    const std::string source = AddText(*header);
    Set(source, kBackColor, Variant(0x0000FF));
    Set(source, 34, Variant(true));  // bold
    const std::vector<std::string> targets = {AddText(*header, 2), AddKind(RWFieldType::Shape, 3),
                                              AddKind(RWFieldType::Line, 4), AddText(*header, 5)};
    CopyFields({source});
    Select(targets);
    // Taken after the fields were made and selected, so a difference found later comes from the
    // paste or its undo.
    const std::string before = DocumentXml();
    const int32_t steps = UndoLog().UndoCount();
    ASSERT_EQ(Run(kPasteFormatting), RWStatus::Done);
    ASSERT_NE(DocumentXml(), before);
    ASSERT_EQ(UndoLog().UndoCount(), steps + 1);
    const auto newest = UndoLog().GetUndoIterator();
    // The iterator starts ahead of the newest step, so it has to move once before Current can be
    // read.
    ASSERT_TRUE(newest->MoveNext());
    EXPECT_EQ(QueryInterface<IUndoStep>(newest->Current())->Caption(), "Change Field Properties");
    UndoLog().Undo(1);
    EXPECT_EQ(DocumentXml(), before);
    UndoLog().Redo(1);
    EXPECT_EQ(RecordOf(targets[3]).BackColor, 0x0000FF);
}

// A field that cannot take the formatting (a panel stack whose panels were all removed has no
// fill) fails the paste whole: the fields before it give back what they took, a shape its rounded
// corners too (which a load sets without an undo record), no step is left, and the document still
// agrees with the server. Without that field the same paste stands.
TEST_F(DefaultsCommands, APasteOfFormattingThatFailsPartWayChangesNothing) {
    struct Case {
        const char* name;
        // A function, so that the source field is made when its case runs and not while the table
        // is built.
        std::function<std::string()> source;
        std::vector<RWFieldType> before;  // the kinds selected before the stack; a text after it
    };
    // Made by hand because AddKind passes false for the corners. As the source of the second case
    // it has rounded corners to give to a square shape, a change that the failed paste must take
    // back.
    const std::string rounded = [&] {
        int32_t row = -1;
        EXPECT_EQ(header->Fields()->AddShape(6, 0.25, 1, 0.5, true, row, errorInfo), RWStatus::Done);
        return header->Fields()->Data()->ID(row);
    }();
    const Case cases[] = {
        {"texts around the stack",
         [&] {
             const std::string text = AddText(*header, 7);
             Set(text, kBackColor, Variant(0x0000FF));
             return text;
         },
         {RWFieldType::Text}},
        {"a square shape and a text before the stack", [&] { return rounded; },
         {RWFieldType::Shape, RWFieldType::Text}},
    };
    for (const Case& paste : cases) {
        SCOPED_TRACE(paste.name);
        CopyFields({paste.source()});
        std::vector<std::string> targets;
        for (const RWFieldType kind : paste.before) targets.push_back(AddKind(kind, 2 + static_cast<double>(targets.size())));
        const auto stack = AddStack(*header);
        // Leaves the stack without a panel, and so without a fill to take the formatting.
        ASSERT_EQ(stack->Panels()->Remove(1, errorInfo), RWStatus::Done);
        const std::string last = AddText(*header, 5);
        std::vector<std::string> all = targets;
        // The stack stands between fields that can take the formatting: those before it have
        // changed when it fails, and the text after it has not been reached.
        all.push_back(stack->ID());
        all.push_back(last);

        Select(all);
        const std::string before = DocumentXml();
        const std::pair<int32_t, int32_t> steps = {UndoLog().UndoCount(), UndoLog().RedoCount()};
        // Cleared so that the number and description checked below come from this run and not from
        // an earlier call.
        errorInfo = nullptr;
        EXPECT_EQ(Run(kPasteFormatting), RWStatus::Failed);
        ASSERT_TRUE(errorInfo);
        EXPECT_EQ(errorInfo->Number(), 9);
        EXPECT_EQ(errorInfo->Description(), "The panel stack has no panels");
        EXPECT_EQ(DocumentXml(), before);
        // The redo count is compared as well: taking the changes back by a plain undo would leave
        // a step to redo, and so a trace of the failed paste.
        EXPECT_EQ(std::make_pair(UndoLog().UndoCount(), UndoLog().RedoCount()), steps);
        EXPECT_EQ(Selected(), all);
        // The text lists disagreements between document and server, so an empty one means that the
        // take-back reached both sides.
        EXPECT_EQ(test::AnyDisagreement(*document, session, banded.definition), "");

        // The same fields without the stack. That this paste succeeds shows that the stack alone
        // made the first one fail.
        targets.push_back(last);
        Select(targets);
        ASSERT_EQ(Run(kPasteFormatting), RWStatus::Done);
        EXPECT_NE(DocumentXml(), before);
        EXPECT_EQ(UndoLog().UndoCount(), steps.first + 1);
        for (const auto& id : targets) {
            // The cast gives null for the texts, so corners are checked on shapes alone; the first
            // case has none among its targets.
            if (const auto shape = RWCastToFieldShape(Field(id))) {
                EXPECT_TRUE(shape->RoundedCorners()) << id;
            }
        }
        // The fields of one case stay in the document for the next; the undo takes just the pasted
        // formatting off them.
        UndoLog().Undo(1);
    }
}

// The copied element is read once for each kind of the selected fields, whatever their order:
// each field changes, logs and notifies exactly as loading the element into it would, the
// records in one step.
TEST_F(DefaultsCommands, PasteFormattingChangesEachFieldAsLoadingTheCopiedElementWould) {
    const std::string source = AddText(*header);
    Set(source, kBackColor, Variant(0x0000FF));
    Set(source, 34, Variant(true));  // bold
    Set(source, 44, Variant(0x00FF00));  // gradient colour
    const std::vector<std::string> targets = {AddText(*header, 2), AddKind(RWFieldType::Shape, 3), AddKind(RWFieldType::Line, 4),
                                              AddText(*header, 5), AddKind(RWFieldType::Shape, 6)};
    // Makes the two shapes differ before the paste. What was read for the first of them must not
    // carry its old values over to the second, or the comparison with separate loads fails.
    Set(targets[4], kLineColor, Variant(0xFF0000));
    const std::string payload = PayloadOf({source});
    clipboard.PutPlainText(payload);
    Select(targets);
    const std::string before = DocumentXml();
    const int32_t steps = UndoLog().UndoCount();
    const auto captions = [&] {
        std::vector<std::string> all;
        // Walks from the newest step back. MoveNext both advances and ends the loop, which is why
        // the loop has no third part.
        for (const auto step = UndoLog().GetUndoIterator(); step->MoveNext();)
            all.push_back(QueryInterface<IUndoStep>(step->Current())->Caption());
        return all;
    };
    // Reduces the notifications from an index onwards to pairs of ID and parameter count, with -1
    // for one that has no parameters at all, which keeps it apart from an empty list. The
    // recorder's list keeps growing, so each run is read from its own starting index.
    const auto heard = [&](std::size_t from) {
        std::vector<std::pair<int32_t, int32_t>> all;
        for (std::size_t at = from; at < recorder->heard.size(); ++at)
            all.emplace_back(recorder->heard[at].id, recorder->heard[at].params ? recorder->heard[at].params->Count() : -1);
        return all;
    };

    std::size_t from = recorder->heard.size();
    ASSERT_EQ(Run(kPasteFormatting), RWStatus::Done);
    const std::string pasted = DocumentXml();
    const auto pastedSteps = captions();
    const auto pastedHeard = heard(from);
    ASSERT_NE(pasted, before);
    ASSERT_EQ(UndoLog().UndoCount(), steps + 1);
    // Puts the document back to its starting state, so that the loads below work on the same
    // values as the paste did.
    UndoLog().Undo(1);
    ASSERT_EQ(DocumentXml(), before);

    XMLDOMDocument parsed;
    parsed.Load(payload);
    const XMLDOMElement element = parsed.DocumentElement().FirstElementByTagName("eF");
    // Taken after the undo, whose own notifications would otherwise count as those of the loads.
    from = recorder->heard.size();
    // The paste's one step holds what the loads log, in their order.
    {
        UndoGroup step(UndoLog(), "Change Field Properties");
        for (const auto& id : targets) ASSERT_EQ(Field(id)->LoadFromXML(element, 4, 0, errorInfo), RWStatus::Done);
    }
    EXPECT_EQ(DocumentXml(), pasted);
    // The undo removed the paste's step before the loads logged theirs, so both lists have the
    // same length and can be compared whole.
    EXPECT_EQ(captions(), pastedSteps);
    EXPECT_EQ(heard(from), pastedHeard);
}

TEST_F(DefaultsCommands, ABadPayloadChangesNoFieldAndLeavesNoStep) {
    const std::string text = AddText(*header), other = AddText(*header, 2);
    Set(text, kBackColor, Variant(0x0000FF));
    const std::string good = PayloadOf({text});
    // Changes the first match in the good payload. If the searched text is absent, find gives npos
    // and replace throws out_of_range, so a case cannot quietly turn into the good payload.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string changed = good;
        changed.replace(changed.find(from), from.size(), to);
        return changed;
    };
    // The real definition's ID keeps the second case well matched to this document, so the lack of
    // a field is what makes it fail.
    const std::string id = QueryInterface<IServerObject>(document->VKBDocumentDefinition())->ID();
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"no payload", "<eO aRW=\"3\""},
        {"no field", "<eO aRW=\"3\" aDID=\"" + id + "\"/>"},
        {"a subsection", replaced("aRW=\"3\"", "aRW=\"16\"")},
        {"a colour that is no number", replaced("aBC=\"", "aBC=\"x")},
    };
    // The second text lacks the blue that the good payload carries, so a paste that went through
    // would show in the XML.
    Select({text, other});
    const std::string before = DocumentXml();
    const int32_t steps = UndoLog().UndoCount();
    for (const auto& [name, payload] : cases) {
        SCOPED_TRACE(name);
        ASSERT_NE(payload, good);
        clipboard.PutPlainText(payload);
        EXPECT_EQ(Run(kPasteFormatting), RWStatus::Failed);
        EXPECT_EQ(DocumentXml(), before);
        EXPECT_EQ(UndoLog().UndoCount(), steps);
    }
}

TEST_F(DefaultsCommands, TheQueryReadsThePayloadOncePerClipboardChange) {
    const std::string text = AddText(*header);
    const std::string one = PayloadOf({text});
    clipboard.PutPlainText(one);
    EXPECT_TRUE(Enabled(kPasteFormatting));
    // Text changed behind the clipboard's back is not read again: the verdict stands.
    clipboard.store->texts[clipboardformat::Text] = std::make_shared<const std::string>("<eO aRW=\"3\"");
    EXPECT_TRUE(Enabled(kPasteFormatting));
    // A real change is.
    clipboard.PutPlainText(PayloadOf({text, AddText(*header, 2)}));
    // PayloadOf left both texts selected. With one selected again, as when the flag was on, the
    // two copied fields are what turns it off.
    Select({text});
    EXPECT_FALSE(Enabled(kPasteFormatting));
    // The first payload once more: putting it back is a new change, so the answer for the two
    // fields does not linger.
    clipboard.PutPlainText(one);
    EXPECT_TRUE(Enabled(kPasteFormatting));
}

// ---- Restore image size, add subsection ----

TEST_F(DefaultsCommands, RestoreImageSizeGivesThePicturesSizeAsOneStep) {
    const std::string image = ImageWithPicture(1);
    // The picture of 192 by 96 pixels is expected at 2.0 by 1.0, which is 96 pixels to the unit.
    // The height is 1.0 before and after, so the width is what shows the command at work.
    Field(image)->Resize(1.0, 1.0);
    const int32_t steps = UndoLog().UndoCount();
    Select({image});
    ASSERT_EQ(Run(kRestoreImageSize), RWStatus::Done);
    EXPECT_EQ(RecordOf(image).Width, 2.0);
    EXPECT_EQ(RecordOf(image).Height, 1.0);
    EXPECT_EQ(UndoLog().UndoCount(), steps + 1);
}

TEST_F(DefaultsCommands, AddSubsectionPutsTheNewStripRightAfterOrBeforeTheSelectedOne) {
    auto& strips = *header->Section()->Subsections();
    std::shared_ptr<CRWSubsection> second;
    strips.Add(second, errorInfo, status);
    ASSERT_TRUE(second);
    SelectStrip(header);
    ASSERT_EQ(Run(kAddAfter), RWStatus::Done);
    // The order is now header, the new strip, second, counted from 1: the new one went between the
    // two and not to the end.
    ASSERT_EQ(strips.Count(), 3);
    EXPECT_EQ(strips.ItemByIndex(1), header);
    EXPECT_EQ(strips.ItemByIndex(3), second);
    SelectStrip(second);
    ASSERT_EQ(Run(kAddBefore), RWStatus::Done);
    ASSERT_EQ(strips.Count(), 4);
    // Inserting before the strip in place 3 moves it to place 4. Place 3 must then hold neither
    // the header nor the strip that stands in place 2.
    EXPECT_EQ(strips.ItemByIndex(4), second);
    EXPECT_NE(strips.ItemByIndex(3), header);
    EXPECT_NE(strips.ItemByIndex(3), strips.ItemByIndex(2));
}

}  // namespace
}  // namespace rw
