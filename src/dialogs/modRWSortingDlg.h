#pragma once

#include <memory>
#include <string>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;
class CRWGroup;
class CRWLayout;
class CRWSort;
class IReportInstance;
class IServerObject;
class ISortingEditorItem;
class ISortingEditorList;
class ISortingEditorSelection;

// The sorting dialog of a layout: the sort keys of its detail rows and the sort of each of its
// group-by levels, edited in the outside sorting editor (created by class id for each show).
// Every procedure answers 1 or 3; a failure is reported and its error information left in
// `errorInfo`. None raises.

// Fills the editor, shows it and writes back the parts the user changed, in one undo step
// captioned by which parts changed. 1 accepted (also when nothing changed), 2 cancelled, 3 failed:
// a fill that fails (a layout without a default dataset: 91; an object of a type the editor
// cannot offer: message 999 and the type) before the editor shows, the editor's own failure with
// its error information, or a write-back that fails, which leaves the part it failed on as it was.
// Detail sorts whose server object is gone are dropped while filling, also when the user cancels.
// `text` is not read.
RWStatus RWShowSortingDialog(CRWDocument& document, CRWLayout& layout, const std::string& text,
                             ErrorInfoPtr& errorInfo);

// ---- Filling the editor ----

// Offers in the details part every unit of the layout's default dataset, then its derived metrics.
// 3 (91) without a default dataset; the objects offered before a failure stay.
RWStatus PopulateDetailsAvailableSorts(CRWDocument& document, CRWLayout& layout, ISortingEditorList& dialog,
                                       ErrorInfoPtr& errorInfo);
// Offers in the group-by part, per level from the outermost inwards whose sort is valid, the
// first unit of the default dataset's template standing for the level's object.
RWStatus PopulateGroupByAvailableSorts(CRWDocument& document, CRWLayout& layout, ISortingEditorList& dialog,
                                       ErrorInfoPtr& errorInfo);
// Offers `object` (an attribute, a consolidation, a sortable custom group or a metric) with its
// caption, criteria and positions; an object the part already offers is left as it is, a custom
// group of another kind is not offered (1). Any other type: 3 with message 999 and the type.
// `report` is the default dataset's report, from whose working set attribute forms are listed.
RWStatus AddObjectToAvailableSorts(CRWLayout& layout, ISortingEditorSelection& available,
                                   const std::shared_ptr<IServerObject>& object,
                                   const std::shared_ptr<IReportInstance>& report, ErrorInfoPtr& errorInfo);
// Lists the layout's detail sorts in the details part: a valid sort on an offered object as a
// sort, an invalid one whose object still exists as an invalid sort. Sorts whose object is gone
// are removed from the layout, without undo; a removal that fails answers 3.
RWStatus PopulateDetailsSelectedSorts(CRWLayout& layout, ISortingEditorList& dialog, ErrorInfoPtr& errorInfo);
// Lists each level's sort in the group-by part, from the outermost level inwards.
RWStatus PopulateGroupBySelectedSorts(CRWLayout& layout, ISortingEditorList& dialog, ErrorInfoPtr& errorInfo);
// The key of the editor's criterion that stands for the sort's criterion: a form's ID, a custom
// group's variant as decimal text, or "DEFAULT".
RWStatus GetCriterionID(CRWSort& sort, std::string& key, ErrorInfoPtr& errorInfo);

// ---- Writing back ----

// Replaces the detail sorts by the part's sorts, in its order (an invalid sort coming back with
// its own values), as one undo record, and marks the document dirty. 3, nothing changed, for a
// sort on an object, criterion or position the part does not offer or an invalid sort the layout
// does not hold; a failure once the sorts are being replaced puts the old sorts back.
RWStatus UpdateDetailsSorts(CRWDocument& document, CRWLayout& layout, ISortingEditorItem& part,
                            ErrorInfoPtr& errorInfo);
// Gives each level's sort the criterion, direction and (for an object with positions) position of
// the part's first sort on its object; levels without one, and invalid sorts, are left alone.
// Records nothing for undo; marks the document dirty. 3, nothing changed, as for the details.
RWStatus UpdateGroupBySorts(CRWDocument& document, CRWLayout& layout, ISortingEditorItem& part,
                            ErrorInfoPtr& errorInfo);

}  // namespace rw
