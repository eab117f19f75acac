// A small command-line host: drives the library end to end and prints what it did.
//
//   rwdemo [--empty] [store-file]
//   rwdemo --form detail|group|hyperlinks|filter
//   rwdemo --help
//
// The in-memory server is kept in the store file (by default rwdemo-server.xml beside the
// program, rwdemo-empty-server.xml with --empty). Without the file the demo builds a document
// definition; with it, it opens the definition saved by an earlier run. With --empty the
// definition is the library's empty document (its standard sections and default formats) with
// the report as its dataset. Every step runs and says whether it passed; the last line names the
// failed ones. With --form the demo shows one of the library's dialog forms to a scripted user
// instead: it prints the form as it waits, then what the user's choices gave.
#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "CDemoSteps.h"
#include "DemoOptions.h"
#include "DemoPicture.h"
#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/CRWStorage.h"
#include "data/CRWSorts.h"
#include "layout/CRWBody.h"
#include "platform/dialogs/CFilterExpressionControl.h"
#include "platform/dialogs/CObjectSelectionDialog.h"
#include "platform/dialogs/CSortingEditor.h"
#include "platform/dialogs/CFormatDialog.h"

#include "platform/dialogs/CPropertiesDialog.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/IObjectSelectionDialog.h"
#include "data/CRWDataset.h"
#include "dialogs/forms/frmRWDetailProps.h"
#include "dialogs/forms/frmRWGroupProps.h"
#include "dialogs/forms/frmRWHTMLEditor.h"
#include "core/modRWUserMessages.h"
#include "data/CRWDatasets.h"
#include "core/CRWStringConcatenator.h"
#include "fields/simple/CRWFieldKind.h"
#include "fields/simple/CRWFieldKindFace.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/IRWField.h"
#include "fields/simple/frmRWDialogs.h"
#include "dialogs/RWDialogs.h"
#include "hyperlinks/frmRWHyperlinkEditor.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/CRWFieldsCollection.h"
#include "layout/CRWLayoutSubsections.h"
#include "layout/CRWSubsection.h"
#include "platform/desktop/CClipboard.h"
#include "fields/simple/CRWFieldText.h"
#include "hyperlinks/RWHyperlinkList.h"
#include "fields/gridgraph/CRWFieldGridGraph.h"
#include "fields/gridgraph/CRWReferences.h"
#include "fields/gridgraph/CRWSDP.h"
#include "fields/gridgraph/IRWWidgets.h"
#include "formatting/CRWDocumentCreator.h"
#include "formatting/CRWDocumentProperties.h"
#include "formatting/CRWLayoutProperties.h"
#include "tracking/CRWUndoStack.h"
#include "formatting/CRWLayoutPropertiesFace.h"
#include "layout/CRWGroups.h"
#include "layout/CRWGroupsFace.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutFace.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWLayoutSections.h"
#include "layout/CRWLayoutSectionsFace.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsectionFace.h"
#include "platform/forms/CHostedControl.h"
#include "platform/forms/CScriptedFormPresenter.h"
#include "platform/forms/FormListing.h"
#include "platform/forms/FormServices.h"
#include "platform/messaging/ErrorNumberText.h"
#include "platform/server/CFieldNode.h"
#include "platform/server/CNodeBuilder.h"
#include "platform/server/CObjectSource.h"
#include "platform/server/CServerBuilder.h"
#include "platform/server/CServerStore.h"
#include "platform/server/CTemplate.h"
#include "reportwriting/server/ServerConstants.h"
#include "properties/modRWPropSets.h"
#include "reportwriting/server/IPropertySets.h"
#include "reportwriting/IZEPRWDocument.h"
#include "reportwriting/IZEPRWDocumentProperties.h"
#include "reportwriting/IZEPRWFieldText.h"
#include "reportwriting/IZEPRWFieldsCollection.h"
#include "reportwriting/IZEPRWGridGraphTargets.h"
#include "reportwriting/IZEPRWGroup.h"
#include "reportwriting/IZEPRWGroups.h"
#include "reportwriting/IZEPRWLayout.h"
#include "reportwriting/IZEPRWLayouts.h"
#include "reportwriting/IZEPRWSection.h"
#include "reportwriting/IZEPRWSelectedFields.h"
#include "reportwriting/IZEPRWSelection.h"
#include "reportwriting/IZEPRWSubsection.h"
#include "reportwriting/IZEPRWFields.h"
#include "reportwriting/IZEPRWField.h"
#include "reportwriting/IZEPRWFieldLine.h"
#include "reportwriting/IZEPRWFieldShape.h"
#include "reportwriting/IZEPRWFieldGridGraph.h"
#include "reportwriting/IZEPRWWidget.h"
#include "reportwriting/IZEPRWWidgets.h"
#include "reportwriting/IZEPRWFieldPanel.h"
#include "reportwriting/IZEPRWFieldPanelStack.h"
#include "reportwriting/IZEPRWFieldSelector.h"
#include "reportwriting/IZEPRWSelectorTargets.h"
#include "reportwriting/IZEPRWPanels.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/CRWFieldsFace.h"
#include "fields/IRWField.h"
#include "core/CRWStringConcatenator.h"
#include "platform/xml/XMLDOMDocument.h"
#include "reportwriting/IZEPRWSubsections.h"
#include "reportwriting/IZEPRWPropValues.h"
#include "reportwriting/IZEPRWUndoStack.h"
#include "reportwriting/RWError.h"
#include "reportwriting/ZEPRWFactory.h"
#include "core/modRWCommon.h"
#include "fields/panels/CRWFieldPanelStack.h"
#include "fields/panels/CRWPanels.h"

namespace {

using rw::server::CDocumentDefinition;
using rw::server::CServer;
using rw::server::CServerStore;

// Set by --empty: the demo's definition is the empty document the library's creator makes.
bool emptyDocument = false;

// The layout behind a layout face the host was handed, for what the demo prints of the model.
std::shared_ptr<rw::CRWLayout> LayoutOf(const rw::UnknownPtr& face) {
    return rw::QueryInterface<rw::CRWLayoutFace>(face)->Represented();
}

constexpr int32_t kAttributeSubtype = 3072;  // what a dataset lists as an attribute

// The report the demo's definition takes as its dataset, with region and revenue in its working
// set, and the region.
std::pair<std::shared_ptr<rw::server::CReport>, std::shared_ptr<rw::server::CAttribute>> AddSales(
    rw::server::CServerBuilder& builder) {
    auto sales = builder.AddReport("Sales");
    auto region = builder.AddAttribute("Region");
    region->SetSubtype(kAttributeSubtype);
    sales->AddWorkingSetObject(region, "Region");
    sales->AddWorkingSetObject(builder.AddObject(rw::server::kTypeMetric, "Revenue"), "Revenue");
    return {sales, region};
}

// The library's empty document: its standard sections, one empty strip each, and its default
// formats; the report is its dataset.
std::shared_ptr<CServer> BuildEmptyServer() {
    rw::server::CServerBuilder builder;
    const auto sales = AddSales(builder).first;
    rw::CRWDocumentCreator creator;
    std::shared_ptr<rw::IDocumentDefinition2> definition;
    rw::ErrorInfoPtr errorInfo;
    rw::RWStatus status = rw::RWStatus::Failed;
    creator.Initialize(errorInfo, status);
    if (status == rw::RWStatus::Done) creator.CreateEmptyDocument(builder.NewSession(), definition, errorInfo, status);
    if (status == rw::RWStatus::Done) creator.PopulateDefaults(definition, errorInfo, status);
    creator.Terminate();
    if (status != rw::RWStatus::Done) throw rw::RWError(errorInfo->Number(), errorInfo->Description());
    std::dynamic_pointer_cast<CDocumentDefinition>(definition)->OwnDatasets()->Add(sales, true);
    return builder.Server();
}

// A report grouped by region: a dataset, one group-by level and a text field in the detail; with
// --empty, the empty document instead.
std::shared_ptr<CServer> BuildServer() {
    if (emptyDocument) return BuildEmptyServer();
    rw::server::CServerBuilder builder;
    const auto [sales, region] = AddSales(builder);
    auto banded = builder.AddBandedDefinition("Sales by region", {{region}});
    banded.definition->OwnDatasets()->Add(sales, true);
    // Fields listed out of their z-order: the load puts the underline behind the text and the
    // frame behind the title.
    const auto inFront = [&](rw::server::CNodeBuilder& strip, const std::shared_ptr<rw::server::CFieldNode>& field,
                             int32_t z) {
        rw::QueryInterface<rw::IPropertyDefaults>(strip.Format(*field)->PropertySets())
            ->SetPropertyValue(rw::propset::ZIndexId, 1, rw::Variant(z));
    };
    inFront(banded.detail, banded.detail.Field(rw::server::kControlText, "Hello", "Text1"), 2);
    inFront(banded.detail, banded.detail.Field(rw::server::kControlLine, "", "Underline"), 1);
    inFront(banded.reportHeader, banded.reportHeader.Field(rw::server::kControlText, "Sales", "Title"), 3);
    inFront(banded.reportHeader, banded.reportHeader.Field(rw::server::kControlShape, "", "Frame"), 2);
    return builder.Server();
}

// The server's first document definition; null when it holds none.
std::shared_ptr<CDocumentDefinition> FindFirstDefinition(const CServer& server) {
    for (const auto& object : server.Objects()->Objects()) {
        if (auto definition = std::dynamic_pointer_cast<CDocumentDefinition>(object)) return definition;
    }
    return nullptr;
}

std::shared_ptr<CDocumentDefinition> FirstDefinition(const CServer& server) {
    if (auto definition = FindFirstDefinition(server)) return definition;
    throw rw::RWError(rw::errors::ObjectRequired, "The server holds no document definition");
}

// A new document loaded from the server's definition. It is terminated when the step lets go of
// it, also when the step ends early for want of something it needs.
std::shared_ptr<rw::IZEPRWDocument> Open(CServer& server) {
    auto document = rw::ZEPRWFactory::Create()->NewZEPRWDocument();
    rw::ErrorInfoPtr errorInfo;
    rw::RWStatus status = rw::RWStatus::Failed;
    document->Load(server.NewSession(), FirstDefinition(server), true, errorInfo, status);
    if (status != rw::RWStatus::Done) throw rw::RWError(errorInfo->Number(), errorInfo->Description());
    return {document.get(), [document](rw::IZEPRWDocument* held) { held->Terminate(); }};
}

// The first layout's host face.
std::shared_ptr<rw::IZEPRWLayout> FirstLayout(rw::IZEPRWDocument& document) {
    const auto layouts = rw::QueryInterface<rw::IZEPRWLayouts>(document.Layouts())->GetIterator();
    return rwdemo::Need(layouts->MoveNext() ? rw::QueryInterface<rw::IZEPRWLayout>(layouts->Current()) : nullptr,
                        "layout");
}

// The page of a layout, the width fields may fill on it and how many pages wide its fields are.
void ShowPageSetup(rw::CRWLayoutProperties& properties) {
    std::printf("    page %g x %g in, margins %g/%g/%g/%g in, printable width %g in, %d page(s) wide\n",
                properties.PageWidth(), properties.PageHeight(), properties.MarginLeft(), properties.MarginRight(),
                properties.MarginTop(), properties.MarginBottom(), properties.PrintableWidth(),
                properties.MinHorizontalPages());
}

// The layout's properties element.
std::string PropertiesElement(rw::CRWLayoutProperties& properties) {
    rw::CRWStringConcatenator buffer;
    rw::ErrorInfoPtr errorInfo;
    rw::RWStatus status = rw::RWStatus::Failed;
    properties.SaveToXML(buffer, errorInfo, status);
    return buffer.GetString();
}

// The names of the strip's fields, back to front; empty for a strip without fields.
std::string FieldNames(rw::IZEPRWSubsection& strip) {
    std::string names;
    const auto fields = rw::QueryInterface<rw::IZEPRWFields>(strip.Fields())->GetIterator(0);
    while (fields->MoveNext()) {
        const auto field = rw::QueryInterface<rw::IZEPRWField>(fields->Current());
        if (field) names += (names.empty() ? "" : ", ") + field->Name();
    }
    return names.empty() ? names : " [" + names + "]";
}

// Prints each layout's sections in drawing order, each with its strips and their fields.
void ShowLayouts(rw::IZEPRWDocument& document) {
    const auto layouts = rw::QueryInterface<rw::IZEPRWLayouts>(document.Layouts());
    const auto each = layouts->GetIterator();
    while (each->MoveNext()) {
        const auto layout = LayoutOf(each->Current());
        const std::string name = layout->Properties()->Name();
        std::printf("  layout %s%s:\n", layout->ID().c_str(), name.empty() ? "" : (" \"" + name + "\"").c_str());
        ShowPageSetup(*layout->Properties());
        const auto sections = layout->Sections()->Face()->GetIterator();
        while (sections->MoveNext()) {
            const auto section = rw::QueryInterface<rw::IZEPRWSection>(sections->Current());
            std::string strips;
            const auto strip = section->Subsections()->GetIterator();
            while (strip->MoveNext()) {
                const auto each = rw::QueryInterface<rw::IZEPRWSubsection>(strip->Current());
                strips += (strips.empty() ? "" : ", ") + each->Name() + FieldNames(*each);
            }
            std::printf("    %s: %s\n", section->Name().c_str(), strips.empty() ? "(no strips)" : strips.c_str());
        }
    }
}

// Loads the server's definition into a new document; prints and answers the document's XML.
std::string LoadAndShow(CServer& server, const char* what) {
    auto document = Open(server);
    const std::string xml = document->SaveToXML();
    std::printf("%s: loaded document %s (dirty: %s)\n  %s\n", what, document->ID().c_str(),
                document->IsDirty() ? "yes" : "no", xml.c_str());
    ShowLayouts(*document);
    document->Save(rw::Variant());
    std::printf("  saved it into its definition (dirty: %s)\n", document->IsDirty() ? "yes" : "no");
    document->Terminate();
    return xml;
}

constexpr int32_t kBackColorProperty = 2;
constexpr int32_t kTOCTitleProperty = 185;
constexpr int32_t kPaleBlue = 0xFFEECC;

// The document's background colour, as its properties element writes it (left out when white).
std::string Background(rw::IZEPRWDocument& document) {
    const std::string xml = document.SaveToXML();
    const std::string properties = xml.substr(0, xml.find("/>"));  // the first child, "eP"
    const auto at = properties.find(" aBC=\"");
    if (at == std::string::npos) return "white";
    return properties.substr(at + 6, properties.find('"', at + 6) - at - 6);
}

std::shared_ptr<rw::IZEPRWDocumentProperties> PropertiesOf(rw::IZEPRWDocument& document) {
    return rw::QueryInterface<rw::IZEPRWDocumentProperties>(document.Properties());
}

void ShowFormat(rw::IZEPRWDocument& document, const char* when) {
    std::printf("  %s: background %s, TOC title \"%s\"\n", when, Background(document).c_str(),
                PropertiesOf(document)->TOCTitle().c_str());
}

constexpr int32_t kMarginLeftProperty = 81;

// Widens the first layout's left margin through the host's face and undoes it. True when the undo
// gave the margin back.
bool ChangeMargin(CServer& server) {
    std::printf("  changing the first layout's left margin:\n");
    auto document = Open(server);
    const auto layout = LayoutOf(FirstLayout(*document));
    auto properties = layout->Properties();
    rw::CRWLayoutPropertiesFace face(properties);
    const double before = face.MarginLeft();
    face.ChangeProperty(kMarginLeftProperty, rw::Variant(before + 0.5));
    ShowPageSetup(*properties);
    document->UndoStack()->Undo(1);
    ShowPageSetup(*properties);
    std::printf("    %s\n", PropertiesElement(*properties).c_str());
    const bool undone = face.MarginLeft() == before;
    document->Terminate();
    return undone;
}

// Sets the background colour and the TOC title in one undo step, undoes and redoes it, saves,
// and loads the server's saved text again: the server keeps the colour, the title lives in the
// model only. True when that is what happened.
bool FormatDocument(CServer& server) {
    std::printf("  formatting the document in one step:\n");
    auto document = Open(server);
    auto changes = rw::ZEPRWFactory::Create()->NewZEPRWPropValues();
    changes->Add(kBackColorProperty, rw::Variant(kPaleBlue));
    changes->Add(kTOCTitleProperty, rw::Variant("Sales by region"));
    PropertiesOf(*document)->ChangeProperties(changes);
    ShowFormat(*document, "changed");
    document->UndoStack()->Undo(1);
    ShowFormat(*document, "undone");
    document->UndoStack()->Redo(1);
    ShowFormat(*document, "redone");
    document->Save(rw::Variant());
    document->Terminate();

    auto reopened = Open(*CServerStore::LoadFromText(CServerStore::SaveToText(server)));
    const std::string title = PropertiesOf(*reopened)->TOCTitle();
    std::printf("  saved and reloaded: background %s; the TOC title is one of the document properties the server "
                "has no place for, kept in memory only, so the reloaded document has %s\n",
                Background(*reopened).c_str(), title.empty() ? "none" : ("\"" + title + "\"").c_str());
    const bool kept = Background(*reopened) == std::to_string(kPaleBlue) && title.empty();
    reopened->Terminate();
    return kept;
}

// The captions of a chain's levels, outermost first.
std::string Levels(rw::IZEPRWGroups& groups) {
    std::string captions;
    for (auto level = groups.Child(); level; level = level->Child()) {
        captions += (captions.empty() ? "" : " > ") + level->Caption();
    }
    return captions.empty() ? "(no levels)" : captions;
}

// Adds a group-by level by city inside the level by region, undoes and redoes it. True when the
// chain went from one level to two, back to one and to two again.
bool GroupByCity() {
    rw::server::CServerBuilder builder;
    auto sales = builder.AddReport("Sales");
    auto region = builder.AddAttribute("Region");
    auto city = builder.AddAttribute("City");
    sales->AddWorkingSetObject(region, "Region");
    sales->AddWorkingSetObject(city, "City");
    auto banded = builder.AddBandedDefinition("Sales by region and city", {{region}});
    banded.definition->OwnDatasets()->Add(sales, true);
    auto document = Open(*builder.Server());
    const auto layouts = rw::QueryInterface<rw::IZEPRWLayouts>(document->Layouts())->GetIterator();
    layouts->MoveNext();
    const auto groups = rw::QueryInterface<rw::IZEPRWLayout>(layouts->Current())->Groups();
    std::vector<int32_t> counts{groups->Count()};
    std::printf("  before: %s\n", Levels(*groups).c_str());
    groups->Add2(sales->ID(), city, groups->Child()->ID(), 1);
    counts.push_back(groups->Count());
    std::printf("  added: %s\n", Levels(*groups).c_str());
    document->UndoStack()->Undo(1);
    counts.push_back(groups->Count());
    std::printf("  undone: %s\n", Levels(*groups).c_str());
    document->UndoStack()->Redo(1);
    counts.push_back(groups->Count());
    std::printf("  redone: %s\n", Levels(*groups).c_str());
    document->Terminate();
    return counts == std::vector<int32_t>{1, 2, 1, 2};
}

// Adds a second layout, moves it first, saves, reloads the saved server and shows both layouts.
// True when the reloaded document holds two layouts, the added one first.
bool AddLayoutFirst() {
    auto server = BuildServer();
    auto document = Open(*server);
    const auto layouts = rw::QueryInterface<rw::IZEPRWLayouts>(document->Layouts());
    const auto added = rw::QueryInterface<rw::IZEPRWLayout>(layouts->Add());
    layouts->MoveLeft(added->ID());
    const auto moved = layouts->GetIterator();
    const std::string key = moved->MoveNext() ? LayoutOf(moved->Current())->COMKey() : "";
    document->Save(rw::Variant());
    document->Terminate();

    auto reopened = Open(*CServerStore::LoadFromText(CServerStore::SaveToText(*server)));
    std::printf("  saved and reloaded:\n");
    ShowLayouts(*reopened);
    const auto again = rw::QueryInterface<rw::IZEPRWLayouts>(reopened->Layouts());
    const auto each = again->GetIterator();
    const bool first = each->MoveNext() && LayoutOf(each->Current())->COMKey() == key;
    const bool kept = again->Count() == 2 && first;
    reopened->Terminate();
    return kept;
}

// Switches from the first layout to a second one, undoes and redoes the switch. True when each
// step made the expected layout current.
bool SwitchLayouts() {
    auto server = BuildServer();
    auto document = Open(*server);
    const auto layouts = rw::QueryInterface<rw::IZEPRWLayouts>(document->Layouts());
    const auto second = rw::QueryInterface<rw::IZEPRWLayout>(layouts->Add());
    const auto selection = rw::QueryInterface<rw::IZEPRWSelection>(document->Selection());
    const auto each = layouts->GetIterator();
    const auto first = each->MoveNext() ? rw::QueryInterface<rw::IZEPRWLayout>(each->Current()) : nullptr;
    const auto current = [&] { return selection->CurrentLayout() ? selection->CurrentLayout()->ID() : "none"; };
    selection->SetCurrentLayout(first);
    const std::string from = current();
    selection->SetCurrentLayout(second);
    const std::string to = current();
    document->UndoStack()->Undo(1);
    const std::string undone = current();
    document->UndoStack()->Redo(1);
    const std::string redone = current();
    std::printf("  layout switch: %s -> %s, undone %s, redone %s\n", from.c_str(), to.c_str(), undone.c_str(),
                redone.c_str());
    document->Terminate();
    return from != to && undone == from && redone == to;
}

// Loads a picture the demo writes itself, as an image field would, and prints its natural size.
bool LoadPictureAndShow() {
    const std::filesystem::path file = rwdemo::ScratchPicturePath();
    rwdemo::WriteSamplePicture(file, 96, 192);
    rw::frmRWDialogs form;
    rw::PictureDispPtr picture;
    double height = 0;
    double width = 0;
    rw::ErrorInfoPtr errorInfo;
    const int32_t status = form.LoadPicture(picture, height, width, file.string(), errorInfo);
    if (status != 1) {
        std::printf("  the picture %s did not load: %s\n", file.string().c_str(),
                    errorInfo ? errorInfo->Description().c_str() : "no error information");
        return false;
    }
    std::printf("  loaded the picture %s: %g x %g in (%d x %d HIMETRIC)\n", file.string().c_str(), width, height,
                picture->Width(), picture->Height());
    return true;
}

// A new text field in a strip, made through the strip's fields as the host makes one.
std::shared_ptr<rw::IZEPRWFieldText> AddText(rw::IZEPRWSubsection& face) {
    return rw::QueryInterface<rw::IZEPRWFields>(face.Fields())->AddText(std::string(), 0.25, 0.25, 0, 0);
}

// Selects the linked text field and gives it a second link through the hyperlink editor, as the
// host's hyperlink command does: the demo's user adds a link named "Figures by region" that runs
// the dataset's report with the first attribute offered, and presses OK. Prints the field's
// Hyperlinks XML. True when the field went from one plain link (no XML) to a list of two.
bool AddASecondLink(rw::CRWLayout& layout, rw::CRWFieldText& field) {
    const bool plain = field.Hyperlinks().empty();
    rw::ErrorInfoPtr errorInfo;
    rw::RWStatus status = rw::RWStatus::Failed;
    layout.Selection()->SelectField(field.shared_from_this(), false, errorInfo, status);
    const auto report = rwdemo::Need(rwdemo::Need(layout.DefaultDataset(), "default dataset")->Object(),
                                     "report behind its default dataset");
    const rw::ScopedComponent picker(rw::clsid::ObjectSelectionDialog, [report] {
        return std::make_shared<rw::CObjectSelectionDialog>(
            nullptr, [report](const rw::ObjectSelectionSettings&, std::shared_ptr<rw::IServerObject>& picked,
                              std::shared_ptr<rw::ICallContext>&) {
                picked = report;
                return 1;
            });
    });
    auto script = std::make_shared<rw::CScriptedFormPresenter>();
    const rw::ScopedFormPresenter presenter(script);
    script->Click({"cmdAction", 3})
        .EndLabelEdit({"lvwItems", 0}, "Figures by region")
        .Click({"optHyperlinkType", 1})
        .Click({"cmdAction", 8})
        .Click({"optPrompt", 2})
        .Choose({"lvwItems", 1}, 1)
        .Click({"cmdAction", 6})
        .Click({"cmdAction", 0});
    status = layout.Face()->ShowHyperlinkEditor(errorInfo);
    const std::string hyperlinks = field.Hyperlinks();
    for (const auto& line : script->Report()) std::printf("  %s\n", line.c_str());  // what went wrong, if anything
    const bool added = plain && status == rw::RWStatus::Done && script->Failures().empty() &&
                       hyperlinks.find("Figures&#32;by&#32;region") != std::string::npos &&
                       hyperlinks.find("<Attribute GUID=") != std::string::npos;
    std::printf("  the hyperlink editor %s the field a second link, a report with one attribute (status %d):\n  %s\n",
                added ? "gave" : "did not give", static_cast<int>(status),
                hyperlinks.empty() ? "(no Hyperlinks XML)" : hyperlinks.c_str());
    return added;
}

// Adds a text field to the first strip, gives it a hyperlink through its host face and prints the
// field's XML; then gives it a second link through the hyperlink editor.
bool LinkTheText(CServer& server) {
    auto document = Open(server);
    const auto layouts = rw::QueryInterface<rw::IZEPRWLayouts>(document->Layouts());
    const auto each = layouts->GetIterator();
    std::shared_ptr<rw::IZEPRWFieldText> text;
    std::shared_ptr<rw::CRWLayout> layout;
    while (!text && each->MoveNext()) {
        layout = dynamic_cast<rw::CRWLayoutFace&>(*each->Current()).Represented();
        const auto sections = layout->Sections()->Face()->GetIterator();
        while (!text && sections->MoveNext()) {
            const auto strips = rw::QueryInterface<rw::IZEPRWSection>(sections->Current())->Subsections()->GetIterator();
            while (!text && strips->MoveNext()) {
                text = AddText(*rw::QueryInterface<rw::IZEPRWSubsection>(strips->Current()));
            }
        }
    }
    if (!text) {
        std::printf("  the document has no strip to hold a text field\n");
        return false;
    }
    text->SetText("Sales by region");
    text->SetHyperlink("https://example.com/sales?region=north&year=2026");
    const auto handle = rw::QueryInterface<rw::CRWFieldKind>(
        dynamic_cast<rw::CRWFieldKindFace&>(*text->FieldInfo()).Represented());
    rw::CRWStringConcatenator buffer;
    rw::ErrorInfoPtr errorInfo;
    handle->SaveToXML(buffer, errorInfo);
    std::printf("  linked the text field \"%s\" (underlined: %s):\n  %s\n", text->Text().c_str(),
                text->FontUnderline() ? "yes" : "no", buffer.GetString().c_str());
    const bool linked = text->IsHyperlink() && AddASecondLink(*layout, dynamic_cast<rw::CRWFieldText&>(*handle));
    document->Terminate();
    return linked;
}

// The fields of the document's first strip, one line each.
void ShowFields(rw::IZEPRWFields& fields) {
    const auto each = fields.GetIterator(0);
    while (each->MoveNext()) {
        const auto field = rw::QueryInterface<rw::IZEPRWField>(each->Current());
        if (!field) continue;
        std::printf("    %s %s at (%g, %g), %g x %g in\n", field->ID().c_str(), field->Name().c_str(), field->Left(),
                    field->Top(), field->Width(), field->Height());
    }
}

// The fields of the first layout's first strip; null when the layout has no strip.
std::shared_ptr<rw::IZEPRWFields> FirstStripFields(rw::IZEPRWDocument& document) {
    const auto layouts = rw::QueryInterface<rw::IZEPRWLayouts>(document.Layouts())->GetIterator();
    if (!layouts->MoveNext()) return nullptr;
    const auto sections = rw::QueryInterface<rw::IZEPRWLayout>(layouts->Current())->Sections()->GetIterator();
    std::shared_ptr<rw::IZEPRWFields> fields;
    while (!fields && sections->MoveNext()) {
        const auto strips = rw::QueryInterface<rw::IZEPRWSection>(sections->Current())->Subsections()->GetIterator();
        if (strips->MoveNext())
            fields = rw::QueryInterface<rw::IZEPRWFields>(rw::QueryInterface<rw::IZEPRWSubsection>(strips->Current())->Fields());
    }
    return fields;
}

// Adds a line, a shape and an image to the first strip, duplicates the shape, is refused an HTML
// field there, removes the line and undoes that. True when the strip ends with all four fields.
bool AddFields() {
    auto server = BuildServer();
    auto document = Open(*server);
    const auto fields = rwdemo::Need(FirstStripFields(*document), "strip");
    const auto line = fields->AddLine(0.25, 0.1, 0, 3.0)->FieldInfo();
    const auto shape = fields->AddShape2(0.5, 0.2, 1.0, 0.5, true)->FieldInfo();
    const std::filesystem::path picture = rwdemo::ScratchPicturePath();
    rwdemo::WriteSamplePicture(picture, 96, 192);
    fields->AddImage(picture.string(), 2.0, 0.2, 0, 0);
    // A duplicate is made from the shape's element, one designer grid step away.
    const auto own = rw::QueryInterface<rw::CRWFieldsFace>(fields)->Represented();
    rw::CRWStringConcatenator element;
    rw::ErrorInfoPtr errorInfo;
    rw::RWStatus status = rw::RWStatus::Failed;
    int32_t row = -1;
    own->Data()->GetIndex(shape->ID(), row, errorInfo, status);
    own->Data()->SaveToXML(row, element, errorInfo, status);
    rw::XMLDOMDocument parsed;
    parsed.Load(element.GetString());
    int32_t copy = -1;
    own->AddFromXML(2, copy, parsed.DocumentElement(), errorInfo, 0, 0);
    ShowFields(*fields);
    bool refused = false;
    // The library logs the refusal on standard error: what is printed so far goes out first, so
    // the log line falls between two of ours.
    std::fflush(stdout);
    try {
        fields->AddHTML(0.5, 1.0, 2.0, 1.0);
        std::printf("  an HTML field was made in the strip\n");
    } catch (const rw::ComError& error) {
        refused = true;
        std::printf("  an HTML field is refused in a strip, as it should be: error %s, %s\n"
                    "  (the library's log line about it, just above, is expected); the strip still holds %d fields\n",
                    rw::ErrorNumberText(error.Number()).c_str(), error.Description().c_str(), fields->Count());
    }
    // The line's face refuses once the line is removed: its ID is kept to find it again.
    const std::string lineID = line->ID();
    fields->Remove(lineID);
    std::printf("  removed %s:\n", lineID.c_str());
    ShowFields(*fields);
    document->UndoStack()->Undo(1);
    std::printf("  undone:\n");
    ShowFields(*fields);
    const bool back = refused && fields->Count() == 4 && fields->Exists(lineID);
    document->Terminate();
    return back;
}

// The fields of the document's first strip and its first dataset, which has a report.
std::pair<std::shared_ptr<rw::IZEPRWFields>, std::shared_ptr<rw::CRWDataset>> FirstStripAndDataset(
    rw::IZEPRWDocument& document) {
    const auto fields = rwdemo::Need(FirstStripFields(document), "strip");
    const auto datasets = dynamic_cast<rw::CRWDocumentFace&>(document).Document()->Datasets();
    const auto dataset = rwdemo::Need(datasets->Count() > 0 ? datasets->ItemByIndex(1) : nullptr, "dataset");
    rwdemo::Need(dataset->Object(), "report behind its dataset");
    return {fields, dataset};
}

// Adds a grid/graph to the first strip, binds it to the document's dataset and fills its template
// from the dataset. True when it shows the dataset's report through a template with units.
bool GraphTheSales(CServer& server) {
    auto document = Open(server);
    const auto [fields, dataset] = FirstStripAndDataset(*document);
    const auto own = rw::QueryInterface<rw::CRWFieldsFace>(fields)->Represented();
    rw::ErrorInfoPtr errorInfo;
    rw::RWStatus status = rw::RWStatus::Failed;
    int32_t row = -1;
    std::shared_ptr<rw::CRWFieldGridGraph> graph;
    if (own->AddGridGraph(0.25, 0.5, 4.0, 2.5, row, errorInfo) == rw::RWStatus::Done) {
        graph = std::dynamic_pointer_cast<rw::CRWFieldGridGraph>(own->ItemByID(own->Data()->ID(row)));
    }
    if (graph) {
        graph->SetDataSource(dataset->Object());
        graph->PopulateTemplate(dataset->Object(), 1, errorInfo, status);
    }
    if (status != rw::RWStatus::Done) {
        std::printf("  the grid/graph was not made and filled: %s\n",
                    errorInfo ? errorInfo->Description().c_str() : "no error information");
        document->Terminate();
        return false;
    }
    const auto shown = std::dynamic_pointer_cast<rw::server::CTemplate>(graph->Template());
    const std::size_t units = shown ? shown->State().units.size() : 0;
    std::printf("  %s shows data source %s, display mode %d, a template with %zu unit(s)\n", graph->Name().c_str(),
                graph->DataSourceID().c_str(), graph->GridDisplayMode(), units);
    const bool filled = graph->DataSourceID() == dataset->Object()->ID() && units > 0;
    document->Terminate();
    return filled;
}

// Three grid/graphs filled from the dataset: the first shows a widget fed by the second and acts,
// through its metrics, on the third. Saved, the server written out and read back, and the
// reopened document's references shown. True when both came back.
bool ReferTheGraphs(CServer& server) {
    auto document = Open(server);
    const auto model = rw::QueryInterface<rw::CRWDocumentFace>(document)->Document();
    const auto [fields, dataset] = FirstStripAndDataset(*document);
    const auto own = rw::QueryInterface<rw::CRWFieldsFace>(fields)->Represented();
    rw::ErrorInfoPtr errorInfo;
    rw::RWStatus status = rw::RWStatus::Done;
    std::vector<std::string> ids;
    for (int n = 0; n < 3 && status == rw::RWStatus::Done; ++n) {
        int32_t row = -1;
        if (own->AddGridGraph(0.25 + 2.5 * n, 3.0, 2.0, 1.5, row, errorInfo) != rw::RWStatus::Done) break;
        ids.push_back(own->Data()->ID(row));
        const auto graph = std::dynamic_pointer_cast<rw::CRWFieldGridGraph>(own->ItemByID(ids.back()));
        graph->PopulateTemplate(dataset->Object(), 1, errorInfo, status);
    }
    if (ids.size() != 3 || status != rw::RWStatus::Done) {
        std::printf("  the grid/graphs were not made and filled: %s\n",
                    errorInfo ? errorInfo->Description().c_str() : "no error information");
        document->Terminate();
        return false;
    }
    // The server keeps the providers of a grid/graph that shows a widget of the catalogue.
    const bool widgets = model->Widgets()->Count(0) > 0;
    if (widgets) std::dynamic_pointer_cast<rw::CRWFieldGridGraph>(own->ItemByID(ids[0]))->SetWidgetID(1);
    rw::CRWSDP::ReplaceProviders(*model, ids[0], {ids[1]});
    const auto references = [](rw::CRWDocument& of) { return rw::QueryInterface<rw::CRWReferences>(of.References()); };
    fields->Remove(ids[1]);
    const std::string afterRemoval = references(*model)->GetTargetIDs(ids[0], rw::CRWSDP::kProperty);
    model->UndoStack()->Undo(1);
    const bool undone = afterRemoval.empty() &&
                        references(*model)->GetTargetIDs(ids[0], rw::CRWSDP::kProperty) == ids[1];
    std::printf("  %s is fed by %s: after its removal by nothing, after the undo by %s again\n",
                own->ItemByID(ids[0])->Name().c_str(), own->ItemByID(ids[1])->Name().c_str(),
                undone ? own->ItemByID(ids[1])->Name().c_str() : "nothing");
    const auto targets = rw::QueryInterface<rw::IZEPRWGridGraphTargets>(document->GridGraphTargets());
    const auto chosen = document->NewRWFieldsCollection();
    rw::QueryInterface<rw::IZEPRWFieldsCollection>(chosen)->Add(ids[2]);
    targets->SetTargets(ids[0], "", rw::QueryInterface<rw::IZEPRWFieldsCollection>(chosen));
    targets->SetShowAll(ids[0], "", true);
    document->Save(rw::Variant());
    const std::string widgetKey = own->ItemByID(ids[0])->COMKey();
    document->Terminate();

    auto reopened = Open(*CServerStore::LoadFromText(CServerStore::SaveToText(server)));
    const auto again = rw::QueryInterface<rw::CRWDocumentFace>(reopened)->Document();
    const auto data =
        rw::QueryInterface<rw::CRWFieldsFace>(rwdemo::Need(FirstStripFields(*reopened), "strip"))->Represented()->Data();
    std::string widget;
    for (int32_t row = 0; row < data->RecordCount(); ++row) {
        if (data->COMKey(row) == widgetKey) widget = data->ID(row);
    }
    const auto name = [&](const std::string& id) {
        const auto field = rw::QueryInterface<rw::IRWField>(again->Storage()->GetObject(id));
        return field ? field->Name() : id;
    };
    const std::string providers = widget.empty() ? "" : references(*again)->GetTargetIDs(widget, rw::CRWSDP::kProperty);
    const auto reloadedTargets = rw::QueryInterface<rw::IZEPRWGridGraphTargets>(reopened->GridGraphTargets());
    const auto acted = widget.empty() ? nullptr : reloadedTargets->GetTargets(widget, "");
    const auto walk = acted ? acted->GetIterator() : nullptr;
    std::string actedOn;
    while (walk && walk->MoveNext()) {
        const auto field = rw::QueryInterface<rw::IZEPRWField>(walk->Current());
        actedOn += (actedOn.empty() ? "" : ", ") + (field ? field->Name() : std::string("?"));
    }
    std::printf("  saved and reloaded: %s is fed by %s; through its metrics it acts on %s%s\n",
                widget.empty() ? "?" : name(widget).c_str(),
                providers.empty() ? (widgets ? "nothing" : "nothing (the catalogue has no widget)")
                                  : name(providers).c_str(),
                actedOn.empty() ? "nothing" : actedOn.c_str(),
                !widget.empty() && reloadedTargets->GetShowAll(widget, "Metrics") ? ", showing all elements" : "");
    const bool back = undone && (!providers.empty() || !widgets) && !actedOn.empty();
    reopened->Terminate();
    return back;
}

// Lists the widget catalogue, adds two grid/graphs through the host faces, gives the first a
// widget and the second as its provider. True when the provider is listed and hidden.
bool ChooseAWidget(CServer& server) {
    auto document = Open(server);
    const auto widgets = rw::QueryInterface<rw::IZEPRWWidgets>(document->Widgets());
    const auto fields = FirstStripFields(*document);
    if (!widgets || !fields) {
        std::printf("  the document has no widget catalogue or no strip\n");
        document->Terminate();
        return false;
    }
    for (int32_t position = 1; position <= widgets->Count(0); ++position) {
        const auto widget = widgets->Item(0, position);
        std::printf("  widget %d: %s (%s)\n", position, widget->Title().c_str(), widget->ID().c_str());
    }
    const auto shown = rw::QueryInterface<rw::IZEPRWFieldGridGraph>(fields->Add(1, 0.25, 3.0, 3.0, 2.0)->Special());
    const auto provider = rw::QueryInterface<rw::IZEPRWFieldGridGraph>(fields->Add(1, 3.5, 3.0, 3.0, 2.0)->Special());
    shown->SetWidgetID(widgets->Count(0));
    shown->SetSecondaryDataProviders(provider->FieldInfo()->ID());
    std::printf("  %s shows widget %d with provider(s) %s, which is %s\n", shown->FieldInfo()->Name().c_str(),
                shown->WidgetID(), shown->SecondaryDataProviders().c_str(),
                provider->FieldInfo()->Visible() ? "shown" : "hidden");
    const bool chosen = shown->SecondaryDataProviders() == provider->FieldInfo()->ID() && !provider->FieldInfo()->Visible();
    document->Terminate();
    return chosen;
}

// The panels of the first stack of the strip as "name: field names", then the current panel.
std::string StackShown(rw::IZEPRWFields& fields) {
    const auto each = fields.GetIterator(0);
    while (each->MoveNext()) {
        const auto stack = rw::QueryInterface<rw::IZEPRWFieldPanelStack>(each->Current());
        if (!stack) continue;
        const auto panels = stack->Panels();
        std::string shown;
        for (int32_t position = 1; position <= panels->Count(); ++position) {
            const auto panel = panels->Item(position);
            shown += "    " + panel->FieldInfo()->Name() + ":";
            const auto inner = rw::QueryInterface<rw::IZEPRWFields>(panel->Fields());
            for (int32_t place = 1; place <= inner->Count(); ++place) shown.append(" ").append(panel->ZOrderItem(place)->Name());
            shown += "\n";
        }
        return shown + "    showing " + rwdemo::Need(panels->Current(), "current panel")->FieldInfo()->Name() + "\n";
    }
    return "    no panel stack\n";
}

// Adds a panel stack with two panels and a text in each to the first strip, shows panel 2, saves
// and loads the document again. True when the reloaded stack shows the same.
bool StackPanels(CServer& server) {
    auto document = Open(server);
    const auto fields = rwdemo::Need(FirstStripFields(*document), "strip");
    const auto stack = fields->AddPanelStack(0.25, 0.25, 4.0, 2.0);
    stack->SetTitle("Regions");
    const auto panels = stack->Panels();
    const auto first = panels->Item(1);
    const auto second = panels->Insert(0);
    rw::QueryInterface<rw::IZEPRWFields>(first->Fields())->AddText("North", 0.25, 0.25, 1.5, 0.3);
    rw::QueryInterface<rw::IZEPRWFields>(second->Fields())->AddText("South", 0.25, 0.25, 1.5, 0.3);
    panels->SetCurrent(second);
    const std::string before = StackShown(*fields);
    std::printf("%s", before.c_str());
    document->Save(rw::Variant());
    document->Terminate();
    auto again = Open(server);
    const std::string after = StackShown(*rwdemo::Need(FirstStripFields(*again), "strip"));
    std::printf("  after saving and loading again:\n%s", after.c_str());
    again->Terminate();
    return before == after;
}

// The selectors of the strip as "name: action type, targets", one a line.
std::string SelectorsShown(rw::IZEPRWFields& fields) {
    std::string shown;
    const auto each = fields.GetIterator(0);
    while (each->MoveNext()) {
        const auto selector = rw::QueryInterface<rw::IZEPRWFieldSelector>(each->Current());
        if (!selector) continue;
        shown += "    " + selector->FieldInfo()->Name() + ": action type " +
                 std::to_string(selector->SelectorActionType()) + ", acting on " + selector->SelectorTargets()->Text() +
                 "\n";
    }
    return shown.empty() ? "    no selector\n" : shown;
}

// Adds a selector that drives a grid/graph's grouping and one that switches a panel stack, saves
// and loads the document again. True when the reloaded selectors act on the same fields.
bool SelectWithSelectors(CServer& server) {
    auto document = Open(server);
    const auto fields = rwdemo::Need(FirstStripFields(*document), "strip");
    const auto graph = fields->Add(1, 0.25, 1.0, 3.0, 2.0);
    const auto grouping = fields->AddSelector2(0.25, 0.25, 3.0, 0.4, 1, 0, 0);
    grouping->SetSelectorActionType(1);
    grouping->SelectorTargets()->Add(graph->ID());
    const auto stack = fields->AddPanelStack(3.5, 1.0, 3.0, 2.0);
    const auto switching = fields->AddSelector(3.5, 0.25, 3.0, 0.4);
    switching->SetSelectorActionType(2);
    switching->SelectorTargets()->Add(stack->FieldInfo()->ID());
    const std::string before = SelectorsShown(*fields);
    std::printf("%s", before.c_str());
    document->Save(rw::Variant());
    document->Terminate();
    auto again = Open(server);
    const std::string after = SelectorsShown(*rwdemo::Need(FirstStripFields(*again), "strip"));
    std::printf("  after saving and loading again:\n%s", after.c_str());
    again->Terminate();
    return before == after;
}

// Makes a grid/graph from the dataset's working set, then styles the document's first layout with
// the server's definition used as a style. True when the template holds units and the style took.
bool StyleTheSales(CServer& server) {
    auto document = Open(server);
    const auto own = rw::QueryInterface<rw::CRWDocumentFace>(document)->Document();
    const auto [fields, dataset] = FirstStripAndDataset(*document);
    const auto layout = rwdemo::Need(own->Layouts()->ItemByIndex(1), "layout");
    rw::ErrorInfoPtr errorInfo;
    int32_t row = -1;
    const auto strip = rw::QueryInterface<rw::CRWFieldsFace>(fields)->Represented();
    const bool made =
        strip->AddGridGraphFromDataset(dataset, false, 0.25, 3.0, 4.0, 2.5, row, errorInfo) == rw::RWStatus::Done;
    const auto shown = made ? std::dynamic_pointer_cast<rw::server::CTemplate>(strip->Data()->Template(row)) : nullptr;
    const std::size_t units = shown ? shown->Units().size() : 0;
    std::printf("  the new grid/graph's template holds %zu unit(s)\n", units);
    bool styled = false;
    try {
        layout->Face()->ApplyAutostyle(FirstDefinition(server), rw::Variant());
        styled = true;
        std::printf("  styled; the document's back colour is now %d\n", own->Properties()->BackColor());
    } catch (const rw::RWError& error) {
        std::printf("  the autostyle failed: %s\n", error.Description().c_str());
    }
    document->Terminate();
    return units > 0 && styled;
}

// Selects every field of the first layout by command, lists the commands then enabled, and gives
// the first selected field a back colour by command. True when fields were selected and coloured.
bool SelectAndCommand(CServer& server) {
    constexpr int32_t kSelectAll = 160, kBackColor = 12, kLastCommand = 266, kGreen = 0x00FF00;
    auto document = Open(server);
    const auto selection = rw::QueryInterface<rw::IZEPRWSelection>(document->Selection());
    if (const auto fields = FirstStripFields(*document); fields && fields->Count() == 0) {
        fields->AddText("Total", 0.25, 0.25, 1.5, 0.3);
    }
    selection->ExecuteEditCmd(kSelectAll, rw::Variant());
    const auto selected = selection->SelectedFields();
    const int32_t count = selected ? selected->Count() : 0;
    std::printf("  select all: %d field(s) selected, bounds %g %g %g %g\n", count, selection->SelectionLeft(),
                selection->SelectionTop(), selection->SelectionRight(), selection->SelectionBottom());
    std::string enabled;
    for (int32_t command = 0; command <= kLastCommand; ++command) {
        if (selection->QueryEditCmd(command)) enabled.append(enabled.empty() ? "" : " ").append(std::to_string(command));
    }
    std::printf("  enabled commands: %s\n", enabled.c_str());
    bool coloured = false;
    if (count > 0) {
        const auto field = rw::QueryInterface<rw::IZEPRWField>(selected->Item(rw::Variant(int32_t{1})));
        selection->SelectField(field, false);
        selection->ExecuteEditCmd(kBackColor, rw::Variant(kGreen));
        coloured = field->BackColor() == kGreen;
        std::printf("  command %d gave field %s the back colour %06X\n", kBackColor, field->ID().c_str(),
                    static_cast<unsigned>(field->BackColor()));
    }
    document->Terminate();
    return count > 0 && coloured;
}

// Adds three fields to the first strip, aligns them on their left edges by command and undoes
// it. True when they lined up and came back.
bool AlignThreeFields(CServer& server) {
    constexpr int32_t kAlignLeftEdges = 4;
    auto document = Open(server);
    const auto fields = rwdemo::Need(FirstStripFields(*document), "strip");
    const auto selection = rw::QueryInterface<rw::IZEPRWSelection>(document->Selection());
    std::vector<std::shared_ptr<rw::IZEPRWField>> added;
    for (const double left : {1.5, 0.75, 2.25}) {
        added.push_back(rw::QueryInterface<rw::IZEPRWField>(fields->AddText("Aligned", left, 0.05, 1.0, 0.2)));
        selection->SelectField(added.back(), added.size() > 1);
    }
    const auto lefts = [&] {
        std::string text;
        char number[32];
        for (const auto& field : added) {
            std::snprintf(number, sizeof number, "%s%g", text.empty() ? "" : " ", field->Left());
            text += number;
        }
        return text;
    };
    const std::string before = lefts();
    selection->ExecuteEditCmd(kAlignLeftEdges, rw::Variant());
    const std::string aligned = lefts();
    document->UndoStack()->Undo(1);
    const std::string undone = lefts();
    std::printf("  align left: %s -> %s; undone %s\n", before.c_str(), aligned.c_str(), undone.c_str());
    document->Terminate();
    return aligned == "0.75 0.75 0.75" && undone == before;
}

// Up to `count` strips of the layout, in the layout's order.
std::vector<std::shared_ptr<rw::CRWSubsection>> FirstStrips(rw::CRWLayout& layout, size_t count) {
    std::shared_ptr<rw::CRWLayoutSubsectionsIterator> walk;
    rw::ErrorInfoPtr errorInfo;
    rw::RWStatus status = rw::RWStatus::Failed;
    layout.Subsections()->GetIterator(walk, errorInfo, status);
    std::vector<std::shared_ptr<rw::CRWSubsection>> strips;
    while (walk && strips.size() < count && walk->MoveNext())
        strips.push_back(rw::QueryInterface<rw::CRWSubsection>(walk->Current()));
    return strips;
}

// Copies two fields of one strip, pastes them into another, deletes one of the copies and undoes
// that; the clipboard is the demo's own. True when the copies landed and the deleted one is back.
bool CopyPasteAndDelete(CServer& server) {
    constexpr int32_t kCopy = 34, kDelete = 40, kPaste = 140;
    rw::ScopedComponent clipboard{rw::clsid::Clipboard, [store = std::make_shared<rw::CClipboard::Store>()] {
                                      return std::make_shared<rw::CClipboard>(store);
                                  }};
    auto face = Open(server);
    const auto document = dynamic_cast<rw::CRWDocumentFace&>(*face).Document();
    const auto layout = rwdemo::Need(document->Layouts()->ItemByIndex(1), "layout");
    rw::ErrorInfoPtr errorInfo;
    rw::RWStatus status = rw::RWStatus::Failed;
    const auto strips = FirstStrips(*layout, 2);
    if (strips.size() < 2) {
        std::printf("  the layout has no second strip\n");
        face->Terminate();
        return false;
    }
    auto& from = *strips[0]->Fields();
    const auto selection = layout->Selection();
    std::shared_ptr<rw::CRWFieldsCollection> copied;
    document->GetFieldsCollection(copied, errorInfo, status);
    for (const double left : {0.25, 1.5}) {
        int32_t row = -1;
        from.AddText("copied", left, 0.1, 1.0, 0.25, row, errorInfo);
        copied->Add(from.Data()->ID(row), errorInfo, status);
    }
    selection->SelectFields(copied, errorInfo, status);
    selection->ExecuteEditCmd(kCopy, rw::Variant(), errorInfo, status);
    selection->SelectSubsection(strips[1], errorInfo, status);
    selection->ExecuteEditCmd(kPaste, rw::Variant(), errorInfo, status);
    const auto pasted = selection->SelectedFields();
    const int32_t count = pasted ? pasted->Count() : 0;
    std::printf("  pasted %d field(s) into %s\n", count, strips[1]->ID().c_str());
    bool back = false;
    if (count > 0) {
        const std::string id = *pasted->IDAt(1);
        selection->SelectField(rw::QueryInterface<rw::IRWField>(document->Storage()->GetObject(id)), false, errorInfo,
                               status);
        selection->ExecuteEditCmd(kDelete, rw::Variant(), errorInfo, status);
        const bool gone = !strips[1]->Fields()->Exists(id);
        document->UndoStack()->Undo(1);
        back = gone && strips[1]->Fields()->Exists(id);
        std::printf("  deleted %s; undone: %s %s\n", id.c_str(), id.c_str(), back ? "is back" : "is missing");
    }
    face->Terminate();
    return count == 2 && back;
}

// Inserts a page-number field into the first strip by command, then appends a panel to a new
// panel stack and removes it again by command. True when the field is selected alone and the
// stack ends with the panels it began with.
bool InsertAndStackByCommand(CServer& server) {
    constexpr int32_t kAutoText = 86, kPageNumber = 5, kAppendPanel = 132, kRemovePanel = 138;
    auto face = Open(server);
    const auto document = dynamic_cast<rw::CRWDocumentFace&>(*face).Document();
    const auto layout = rwdemo::Need(document->Layouts()->ItemByIndex(1), "layout");
    const auto strips = FirstStrips(*layout, 1);
    const auto strip = strips.empty() ? nullptr : strips[0];
    rw::ErrorInfoPtr errorInfo;
    rw::RWStatus status = rw::RWStatus::Failed;
    if (!strip) {
        std::printf("  auto text: the layout has no strip\n");
        face->Terminate();
        return false;
    }
    const auto selection = layout->Selection();
    selection->SelectSubsection(strip, errorInfo, status);
    selection->ExecuteEditCmd(kAutoText, rw::Variant(kPageNumber), errorInfo, status);
    const auto field = selection->SelectedField();
    const auto text = field ? rw::RWCastToFieldText(field) : nullptr;
    const bool inserted = text && text->Text() == "{&PAGE}" && selection->SelectedFields()->Count() == 1;
    if (text) {
        std::printf("  auto text: %s \"%s\" at (%g, %g), %s\n", text->ID().c_str(), text->Text().c_str(), text->Left(),
                    text->Top(), inserted ? "selected alone" : "not selected alone");
    } else {
        std::printf("  auto text: nothing was inserted (status %d)\n", static_cast<int>(status));
    }
    int32_t row = -1;
    strip->Fields()->AddPanelStack(0.25, 0.5, 3.0, 1.5, row, errorInfo);
    const auto stack = rw::RWCastToFieldPanelStack(strip->Fields()->ItemByIndex(row));
    bool stacked = false;
    if (stack) {
        selection->SelectField(stack, false, errorInfo, status);
        const auto panels = stack->Panels();
        const int32_t before = panels->Count();
        selection->ExecuteEditCmd(kAppendPanel, rw::Variant(), errorInfo, status);
        const int32_t appended = panels->Count();
        selection->ExecuteEditCmd(kRemovePanel, rw::Variant(), errorInfo, status);
        const int32_t after = panels->Count();
        std::printf("  panel commands: %d -> %d -> %d panels\n", before, appended, after);
        stacked = appended == before + 1 && after == before;
    } else {
        std::printf("  panel commands: the strip took no panel stack\n");
    }
    face->Terminate();
    return inserted && stacked;
}

// Sorts a layout's details through the sorting editor, played by a script that takes what it is
// offered in the reverse order, all but the last descending; prints the sorts it left. True when
// every object offered became a sort.
bool SortTheDetails() {
    rw::server::CServerBuilder builder;
    auto sales = builder.AddReport("Sales");
    for (const auto& [type, subtype, name] : {std::tuple{rw::server::kTypeAttribute, 3072, "Region"},
                                              std::tuple{rw::server::kTypeMetric, 1024, "Revenue"}}) {
        auto object = builder.AddObject(type, name);
        object->SetSubtype(subtype);
        sales->AddWorkingSetObject(object, name);
    }
    auto banded = builder.AddBandedDefinition("Sales sorted");
    banded.definition->OwnDatasets()->Add(sales, true);
    int32_t offered = 0;
    rw::ScopedComponent editor{rw::clsid::SortingEditor, [&] {
                                   return std::make_shared<rw::CSortingEditor>(
                                       [&](rw::ISortingEditorList& shown, rw::SortingAnswer& answer, rw::ErrorInfoPtr&) {
                                           const auto objects = shown.Details()->Available();
                                           offered = objects->Count();
                                           std::vector<rw::SortingChoice> chosen;
                                           for (int32_t i = offered; i >= 1; --i)
                                               chosen.push_back(rw::SortingChoice::By(objects->ItemByIndex(i)->Key(),
                                                                                      "DEFAULT", i == 1));
                                           answer.details = chosen;
                                           return 1;
                                       });
                               }};
    auto document = Open(*builder.Server());
    const auto layout = rw::QueryInterface<rw::CRWDocumentFace>(document)->Document()->Layouts()->ItemByIndex(1);
    rw::ErrorInfoPtr errorInfo;
    const rw::RWStatus shown = layout->Face()->ShowSortingDialog("", errorInfo);
    const auto sorts = layout->Body()->Sorts();
    rw::RWStatus written = rw::RWStatus::Failed;
    const std::string xml = rw::RWSortsXML(*sorts, errorInfo, written);
    std::printf("  %d object(s) offered; the details sort by %s\n", offered, xml.c_str());
    const bool sorted = shown == rw::RWStatus::Done && offered > 0 && sorts->Count() == offered;
    document->Terminate();
    return sorted;
}

// Selects two new text fields of 10 and 12 points and formats them through the formatting
// dialog, played by a script that sets the font size it finds mixed to 14; undoes that once. True
// when both became 14 and the one undo gave both their sizes back.
bool FormatTheFontSize(CServer& server) {
    constexpr int32_t kFontSizeItem = 21;
    auto document = Open(server);
    const auto fields = rwdemo::Need(FirstStripFields(*document), "strip");
    const auto small = fields->AddText("Small", 0.25, 1.0, 1.5, 0.3), large = fields->AddText("Large", 2.0, 1.0, 1.5, 0.3);
    small->SetFontSize(10);
    large->SetFontSize(12);
    const auto selection = rw::QueryInterface<rw::IZEPRWSelection>(document->Selection());
    selection->SelectField(small->FieldInfo(), false);
    selection->SelectField(large->FieldInfo(), true);
    rw::ScopedComponent dialog{rw::clsid::FormatDialog, [] {
                                   return std::make_shared<rw::CFormatDialog>(
                                       [](rw::CFormatDialog& shown, int32_t, std::shared_ptr<rw::ICallContext>&) {
                                           const auto size = shown.ShownTarget(1)->Shown(kFontSizeItem);
                                           std::printf("  \"%s\" shows the font size %s\n", shown.Caption().c_str(),
                                                       size->State() == rw::formatitemstate::Mixed ? "mixed" : "shared");
                                           size->Choose(rw::formatitemstate::Value, 14);
                                           return 1;
                                       });
                               }};
    rw::ErrorInfoPtr errorInfo;
    const rw::RWStatus formatted = document->ShowFormattingDialog(errorInfo);
    std::printf("  status %d: sizes %d and %d\n", static_cast<int>(formatted), small->FontSize(), large->FontSize());
    const bool changed = small->FontSize() == 14 && large->FontSize() == 14;
    rw::QueryInterface<rw::CRWDocumentFace>(document)->Document()->UndoStack()->Undo(1);
    std::printf("  one undo: sizes %d and %d\n", small->FontSize(), large->FontSize());
    const bool undone = small->FontSize() == 10 && large->FontSize() == 12;
    document->Terminate();
    return formatted == rw::RWStatus::Done && changed && undone;
}

// Opens the document's properties dialog, played by a script that picks a new background colour
// on the ColorsAndLines tab; undoes it. True when the colour came and went as one undo step.
bool ColourThroughTheDialog(CServer& server) {
    constexpr int32_t kBackColorItem = 1;
    constexpr int32_t kPaleGreen = 0xCCFFCC;
    rw::ScopedComponent dialog{rw::clsid::PropertiesDialog, [] {
                                   return std::make_shared<rw::CPropertiesDialog>(
                                       [](rw::CPropertiesDialog& shown, int32_t&, std::shared_ptr<rw::ICallContext>&) {
                                           shown.Shown(kBackColorItem)->Choose(rw::propertiesitemstate::Value,
                                                                               rw::Variant(kPaleGreen));
                                           return 1;
                                       });
                               }};
    auto document = Open(server);
    const std::string before = Background(*document);
    rw::ErrorInfoPtr errorInfo;
    const rw::RWStatus shown = document->ShowDocumentPropertiesDialog2("Page colour", errorInfo);
    ShowFormat(*document, "after the dialog");
    const bool coloured = shown == rw::RWStatus::Done && Background(*document) == std::to_string(kPaleGreen);
    document->UndoStack()->Undo(1);
    ShowFormat(*document, "undone");
    const bool undone = Background(*document) == before;
    document->Terminate();
    return coloured && undone;
}

// Opens the first layout's page setup dialog, played by a script that sets the side margins to one
// inch on the Margins tab. True when both margins arrived as one undo step that one undo takes back.
bool MarginsThroughTheDialog(CServer& server) {
    constexpr int32_t kLeftMarginItem = 56;
    constexpr int32_t kRightMarginItem = 57;
    rw::ScopedComponent dialog{rw::clsid::PropertiesDialog, [] {
                                   return std::make_shared<rw::CPropertiesDialog>(
                                       [](rw::CPropertiesDialog& shown, int32_t&, std::shared_ptr<rw::ICallContext>&) {
                                           // The items show the ruler's unit: an inch is 2.54 on a ruler in centimetres.
                                           const double inch = shown.MeasurementUnits() == 0 ? 2.54 : 1.0;
                                           for (const int32_t item : {kLeftMarginItem, kRightMarginItem}) {
                                               shown.Shown(item)->Choose(rw::propertiesitemstate::Value, rw::Variant(inch));
                                           }
                                           return 1;
                                       });
                               }};
    auto document = Open(server);
    const auto layout = LayoutOf(FirstLayout(*document));
    auto& properties = *layout->Properties();
    ShowPageSetup(properties);
    const double left = properties.MarginLeft();
    const double right = properties.MarginRight();
    rw::ErrorInfoPtr errorInfo;
    const rw::RWStatus shown = layout->Face()->ShowPageSetupDialog("Margins", errorInfo);
    ShowPageSetup(properties);
    const bool changed = shown == rw::RWStatus::Done && properties.MarginLeft() == 1.0 && properties.MarginRight() == 1.0;
    document->UndoStack()->Undo(1);
    ShowPageSetup(properties);
    const bool undone = properties.MarginLeft() == left && properties.MarginRight() == right;
    document->Terminate();
    return changed && undone;
}

// Selects two fields and moves them through the selection's properties dialog, played by a script
// that types one left edge for both; undoes it. True when both moved as one undo step.
bool MoveThroughTheSelectionDialog(CServer& server) {
    constexpr int32_t kLeftItem = 47;
    rw::ScopedComponent dialog{rw::clsid::PropertiesDialog, [] {
                                   return std::make_shared<rw::CPropertiesDialog>(
                                       [](rw::CPropertiesDialog& shown, int32_t&, std::shared_ptr<rw::ICallContext>&) {
                                           shown.Shown(kLeftItem)->Choose(rw::propertiesitemstate::Value, rw::Variant(1.25));
                                           return 1;
                                       });
                               }};
    auto document = Open(server);
    const auto fields = rwdemo::Need(FirstStripFields(*document), "strip");
    const auto selection = rw::QueryInterface<rw::IZEPRWSelection>(document->Selection());
    const auto first = rw::QueryInterface<rw::IZEPRWField>(fields->AddText("Moved", 0.5, 0.05, 1.0, 0.2));
    const auto second = rw::QueryInterface<rw::IZEPRWField>(fields->AddText("Moved", 2.5, 0.05, 1.0, 0.2));
    selection->SelectField(first, false);
    selection->SelectField(second, true);
    rw::ErrorInfoPtr errorInfo;
    const rw::RWStatus shown = document->ShowPropertiesDialog2("Move", errorInfo);
    std::printf("  1.25 typed in the ruler unit; their left in inches: %g and %g\n", first->Left(), second->Left());
    const bool moved = shown == rw::RWStatus::Done && first->Left() == second->Left() && first->Left() != 0.5;
    document->UndoStack()->Undo(1);
    std::printf("  undone: %g and %g\n", first->Left(), second->Left());
    const bool undone = first->Left() == 0.5 && second->Left() == 2.5;
    document->Terminate();
    return moved && undone;
}

// Adds a stack of three panels, then opens the selection's properties dialog, played by a script
// that puts the third panel first as the current one and renames all three in the Panels tab.
// True when the stack then holds the panels so.
bool ReorderPanelsThroughTheDialog(CServer& server) {
    constexpr int32_t kPanelsItem = 71;
    auto document = Open(server);
    const auto fields = rwdemo::Need(FirstStripFields(*document), "strip");
    const auto stack = fields->AddPanelStack(0.25, 0.25, 4.0, 2.0);
    const auto panels = stack->Panels();
    panels->Insert(0);
    panels->Insert(0);
    std::vector<std::string> ids;
    for (int32_t position = 1; position <= panels->Count(); ++position) ids.push_back(panels->Item(position)->FieldInfo()->ID());
    const std::string edited = "<PANELS><PANEL ID=\"" + ids[2] + "\" ISCURRENT=\"True\" NAME=\"West\"/><PANEL ID=\"" +
                               ids[0] + "\" ISCURRENT=\"False\" NAME=\"North\"/><PANEL ID=\"" + ids[1] +
                               "\" ISCURRENT=\"False\" NAME=\"South\"/></PANELS>";
    rw::ScopedComponent dialog{rw::clsid::PropertiesDialog, [edited] {
                                   return std::make_shared<rw::CPropertiesDialog>(
                                       [edited](rw::CPropertiesDialog& shown, int32_t&, std::shared_ptr<rw::ICallContext>&) {
                                           std::printf("  the Panels tab shows %s\n",
                                                       shown.Shown(kPanelsItem)->Value().ToString().c_str());
                                           shown.Shown(kPanelsItem)->Choose(rw::propertiesitemstate::Value, rw::Variant(edited));
                                           return 1;
                                       });
                               }};
    rw::QueryInterface<rw::IZEPRWSelection>(document->Selection())->SelectField(stack->FieldInfo(), false);
    rw::ErrorInfoPtr errorInfo;
    const rw::RWStatus shown = document->ShowPropertiesDialog2("Edit panels", errorInfo);
    std::string after;
    for (int32_t position = 1; position <= panels->Count(); ++position)
        after.append(" ").append(panels->Item(position)->FieldInfo()->Name());
    after += ", showing " + panels->Current()->FieldInfo()->Name();
    std::printf("  status %d, the stack now holds%s\n", static_cast<int>(shown), after.c_str());
    document->Terminate();
    return shown == rw::RWStatus::Done && after == " West North South, showing West";
}

// Prints the form as the model holds it when the script reaches this step.
rw::CScriptedFormPresenter& PrintWhenShown(rw::CScriptedFormPresenter& script) {
    return script.Inspect([](rw::CForm& form) { std::printf("%s", rw::ListForm(form).c_str()); });
}

const char* Flag(bool value) { return value ? "True" : "False"; }

// The detail properties form on a body with both flags off: the user checks the first box and
// presses OK, which checks the second box too.
bool ShowDetailForm() {
    auto script = std::make_shared<rw::CScriptedFormPresenter>();
    const rw::ScopedFormPresenter presenter(script);
    PrintWhenShown(*script).Click({"chkValue", 0}).Click({"cmdAction", 0});
    const auto form = std::make_shared<rw::frmRWDetailProps>();
    bool horizontal = false, repeat = false;
    rw::ErrorInfoPtr errorInfo;
    rw::RWStatus status = rw::RWStatus::Failed;
    form->LoadForm(horizontal, repeat, errorInfo, status);
    std::printf("checked chkValue(0) and pressed OK: status %d, RenderChildrenHorizontally %s, RepeatDetailHeader %s\n",
                static_cast<int>(status), Flag(horizontal), Flag(repeat));
    return status == rw::RWStatus::Done && horizontal && repeat;
}

// The group properties form of an inner level under a paged outer level: the user clears the page
// break, which disables the restart box but keeps its tick, and presses OK.
bool ShowGroupForm() {
    auto script = std::make_shared<rw::CScriptedFormPresenter>();
    const rw::ScopedFormPresenter presenter(script);
    PrintWhenShown(*script).Click({"chkPageBreakBetweenGroups", -1}).Click({"cmdAction", 0});
    const auto form = std::make_shared<rw::frmRWGroupProps>();
    form->SetCaption(rw::RWFormatResource(3880, {rw::Variant("Region")}));
    rw::RWGroupChoices choices;
    choices.pageBreakBetweenGroups = true;
    choices.restartPageNumbering = true;
    choices.pageByStyle = 3;
    rw::ErrorInfoPtr errorInfo;
    rw::RWStatus status = rw::RWStatus::Failed;
    form->LoadForm("Region", choices, 3, errorInfo, status);
    std::printf("cleared the page break and pressed OK: status %d, PageBreakBetweenGroups %s, "
                "RestartPageNumbering %s, PageByStyle %d\n",
                static_cast<int>(status), Flag(choices.pageBreakBetweenGroups), Flag(choices.restartPageNumbering),
                choices.pageByStyle);
    return status == rw::RWStatus::Done && !choices.pageBreakBetweenGroups && choices.restartPageNumbering;
}

// The hyperlink editor with its captions set and its controls placed around the measured button
// captions, before any link is loaded.
bool ShowHyperlinkEditorForm() {
    const auto form = std::make_shared<rw::frmRWHyperlinkEditor>();
    form->SetCaptions();
    form->ArrangeControls();
    std::printf("%s", rw::ListForm(*form).c_str());
    return true;
}

// The view-filter form on a document with one grid/graph, opened through the document with the
// library's own dialogs: the user types a filter and presses OK, and the server's template then
// holds it.
bool ShowFilterForm() {
    const auto server = BuildServer();
    auto document = Open(*server);
    const auto [fields, dataset] = FirstStripAndDataset(*document);
    const auto own = rw::QueryInterface<rw::CRWFieldsFace>(fields)->Represented();
    rw::ErrorInfoPtr errorInfo;
    int32_t row = -1;
    if (own->AddGridGraph(0.25, 0.5, 4.0, 2.5, row, errorInfo) != rw::RWStatus::Done) return false;
    const auto graph = std::dynamic_pointer_cast<rw::CRWFieldGridGraph>(own->ItemByID(own->Data()->ID(row)));
    auto script = std::make_shared<rw::CScriptedFormPresenter>();
    const rw::ScopedFormPresenter presenter(script);
    PrintWhenShown(*script)
        .Inspect([](rw::CForm& form) {
            std::dynamic_pointer_cast<rw::CFilterExpressionControl>(
                form.Get<rw::CHostedControl>("ctlFilterExpression").Object())
                ->Type("Region = \"West\"");
        })
        .Click({"cmdAction", 0});
    const rw::RWStatus status = document->ShowViewFilterDialog(false, errorInfo);
    std::string text = "(none)";
    if (const auto filter = rw::QueryInterface<rw::ITemplate>(graph->Template())->ViewFilter())
        filter->Expression()->GetText(true, 0, text);
    std::printf("typed Region = \"West\" and pressed OK: status %d; the server's filter of %s is %s\n",
                static_cast<int>(status), graph->Name().c_str(), text.c_str());
    document->Terminate();
    return status == rw::RWStatus::Done && text == "Region = \"West\"";
}

// The forms --form shows, by name.
struct FormDemo {
    const char* name;
    bool (*show)();
};
constexpr FormDemo kFormDemos[] = {
    {"detail", ShowDetailForm},
    {"group", ShowGroupForm},
    {"hyperlinks", ShowHyperlinkEditorForm},
    {"filter", ShowFilterForm},
};

// 0 when the form did what it shows, 1 when not, and a wrong command line for a form it lacks.
int ShowForm(const std::string& name) {
    for (const auto& demo : kFormDemos)
        if (name == demo.name) return demo.show() ? 0 : 1;
    std::fprintf(stderr, "rwdemo: no form %s; the forms are:", name.c_str());
    for (const auto& demo : kFormDemos) std::fprintf(stderr, " %s", demo.name);
    std::fprintf(stderr, "\n");
    return rwdemo::kWrongCommandLine;
}

// The store file a run uses: the one named, or the default beside the program.
std::filesystem::path StorePath(const rwdemo::DemoOptions& options, const char* program) {
    if (!options.store.empty()) return options.store;
    return std::filesystem::absolute(program).lexically_normal().parent_path() /
           (options.empty ? "rwdemo-empty-server.xml" : "rwdemo-server.xml");
}

// The server kept in the store file an earlier run (or another host) wrote. A file the demo cannot
// use raises why, and what to do about it.
std::shared_ptr<CServer> OpenStore(const rwdemo::DemoOptions& options, const std::string& store) {
    try {
        auto server = CServerStore::Load(store);
        if (!FindFirstDefinition(*server)) throw rw::RWError(rw::errors::ObjectRequired, rwdemo::NoDefinitionIn(store));
        return server;
    } catch (const rw::RWError& error) {
        throw rw::RWError(error.Number(), rwdemo::UnusableStore(options, error.Description()));
    }
}

// Opens or builds the server, writes it to the store file, reads it back and runs every step on
// it. 0 when every step passed.
int RunSteps(const rwdemo::DemoOptions& options, const char* program) {
    emptyDocument = options.empty;
    const std::filesystem::path store = StorePath(options, program);
    const bool earlier = std::filesystem::exists(store);
    auto server = earlier ? OpenStore(options, store.string()) : BuildServer();
    std::printf("%s %s\n", earlier ? "opened the server saved in" : "built a definition; it will be kept in",
                store.string().c_str());
    const std::string first = LoadAndShow(*server, "first load");
    CServerStore::Save(*server, store.string());
    std::printf("wrote the server to %s\n", store.string().c_str());
    auto reloaded = CServerStore::Load(store.string());
    const std::string second = LoadAndShow(*reloaded, "after reloading the file");

    // A step on the stored server may need what a file written by an older demo, or by another
    // host, lacks.
    const std::string advice = rwdemo::StoreAdvice(options, store.string(), earlier,
                                                   FirstDefinition(*reloaded)->OwnDatasets()->Count() > 0);
    CServer& kept = *reloaded;
    const rwdemo::DemoStep steps[] = {
        {"reloading the written file changes nothing", true,
         [&] { return first == second && CServerStore::SaveToText(*server) == CServerStore::SaveToText(kept); }},
        {"formatting the document and changing a margin", true,
         [&] { return FormatDocument(kept) && ChangeMargin(kept); }},
        {"loading a picture", false, LoadPictureAndShow},
        {"grouping by city inside region (on a server of its own)", false, GroupByCity},
        {"adding a second layout and moving it first", false, AddLayoutFirst},
        {"switching layouts", false, SwitchLayouts},
        {"linking a text field", true, [&] { return LinkTheText(kept); }},
        {"adding fields to the first strip", false, AddFields},
        {"graphing the sales in the first strip", true, [&] { return GraphTheSales(kept); }},
        {"grid/graphs referring to each other", true, [&] { return ReferTheGraphs(kept); }},
        {"choosing a widget and a provider", true, [&] { return ChooseAWidget(kept); }},
        {"stacking two panels in the first strip", true, [&] { return StackPanels(kept); }},
        {"two selectors in the first strip", true, [&] { return SelectWithSelectors(kept); }},
        {"a grid/graph from the dataset, then an autostyle", true, [&] { return StyleTheSales(kept); }},
        {"selecting all fields by command", true, [&] { return SelectAndCommand(kept); }},
        {"aligning three fields", true, [&] { return AlignThreeFields(kept); }},
        {"sorting the details through the sorting editor", false, SortTheDetails},
        {"formatting two text fields' font size through the formatting dialog", true,
         [&] { return FormatTheFontSize(kept); }},
        {"colouring the document through its properties dialog", true, [&] { return ColourThroughTheDialog(kept); }},
        {"setting the first layout's side margins through its page setup dialog", true,
         [&] { return MarginsThroughTheDialog(kept); }},
        {"moving two fields through the selection's properties dialog", true,
         [&] { return MoveThroughTheSelectionDialog(kept); }},
        {"renaming and reordering panels through the properties dialog", true,
         [&] { return ReorderPanelsThroughTheDialog(kept); }},
        {"copying two fields into another strip", true, [&] { return CopyPasteAndDelete(kept); }},
        {"inserting auto text and panels by command", true, [&] { return InsertAndStackByCommand(kept); }},
    };
    rwdemo::CDemoSteps runner(std::size(steps), advice);
    for (const auto& step : steps) runner.Run(step);
    rwdemo::RemoveScratchPicture();
    runner.Summarise();
    return runner.AllPassed() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Line by line, as on a terminal, also into a pipe or file: the library's log lines on standard
    // error then fall between the demo's lines, never inside one or before lines printed earlier.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    const auto options = rwdemo::ParseDemoOptions(std::vector<std::string>(argv + 1, argv + argc));
    try {
        switch (options.mode) {
            case rwdemo::DemoOptions::Mode::Help:
                std::printf("%s", rwdemo::DemoUsage().c_str());
                return 0;
            case rwdemo::DemoOptions::Mode::Wrong:
                std::fprintf(stderr, "rwdemo: %s\n\n%s", options.problem.c_str(), rwdemo::DemoUsage().c_str());
                return rwdemo::kWrongCommandLine;
            case rwdemo::DemoOptions::Mode::Form:
                return ShowForm(options.form);
            case rwdemo::DemoOptions::Mode::Steps:
                return RunSteps(options, argv[0]);
        }
    } catch (const rw::RWError& error) {
        std::fflush(stdout);
        std::fprintf(stderr, "error %s: %s\n", rw::ErrorNumberText(error.Number()).c_str(), error.Description().c_str());
    } catch (const std::exception& error) {
        std::fflush(stdout);
        std::fprintf(stderr, "failure: %s\n", error.what());
    }
    return 1;
}
