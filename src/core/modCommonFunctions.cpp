#include "core/modCommonFunctions.h"

#include "core/RWRuntime.h"
#include "core/modRWErrorTrap.h"
#include "platform/forms/CForm.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/IHelpViewer.h"
#include "reportwriting/IMeasurementSetting.h"
#include "reportwriting/server/IPromptObject.h"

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

// ---- Names, server errors, server objects, collections, dialog set-up and help ----

namespace rw {

namespace {

constexpr size_t kLongestName = 250;

// Length as the platform counted it: UTF-16 code units, two for a character beyond the BMP.
size_t Utf16Length(const std::string& text) {
    size_t units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80) ++units;  // a lead byte or an ASCII character
        if ((byte & 0xF8) == 0xF0) ++units;  // a four-byte sequence needs a surrogate pair
    }
    return units;
}

bool IsBlanksOnly(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

struct ServerErrorKind {
    uint32_t result;
    int32_t kind;
};

constexpr ServerErrorKind kServerErrorKinds[] = {
    {0x8000399B, 1}, {0x80043017, 1}, {0x800430A5, 1}, {0x80043303, 1},
    {0x80043312, 1}, {0x80043705, 1}, {0x80041B0D, 2}, {0x80041B16, 2},
    {0x80041F44, 3}, {0x80043004, 4}, {0x80043018, 4}, {0x80043027, 4},
};

constexpr int32_t kEmbeddedFlag = 0x8000;
constexpr int32_t kOptionButtonStyle = 0x400;

}  // namespace

int32_t ValidateName(const std::string& name) {
    int32_t code = 0;
    ReportAndSwallow(kModule, "ValidateName", 0, [&] {
        if (Utf16Length(name) > kLongestName) {
            code = 3;
        } else if (IsBlanksOnly(name)) {
            code = 1;
        } else if (name.find_first_of("\\\"[]") != std::string::npos) {
            code = 2;
        }
        return 0;
    });
    return code;
}

int32_t ClassifyServerError(const int32_t& errorNumber) {
    for (const auto& row : kServerErrorKinds) {
        if (row.result == uint32_t(errorNumber)) return row.kind;
    }
    return 0;
}

bool IsEmbedded(const std::shared_ptr<IServerObject>& serverObject) {
    return TracedReportAndSwallow(kModule, "IsEmbedded", false, [&] {
        return serverObject && (serverObject->Flags() & kEmbeddedFlag) != 0;
    });
}

bool IsPromptActive(const UnknownPtr& object) {
    return TracedReportAndSwallow(kModule, "IsPromptActive", false, [&] {
        if (!object) return false;
        const auto prompt = QueryInterface<IPromptObject>(object);
        return !prompt || !prompt->Inactive();
    });
}

bool DoesKeyExistInCollection(const KeyedCollection& collection, const Variant& key) {
    // The lookup's failure is the answer: the key is not there.
    return TracedSilently(kModule, "DoesKeyExistInCollection", false, [&] {
        if (collection.Count() == 0) return false;
        collection.Item(key);
        return true;
    });
}

void SetStandarProperties(const std::shared_ptr<CForm>& form, const std::string&, int32_t) {
    ReportAndSwallow(kModule, "SetStandarProperties", 0, [&] {
        if (!form) throw RWError::MissingObject("form");
        Variant first = int32_t{0}, second = int32_t{0}, third;
        RWRuntime::Current()->MessageService()->PrepareForm(form, first, second, third);
        AddOptionButtonStyle(form, kOptionButtonStyle);
        return 0;
    });
}

void AddOptionButtonStyle(const std::shared_ptr<CForm>& form, int32_t style) {
    if (!form) return;
    for (const auto& control : form->Controls()) {
        if (control && control->Kind() == ControlKind::OptionButton) AddWindowStyle(control, style);
    }
}

void AddWindowStyle(const std::shared_ptr<CControl>& control, int32_t style) {
    if (!control) return;
    control->SetWindowStyle(control->WindowStyle() | style);
}

void ShowHelpTopic(int64_t windowHandle, const std::string& helpFile, int32_t command,
                   int32_t topic) {
    TrapSilently(0, [&] {
        if (const auto logger = RWRuntime::Current()->Logger()) {
            std::vector<Variant> inserts{helpFile, topic};
            logger->Log(loglevel::Error, "[Help File: %1][Help Topic: %2]", inserts);
        }
        return 0;
    });
    TrapSilently(false, [&] {
        return CreateComponent<IHelpViewer>(clsid::HelpViewer)
            ->ShowHelp(windowHandle, helpFile, command, topic);
    });
}

int32_t GetMeasurementSystem() {
    const auto setting = CreateComponent<IMeasurementSetting>(clsid::MeasurementSetting);
    if (!setting) throw RWError::MissingObject("measurement setting");
    return Variant(setting->Value().value_or("0")).ToLong();
}

// ---- Templates of grid/graphs ----

RWStatus GetNewTemplateObject(const std::shared_ptr<IServerSession>& session,
                              std::shared_ptr<IServerObjectList>& templateUnits,
                              const std::shared_ptr<IServerObject>& templateObject,
                              const std::shared_ptr<IServerObject>&, bool, ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kModule, "GetNewTemplateObject", errorInfo, status, [&] {
        RWRequire(session, "server session");
        RWRequire(templateUnits, "template units");
        RWRequire(templateObject, "template");
        return RWStatus::Done;
    });
    return status;
}

}  // namespace rw
