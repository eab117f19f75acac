/*
 * Declares a factory without fields, so one instance can serve any number of callers and what it
 * makes does not depend on earlier calls.
 */
#pragma once

#include "reportwriting/IHostApplication.h"

namespace rw {

// Makes the default service objects of this folder.
class CHostServices : public IHostServices {
public:
    std::shared_ptr<IKeyedObjectTree> NewKeyedObjectTree(int32_t options) override;
    std::shared_ptr<IUndoManager> UndoManager() override;
    std::shared_ptr<IObserverRegistry> NewObserverRegistry() override;
    std::shared_ptr<IEvent> NewEvent(int32_t eventId,
                                     const std::shared_ptr<INameValueList>& params) override;
    std::shared_ptr<IObjectList> NewObjectList() override;
    std::shared_ptr<IColor> NewColor() override;
};

}  // namespace rw
