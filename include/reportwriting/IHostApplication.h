#pragma once

#include <cstdint>
#include <memory>

#include "reportwriting/IColor.h"
#include "reportwriting/IKeyedObjectTree.h"
#include "reportwriting/INameValueList.h"
#include "reportwriting/IObserverRegistry.h"
#include "reportwriting/IUndoManager.h"
#include "reportwriting/IUnknown.h"

namespace rw {

// Makes the service objects of the host, each new and empty.
class IHostServices : public virtual IUnknown {
public:
    // `options` is always 0.
    virtual std::shared_ptr<IKeyedObjectTree> NewKeyedObjectTree(int32_t options) = 0;
    // A manager of its own for each document that asks.
    virtual std::shared_ptr<IUndoManager> UndoManager() = 0;
    virtual std::shared_ptr<IObserverRegistry> NewObserverRegistry() = 0;
    // `params` may be null.
    virtual std::shared_ptr<IEvent> NewEvent(int32_t eventId,
                                             const std::shared_ptr<INameValueList>& params) = 0;
    virtual std::shared_ptr<IObjectList> NewObjectList() = 0;
    virtual std::shared_ptr<IColor> NewColor() = 0;
};

// The host designer application as the library sees it.
class IHostApplication : public virtual IUnknown {
public:
    virtual std::shared_ptr<IHostServices> Services() = 0;
};

}  // namespace rw
