#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/KeyedCollection.h"
#include "reportwriting/Variant.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/server/IAttributeForms.h"
#include "reportwriting/server/IServerObject.h"
#include "reportwriting/server/ISearch.h"
#include "reportwriting/server/IServerSession.h"

namespace rw {

class RWRuntime;
class CForm;
class CControl;

// Initialises the message service and then creates and initialises the logger and the formatter
// of `runtime`. False, with the logger and formatter left as they were, when the message service
// reports failure; false with `errorInfo` set when anything else fails.
bool InitLoggingAndMessaging(RWRuntime& runtime, const std::string& componentName,
                             const std::string& initText, ErrorInfoPtr& errorInfo);

// The system's measurement setting: 0 metric, 1 US, or the number the system keeps. A missing
// setting reads as "0" (metric). Raises 13 when the setting is not a number, and whatever the
// setting's provider raises; nothing is trapped.
int32_t GetMeasurementSystem();

// ---- Names, server errors, server objects, collections, dialog set-up and help ----

// Whether a name typed by the user can be stored: 0 yes; 1 empty or blanks only; 2 holds a
// backslash, a double quote, "[" or "]"; 3 longer than 250 characters (counted as UTF-16 code
// units), checked first. A failure is reported and answers the code reached, 0 at first.
int32_t ValidateName(const std::string& name);

// How the dialogs present a server error, by its result code: kinds 1-4, 0 for any other code.
int32_t ClassifyServerError(const int32_t& errorNumber);

// Whether the server object is embedded (flag 0x8000); false for null. A failure is reported and
// answers false.
bool IsEmbedded(const std::shared_ptr<IServerObject>& serverObject);

// False for null; true for an object that is no prompt (IPromptObject); for a prompt, whether it
// is active.
// A failure is reported and answers false.
bool IsPromptActive(const UnknownPtr& object);

// Whether `collection` holds an item under `key` (a text key, or a position). Never fails.
bool DoesKeyExistInCollection(const KeyedCollection& collection, const Variant& key);

// The set-up every dialog of the library gives its form when it loads: the message service's
// standard properties, then the option-button style 0x400 on its option buttons. `caption` and
// `mode` are not used. A failure is reported.
void SetStandarProperties(const std::shared_ptr<CForm>& form, const std::string& caption,
                          int32_t mode);
// Adds `style` to the window style of every option button of `form`; failures are ignored.
void AddOptionButtonStyle(const std::shared_ptr<CForm>& form, int32_t style);
// Adds `style` to the window style of `control`; failures are ignored.
void AddWindowStyle(const std::shared_ptr<CControl>& control, int32_t style);

// Logs the help file and topic at level 1, then asks the help viewer to show the topic. Nothing
// reaches the caller: a viewer that cannot be made or fails is ignored.
void ShowHelpTopic(int64_t windowHandle, const std::string& helpFile, int32_t command,
                   int32_t topic);

// ---- Templates of grid/graphs ----

// The grid autostyles a project offers: those of folder 51 (subtype 1536), then those of folder 61
// (type 6) whose flag bit 0 is set, each folder when asked for. A folder the server lacks is
// skipped without an error. `result` is a new collection (type 40); status 3 with `errorInfo` when
// the server fails, what was found before staying in it.
RWStatus GetAutoStylesCollection(const std::shared_ptr<IServerSession>& session,
                                 std::shared_ptr<IServerObjectCollection>& result, ErrorInfoPtr& errorInfo,
                                 bool includeFolder51, bool includeFolder61);

// The working-set objects of a dataset's report that its template shows, in working-set order:
// custom groups (257), attributes (3072) and consolidations (12032) on the template, and metrics
// (1024) on it whose metric flag is off; embedded objects never. `result` is always a new list;
// status 3 with `errorInfo` when the server fails, the list holding what was found before.
RWStatus GetDatasetUnits(const std::shared_ptr<IServerSession>& session,
                         const std::shared_ptr<IServerObject>& dataSource,
                         std::shared_ptr<IServerObjectList>& result, ErrorInfoPtr& errorInfo);

// The server objects the units of a template stand for, in unit order and metric order within the
// metrics unit; an active prompt gives its origin. `result` is always a new list; status 3 with
// `errorInfo` when a unit cannot be read.
RWStatus GetTemplateUnitObjects(std::shared_ptr<IServerObjectList>& result,
                                const std::shared_ptr<IReportTemplate>& units, ErrorInfoPtr& errorInfo);

// Whether the list holds an object of the object's ID. Never fails: any error counts as absence.
bool IsOnTemplate(const std::shared_ptr<IServerObjectList>& list, const std::shared_ptr<IServerObject>& object);

// Fills a grid/graph's new template from `source`, a dataset's data source (its units) or a server
// object list, then applies `defaultStyle` (null: none). Attributes, dimensions, custom groups and
// consolidations get a unit each on the unit axis, all metrics one metrics unit; other objects are
// skipped. Any other source, null included: status 3, error -2147221503, the template untouched.
// A server failure: status 3 with `errorInfo`, the units added before it staying.
RWStatus GetNewTemplateObject(const std::shared_ptr<IServerSession>& session, const UnknownPtr& source,
                              const std::shared_ptr<IServerObject>& templateObject,
                              const std::shared_ptr<IServerObject>& defaultStyle, ErrorInfoPtr& errorInfo);

}  // namespace rw
