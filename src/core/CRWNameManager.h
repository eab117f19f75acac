#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/RWNamesInScope.h"
#include "core/TerminateMode.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;

// Hands out default names: a localised prefix per field kind (or for layouts) followed by a
// number not yet in use. A counter per kind only ever rises while the document is open, so a
// number is not handed out twice even after the field that bore it is gone.
//
// The names in scope are gathered by one walk over the layouts on the first call that needs
// them and then kept up to date by whoever adds, renames, removes or brings back (undo, redo,
// paste) a field or a layout, through the Note members, so that a further name costs one lookup
// per attempt however large the document. Notes before the first walk are not needed and are
// ignored. A change made without a note (a whole document loaded anew) calls
// ForgetNamesInScope, and the next call walks again.
class CRWNameManager {
public:
    // Keeps the document and reads each field kind's prefix. Status 3 with `errorInfo` when a
    // text cannot be read.
    void Initialize(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status);
    // The kind's prefix and the first number after its counter that no field in the document's
    // layouts is named (exactly, with case). Fields inside panels and in hidden sections do not
    // count. "" for a field type outside 1-9, and on failure (reported; the counter keeps what it
    // reached); "" without a report when a layout's subsections or a subsection's fields cannot
    // be listed.
    std::string GetFieldName(int32_t fieldType);
    // The layout prefix and the first number after the layout counter that no layout is named.
    // "" on failure (reported).
    std::string GetLayoutName();
    // Nothing to release: the document lets the manager go.
    void Terminate(TerminateMode mode);

    // A field in scope (held directly by a subsection of a layout's flat subsection list) now
    // bears `name`: added, pasted, or brought back by undo or redo.
    void NoteFieldAdded(const std::string& name);
    // A field in scope changed its name.
    void NoteFieldRenamed(const std::string& oldName, const std::string& newName);
    // A field in scope bearing `name` is gone (removed, or taken back by undo or redo).
    void NoteFieldRemoved(const std::string& name);
    void NoteLayoutAdded(const std::string& name);
    void NoteLayoutRenamed(const std::string& oldName, const std::string& newName);
    void NoteLayoutRemoved(const std::string& name);
    // Drops the names gathered; the next call walks the layouts again.
    void ForgetNamesInScope();

private:
    // The names gathered so far; gathers them first when there are none, and answers null when
    // a listing fails (status 3), leaving nothing gathered.
    const RWNamesInScope* FieldNames();
    const RWNamesInScope* LayoutNames();

    std::optional<RWNamesInScope> fieldNames_;   // of every kind; none until first gathered
    std::optional<RWNamesInScope> layoutNames_;
    std::array<int32_t, 10> counters_{};  // by RWFieldType; 0 is no kind
    std::array<std::string, 10> prefixes_;
    int32_t layoutCounter_ = 0;
    CRWDocument* document_ = nullptr;
};

}  // namespace rw
