/*
 * Carries an event's number and its parameter list, both set once at construction; the list is
 * shared, so later changes to its entries show here.
 */
#pragma once

#include "reportwriting/IObserverRegistry.h"

namespace rw {

class CEvent : public IEvent {
public:
    CEvent(int32_t eventId, std::shared_ptr<INameValueList> params)
        : eventId_(eventId), params_(std::move(params)) {}

    int32_t EventId() override { return eventId_; }
    std::shared_ptr<INameValueList> Params() override { return params_; }

private:
    int32_t eventId_;
    std::shared_ptr<INameValueList> params_;
};

}  // namespace rw
