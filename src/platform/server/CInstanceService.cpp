/*
 * Unwraps the definition to the server's own CDocumentDefinition, refuses a deleted one with
 * ObjectNotFound, and passes its share of ownership to a new CDocumentInstance, so no instance
 * starts on a deleted definition.
 */
#include "platform/server/CInstanceService.h"

#include "platform/server/CDocumentInstance.h"
#include "platform/server/ServerCommon.h"

namespace rw::server {

std::shared_ptr<IDocumentInstance> CInstanceService::CreateInstance(
    const std::shared_ptr<IDefinitionSource>& definition, const std::shared_ptr<IServerObject>&,
    int32_t, const std::shared_ptr<IFolder>&) {
    auto own = OwnObject<CDocumentDefinition>(definition, "document definition");
    if (own->Deleted()) Fail(failures::ObjectNotFound, "The definition " + own->ID() + " was deleted");
    return std::make_shared<CDocumentInstance>(std::move(own));
}

}  // namespace rw::server
