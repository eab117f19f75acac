#include "core/modCommonFunctions.h"

#include "core/RWRuntime.h"
#include "core/modRWErrorTrap.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"

namespace rw {

namespace {
constexpr const char* kModule = "modCommonFunctions";
}

bool InitLoggingAndMessaging(RWRuntime& runtime, const std::string& componentName,
                             const std::string& initText, ErrorInfoPtr& errorInfo) {
    bool ready = false;
    Trapped(kModule, "InitLoggingAndMessaging", errorInfo, [&] {
        RWStatus status = RWStatus::Failed;
        runtime.MessageService()->Initialize(initText, Variant(int16_t{0}), errorInfo, status);
        if (status == RWStatus::Failed) return RWStatus::Failed;

        auto& logger = runtime.Logger();
        if (!logger) logger = CreateComponent<ILogger>(clsid::Logger);
        logger->Initialize(componentName, Variant(int32_t{0}));

        auto& formatter = runtime.Formatter();
        if (!formatter) {
            formatter = CreateComponent<IMessageFormatter>(clsid::MessageFormatter);
            formatter->Initialize(initText);
        }
        ready = true;
        return RWStatus::Done;
    });
    return ready;
}

}  // namespace rw
