/*
 * Carries the host's calls to the properties of a live document. Every call passes through
 * Forward, which enters the document, fetches its properties anew and runs the call as a host
 * edit, so nothing is cached here between calls. Getters and setters raise their failures
 * directly, while changes by id report through an error and status pair that HostCall supplies.
 * Styles and property lists go through the same route.
 */
#include "formatting/CRWDocumentPropertiesFace.h"

#include <utility>

#include "core/CRWDocument.h"
#include "core/modRWErrorTrap.h"
#include "formatting/CRWDocumentProperties.h"
#include "properties/CRWPropValues.h"
#include "reportwriting/server/IServerObject.h"
#include "tracking/RWHostEdit.h"

namespace rw {

CRWDocumentPropertiesFace::CRWDocumentPropertiesFace(std::weak_ptr<CRWDocument> document)
    : RWDoorway(std::move(document)) {}

// HostPlain is outermost, so a failure to enter the document, missing properties and an error from
// `call` itself all leave by the same way. Getters run inside RWHostEdit too, as they share this
// path.
template <class Call>
auto CRWDocumentPropertiesFace::Forward(Call&& call) {
    return HostPlain([&] {
        return Enter([&](CRWDocument& document) {
            const auto properties = document.Properties();
            if (!properties) throw RWError::MissingObject("properties of the document");
            return RWHostEdit(&document, [&] { return call(*properties); });
        });
    });
}

#define RW_DOCUMENT_FACE_PAIR(Type, Name)                                                    \
    Type CRWDocumentPropertiesFace::Name() {                                                 \
        return Forward([](CRWDocumentProperties& properties) { return properties.Name(); }); \
    }                                                                                        \
    void CRWDocumentPropertiesFace::Set##Name(Type value) {                                  \
        Forward([&](CRWDocumentProperties& properties) { properties.Set##Name(std::move(value)); }); \
    }
RW_ZEPRW_DOCUMENT_PROPERTIES(RW_DOCUMENT_FACE_PAIR)
#undef RW_DOCUMENT_FACE_PAIR

void CRWDocumentPropertiesFace::ChangeProperty(int32_t propertyId, const Variant& value) {
    Forward([&](CRWDocumentProperties& properties) {
        HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) {
            properties.ChangeProperty(propertyId, value, errorInfo, status);
        });
    });
}

// The empty caption makes the undo step take the properties' own default, "Format Document".
void CRWDocumentPropertiesFace::ChangeProperties(const std::shared_ptr<IZEPRWPropValues>& values) {
    ChangeProperties2(values, {});
}

void CRWDocumentPropertiesFace::ChangeProperties2(const std::shared_ptr<IZEPRWPropValues>& values,
                                                  const std::string& caption) {
    Forward([&](CRWDocumentProperties& properties) {
        // A list of another make is refused before anything changes.
        const auto own = CRWPropValues::FromHost(values);
        HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) {
            properties.ChangeProperties(own, caption, errorInfo, status);
        });
    });
}

std::shared_ptr<IServerObject> CRWDocumentPropertiesFace::DefaultGridStyle() {
    return Forward([](CRWDocumentProperties& properties) { return properties.DefaultGridStyle(); });
}

void CRWDocumentPropertiesFace::SetDefaultGridStyle(const std::shared_ptr<IServerObject>& style) {
    Forward([&](CRWDocumentProperties& properties) { properties.SetDefaultGridStyle(style); });
}

// Read from the style itself, so there is nothing to read without one.
std::string CRWDocumentPropertiesFace::DefaultGridStyleID() {
    return Forward([](CRWDocumentProperties& properties) {
        const auto style = properties.DefaultGridStyle();
        // Checked before the ID is read, because a document may have no default grid style and the
        // pointer is then null.
        if (!style) throw RWError::MissingObject("default grid style");
        return style->ID();
    });
}

}  // namespace rw
