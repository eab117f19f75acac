#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fields/CRWFieldsCollection.h"
#include "fields/CRWFieldsCollectionFace.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/IZEPRWDataset.h"
#include "reportwriting/IZEPRWDatasets.h"
#include "reportwriting/IZEPRWDocument.h"
#include "reportwriting/IZEPRWField.h"
#include "reportwriting/IZEPRWFieldPanel.h"
#include "reportwriting/IZEPRWFieldPanelStack.h"
#include "reportwriting/IZEPRWFieldSelector.h"
#include "reportwriting/IZEPRWFieldsCollection.h"
#include "reportwriting/IZEPRWGroup.h"
#include "reportwriting/IZEPRWLayout.h"
#include "reportwriting/IZEPRWObject.h"
#include "reportwriting/IZEPRWSubsection.h"
#include "reportwriting/RWDocumentEvent.h"
#include "support/TrackedDocument.h"

// What a host observer reads of the objects an event hands it.
namespace rw::test {

// The collection behind the field collection an event hands the host; null when "Objects" is no
// face of one.
inline std::shared_ptr<CRWFieldsCollection> HeardFields(const std::shared_ptr<INameValueList>& params) {
    const auto face = std::dynamic_pointer_cast<CRWFieldsCollectionFace>(params->Item("Objects").ToObject());
    return face ? face->Represented() : nullptr;
}

namespace announced {

using Lines = std::vector<std::string>;

// A group level, layout or strip: its ID when it answers `Kind` and IZEPRWObject and is the very
// object the document finds by that ID.
template <class Kind>
std::string Listed(IZEPRWDocument& document, const UnknownPtr& item) {
    const auto object = QueryInterface<IZEPRWObject>(item);
    if (!object || !QueryInterface<Kind>(item)) return "not a face of its kind";
    const std::string id = object->ID();
    return document.FindObject(id) == object ? id : id + " is not the object found by its ID";
}

// A dataset: its ID when it answers IZEPRWDataset and is the very object the document's datasets
// give for that ID.
inline std::string ListedDataset(IZEPRWDocument& document, const UnknownPtr& item) {
    const auto dataset = QueryInterface<IZEPRWDataset>(item);
    if (!dataset) return "not a dataset's face";
    const std::string id = dataset->ID();
    const auto datasets = QueryInterface<IZEPRWDatasets>(document.Datasets());
    return datasets && datasets->Item(id) == dataset ? id : id + " is not the dataset of its ID";
}

inline void ListEach(IZEPRWDocument& document, const UnknownPtr& objects,
                     std::string (*listed)(IZEPRWDocument&, const UnknownPtr&), std::string& line) {
    const auto list = QueryInterface<IObjectList>(objects);
    if (!list) {
        line += " (not an object list)";
        return;
    }
    for (int32_t at = 1; at <= list->Count(); ++at) line += " " + listed(document, list->Item(at));
}

// Whether `field` is what the host is told (RWDocumentEvent.h) of a field an event names beside
// `found`, the object the document finds by its ID: a panel stack, a panel or a selector the very
// object, a field kept as a record one of the same ID.
inline bool AsFound(const std::shared_ptr<IZEPRWObject>& field, const std::shared_ptr<IZEPRWObject>& found) {
    if (!found || found->Type() != ZEPRWObjectType::Field || found->ID() != field->ID()) return false;
    const bool lasting = QueryInterface<IZEPRWFieldPanelStack>(field) || QueryInterface<IZEPRWFieldPanel>(field) ||
                         QueryInterface<IZEPRWFieldSelector>(field);
    return !lasting || found == field;
}

// A field collection: the IDs its walk hands out, each of a field's face that the document finds
// by its ID.
inline void WalkFields(IZEPRWDocument& document, const UnknownPtr& objects, std::string& line) {
    const auto fields = QueryInterface<IZEPRWFieldsCollection>(objects);
    if (!fields) {
        line += " (not a field collection)";
        return;
    }
    const auto walk = fields->GetIterator();
    while (walk->MoveNext()) {
        const auto field = QueryInterface<IZEPRWObject>(walk->Current());
        if (!field || !QueryInterface<IZEPRWField>(walk->Current())) {
            line += " not a field's face";
            continue;
        }
        const std::string id = field->ID();
        line += " " + (AsFound(field, document.FindObject(id)) ? id : id + " is not found as itself");
    }
}

}  // namespace announced

// One line per event heard that hands the host objects, in order: the event and, per object, its
// ID, or what is wrong with it when the host could not use it as the object of that ID.
inline std::vector<std::string> AnnouncedObjects(IZEPRWDocument& document,
                                                 const std::vector<EventRecorder::Heard>& heard) {
    using E = RWDocumentEvent;
    using namespace announced;
    struct Row {
        E event;
        const char* name;
        std::string (*listed)(IZEPRWDocument&, const UnknownPtr&);  // null for a field collection
    };
    static const Row kRows[] = {
        {E::AddDatasets, "AddDatasets", ListedDataset},
        {E::AddFields, "AddFields", nullptr},
        {E::AddGroups, "AddGroups", Listed<IZEPRWGroup>},
        {E::AddLayouts, "AddLayouts", Listed<IZEPRWLayout>},
        {E::AddSubsections, "AddSubsections", Listed<IZEPRWSubsection>},
        {E::ChangeFieldsProps, "ChangeFieldsProps", nullptr},
    };
    Lines lines;
    for (const auto& event : heard) {
        for (const Row& row : kRows) {
            if (event.id != static_cast<int32_t>(row.event)) continue;
            std::string line = row.name;
            const UnknownPtr objects = event.params->Item("Objects").ToObject();
            row.listed ? ListEach(document, objects, row.listed, line) : WalkFields(document, objects, line);
            lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace rw::test
