#pragma once

#include <cstdint>
#include <memory>

#include "core/TerminateMode.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;
class IFormatObject;

// The document's default formatting of new fields and subsections, kept in the server
// definition's default objects. The members stay virtual so that tests can stand in for it.
class CRWDefaults : public virtual IUnknown {
public:
    // Keeps the document. Status 3 with `errorInfo` on failure.
    virtual void Construct(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Writes the library's default formatting into the server definition's default objects.
    // Status 3 with `errorInfo` when the document or its definition is missing; a value the
    // server refuses is reported and the others are still written.
    virtual void Initialize(ErrorInfoPtr& errorInfo, RWStatus& status);
    // The definition's default subsection format (default object of kind 7) itself, so that
    // writes into it change the definition's defaults. Status 3 with `errorInfo` when the
    // document or its definition is missing.
    virtual void GetSubsectionDefaults(std::shared_ptr<IFormatObject>& format, ErrorInfoPtr& errorInfo,
                                       RWStatus& status);
    // The definition's default format object of a field kind, itself. Status 3 with `errorInfo`
    // for a kind without defaults (HTML, a code outside 1-9) or when the document or its
    // definition is missing.
    virtual void GetFieldDefaults(int32_t fieldType, std::shared_ptr<IFormatObject>& format, ErrorInfoPtr& errorInfo,
                                  RWStatus& status);
    // Releases the document. Never raises.
    virtual void Terminate(TerminateMode) { document_ = nullptr; }

private:
    CRWDocument* document_ = nullptr;  // the document owns its defaults
};

}  // namespace rw
