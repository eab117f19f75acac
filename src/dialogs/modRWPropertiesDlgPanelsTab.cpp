#include "dialogs/modRWPropertiesDlgPanelsTab.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWExactCast.h"
#include "core/RWXMLWriter.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "dialogs/modRWPropertiesDlgSelectionTabs.h"
#include "editing/CRWDocumentSelection.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/panels/CRWFieldPanel.h"
#include "fields/panels/CRWFieldPanelStack.h"
#include "fields/panels/CRWPanels.h"
#include "platform/xml/XMLDOMDocument.h"
#include "reportwriting/IPropertiesDialog.h"
#include "reportwriting/IZEPIterator.h"
#include "tracking/WholeEdit.h"

namespace rw {

namespace {

constexpr const char* kModule = "modRWPropertiesDlg";
constexpr int32_t kPanelsItem = 71;

CRWPanels& SelectedPanels(PropertiesDialogShow& show) {
    const auto stack = RWRequire(RWCastToFieldPanelStack(LayoutSelectionOf(show).SelectedField()), "selected panel stack");
    return *RWRequire(stack->Panels(), "panels of the stack");
}

// The panels in stack order, from one walk of the list.
std::vector<std::shared_ptr<CRWFieldPanel>> PanelsInOrder(CRWPanels& panels, ErrorInfoPtr& errorInfo) {
    std::vector<std::shared_ptr<CRWFieldPanel>> ordered;
    ordered.reserve(static_cast<size_t>(panels.Count()));
    std::shared_ptr<IZEPIterator> walk;
    panels.GetIterator(walk, errorInfo);
    while (walk->MoveNext()) {
        // A list holds panels only, all of one class.
        ordered.push_back(RWRequire(QueryInterfaceExactFirst<CRWFieldPanel>(walk->Current()), "panel"));
    }
    return ordered;
}

// One entry of an edited list, read and checked before anything changes.
struct PanelEntry {
    std::string id;  // empty: a new panel
    std::string name;
    bool current = false;
};

std::string EntryName(size_t position) { return "The panel list's entry " + std::to_string(position); }

std::string RequiredAttribute(const XMLDOMElement& element, const char* name, size_t position) {
    auto value = element.GetAttribute(name);
    if (!value) throw RWError(errors::InvalidProcedureCall, EntryName(position) + " has no " + name);
    return std::move(*value);
}

bool ReadBoolean(const std::string& text, size_t position) {
    try {
        return Variant(text).ToBool();
    } catch (const RWError& error) {
        throw RWError(error.Number(), EntryName(position) + " has ISCURRENT \"" + text + "\", which is no Boolean");
    }
}

// The entries of `text` in document order, whatever their depth. Raises, naming the entry, when
// the text is not XML or an entry is not whole, or names a panel that is not in `positionOf` or
// that another entry names already.
std::vector<PanelEntry> ReadEntries(const std::string& text, const std::unordered_map<std::string, int32_t>& positionOf) {
    XMLDOMDocument list;
    list.Load(text);
    const auto elements = list.GetElementsByTagName("PANEL");
    std::vector<PanelEntry> entries;
    entries.reserve(elements.size());
    std::vector<bool> named(positionOf.size() + 1, false);
    for (size_t index = 0; index < elements.size(); ++index) {
        const size_t position = index + 1;
        PanelEntry entry;
        entry.id = RequiredAttribute(elements[index], "ID", position);
        entry.current = ReadBoolean(RequiredAttribute(elements[index], "ISCURRENT", position), position);
        entry.name = RequiredAttribute(elements[index], "NAME", position);
        if (!entry.id.empty()) {
            const auto found = positionOf.find(entry.id);
            if (found == positionOf.end()) {
                throw RWError(errors::InvalidProcedureCall,
                              EntryName(position) + " names " + entry.id + ", which is no panel of this stack");
            }
            if (named[static_cast<size_t>(found->second)]) {
                throw RWError(errors::InvalidProcedureCall,
                              EntryName(position) + " names " + entry.id + ", which an earlier entry names");
            }
            named[static_cast<size_t>(found->second)] = true;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The panels not yet placed, by their position before the update. Placing entry i puts its panel
// at i ahead of every unplaced panel and leaves their order alone, so an unplaced panel stands at
// i plus the number of unplaced panels that stood before it: counted here in O(log n), without
// asking the list for positions that every move shifts.
class UnplacedPanels {
public:
    explicit UnplacedPanels(size_t count) : counts_(count) {
        for (size_t index = 1; index <= count; ++index) counts_[index - 1] = static_cast<int32_t>(index & (~index + 1));
    }
    // How many unplaced panels stood before `position`.
    int32_t Before(int32_t position) const {
        int32_t before = 0;
        for (auto index = static_cast<size_t>(position) - 1; index > 0; index &= index - 1) before += counts_[index - 1];
        return before;
    }
    void Place(int32_t position) {
        for (auto index = static_cast<size_t>(position); index <= counts_.size(); index += index & (~index + 1)) {
            --counts_[index - 1];
        }
    }

private:
    std::vector<int32_t> counts_;  // Fenwick tree over the positions, 1-based
};

RWStatus ApplyEntries(CRWPanels& panels, const std::vector<PanelEntry>& entries,
                      const std::vector<std::shared_ptr<CRWFieldPanel>>& ordered,
                      const std::unordered_map<std::string, int32_t>& positionOf, ErrorInfoPtr& errorInfo) {
    UnplacedPanels unplaced(ordered.size());
    int32_t at = 0;
    for (const PanelEntry& entry : entries) {
        ++at;
        std::shared_ptr<CRWFieldPanel> panel;
        if (entry.id.empty()) {
            if (panels.Insert(at, panel, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        } else {
            const int32_t was = positionOf.at(entry.id);
            const int32_t before = unplaced.Before(was);
            unplaced.Place(was);
            if (before > 0 && panels.Move(at + before, at, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
            panel = ordered[static_cast<size_t>(was) - 1];
        }
        panel->AsIRWField().SetName(entry.name);
        if (entry.current && panels.SetCurrent(panel, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
    }
    // Removing a panel makes its neighbour current; the panel the list chose stays current.
    const auto chosen = panels.Current();
    const std::string chosenID = chosen ? chosen->ID() : std::string();
    for (int32_t count = panels.Count(); count > at; count = panels.Count()) {
        if (panels.Remove(count, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
    }
    if (!chosen || !panels.Exists(chosenID) || panels.Current() == chosen) return RWStatus::Done;
    return panels.SetCurrent(chosen, errorInfo);
}

}  // namespace

RWStatus InitializePanelsTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "InitializePanelsTab", errorInfo, [&] {
        auto& panels = SelectedPanels(show);
        const auto ordered = PanelsInOrder(panels, errorInfo);
        const auto current = panels.Current();
        const std::string currentID = current ? current->ID() : std::string();
        CRWStringConcatenator list;
        RWXMLWriter xml(list, errorInfo);
        if (!ordered.empty()) xml.Text("<PANELS>");
        for (const auto& panel : ordered) {
            const std::string id = panel->ID();
            xml.Text("<PANEL")
                .Attribute("ID", id)
                .Attribute("ISCURRENT", id == currentID ? "True" : "False")
                .EscapedAttribute("NAME", panel->AsIRWField().Name())
                .Text("/>");
        }
        if (!ordered.empty()) xml.Text("</PANELS>");
        if (xml.Status() == RWStatus::Failed) return RWStatus::Failed;
        return InitializeItem(*show.dialog->Item(kPanelsItem), propertiesitemstate::Value, Variant(list.GetString()),
                              errorInfo);
    });
}

RWStatus UpdatePanels(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "UpdatePanels", errorInfo, [&] {
        auto& panels = SelectedPanels(show);
        const auto ordered = PanelsInOrder(panels, errorInfo);
        std::unordered_map<std::string, int32_t> positionOf;
        positionOf.reserve(ordered.size());
        for (size_t index = 0; index < ordered.size(); ++index) {
            positionOf.emplace(ordered[index]->ID(), static_cast<int32_t>(index + 1));
        }
        const auto entries = ReadEntries(show.dialog->Item(kPanelsItem)->Value().ToString(), positionOf);
        // The list is applied whole or not at all, on the server as in the model.
        WholeEdit edit(*show.document);
        return edit.End(ApplyEntries(panels, entries, ordered, positionOf, errorInfo), errorInfo);
    });
}

void RefusePanelListUnderACall(PropertiesDialogShow& show) {
    CRWDocument& document = *show.document;
    document.CallGrounds().RefuseRemovalOf(document, SelectedPanels(show), "Changing the panel list");
}

bool PanelsChanged(PropertiesDialogShow& show) { return ItemValueDiffers(*show.dialog->Item(kPanelsItem)); }

}  // namespace rw
