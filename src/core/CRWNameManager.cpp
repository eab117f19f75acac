#include "core/CRWNameManager.h"

#include <limits>
#include <optional>
#include <unordered_set>

#include "core/CRWDocument.h"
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

using NameSet = std::unordered_set<std::string>;

void NextNumber(int32_t& counter) {
    if (counter == std::numeric_limits<int32_t>::max()) {
        throw RWError(errors::Overflow, "Overflow");
    }
    ++counter;
}

// The first name of `prefix()` and a number, from the counter's next number on, that is not
// taken. The names in scope are gathered once, after the first step of the counter, so each
// attempt costs one lookup however many names there are; none (a listing that failed) gives "".
template <class NamesInScope, class Prefix>
std::string FreeName(int32_t& counter, NamesInScope&& namesInScope, Prefix&& prefix) {
    NextNumber(counter);
    const std::optional<NameSet> taken = namesInScope();
    if (!taken) return {};
    for (;; NextNumber(counter)) {
        std::string candidate = prefix() + std::to_string(counter);
        if (!taken->contains(candidate)) return candidate;
    }
}

template <class Item>
std::shared_ptr<Item> CurrentAs(IZEPIterator& items, const char* what) {
    return RWRequire(QueryInterface<Item>(items.Current()), what);
}

std::shared_ptr<IZEPIterator> WalkLayouts(CRWDocument& document) {
    return RWRequire(RWRequire(document.Layouts(), "layouts of the document")->GetIterator(),
                     "walk over the layouts");
}

// The names that could stand in the way of a candidate: those that start with its prefix.
struct FieldNames {
    const std::string& prefix;
    NameSet names;

    void Add(std::string name) {
        if (name.starts_with(prefix)) names.insert(std::move(name));
    }
};

// Adds the names of the fields the subsection holds directly; false when they cannot be listed.
bool AddFieldNames(CRWSubsection& subsection, FieldNames& names) {
    std::shared_ptr<CRWFieldsIterator> fields;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    RWRequire(subsection.Fields(), "fields of the subsection")
        ->GetIterator(0, fields, errorInfo, status);
    if (status == RWStatus::Failed) return false;
    RWRequire(fields, "walk over the fields");
    while (fields->MoveNext()) names.Add(CurrentAs<IRWField>(*fields, "field")->Name());
    return true;
}

// Adds the names of the fields of the layout's flat subsection list, which leaves out hidden
// sections; false when they cannot be listed.
bool AddFieldNames(CRWLayout& layout, FieldNames& names) {
    std::shared_ptr<CRWLayoutSubsectionsIterator> subsections;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    RWRequire(layout.Subsections(), "subsections of the layout")
        ->GetIterator(subsections, errorInfo, status);
    if (status == RWStatus::Failed) return false;
    RWRequire(subsections, "walk over the subsections");
    while (subsections->MoveNext()) {
        if (!AddFieldNames(*CurrentAs<CRWSubsection>(*subsections, "subsection"), names)) {
            return false;
        }
    }
    return true;
}

std::optional<NameSet> FieldNamesInScope(CRWDocument& document, const std::string& prefix) {
    FieldNames names{prefix, {}};
    const auto layouts = WalkLayouts(document);
    while (layouts->MoveNext()) {
        if (!AddFieldNames(*CurrentAs<CRWLayout>(*layouts, "layout"), names)) return std::nullopt;
    }
    return std::move(names.names);
}

std::optional<NameSet> LayoutNamesInScope(CRWDocument& document) {
    NameSet names;
    const auto layouts = WalkLayouts(document);
    while (layouts->MoveNext()) {
        const auto layout = CurrentAs<CRWLayout>(*layouts, "layout");
        names.insert(RWRequire(layout->Properties(), "layout properties")->Name());
    }
    return names;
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
        CRWDocument& document = Owner(document_);
        const std::string& prefix = prefixes_[static_cast<size_t>(fieldType)];
        return FreeName(
            counters_[static_cast<size_t>(fieldType)],
            [&] { return FieldNamesInScope(document, prefix); }, [&] { return prefix; });
    });
}

std::string CRWNameManager::GetLayoutName() {
    return ReportAndSwallow(kClass, "GetLayoutName", std::string(), [&] {
        CRWDocument& document = Owner(document_);
        // The prefix is read for every attempt, as the message service may answer anew.
        return FreeName(
            layoutCounter_, [&] { return LayoutNamesInScope(document); },
            [] { return Messages().GetString(kLayoutPrefixText); });
    });
}

void CRWNameManager::Terminate(TerminateMode) {}

}  // namespace rw
