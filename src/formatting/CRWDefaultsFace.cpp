/*
 * Passes the host's two requests for default formatting on to the document's CRWDefaults, both
 * through Forward, which finds the defaults afresh, runs the member as one host call and returns
 * the format object that it set.
 */
#include "formatting/CRWDefaultsFace.h"

#include <utility>

#include "core/CRWDocument.h"
#include "core/modRWErrorTrap.h"
#include "formatting/CRWDefaults.h"
#include "reportwriting/server/IServerObject.h"
#include "tracking/RWHostEdit.h"

namespace rw {

CRWDefaultsFace::CRWDefaultsFace(std::weak_ptr<CRWDocument> document) : RWDoorway(std::move(document)) {}

template <class Call>
std::shared_ptr<IFormatObject> CRWDefaultsFace::Forward(Call&& call) {
    return HostPlain([&] {
        return Enter([&](CRWDocument& document) {
            // Held in a local for the whole call, so the defaults outlive it even if the document
            // lets go of them meanwhile.
            const auto defaults = document.Defaults();
            if (!defaults) throw RWError::MissingObject("defaults of the document");
            // Stays null when the member succeeds without setting it, so the host gets null for an
            // HTML field.
            std::shared_ptr<IFormatObject> format;
            RWHostEdit(&document, [&] {
                HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { call(*defaults, format, errorInfo, status); });
            });
            return format;
        });
    });
}

std::shared_ptr<IFormatObject> CRWDefaultsFace::GetFieldDefaults(int32_t fieldType) {
    return Forward([&](CRWDefaults& defaults, std::shared_ptr<IFormatObject>& format,
                                  ErrorInfoPtr& errorInfo, RWStatus& status) {
        defaults.GetFieldDefaults(fieldType, format, errorInfo, status);
    });
}

std::shared_ptr<IFormatObject> CRWDefaultsFace::GetSubsectionDefaults() {
    return Forward([](CRWDefaults& defaults, std::shared_ptr<IFormatObject>& format,
                                 ErrorInfoPtr& errorInfo, RWStatus& status) {
        defaults.GetSubsectionDefaults(format, errorInfo, status);
    });
}

}  // namespace rw
