#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocumentFace;
class RWRuntime;

// The document: owner of every part of one report document.
class CRWDocument : public std::enable_shared_from_this<CRWDocument> {
public:
    static std::shared_ptr<CRWDocument> Create();
    ~CRWDocument();

    // Gives the document its ID and creates its parts, stopping at the first part that fails.
    void Construct(const UnknownPtr& parent, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Tears the document down. Idempotent; also run by the destructor.
    void Terminate();

    const std::string& ID() const { return id_; }
    // The next object ID of this document: "R" and a counter that never goes back.
    std::string NextID();

    // The one face the host holds; the same object for as long as the host keeps it.
    std::shared_ptr<CRWDocumentFace> Face();

private:
    CRWDocument();

    std::shared_ptr<RWRuntime> runtime_;
    std::weak_ptr<IUnknown> parent_;
    std::weak_ptr<CRWDocumentFace> face_;
    std::string id_;
    int64_t lastId_ = 0;
    bool terminated_ = false;
};

}  // namespace rw
