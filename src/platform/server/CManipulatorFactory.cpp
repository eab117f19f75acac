/*
 * Unwraps an instance to the server's own CDocumentInstance and builds a new manipulator on each
 * call over that instance's definition; the mode and the folder are ignored.
 */
#include "platform/server/CManipulatorFactory.h"

#include "platform/server/CDocumentInstance.h"
#include "platform/server/CDocumentManipulator.h"
#include "platform/server/ServerCommon.h"

namespace rw::server {

std::shared_ptr<IDocumentManipulator4> CManipulatorFactory::CreateManipulator(
    const std::shared_ptr<IManipulableInstance>& instance, int32_t, const std::shared_ptr<IFolder>&) {
    auto own = OwnObject<CDocumentInstance>(instance, "document instance");
    return std::make_shared<CDocumentManipulator>(own->OwnDefinition());
}

}  // namespace rw::server
