/*
 * Passes the host's calls on the layout list to the CRWLayouts behind the face and hands results
 * back as host objects. Edits share one path, Edit, which supplies the error and status arguments
 * the list's methods need and raises a failure. Count, GetIterator and Item take another, where a
 * failure is swallowed and becomes 0 or null. A layout leaves here through HostLayout, so the host
 * gets its face and not the model object.
 */
#include "layout/CRWLayoutsFace.h"

#include "core/RWHostIterator.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutFace.h"
#include "layout/CRWLayouts.h"
#include "core/modRWErrorTrap.h"
#include "reportwriting/RWError.h"

namespace rw {

namespace {
constexpr const char* kClass = "CRWLayouts";
}  // namespace

// The trace is outermost, so a failure to reach the list in Call passes through it just as one of
// the edit itself does.
template <class Body>
void CRWLayoutsFace::Edit(const char* procedure, Body&& edit) {
    TracedRaising(kClass, procedure, [&] {
        Call([&](CRWLayouts& layouts) {
            HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { edit(layouts, errorInfo, status); });
        });
    });
}

UnknownPtr CRWLayoutsFace::HostLayout(const std::shared_ptr<CRWLayout>& layout) {
    return layout ? UnknownPtr(layout->Face()) : UnknownPtr();
}

UnknownPtr CRWLayoutsFace::Add() {
    std::shared_ptr<CRWLayout> added;
    Edit("IZEPRWLayouts_Add", [&](CRWLayouts& layouts, ErrorInfoPtr& errorInfo, RWStatus& status) {
        // The empty ID stands for "after the last layout".
        layouts.AddLayout(std::string(), added, errorInfo, status);
    });
    // Reached only when the edit did not raise.
    return HostLayout(added);
}

UnknownPtr CRWLayoutsFace::Insert(const std::string& id) {
    std::shared_ptr<CRWLayout> added;
    Edit("IZEPRWLayouts_Insert", [&](CRWLayouts& layouts, ErrorInfoPtr& errorInfo, RWStatus& status) {
        // An empty ID names no layout here: Insert always goes before one.
        if (id.empty()) throw RWError(errors::InvalidProcedureCall, "A layout is inserted before another");
        // Without the check above, an empty ID would make AddLayout append at the end.
        layouts.AddLayout(id, added, errorInfo, status);
    });
    return HostLayout(added);
}

UnknownPtr CRWLayoutsFace::Import(const std::string& beforeID, const UnknownPtr& browsingContext) {
    std::shared_ptr<CRWLayout> last;
    Edit("IZEPRWLayouts_Import", [&](CRWLayouts& layouts, ErrorInfoPtr& errorInfo, RWStatus& status) {
        layouts.Import(beforeID, browsingContext, last, errorInfo, status);
    });
    // When several layouts were imported, the host gets the last one; a cancelled picker leaves
    // `last` null.
    return HostLayout(last);
}

void CRWLayoutsFace::MoveAfter(const std::string& id, const std::string& targetID) {
    Edit("IZEPRWLayouts_MoveAfter", [&](CRWLayouts& layouts, ErrorInfoPtr& errorInfo, RWStatus& status) {
        // With layouts A, B, C, moving A after C gives B, C, A.
        layouts.MoveLayout(id, targetID, TreeRelation::After, errorInfo, status);
    });
}

void CRWLayoutsFace::MoveBefore(const std::string& id, const std::string& targetID) {
    Edit("IZEPRWLayouts_MoveBefore", [&](CRWLayouts& layouts, ErrorInfoPtr& errorInfo, RWStatus& status) {
        layouts.MoveLayout(id, targetID, TreeRelation::Before, errorInfo, status);
    });
}

void CRWLayoutsFace::MoveLeft(const std::string& id) {
    Edit("IZEPRWLayouts_MoveLeft", [&](CRWLayouts& layouts, ErrorInfoPtr& errorInfo, RWStatus& status) {
        // Left is towards the front: with A, B, C, moving B left gives B, A, C, and moving A left
        // changes nothing.
        layouts.MoveByOne(id, TreeRelation::Before, errorInfo, status);
    });
}

void CRWLayoutsFace::MoveRight(const std::string& id) {
    Edit("IZEPRWLayouts_MoveRight", [&](CRWLayouts& layouts, ErrorInfoPtr& errorInfo, RWStatus& status) {
        layouts.MoveByOne(id, TreeRelation::After, errorInfo, status);
    });
}

void CRWLayoutsFace::Remove(const std::string& id) {
    Edit("IZEPRWLayouts_Remove", [&](CRWLayouts& layouts, ErrorInfoPtr& errorInfo, RWStatus& status) {
        // The check comes before the list's Remove, which goes to the server first. An unknown ID
        // skips it and is left for Remove to fail.
        if (const auto layout = layouts.ItemByID(id)) RefuseRemovalUnderACall(*layout, "Removing the layout");
        layouts.Remove(id, errorInfo, status);
    });
}

int32_t CRWLayoutsFace::Count() {
    return HostTrapSilently(0, [&] { return Call([](CRWLayouts& layouts) { return layouts.Count(); }); });
}

std::shared_ptr<IZEPIterator> CRWLayoutsFace::GetIterator() {
    // The list's iterator yields model layouts, so it is wrapped by RWHostWalk before the host
    // gets it.
    return HostTrapSilently(std::shared_ptr<IZEPIterator>(),
                        [&] { return Call([](CRWLayouts& layouts) { return RWHostWalk(layouts.GetIterator()); }); });
}

UnknownPtr CRWLayoutsFace::Item(const std::string& id) {
    // Null can mean an unknown ID or a swallowed failure; the host cannot tell them apart.
    return HostTrapSilently(UnknownPtr(), [&] { return Call([&](CRWLayouts& layouts) { return HostLayout(layouts.ItemByID(id)); }); });
}

}  // namespace rw
