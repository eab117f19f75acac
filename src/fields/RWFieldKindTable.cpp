/*
 * Keeps one table entry per field kind, holding the functions that kind supplies, and makes
 * handles on record rows through it. The table is filled on first use; after that FieldKindEntry
 * hands out copies, and SetFieldKindEntry is the way to change a slot. MakeFieldHandle reads the
 * kind from the row, takes that kind's maker and binds the new object to the row before returning
 * it.
 */
#include "fields/RWFieldKindTable.h"

#include <array>

#include "core/modRWCommon.h"
#include "fields/CRWFieldsData.h"
#include "fields/gridgraph/CRWFieldGridGraph.h"
#include "fields/panels/CRWFieldPanel.h"
#include "fields/panels/CRWFieldPanelStack.h"
#include "fields/panels/CRWFieldSelector.h"
#include "fields/simple/CRWFieldHTML.h"
#include "fields/simple/CRWFieldImage.h"
#include "fields/simple/CRWFieldLine.h"
#include "fields/simple/CRWFieldShape.h"
#include "fields/simple/CRWFieldText.h"
#include "reportwriting/RWError.h"

namespace rw {

namespace {

constexpr int32_t kFirstKind = static_cast<int32_t>(RWFieldType::GridGraph);
constexpr int32_t kLastKind = static_cast<int32_t>(RWFieldType::Text);

template <class Kind>
std::shared_ptr<CRWFieldKind> MakeHandle() {
    return std::make_shared<Kind>();
}

using KindTable = std::array<RWFieldKindEntry, kLastKind + 1>;

// The kinds built so far make their handles from the start; the lasting kinds register theirs.
KindTable InitialTable() {
    // Kind codes serve directly as indexes, so the array has one slot more than the last code;
    // slot 0 belongs to no kind and stays empty.
    KindTable table{};
    table[static_cast<size_t>(RWFieldType::GridGraph)].makeHandle = &MakeHandle<CRWFieldGridGraph>;
    table[static_cast<size_t>(RWFieldType::HTML)].makeHandle = &MakeHandle<CRWFieldHTML>;
    table[static_cast<size_t>(RWFieldType::Image)].makeHandle = &MakeHandle<CRWFieldImage>;
    table[static_cast<size_t>(RWFieldType::Line)].makeHandle = &MakeHandle<CRWFieldLine>;
    table[static_cast<size_t>(RWFieldType::Panel)] = PanelKindEntry();
    table[static_cast<size_t>(RWFieldType::PanelStack)] = PanelStackKindEntry();
    table[static_cast<size_t>(RWFieldType::Selector)] = SelectorKindEntry();
    table[static_cast<size_t>(RWFieldType::Shape)].makeHandle = &MakeHandle<CRWFieldShape>;
    table[static_cast<size_t>(RWFieldType::Text)].makeHandle = &MakeHandle<CRWFieldText>;
    return table;
}

KindTable& Table() {
    // Built at the first call, so code that registers an entry during static initialisation
    // already finds a filled table.
    static KindTable table = InitialTable();
    return table;
}

bool IsKnown(RWFieldType type) {
    // Codes 1 to 9 pass; 0 and 10 do not. Check this before indexing Table(), which has no bounds
    // check.
    const auto code = static_cast<int32_t>(type);
    return code >= kFirstKind && code <= kLastKind;
}

}  // namespace

std::shared_ptr<CRWFieldKind> MakeFieldHandle(CRWDocument& document, const std::shared_ptr<CRWFieldsData>& table,
                                              int32_t row) {
    const auto type = static_cast<RWFieldType>(RWRequire(table, "record table")->FieldType(row));
    const auto maker = FieldKindEntry(type).makeHandle;
    if (!maker) throw RWError(errors::InvalidProcedureCall, "No handle for a field of kind " +
                                                                std::to_string(static_cast<int32_t>(type)));
    // The maker returns an unbound object. It leaves this function only once Initialize has
    // answered Done; any other status is raised.
    auto handle = maker();
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    handle->Initialize(document, table, row, errorInfo, status);
    if (status != RWStatus::Done) RWRaiseError(errorInfo);
    return handle;
}

RWFieldKindEntry FieldKindEntry(RWFieldType type) {
    return IsKnown(type) ? Table()[static_cast<size_t>(type)] : RWFieldKindEntry{};
}

RWFieldKindEntry SetFieldKindEntry(RWFieldType type, RWFieldKindEntry entry) {
    if (!IsKnown(type)) return {};
    auto& slot = Table()[static_cast<size_t>(type)];
    // Copied before the write because slot is a reference into the table; the caller can pass the
    // copy back to restore the entry.
    const RWFieldKindEntry previous = slot;
    slot = entry;
    return previous;
}

}  // namespace rw
