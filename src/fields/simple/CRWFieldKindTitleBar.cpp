// The title bar's compound lets that the grid/graph and the panel stack share.
#include "core/CRWDocument.h"
#include "fields/CRWFieldsData.h"
#include "fields/simple/CRWFieldKind.h"
#include "properties/modRWProperties.h"
#include "tracking/UndoGroup.h"

namespace rw {

namespace {

constexpr int32_t kTitleBackColor = 149;
constexpr int32_t kTitleBackStyle = 150;

}  // namespace

// Choosing a title colour also moves the title off back style 1 by setting the style to 0, with
// both changes in one undo group.
void CRWFieldKind::ChangeTitleBackColor(int32_t value) {
    const int32_t old = Table().TitleBackColor(rowIndex_);
    const bool plain = Table().TitleBackStyle(rowIndex_) == 1;
    // An equal colour is dropped only when the style need not change: colour 5 over 5 with style 1
    // still sets style 0 and records 5 > 5.
    if (!plain && value == old) return;
    RequireLive();
    UndoGroup group(Document().UndoStack(), RWGetPropertyName(kTitleBackColor));
    if (plain) ChangeOwn<int32_t>(kTitleBackStyle, &CRWFieldsData::TitleBackStyle, &CRWFieldsData::SetTitleBackStyle, 0);
    Table().SetTitleBackColor(rowIndex_, value);
    Record(kTitleBackColor, Variant(old), Variant(value));
    Announce(kTitleBackColor);
    group.Close();
}

// The id, getter and setter must belong to the same property, because the id names the undo group,
// the record and the notification.
void CRWFieldKind::ChangeTitleGradient(int32_t propertyId, CRWField::Getter<int32_t> get,
                                       CRWField::Setter<int32_t> set, int32_t value) {
    const int32_t old = (Table().*get)(rowIndex_);
    // With style 0, value 7 over 7 still runs, since the style has to become 2.
    if (Table().TitleBackStyle(rowIndex_) == 2 && value == old) return;
    RequireLive();
    UndoGroup group(Document().UndoStack(), RWGetPropertyName(propertyId));
    (Table().*set)(rowIndex_, value);
    ChangeOwn<int32_t>(kTitleBackStyle, &CRWFieldsData::TitleBackStyle, &CRWFieldsData::SetTitleBackStyle, 2);
    Record(propertyId, Variant(old), Variant(value));
    group.Close();
    Announce(propertyId);
}

}  // namespace rw
