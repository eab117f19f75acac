#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/IUnknown.h"

namespace rw {

class CRWDocument;
class CRWFieldKind;
class CRWFieldsData;

// What an iterator hands out for the fields it walks: one handle per kind kept as a record (grid/
// graph, HTML, image, line, shape, text), made through the kind table the first time a field of
// that kind comes and pointed at each further one; a lasting field (panel, panel stack, selector)
// as the registry holds it. So a field handed out describes the next field of its kind once the
// set hands that one out; keep the ID to come back to a field.
class RWFieldHandleSet {
public:
    enum class Binding {
        Repoint,  // a handle bound once is re-pointed at the next row (one record table)
        Rebind    // every field binds the handle afresh (rows of several record tables)
    };

    // The field of `id`, a row of `table`. Raises 5 for an ID the table does not know, and what
    // the registry raises for a lasting field. Null for a kind without a handle (not built yet,
    // or a code outside 1-9) and when binding the handle fails (reported by the handle); the
    // handle is then bound afresh for the next field of its kind.
    UnknownPtr Resolve(CRWDocument& document, const std::shared_ptr<CRWFieldsData>& table,
                       const std::string& id, Binding binding);

    // The same for a field whose row the caller found already.
    UnknownPtr ResolveRow(CRWDocument& document, const std::shared_ptr<CRWFieldsData>& table,
                          const std::string& id, int32_t row, Binding binding);

    // The same for a field found through the registry: its container's collection holds the
    // record table. Raises 91 when the registry knows no container of `id` (the lookup reported).
    UnknownPtr ResolveInContainer(CRWDocument& document, const std::string& id, Binding binding);

    // Where ResolveInContainer finds the field: its record table and row. Raises as it does.
    static void Locate(CRWDocument& document, const std::string& id, std::shared_ptr<CRWFieldsData>& table,
                       int32_t& row);

private:
    struct Slot {
        std::shared_ptr<CRWFieldKind> handle;
        bool bound = false;
    };
    UnknownPtr Point(Slot& slot, int32_t type, CRWDocument& document,
                     const std::shared_ptr<CRWFieldsData>& table, int32_t row, Binding binding);

    std::array<Slot, 6> slots_;
};

}  // namespace rw
