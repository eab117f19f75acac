#pragma once

#include <cstdint>
#include <span>

#include "dialogs/modRWPropertiesDlg.h"
#include "reportwriting/Variant.h"

namespace rw {

class CRWDocumentProperties;

// How a document tab's item is filled and read back.
enum class DocumentItemKind : uint8_t {
    Property,        // from and into the document property of its row
    GridStyle,       // the default grid style as a position in the project's autostyles
    CondFormatting,  // the document's conditional-formatting switch, carried out as a command
};

// One item of a tab that shows the document's own properties: the item, its property (none for
// the switch), how its value is read from the document, and its place in the read-back order.
struct DocumentItemRow {
    int32_t itemId;
    int32_t propertyId;
    Variant (*value)(CRWDocumentProperties&);
    int32_t readPosition;
    DocumentItemKind kind = DocumentItemKind::Property;
};

// Fills the rows in their order, each with state 1 and the document's value, tracing and
// reporting as `procedure`. 1, or 3 with
// `errorInfo` at the first item that fails (the default grid style before any item when the
// autostyles cannot be read); the items filled before stay.
RWStatus InitializeDocumentRows(PropertiesDialogShow& show, const char* procedure, std::span<const DocumentItemRow> rows,
                                ErrorInfoPtr& errorInfo);
// Reads the rows back in the order given (their read-back order), appending the changed pairs,
// tracing and reporting as `procedure`. 1, or 3 with
// `errorInfo` at the first row that fails; the pairs before it stay, and a conditional-formatting
// switch carried out stays done.
RWStatus GetDocumentRowsChangedProps(PropertiesDialogShow& show, const char* procedure, std::span<const DocumentItemRow> rows,
                                     CRWPropValues& values, ErrorInfoPtr& errorInfo);

// The Document, Export, TOC and Advanced tabs. The fill procedures answer as
// InitializeDocumentRows, the read-back procedures as GetDocumentRowsChangedProps.
RWStatus InitializeDocumentTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo);
RWStatus GetDocumentChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo);
RWStatus InitializeExportTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo);
RWStatus GetExportChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo);
RWStatus InitializeTOCTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo);
RWStatus GetTOCChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo);
RWStatus InitializeAdvancedTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo);
RWStatus GetAdvancedChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo);

// The document property a row reads, as a value of its type.
template <auto Getter>
Variant DocumentValue(CRWDocumentProperties& properties) {
    return Variant((properties.*Getter)());
}

}  // namespace rw
