#pragma once

#include <memory>
#include <string>

#include "core/RWModelFace.h"
#include "reportwriting/IZEPRWLayouts.h"

namespace rw {

class CRWLayout;
class CRWLayouts;

// The document's layouts as the host sees them; each member forwards to the list's own. The
// lookups answer 0 or null instead of raising; the edits raise their failure as a ComError.
class CRWLayoutsFace : public IZEPRWLayouts, public RWModelFace<CRWLayouts> {
public:
    using RWModelFace::RWModelFace;
    UnknownPtr Add() override;
    int32_t Count() override;
    std::shared_ptr<IZEPIterator> GetIterator() override;
    UnknownPtr Import(const std::string& beforeID, const UnknownPtr& browsingContext) override;
    UnknownPtr Insert(const std::string& id) override;
    UnknownPtr Item(const std::string& id) override;
    void MoveAfter(const std::string& id, const std::string& targetID) override;
    void MoveBefore(const std::string& id, const std::string& targetID) override;
    void MoveLeft(const std::string& id) override;
    void MoveRight(const std::string& id) override;
    void Remove(const std::string& id) override;

private:
    // Runs the list's edit `edit(layouts, errorInfo, status)` under the member's trace, raising
    // its failure to the host.
    template <class Body>
    void Edit(const char* procedure, Body&& edit);
    // The layout's host face, or nothing for no layout.
    static UnknownPtr HostLayout(const std::shared_ptr<CRWLayout>& layout);
};

}  // namespace rw
