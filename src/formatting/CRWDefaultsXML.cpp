// The members of CRWDefaults that write and read the defaults element "eDe".
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWXMLWriter.h"
#include "core/modRWCalls.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/RWFieldType.h"
#include "fields/panels/CRWFieldPanel.h"
#include "fields/panels/CRWFieldPanelStack.h"
#include "fields/panels/CRWPanels.h"
#include "formatting/CRWDefaults.h"
#include "formatting/CRWDocumentProperties.h"
#include "layout/CRWSubsection.h"
#include "reportwriting/server/ServerConstants.h"
#include "platform/xml/XMLDOMElement.h"
#include "reportwriting/server/IServerObject.h"
#include "reportwriting/server/IServerSession.h"
#include "tracking/NotificationLock.h"
#include "tracking/RecordingPaused.h"

namespace rw {

namespace {

constexpr const char* kClass = "RWDefaults";
constexpr int32_t kFormattingOnly = 1;
constexpr int32_t kUndoReplay = 4;

// The field types written, in order: every type but the panel, which lives only in a stack.
constexpr std::array<RWFieldType, 8> kWrittenFieldTypes = {
    RWFieldType::GridGraph, RWFieldType::HTML,     RWFieldType::Image, RWFieldType::Line,
    RWFieldType::PanelStack, RWFieldType::Selector, RWFieldType::Shape, RWFieldType::Text};

// A new field of `type` in `fields`, made as the adding members make one: outside a strip it asks
// the server nothing and takes no name.
RWStatus AddTemporary(CRWFields& fields, RWFieldType type, int32_t& row, ErrorInfoPtr& errorInfo) {
    switch (type) {
        case RWFieldType::GridGraph: return fields.AddGridGraph(0, 0, 0, 0, row, errorInfo);
        case RWFieldType::HTML: return fields.AddHTML(0, 0, 0, 0, row, errorInfo);
        case RWFieldType::Image: return fields.AddImage(std::string(), 0, 0, 0, 0, row, errorInfo);
        case RWFieldType::Line: return fields.AddLine(0, 0, -1, 0, row, errorInfo);
        case RWFieldType::PanelStack: return fields.AddPanelStack(0, 0, 0, 0, row, errorInfo);
        case RWFieldType::Selector: return fields.AddSelector(0, 0, 0, 0, 0, 0, 0, row, errorInfo);
        case RWFieldType::Shape: return fields.AddShape(0, 0, 0, 0, false, row, errorInfo);
        case RWFieldType::Text: return fields.AddText(std::string(), 0, 0, 0, 0, row, errorInfo);
        default: throw RWError(errors::InvalidProcedureCall, "No temporary field of that kind");
    }
}

// The first child element of `parent` named `name`; the empty handle when there is none.
XMLDOMElement FirstChild(const XMLDOMElement& parent, const std::string& name) {
    for (auto node = parent.FirstChild(); !node.IsNull(); node = node.NextSibling())
        if (node.IsElement() && node.NodeName() == name) return node.AsElement();
    return XMLDOMElement();
}

}  // namespace

// Where the temporaries of "eDe" live while it is written or read: a field collection and a
// subsection registered under the document but in no strip, so that they ask the server nothing,
// made with the undo log paused and the notifications held. The destructor ends both, so nothing
// of them stays in the registry or among the document's references. The document changes in no
// way the host could be told of, so nothing follows the lock.
class CRWDefaults::Scratch {
public:
    explicit Scratch(CRWDocument& document)
        : document_(document),
          lock_(document.Observers(), NotificationLock::Summary::Follows),
          paused_(document.UndoStack()) {}
    ~Scratch() {
        ReportAndSwallow(kClass, "Scratch", 0, [&] {
            if (subsection_) {
                subsection_->Terminate(TerminateMode::ContentsOnly);
                subsection_->Terminate(TerminateMode::SubsectionRemoved);
            }
            if (fields_) {
                fields_->Terminate(TerminateMode::ContentsOnly);
                fields_->Terminate(TerminateMode::Field);
            }
            return 0;
        });
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // The temporary field collection, made on first use.
    CRWFields& Fields() {
        if (!fields_) fields_ = MakeFields(document_.ID());
        return *fields_;
    }
    // The temporary subsection, made on first use; with its own empty field collection unless it
    // is to be read from an element, which brings its own.
    CRWSubsection& Subsection(bool withFields) {
        if (subsection_) return *subsection_;
        auto made = std::make_shared<CRWSubsection>();
        ErrorInfoPtr errorInfo;
        if (RWCallFailed(errorInfo, *made, &CRWSubsection::Construct, document_, std::string()) ||
            RWCallFailed(errorInfo, Storage(), &CRWStorage::Add1, std::shared_ptr<IRWObject>(made), document_.ID()))
            RWRaiseError(errorInfo);
        subsection_ = made;
        if (withFields) MakeFields(made->ID());
        return *made;
    }

private:
    CRWStorage& Storage() { return *RWRequire(document_.Storage(), "object registry"); }
    std::shared_ptr<CRWFields> MakeFields(const std::string& parentID) {
        auto made = std::make_shared<CRWFields>();
        ErrorInfoPtr errorInfo;
        if (RWCallFailed(errorInfo, *made, &CRWFields::Construct, document_, std::string()) ||
            RWCallFailed(errorInfo, Storage(), &CRWStorage::Add1, std::shared_ptr<IRWObject>(made), parentID))
            RWRaiseError(errorInfo);
        return made;
    }

    CRWDocument& document_;
    NotificationLock lock_;
    RecordingPaused paused_;
    std::shared_ptr<CRWFields> fields_;
    std::shared_ptr<CRWSubsection> subsection_;
};

void CRWDefaults::SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "SaveToXML", errorInfo, status, [&] {
        auto& document = Document();
        RWXMLWriter xml(buffer, errorInfo);
        xml.Text("<eDe>");
        if (const auto style = RWRequire(document.Properties(), "document properties")->DefaultGridStyle())
            xml.Text("<eGd").ValueAttribute("aID", Variant(style->ID())).Text("/>");
        if (xml.Status() == RWStatus::Failed) return RWStatus::Failed;
        Scratch scratch(document);
        for (const RWFieldType type : kWrittenFieldTypes)
            if (WriteDefaultField(scratch, type, buffer, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        if (WriteDefaultSubsection(scratch, buffer, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        return xml.Text("</eDe>").Status();
    });
}

// Formatted as a new field is: the record straight from the defaults, a stack with its first
// panel. HTML has no default object and is written as made.
RWStatus CRWDefaults::WriteDefaultField(Scratch& scratch, RWFieldType type, CRWStringConcatenator& buffer,
                                        ErrorInfoPtr& errorInfo) {
    auto& fields = scratch.Fields();
    auto& data = *RWRequire(fields.Data(), "field records");
    int32_t row = -1;
    std::shared_ptr<IFormatObject> format;
    if (RWCallFailed(errorInfo, *this, &CRWDefaults::GetFieldDefaults, static_cast<int32_t>(type), format) ||
        AddTemporary(fields, type, row, errorInfo) == RWStatus::Failed ||
        (format && RWCallFailed(errorInfo, data, &CRWFieldsData::LoadFromFormat, row,
                                std::shared_ptr<IServerObject>(format), kFormattingOnly)))
        return RWStatus::Failed;
    if (type == RWFieldType::PanelStack) {
        const auto stack = RWRequire(QueryInterface<CRWFieldPanelStack>(fields.ItemByIndex(row)), "panel stack");
        std::shared_ptr<CRWFieldPanel> panel;
        if (RWRequire(stack->Panels(), "panels of the stack")->Insert(1, panel, errorInfo) == RWStatus::Failed)
            return RWStatus::Failed;
    }
    return RWCallFailed(errorInfo, data, &CRWFieldsData::SaveToXML, row, buffer) ? RWStatus::Failed : RWStatus::Done;
}

RWStatus CRWDefaults::WriteDefaultSubsection(Scratch& scratch, CRWStringConcatenator& buffer,
                                             ErrorInfoPtr& errorInfo) {
    auto& subsection = scratch.Subsection(true);
    std::shared_ptr<IFormatObject> format;
    if (RWCallFailed(errorInfo, *this, &CRWDefaults::GetSubsectionDefaults, format) ||
        RWCallFailed(errorInfo, subsection, &CRWSubsection::LoadFromFormat, std::shared_ptr<IServerObject>(format),
                     kFormattingOnly) ||
        RWCallFailed(errorInfo, subsection, &CRWSubsection::SaveToXML, buffer))
        return RWStatus::Failed;
    return RWStatus::Done;
}

// The temporaries are read before the default grid style changes, so an element that fails
// anywhere leaves the document as it was.
void CRWDefaults::LoadFromXML(const XMLDOMElement& element, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "LoadFromXML", errorInfo, status, [&] {
        auto& document = Document();
        if (element.IsNull() || element.NodeName() != "eDe")
            throw RWError(errors::InvalidProcedureCall, "The element is no defaults element");
        std::optional<std::shared_ptr<IServerObject>> style;
        if (const auto grid = FirstChild(element, "eGd"); !grid.IsNull()) {
            if (const auto id = grid.GetAttribute("aID")) {
                const auto source = RWRequire(RWRequire(document.VKBSession(), "server session")->ObjectSource(),
                                              "object source");
                style.emplace();
                if (RWFindVKBObjectInSource(source, *id, server::kTypeAutostyle, *style, errorInfo) ==
                    RWStatus::Failed)
                    return RWStatus::Failed;
            }
        }
        {
            Scratch scratch(document);
            for (auto node = element.FirstChild(); !node.IsNull(); node = node.NextSibling()) {
                if (!node.IsElement() || node.NodeName() != "eF") continue;
                int32_t row = -1;
                if (scratch.Fields().AddFromXML(kUndoReplay, row, node.AsElement(), errorInfo, 0, 0) ==
                    RWStatus::Failed)
                    return RWStatus::Failed;
            }
            if (const auto strip = FirstChild(element, "eSu"); !strip.IsNull() &&
                RWCallFailed(errorInfo, scratch.Subsection(false), &CRWSubsection::LoadFromXML, strip))
                return RWStatus::Failed;
        }
        if (style) RWRequire(document.Properties(), "document properties")->SetDefaultGridStyle(*style);
        return RWStatus::Done;
    });
}

}  // namespace rw
