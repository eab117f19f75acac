/*
 * Builds each service object on request and hands it over in shared ownership. Nothing is kept
 * here, so two calls give two independent objects.
 */
#include "platform/host/CHostServices.h"

#include "platform/host/CColor.h"
#include "platform/host/CEntryList.h"
#include "platform/host/CEvent.h"
#include "platform/host/CKeyedObjectTree.h"
#include "platform/host/CObserverRegistry.h"
#include "platform/host/CUndoManager.h"

namespace rw {

// The options are ignored: every tree starts out the same.
std::shared_ptr<IKeyedObjectTree> CHostServices::NewKeyedObjectTree(int32_t) {
    return std::make_shared<CKeyedObjectTree>();
}

// Makes a new manager on each call, so a caller that needs the same one again must hold on to it.
std::shared_ptr<IUndoManager> CHostServices::UndoManager() {
    return std::make_shared<CUndoManager>();
}

std::shared_ptr<IObserverRegistry> CHostServices::NewObserverRegistry() {
    return std::make_shared<CObserverRegistry>();
}

std::shared_ptr<IEvent> CHostServices::NewEvent(int32_t eventId,
                                                const std::shared_ptr<INameValueList>& params) {
    return std::make_shared<CEvent>(eventId, params);
}

std::shared_ptr<IObjectList> CHostServices::NewObjectList() {
    return std::make_shared<CObjectList>();
}

std::shared_ptr<IColor> CHostServices::NewColor() { return std::make_shared<CColor>(); }

}  // namespace rw
