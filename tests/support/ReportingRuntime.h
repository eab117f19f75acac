#pragma once

#include <memory>

#include "platform/messaging/CErrorHandler.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "support/FreshRuntime.h"

namespace rw::test {

// A fresh runtime whose error reporter keeps every report, so tests can see what was reported.
class ReportingRuntime : public FreshRuntime {
protected:
    std::shared_ptr<CErrorHandler> reporter = std::make_shared<CErrorHandler>();
    ScopedComponent reporterComponent{clsid::ErrorHandler, [this] { return reporter; }};
};

}  // namespace rw::test
