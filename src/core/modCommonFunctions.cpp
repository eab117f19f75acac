/*
 * Gathers free functions that start a runtime's services, check names, classify server errors,
 * prepare dialogs and fill grid/graph templates. Most bodies run inside a trap, which turns a
 * failure into a status, a fallback answer or a report; GetMeasurementSystem lets its failures
 * through. Template filling is a chain: GetNewTemplateObject takes a ready list or has
 * GetDatasetUnits build one, and that function filters the working set against the list from
 * GetTemplateUnitObjects. No state is kept here between calls, as the logger, formatter and
 * message service live in the runtime.
 */
#include "core/modCommonFunctions.h"

#include "core/RWRuntime.h"
#include "core/modRWErrorTrap.h"
#include "platform/com/ServiceCall.h"
#include "platform/forms/CForm.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/IHelpViewer.h"
#include "reportwriting/IMeasurementSetting.h"
#include "reportwriting/server/IAutostyle.h"
#include "reportwriting/server/IPromptObject.h"
#include "reportwriting/server/IServerSession.h"

namespace rw {

namespace {
constexpr const char* kModule = "modCommonFunctions";
}

// The message service must come first, since its failure has to end the set-up before the logger
// or formatter is touched. The result turns true only after the last step, so leaving the body
// early at any point answers false.
bool InitLoggingAndMessaging(RWRuntime& runtime, const std::string& componentName,
                             const std::string& initText, ErrorInfoPtr& errorInfo) {
    bool ready = false;
    Trapped(kModule, "InitLoggingAndMessaging", errorInfo, [&] {
        RWStatus status = RWStatus::Failed;
        runtime.MessageService()->Initialize(initText, Variant(int16_t{0}), errorInfo, status);
        if (status == RWStatus::Failed) return RWStatus::Failed;

        // This is a reference to the runtime's own slot, so a logger created below is installed at
        // once and stays there even if its Initialize fails. An existing logger is kept but
        // initialised again.
        auto& logger = runtime.Logger();
        // The guard lasts to the end of the body. While it is alive TraceScope writes no lines,
        // which keeps the logger from being called inside itself.
        const ServiceCall logging(service::Logger);
        if (!logger) logger = CreateComponent<ILogger>(clsid::Logger);
        logger->Initialize(componentName, Variant(int32_t{0}));

        auto& formatter = runtime.Formatter();
        // Unlike the logger, a formatter that is already present is left alone and not initialised
        // a second time.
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

// An empty text counts as blanks too, since the search finds nothing in it. Only the space
// character is a blank here: a single tab makes the answer false.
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

// The tests run from length to blanks to characters and the first match wins, so 251 spaces give 3
// and not 1. A name of 126 four-byte characters is 252 units and also gives 3. The code is held
// outside the trapped body, whose own return value is not used.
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
        // The table holds unsigned codes while callers pass signed ones, so the number is
        // converted before comparing: -2147214579 becomes 0x80041B0D and answers 2.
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
        // An object without the prompt interface counts as active. ShownObject relies on this
        // answer and then needs an IUnitPrompt from the same object.
        return !prompt || !prompt->Inactive();
    });
}

bool DoesKeyExistInCollection(const KeyedCollection& collection, const Variant& key) {
    // The lookup's failure is the answer: the key is not there.
    return TracedSilently(kModule, "DoesKeyExistInCollection", false, [&] {
        // An empty collection is answered without a lookup, which spares the cost of a failure
        // raised and swallowed.
        if (collection.Count() == 0) return false;
        collection.Item(key);
        return true;
    });
}

void SetStandarProperties(const std::shared_ptr<CForm>& form, const std::string&, int32_t) {
    ReportAndSwallow(kModule, "SetStandarProperties", 0, [&] {
        // Thrown inside the trap, so a null form ends up as a report and not as an exception in
        // the dialog that is loading.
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
    // The bits are added with OR, so existing styles survive and a repeated call changes nothing:
    // 0x3 with 0x400 gives 0x403, and stays so.
    control->SetWindowStyle(control->WindowStyle() | style);
}

// Logging and showing have separate traps, so a logger that fails does not keep the topic from
// being shown. The logger's guard also ends with the first trap, before the viewer starts.
void ShowHelpTopic(int64_t windowHandle, const std::string& helpFile, int32_t command,
                   int32_t topic) {
    TrapSilently(0, [&] {
        const ServiceCall logging(service::Logger);
        if (const auto logger = RWRuntime::Current()->Logger()) {
            std::vector<Variant> inserts{helpFile, topic};
            logger->Log(loglevel::Error, "[Help File: %1][Help Topic: %2]", inserts);
        }
        return 0;
    });
    TrapSilently(false, [&] {
        const ServiceCall running(service::HelpViewer);
        return CreateComponent<IHelpViewer>(clsid::HelpViewer)
            ->ShowHelp(windowHandle, helpFile, command, topic);
    });
}

int32_t GetMeasurementSystem() {
    const auto value = ServiceCall::Run(service::MeasurementSetting, [] {
        const auto setting = CreateComponent<IMeasurementSetting>(clsid::MeasurementSetting);
        if (!setting) throw RWError::MissingObject("measurement setting");
        return setting->Value();
    });
    // The setting is kept as text, so "1" becomes 1 here. This conversion is outside any trap, and
    // a text that is no number raises to the caller.
    return Variant(value.value_or("0")).ToLong();
}

// ---- Templates of grid/graphs ----

namespace {

// The subtraction is done in 64 bits and gives -2147221503, which fits the signed 32-bit error
// number.
constexpr int32_t kInvalidTemplateSource = static_cast<int32_t>(0x80040001 - 0x100000000LL);

// The server subtypes a dataset's unit list takes.
constexpr int32_t kSubtypeCustomGroup = 257;
constexpr int32_t kSubtypeMetric = 1024;
constexpr int32_t kSubtypeAttribute = 3072;
constexpr int32_t kSubtypeConsolidation = 12032;
// The same bit as kEmbeddedFlag, but tested on ExtendedFlags, where IsEmbedded looks at Flags.
constexpr int32_t kEmbeddedObject = 0x8000;  // bit of ExtendedFlags

// The template unit each source object type gets.
struct TemplateUnitRow {
    int32_t objectType;
    int32_t unitKind;
    bool metricsAxis;
};
// The unit kinds written from this table are the ones AddUnitObjects reads back, so a change to a
// kind has to be made in both places.
constexpr TemplateUnitRow kTemplateUnitRows[] = {
    {12, 1, false},  // attribute
    {14, 2, false},  // dimension
    {4, 3, true},    // metric: all share the one metrics unit
    {1, 4, false},   // custom group
    {47, 5, false},  // consolidation
};

const TemplateUnitRow* TemplateUnitRowOf(int32_t objectType) {
    for (const auto& row : kTemplateUnitRows)
        if (row.objectType == objectType) return &row;
    return nullptr;
}

// Picks the object a unit stands for: the prompt's origin if the prompt is active, otherwise the
// unit's own object. A failure while testing the prompt answers false in IsPromptActive and so
// falls back to the unit's object.
std::shared_ptr<IServerObject> ShownObject(ITemplateUnitItem& item, bool promptable) {
    if (promptable && IsPromptActive(item.Prompt()))
        return RWRequire(QueryInterface<IUnitPrompt>(item.Prompt()), "prompt origin")->Origin();
    return item.ItemObject();
}

// Kind 3 holds a list of metrics, counted from 1, and adds one object for each; the other kinds
// from 1 to 5 hold a single object. Prompts are not consulted for kind 2. A kind outside 1 to 5
// adds nothing and is no error.
void AddUnitObjects(IServerObjectList& result, ITemplateUnitEntry& unit) {
    const int32_t kind = unit.UnitType();
    const auto details = unit.Details();
    if (kind == 3) {
        const auto metrics = RWRequire(QueryInterface<ITemplateUnitBase>(details), "metrics of the unit");
        for (int32_t position = 1; position <= metrics->Count(); ++position)
            result.Add(ShownObject(*RWRequire(metrics->Item(position), "metric of the unit"), true));
    } else if (kind >= 1 && kind <= 5) {
        const auto item = RWRequire(QueryInterface<ITemplateUnitItem>(details), "object of the unit");
        result.Add(ShownObject(*item, kind != 2));
    }
}

std::shared_ptr<IServerObjectList> NewServerObjectList() {
    return CreateComponent<IServerObjectList>(clsid::ServerObjectList);
}

}  // namespace

namespace {

constexpr int32_t kStyleFolder = 51;
constexpr int32_t kStyleSubtype = 1536;
constexpr int32_t kSharedStyleFolder = 61;
constexpr int32_t kStyleType = 6;
constexpr int32_t kSearchType = 39;
constexpr int32_t kSearchFlags = 0x20000;
constexpr int32_t kCollectionType = 40;
constexpr int32_t kStyleSourceOptionKind = 6;
constexpr int32_t kStyleSearchOption = 71;

// Adds to `result` the objects of `typeOrSubtype` in system folder `folderId` that `admit` lets in;
// a folder the server lacks adds nothing.
template <class Admit>
void AddFolderStyles(const std::shared_ptr<IServerSession>& session, int32_t folderId, int32_t typeOrSubtype,
                     IServerObjectCollection& result, Admit&& admit) {
    std::shared_ptr<IFolder> folder;
    // The lookup has its own error information, so a folder that is not found leaves the caller's
    // untouched.
    ErrorInfoPtr lookup;
    RWStatus found = RWStatus::Failed;
    RWRequire(RWRuntime::Current()->ErrorHandler(), "error handler")
        ->GetSystemFolder(session, folderId, folder, lookup, nullptr, found);
    if (found != RWStatus::Done) return;
    const auto search = RWRequire(QueryInterface<ISearch>(
                                      session->ObjectSource()->NewObject(kSearchType, kSearchFlags, nullptr)),
                                  "search");
    search->AddType(typeOrSubtype);
    search->SetFolder(folder);
    const auto source = QueryInterface<IAutostyleSource>(session);
    if (source && source->Kind() == kStyleSourceOptionKind) search->SetOption(kStyleSearchOption);
    // The search narrows by type and folder; `admit` then looks at each object found, for
    // conditions such as a flag bit that the search is not given.
    for (const auto& object : search->Execute())
        if (admit(*object)) result.Add(object, 0);
}

}  // namespace

RWStatus GetAutoStylesCollection(const std::shared_ptr<IServerSession>& session,
                                 std::shared_ptr<IServerObjectCollection>& result, ErrorInfoPtr& errorInfo,
                                 bool includeFolder51, bool includeFolder61) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kModule, "GetAutoStylesCollection", errorInfo, status, [&] {
        // The collection is handed out before any folder is searched, which is why a later failure
        // leaves the styles found so far with the caller.
        result = RWRequire(QueryInterface<IServerObjectCollection>(
                               RWRequire(RWRequire(session, "server session")->ObjectSource(), "object source")->NewObject(kCollectionType, 0, nullptr)),
                           "autostyle collection");
        if (includeFolder51)
            AddFolderStyles(session, kStyleFolder, kStyleSubtype, *result, [](IServerObject&) { return true; });
        // Shared styles pass only with flag bit 0 set: flags 5 are let in, flags 4 are not.
        if (includeFolder61)
            AddFolderStyles(session, kSharedStyleFolder, kStyleType, *result,
                            [](IServerObject& style) { return (style.Flags() & 1) != 0; });
        return RWStatus::Done;
    });
    return status;
}

RWStatus GetTemplateUnitObjects(std::shared_ptr<IServerObjectList>& result,
                                const std::shared_ptr<IReportTemplate>& units, ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kModule, "GetTemplateUnitObjects", errorInfo, status, [&] {
        result = NewServerObjectList();
        for (const auto& unit : RWRequire(units, "template units")->Units())
            AddUnitObjects(*result, *RWRequire(unit, "template unit"));
        return RWStatus::Done;
    });
    return status;
}

// Matches by ID, so another instance of the same object is found as well. The lookup may raise for
// an ID the list lacks, and the catch turns that into false.
bool IsOnTemplate(const std::shared_ptr<IServerObjectList>& list, const std::shared_ptr<IServerObject>& object) {
    try {
        return list && object && list->Item(Variant(object->ID())) != nullptr;
    } catch (...) {
        return false;
    }
}

// Opens a report on the data source, reads its working set through two interfaces, one for the
// template and one for the objects, and keeps the objects that pass the subtype filter and are on
// the template. The result follows the order of the working set, not that of the template.
RWStatus GetDatasetUnits(const std::shared_ptr<IServerSession>& session,
                         const std::shared_ptr<IServerObject>& dataSource,
                         std::shared_ptr<IServerObjectList>& result, ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kModule, "GetDatasetUnits", errorInfo, status, [&] {
        result = NewServerObjectList();
        const auto reports = RWRequire(RWRequire(session, "server session")->ReportDefinitionService(), "report source");
        const auto report = RWRequire(reports->NewInstance(RWRequire(dataSource, "data source"), nullptr, 0, nullptr),
                                      "dataset report");
        const auto forms = RWRequire(report->Workingset(), "working set");
        const auto workingSet = RWRequire(QueryInterface<IWorkingSetTemplate>(forms), "working set template");
        const auto objects = RWRequire(RWRequire(QueryInterface<IWorkingSet>(forms), "working set")->ObjectList(0, nullptr),
                                       "working set objects");
        std::shared_ptr<IServerObjectList> onTemplate;
        // The inner call has already filled `errorInfo`, so the failure is passed on without
        // raising a new error.
        if (GetTemplateUnitObjects(onTemplate, workingSet->WorkingSetTemplate(), errorInfo) == RWStatus::Failed)
            return RWStatus::Failed;
        for (int32_t position = 1; position <= objects->Count(); ++position) {
            const auto object = objects->Item(Variant(position));
            if ((object->ExtendedFlags() & kEmbeddedObject) != 0) continue;
            const int32_t subtype = object->Subtype();
            // The metric flag is asked for only when the subtype is 1024. A metric with the flag
            // set is left out even if the template shows it.
            const bool listed = subtype == kSubtypeCustomGroup || subtype == kSubtypeAttribute ||
                                subtype == kSubtypeConsolidation ||
                                (subtype == kSubtypeMetric && !workingSet->MetricFlag(object));
            if (listed && IsOnTemplate(onTemplate, object)) result->Add(object);
        }
        return RWStatus::Done;
    });
    return status;
}

// All source objects are gathered before the template is touched, so a bad source or a failed
// dataset read leaves it unchanged. From the first AddUnit on, nothing is undone if a later step
// fails.
RWStatus GetNewTemplateObject(const std::shared_ptr<IServerSession>& session, const UnknownPtr& source,
                              const std::shared_ptr<IServerObject>& templateObject,
                              const std::shared_ptr<IServerObject>& defaultStyle, ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kModule, "GetNewTemplateObject", errorInfo, status, [&] {
        std::shared_ptr<IServerObjectList> objects;
        // The dataset test comes first, so a source that offers both interfaces is read as a
        // dataset.
        if (QueryInterface<IDataSourceHandle>(source)) {
            if (GetDatasetUnits(session, QueryInterface<IServerObject>(source), objects, errorInfo) == RWStatus::Failed)
                return RWStatus::Failed;
        } else if (auto list = QueryInterface<IServerObjectList>(source)) {
            objects = std::move(list);
        } else {
            throw RWError(kInvalidTemplateSource, "Invalid parameter type for Template Source", "VKBReportWriterLib");
        }
        const auto axes = RWRequire(QueryInterface<ITemplateAxes>(templateObject), "template");
        // Made when the first metric turns up and shared by those after it. An attribute followed
        // by two metrics gives one unit of kind 1 and one of kind 3 holding both metrics; with no
        // metric the metrics axis gets no unit.
        std::shared_ptr<ITemplateUnitBase> metricsUnit;
        for (int32_t position = 1; position <= objects->Count(); ++position) {
            const auto object = objects->Item(Variant(position));
            const auto* row = TemplateUnitRowOf(RWRequire(object, "template source object")->Type());
            if (!row) continue;
            if (row->metricsAxis) {
                if (!metricsUnit)
                    metricsUnit = RWRequire(QueryInterface<ITemplateUnitBase>(
                                                RWRequire(axes->MetricsAxis()->AddUnit(row->unitKind, 0), "unit")->Details()),
                                            "metrics unit");
                metricsUnit->Add(object);
            } else {
                const auto unit = RWRequire(axes->UnitAxis()->AddUnit(row->unitKind, 0), "unit");
                RWRequire(QueryInterface<ITemplateUnitItem>(unit->Details()), "template unit")->SetItemObject(object);
            }
        }
        // The style comes last, when the template has all its units. If applying it fails, the
        // call reports failure but the units remain.
        if (defaultStyle)
            RWRequire(QueryInterface<IAutostyle>(defaultStyle), "grid autostyle")->ApplyToTemplate(templateObject);
        return RWStatus::Done;
    });
    return status;
}

}  // namespace rw
