#pragma once

#include <cstdint>

namespace rw {

// The notifications a document sends the observers registered on its `IZEPRWDocument::Observable`
// (IObserverRegistry.h): `IEvent::EventId` is one of these numbers, and `IEvent::Params` names the
// event's values, read with `INameValueList::Item(name)`. The numbers are fixed for good.
//
// What a parameter holds, as the host reads it:
// - "Objects" of an Add event other than AddFields: an `IObjectList` of the host's own objects,
//   never anything it could not use. A dataset answers `IZEPRWDataset` and is the object
//   `IZEPRWDatasets::Item` answers for its ID; a group level, a layout and a strip answer
//   `IZEPRWGroup`, `IZEPRWLayout` and `IZEPRWSubsection`, each also `IZEPRWObject`, and each is
//   the very object `IZEPRWDocument::FindObject` answers for its ID while the host keeps it.
// - "Objects" of AddFields and ChangeFieldsProps: an `IZEPRWFieldsCollection` of the fields' IDs;
//   its walk hands out `IZEPRWField` objects. A panel stack, a panel and a selector is the very
//   object `FindObject` answers for its ID; a field of a kind kept as a record (text, line, shape,
//   image, HTML, grid/graph) comes as an object of its own that stays with its field, as
//   `FindObject`'s does, but not the same one (`FindObject` too makes one at every call). So
//   compare the fields an event names with those the host holds by ID, not by object.
// - "IDs": an `IIdList` of the IDs of the objects removed.
// - "Props": an `IPropertyIdList` of the changed properties (RWPropertyID.h).
// - "ID", "LayoutID": the object's ID, as text.
// An event without parameters has no list: `Params` answers null. Every event except
// SelectLayout, ChangeCurrentPanel and ChangeSelection marks the document changed (IsDirty).
enum class RWDocumentEvent : int32_t {
    AddDatasets = 0,            // "Objects": the datasets added (an import's too)
    AddFields = 1,              // "Objects": the fields added (a collection)
    AddGroups = 2,              // "Objects": the group levels added, or put back by undo or redo
    AddLayouts = 3,             // "Objects": the layouts an import added (adding one sends none)
    AddSubsections = 4,         // "Objects": the strips added, or put back by undo or redo
    SelectLayout = 5,           // "LayoutID": the layout now current
    ChangeCurrentPanel = 6,     // "ID": the panel now current in its panel stack
    ChangeDefaultDataset = 7,   // "LayoutID": the layout whose default dataset changed
    ChangeDocumentProps = 8,    // "Props"
    ChangeFieldsProps = 9,      // "Objects": the fields changed (a collection); "Props"
    ChangeGroupProps = 10,      // "ID": the group level; "Props"
    ChangeLayoutProps = 11,     // "ID": the layout; "Props"
    ChangeSectionProps = 12,    // "ID": the section; "Props"
    ChangeSelection = 13,       // no parameters
    ChangeSubsectionProps = 14, // "ID": the strip; "Props"
    ModifySections = 15,        // no parameters: a layout's sections changed, read them anew
    MoveGroup = 16,             // "ID": the group level moved
    MoveLayout = 17,            // "ID": the layout moved
    RemoveDatasets = 18,        // "IDs"
    RemoveFields = 19,          // "IDs"
    RemoveGroups = 20,          // "IDs"
    RemoveLayouts = 21,         // "IDs"
    RemoveSubsections = 22      // "IDs"
};

}  // namespace rw
