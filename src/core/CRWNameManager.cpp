#include "core/CRWNameManager.h"

#include <array>
#include <charconv>
#include <limits>
#include <optional>

#include "core/CRWDocument.h"
#include "core/RWExactCast.h"
#include "core/RWRuntime.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "fields/CRWFields.h"
#include "fields/IRWField.h"
#include "formatting/CRWLayoutProperties.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutSubsections.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSubsection.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWNameManager";

// The message texts of the name prefixes, by RWFieldType; 0 is no kind.
constexpr int32_t kFieldPrefixTexts[] = {
    /* 0             */ 0,
    /* 1 grid/graph  */ 1201,
    /* 2 HTML        */ 7750,
    /* 3 image       */ 1202,
    /* 4 line        */ 1203,
    /* 5 panel       */ 10735,
    /* 6 panel stack */ 10736,
    /* 7 selector    */ 10678,
    /* 8 shape       */ 1205,
    /* 9 text        */ 2476,
};
constexpr int32_t kLayoutPrefixText = 1236;

void NextNumber(int32_t& counter) {
    if (counter == std::numeric_limits<int32_t>::max()) {
        throw RWError(errors::Overflow, "Overflow");
    }
    ++counter;
}

// The first name of `prefix()` and a number, from the counter's next number on, that is not
// taken. The names in scope are asked for after the first step of the counter, so each attempt
// costs one lookup however many names there are; none (a listing that failed) gives "". Each
// attempt writes its number into the same buffer after the prefix.
template <class NamesInScope, class Prefix>
std::string FreeName(int32_t& counter, NamesInScope&& namesInScope, Prefix&& prefix) {
    NextNumber(counter);
    const RWNamesInScope* taken = namesInScope();
    if (!taken) return {};
    std::string candidate;
    for (;; NextNumber(counter)) {
        candidate = prefix();
        std::array<char, 16> digits;
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), counter).ptr;
        candidate.append(digits.data(), end);
        if (!taken->Contains(candidate)) return candidate;
    }
}

// The walks meet objects of a few classes, each many times: the cast is learnt per class.
template <class Item>
std::shared_ptr<Item> CurrentAs(IZEPIterator& items, const char* what) {
    return RWRequire(QueryInterfaceByClass<Item>(items.Current()), what);
}

std::shared_ptr<IZEPIterator> WalkLayouts(CRWDocument& document) {
    return RWRequire(RWRequire(document.Layouts(), "layouts of the document")->GetIterator(),
                     "walk over the layouts");
}

// Hands the names of the fields the subsection holds directly to `add`; false when they cannot
// be listed.
template <class Add>
bool AddFieldNames(CRWSubsection& subsection, Add& add) {
    std::shared_ptr<CRWFieldsIterator> fields;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    RWRequire(subsection.Fields(), "fields of the subsection")
        ->GetIterator(0, fields, errorInfo, status);
    if (status == RWStatus::Failed) return false;
    RWRequire(fields, "walk over the fields");
    while (fields->MoveNext()) add(CurrentAs<IRWField>(*fields, "field")->Name());
    return true;
}

// Hands the names of the fields of the layout's flat subsection list, which leaves out hidden
// sections, to `add`; false when they cannot be listed.
template <class Add>
bool AddFieldNames(CRWLayout& layout, Add& add) {
    std::shared_ptr<CRWLayoutSubsectionsIterator> subsections;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    RWRequire(layout.Subsections(), "subsections of the layout")
        ->GetIterator(subsections, errorInfo, status);
    if (status == RWStatus::Failed) return false;
    RWRequire(subsections, "walk over the subsections");
    while (subsections->MoveNext()) {
        if (!AddFieldNames(*CurrentAs<CRWSubsection>(*subsections, "subsection"), add)) {
            return false;
        }
    }
    return true;
}

std::optional<RWNamesInScope> FieldNamesInScope(CRWDocument& document) {
    return RWNamesInScope::Gather([&](auto&& add) {
        const auto layouts = WalkLayouts(document);
        while (layouts->MoveNext()) {
            if (!AddFieldNames(*CurrentAs<CRWLayout>(*layouts, "layout"), add)) return false;
        }
        return true;
    });
}

std::optional<RWNamesInScope> LayoutNamesInScope(CRWDocument& document) {
    return RWNamesInScope::Gather([&](auto&& add) {
        const auto layouts = WalkLayouts(document);
        while (layouts->MoveNext()) {
            const auto layout = CurrentAs<CRWLayout>(*layouts, "layout");
            add(RWRequire(layout->Properties(), "layout properties")->Name());
        }
        return true;
    });
}

// The names gathered, gathering them first when there are none; null when they cannot be.
template <class Gather>
const RWNamesInScope* Gathered(std::optional<RWNamesInScope>& names, Gather&& gather) {
    if (!names) names = gather();
    return names ? &*names : nullptr;
}

// Applies a note to names that have been gathered; before that the walk will see the change.
template <class Change>
void IfGathered(std::optional<RWNamesInScope>& names, Change&& change) {
    if (names) change(*names);
}

// The manager's document; error 91 before Initialize.
CRWDocument& Owner(CRWDocument* document) {
    if (!document) throw RWError::MissingObject("document");
    return *document;
}

IMessageService& Messages() {
    return *RWRequire(RWRuntime::Current()->MessageService(), "message service");
}

}  // namespace

void CRWNameManager::Initialize(CRWDocument& document, ErrorInfoPtr& errorInfo,
                                RWStatus& status) {
    RunTraced(kClass, "Initialize", errorInfo, status, [&] {
        document_ = &document;
        for (size_t kind = 1; kind < prefixes_.size(); ++kind) {
            prefixes_[kind] = Messages().GetString(kFieldPrefixTexts[kind]);
        }
        return RWStatus::Done;
    });
}

std::string CRWNameManager::GetFieldName(int32_t fieldType) {
    return ReportAndSwallow(kClass, "GetFieldName", std::string(), [&] {
        if (fieldType < 1 || fieldType >= static_cast<int32_t>(counters_.size())) {
            throw RWError(errors::SubscriptOutOfRange,
                          "No field kind " + std::to_string(fieldType));
        }
        Owner(document_);
        const std::string& prefix = prefixes_[static_cast<size_t>(fieldType)];
        return FreeName(
            counters_[static_cast<size_t>(fieldType)], [&] { return FieldNames(); },
            [&]() -> const std::string& { return prefix; });
    });
}

std::string CRWNameManager::GetLayoutName() {
    return ReportAndSwallow(kClass, "GetLayoutName", std::string(), [&] {
        Owner(document_);
        // The prefix is read for every attempt, as the message service may answer anew.
        return FreeName(
            layoutCounter_, [&] { return LayoutNames(); },
            [] { return Messages().GetString(kLayoutPrefixText); });
    });
}

void CRWNameManager::Terminate(TerminateMode) {}

const RWNamesInScope* CRWNameManager::FieldNames() {
    return Gathered(fieldNames_, [&] { return FieldNamesInScope(Owner(document_)); });
}

const RWNamesInScope* CRWNameManager::LayoutNames() {
    return Gathered(layoutNames_, [&] { return LayoutNamesInScope(Owner(document_)); });
}

void CRWNameManager::NoteFieldAdded(const std::string& name) {
    IfGathered(fieldNames_, [&](RWNamesInScope& names) { names.Add(name); });
}

void CRWNameManager::NoteFieldRenamed(const std::string& oldName, const std::string& newName) {
    IfGathered(fieldNames_, [&](RWNamesInScope& names) { names.Rename(oldName, newName); });
}

void CRWNameManager::NoteFieldRemoved(const std::string& name) {
    IfGathered(fieldNames_, [&](RWNamesInScope& names) { names.Remove(name); });
}

void CRWNameManager::NoteLayoutAdded(const std::string& name) {
    IfGathered(layoutNames_, [&](RWNamesInScope& names) { names.Add(name); });
}

void CRWNameManager::NoteLayoutRenamed(const std::string& oldName, const std::string& newName) {
    IfGathered(layoutNames_, [&](RWNamesInScope& names) { names.Rename(oldName, newName); });
}

void CRWNameManager::NoteLayoutRemoved(const std::string& name) {
    IfGathered(layoutNames_, [&](RWNamesInScope& names) { names.Remove(name); });
}

void CRWNameManager::ForgetNamesInScope() {
    fieldNames_.reset();
    layoutNames_.reset();
}

}  // namespace rw
