#include "formatting/CRWDefaultsFace.h"

#include <utility>

#include "core/CRWDocument.h"
#include "core/modRWErrorTrap.h"
#include "formatting/CRWDefaults.h"
#include "reportwriting/server/IServerObject.h"
#include "tracking/RWHostEdit.h"

namespace rw {

namespace {

// Runs `call` on the document's defaults, which stay alive for the call, and raises a status 3
// to the host.
template <class Call>
std::shared_ptr<IFormatObject> Forward(const std::weak_ptr<CRWDocument>& weak, Call&& call) {
    return HostPlain([&] {
        const auto document = weak.lock();
        if (!document) throw RWError::MissingObject("document");
        const auto defaults = document->Defaults();
        if (!defaults) throw RWError::MissingObject("defaults of the document");
        std::shared_ptr<IFormatObject> format;
        RWHostEdit(document.get(), [&] {
            HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { call(*defaults, format, errorInfo, status); });
        });
        return format;
    });
}

}  // namespace

CRWDefaultsFace::CRWDefaultsFace(std::weak_ptr<CRWDocument> document) : document_(std::move(document)) {}

std::shared_ptr<IFormatObject> CRWDefaultsFace::GetFieldDefaults(int32_t fieldType) {
    return Forward(document_, [&](CRWDefaults& defaults, std::shared_ptr<IFormatObject>& format,
                                  ErrorInfoPtr& errorInfo, RWStatus& status) {
        defaults.GetFieldDefaults(fieldType, format, errorInfo, status);
    });
}

std::shared_ptr<IFormatObject> CRWDefaultsFace::GetSubsectionDefaults() {
    return Forward(document_, [](CRWDefaults& defaults, std::shared_ptr<IFormatObject>& format,
                                 ErrorInfoPtr& errorInfo, RWStatus& status) {
        defaults.GetSubsectionDefaults(format, errorInfo, status);
    });
}

}  // namespace rw
