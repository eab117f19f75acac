/*
 * Forwards the host's calls to the selector's target list. Operations that report through a status
 * and error info pass through Edit, which nests HostCall inside Call, while the plain readers use
 * Call alone.
 */
#include "fields/panels/CRWSelectorTargetsFace.h"

#include "core/RWHostIterator.h"
#include "core/modRWErrorTrap.h"
#include "fields/panels/CRWSelectorTargets.h"

namespace rw {

template <class Body>
void CRWSelectorTargetsFace::Edit(Body&& edit) {
    Call([&](CRWSelectorTargets& targets) {
        // HostCall supplies the error info and status that the list's operation fills in, so each
        // member only has to pass them on.
        HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { edit(targets, errorInfo, status); });
    });
}

void CRWSelectorTargetsFace::Add(const std::string& targetID) {
    Edit([&](CRWSelectorTargets& targets, ErrorInfoPtr& errorInfo, RWStatus& status) {
        // Host edits pass true here, so they are logged for undo, unlike targets added by an XML
        // load.
        targets.Add(targetID, true, errorInfo, status);
    });
}

void CRWSelectorTargetsFace::Clear() {
    Edit([](CRWSelectorTargets& targets, ErrorInfoPtr& errorInfo, RWStatus& status) { targets.Clear(errorInfo, status); });
}

int32_t CRWSelectorTargetsFace::Count() {
    // Needs no Edit, because the list's own Count swallows its failure and answers 0.
    return Call([](CRWSelectorTargets& targets) { return targets.Count(); });
}

bool CRWSelectorTargetsFace::Exists(const std::string& targetID) {
    return Call([&](CRWSelectorTargets& targets) { return targets.Exists(targetID); });
}

std::shared_ptr<IZEPIterator> CRWSelectorTargetsFace::GetIterator() {
    std::shared_ptr<IZEPIterator> iterator;
    Edit([&](CRWSelectorTargets& targets, ErrorInfoPtr& errorInfo, RWStatus& status) {
        targets.GetIterator(iterator, errorInfo, status);
    });
    return RWHostWalk(iterator);
}

void CRWSelectorTargetsFace::Remove(const std::string& targetID) {
    Edit([&](CRWSelectorTargets& targets, ErrorInfoPtr& errorInfo, RWStatus& status) {
        targets.Remove(targetID, true, errorInfo, status);
    });
}

std::string CRWSelectorTargetsFace::Text() {
    return Call([](CRWSelectorTargets& targets) { return targets.Text(); });
}

}  // namespace rw
