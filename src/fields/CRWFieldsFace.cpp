/*
 * Gives a host its view of a CRWFields collection, turning host calls into collection calls and
 * failure statuses into raised errors. The typed adders hand Added a lambda that makes one kind of
 * field; Added runs it through Call, then uses the row it reported to fetch the new field's face
 * in the interface asked for. Add picks among those adders by type number. Look-up and removal
 * start from a key, which RowOf turns into the row that the collection works with.
 */
#include "fields/CRWFieldsFace.h"

#include "core/RWHostIterator.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasetFace.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/simple/CRWFieldKind.h"
#include "reportwriting/IZEPRWField.h"
#include "reportwriting/IZEPRWFieldGridGraph.h"
#include "reportwriting/IZEPRWFieldHTML.h"
#include "reportwriting/IZEPRWFieldImage.h"
#include "reportwriting/IZEPRWFieldLine.h"
#include "reportwriting/IZEPRWFieldPanel.h"
#include "reportwriting/IZEPRWFieldPanelStack.h"
#include "reportwriting/IZEPRWFieldSelector.h"
#include "reportwriting/IZEPRWFieldShape.h"
#include "reportwriting/IZEPRWFieldText.h"

namespace rw {

// Shared last step of Added and Item. The cast gives null both for an empty item and for an item
// that is not a CRWFieldKind, so either one ends in the error below instead of a null dereference.
std::shared_ptr<IZEPRWField> CRWFieldsFace::FaceOf(CRWFields& fields, int32_t row) {
    const auto field = std::dynamic_pointer_cast<CRWFieldKind>(fields.ItemByIndex(row));
    if (!field) throw RWError(errors::InvalidProcedureCall, "The new field has no host face yet");
    return field->Face();
}

// Tests for the key before asking for its index, so an unknown key raises an error that names it,
// and Item and Remove never go on with a row for a missing field.
int32_t CRWFieldsFace::RowOf(CRWFields& fields, const std::string& key) {
    if (!fields.Exists(key)) throw RWError(errors::InvalidProcedureCall, "No field " + key + " here");
    int32_t row = -1;
    // GetIndex reports through an error object and a status, which HostCall supplies. The row
    // comes back through the captured reference, so the lambda must capture by reference.
    HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) {
        RWRequire(fields.Data(), "field records")->GetIndex(key, row, errorInfo, status);
    });
    return row;
}

// Face is named by the caller and Adding is deduced. The callable must take the collection, a row
// to fill in and an error object, and must return an RWStatus.
template <class Face, class Adding>
std::shared_ptr<Face> CRWFieldsFace::Added(Adding&& adding) {
    return Call([&](CRWFields& fields) {
        ErrorInfoPtr errorInfo;
        int32_t row = -1;
        // Only Failed raises. With any other status the row is used straight away, so an adder has
        // to set it whenever it succeeds; otherwise the starting -1 would go to ItemByIndex.
        if (adding(fields, row, errorInfo) == RWStatus::Failed) RWRaiseError(errorInfo);
        // FaceOf returns the general field interface, and QueryInterface asks that object for the
        // specific one. By now the field is already in the collection.
        return RWRequire(QueryInterface<Face>(FaceOf(fields, row)), "field face");
    });
}

// Creates a field from a type number and a rectangle. Each case gets a typed face and returns its
// FieldInfo, so the caller receives the general interface whatever the type. Details that a
// rectangle cannot supply, such as text or image source, start empty.
std::shared_ptr<IZEPRWField> CRWFieldsFace::Add(int32_t fieldType, double left, double top, double width,
                                                double height) {
    switch (static_cast<RWFieldType>(fieldType)) {
        // Goes to Added directly because the named grid adders in this class all take a dataset,
        // and there is none here.
        case RWFieldType::GridGraph:
            return Added<IZEPRWFieldGridGraph>([&](CRWFields& fields, int32_t& row, ErrorInfoPtr& errorInfo) {
                       return fields.AddGridGraph(left, top, width, height, row, errorInfo);
                   })->FieldInfo();
        case RWFieldType::HTML:
            return AddHTML(left, top, width, height)->FieldInfo();
        case RWFieldType::Image:
            return AddImage(std::string(), left, top, width, height)->FieldInfo();
        case RWFieldType::Line:
            // A line has one length, not a box, so the longer side decides and the shorter is
            // dropped. A 200 by 10 box gives orientation 0 and length 200; 10 by 200 gives
            // orientation 1 and length 200. Equal sides, say 50 by 50, fall to orientation 1 with
            // the height.
            return width > height ? AddLine(left, top, 0, width)->FieldInfo() : AddLine(left, top, 1, height)->FieldInfo();
        case RWFieldType::Panel:
            return AddPanel(left, top, width, height)->FieldInfo();
        case RWFieldType::PanelStack:
            return AddPanelStack(left, top, width, height)->FieldInfo();
        case RWFieldType::Selector:
            return AddSelector(left, top, width, height)->FieldInfo();
        case RWFieldType::Shape:
            return AddShape(left, top, width, height)->FieldInfo();
        case RWFieldType::Text:
            return AddText(std::string(), left, top, width, height)->FieldInfo();
        default:
            // The return type is spelled out because the body only throws; without it the lambda
            // would be deduced as void and could not serve as this function's return value.
            return HostPlain([&]() -> std::shared_ptr<IZEPRWField> {
                throw RWError(errors::InvalidProcedureCall, "Fields of type " + std::to_string(fieldType) +
                                                                " cannot be added here");
            });
    }
}

namespace {
// The dataset behind a host's dataset face; null for none or a foreign object, which the adders
// refuse.
std::shared_ptr<CRWDataset> DatasetOf(const std::shared_ptr<IZEPRWDataset>& dataset) {
    // Casting an empty pointer gives an empty pointer, so the single test below covers both a
    // missing dataset and a foreign one.
    const auto face = std::dynamic_pointer_cast<CRWDatasetFace>(dataset);
    return face ? face->Represented() : nullptr;
}
}  // namespace

std::shared_ptr<IZEPRWFieldGridGraph> CRWFieldsFace::AddGridGraphFromDataset(const std::shared_ptr<IZEPRWDataset>& dataset,
                                                                             bool copyTemplate, double left, double top,
                                                                             double width, double height) {
    return Added<IZEPRWFieldGridGraph>([&](CRWFields& fields, int32_t& row, ErrorInfoPtr& errorInfo) {
        return fields.AddGridGraphFromDataset(DatasetOf(dataset), copyTemplate, left, top, width, height, row,
                                                errorInfo);
    });
}

// The dataset face is swapped for the object behind it, while the list of template units is passed
// on as it came.
std::shared_ptr<IZEPRWFieldGridGraph> CRWFieldsFace::AddGridGraphFromUnits(
    const std::shared_ptr<IZEPRWDataset>& dataset, const std::shared_ptr<IServerObjectList>& templateUnits, double left,
    double top, double width, double height) {
    return Added<IZEPRWFieldGridGraph>([&](CRWFields& fields, int32_t& row, ErrorInfoPtr& errorInfo) {
        return fields.AddGridGraphFromUnits(DatasetOf(dataset), templateUnits, left, top, width, height, row,
                                              errorInfo);
    });
}

std::shared_ptr<IZEPRWFieldGridGraph> CRWFieldsFace::AddGridGraphLinked(const std::shared_ptr<IZEPRWDataset>& dataset,
                                                                        double left, double top, double width,
                                                                        double height) {
    return Added<IZEPRWFieldGridGraph>([&](CRWFields& fields, int32_t& row, ErrorInfoPtr& errorInfo) {
        return fields.AddGridGraphLinked(DatasetOf(dataset), left, top, width, height, row, errorInfo);
    });
}

std::shared_ptr<IZEPRWFieldHTML> CRWFieldsFace::AddHTML(double left, double top, double width, double height) {
    return Added<IZEPRWFieldHTML>([&](CRWFields& fields, int32_t& row, ErrorInfoPtr& errorInfo) {
        return fields.AddHTML(left, top, width, height, row, errorInfo);
    });
}

std::shared_ptr<IZEPRWFieldImage> CRWFieldsFace::AddImage(const std::string& source, double left, double top,
                                                          double width, double height) {
    return Added<IZEPRWFieldImage>([&](CRWFields& fields, int32_t& row, ErrorInfoPtr& errorInfo) {
        return fields.AddImage(source, left, top, width, height, row, errorInfo);
    });
}

// Takes an orientation and one length where the other adders take width and height. The
// orientation is forwarded without a check here; Add passes 0 for a line measured by width and 1
// for one measured by height.
std::shared_ptr<IZEPRWFieldLine> CRWFieldsFace::AddLine(double left, double top, int32_t orientation, double length) {
    return Added<IZEPRWFieldLine>([&](CRWFields& fields, int32_t& row, ErrorInfoPtr& errorInfo) {
        return fields.AddLine(left, top, orientation, length, row, errorInfo);
    });
}

std::shared_ptr<IZEPRWFieldPanel> CRWFieldsFace::AddPanel(double left, double top, double width, double height) {
    return Added<IZEPRWFieldPanel>([&](CRWFields& fields, int32_t& row, ErrorInfoPtr& errorInfo) {
        return fields.AddPanel(left, top, width, height, row, errorInfo);
    });
}

std::shared_ptr<IZEPRWFieldPanelStack> CRWFieldsFace::AddPanelStack(double left, double top, double width,
                                                                    double height) {
    return Added<IZEPRWFieldPanelStack>([&](CRWFields& fields, int32_t& row, ErrorInfoPtr& errorInfo) {
        return fields.AddPanelStack(left, top, width, height, row, errorInfo);
    });
}

// Shorthand for AddSelector2 with style, flash style and orientation all 0. Add comes through here
// too, so a change to AddSelector2 reaches all three entry points.
std::shared_ptr<IZEPRWFieldSelector> CRWFieldsFace::AddSelector(double left, double top, double width,
                                                                double height) {
    return AddSelector2(left, top, width, height, 0, 0, 0);
}

std::shared_ptr<IZEPRWFieldSelector> CRWFieldsFace::AddSelector2(double left, double top, double width, double height,
                                                                 int32_t style, int32_t flashStyle,
                                                                 int32_t orientation) {
    return Added<IZEPRWFieldSelector>([&](CRWFields& fields, int32_t& row, ErrorInfoPtr& errorInfo) {
        // The three settings are all int32_t, so the compiler would not notice if two of them were
        // swapped; keep this order in step with CRWFields::AddSelector.
        return fields.AddSelector(left, top, width, height, style, flashStyle, orientation, row, errorInfo);
    });
}

// Shorthand for AddShape2 without rounded corners, and the route Add takes for shapes.
std::shared_ptr<IZEPRWFieldShape> CRWFieldsFace::AddShape(double left, double top, double width, double height) {
    return AddShape2(left, top, width, height, false);
}

std::shared_ptr<IZEPRWFieldShape> CRWFieldsFace::AddShape2(double left, double top, double width, double height,
                                                           bool roundedCorners) {
    return Added<IZEPRWFieldShape>([&](CRWFields& fields, int32_t& row, ErrorInfoPtr& errorInfo) {
        return fields.AddShape(left, top, width, height, roundedCorners, row, errorInfo);
    });
}

std::shared_ptr<IZEPRWFieldText> CRWFieldsFace::AddText(const std::string& text, double left, double top,
                                                        double width, double height) {
    return Added<IZEPRWFieldText>([&](CRWFields& fields, int32_t& row, ErrorInfoPtr& errorInfo) {
        return fields.AddText(text, left, top, width, height, row, errorInfo);
    });
}

// The alignment sits between the text and the position. Numbers convert implicitly between int32_t
// and double, so misplaced arguments can still compile. AddText does not pass through here but
// calls its own collection method, so a change to one does not affect the other.
std::shared_ptr<IZEPRWFieldText> CRWFieldsFace::AddText2(const std::string& text, int32_t horizontalAlignment,
                                                         double left, double top, double width, double height) {
    return Added<IZEPRWFieldText>([&](CRWFields& fields, int32_t& row, ErrorInfoPtr& errorInfo) {
        return fields.AddText2(text, horizontalAlignment, left, top, width, height, row, errorInfo);
    });
}

int32_t CRWFieldsFace::Count() {
    return Call([](CRWFields& fields) { return fields.Count(); });
}

// Answers false for an unknown key, where Item and Remove raise an error. RowOf relies on the same
// collection test.
bool CRWFieldsFace::Exists(const std::string& key) {
    return Call([&](CRWFields& fields) { return fields.Exists(key); });
}

std::shared_ptr<IZEPIterator> CRWFieldsFace::GetIterator(int32_t direction) {
    // The explicit return type makes the lambda yield the host's iterator interface, whatever
    // pointer type RWHostWalk produces from the collection's own iterator.
    return Call([&](CRWFields& fields) -> std::shared_ptr<IZEPIterator> {
        std::shared_ptr<CRWFieldsIterator> iterator;
        HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) {
            fields.GetIterator(direction, iterator, errorInfo, status);
        });
        return RWHostWalk(iterator);
    });
}

// Resolves the key and fetches the face inside one Call, so the row is used at once and is not
// kept between host calls.
std::shared_ptr<IZEPRWField> CRWFieldsFace::Item(const std::string& key) {
    return Call([&](CRWFields& fields) { return FaceOf(fields, RowOf(fields, key)); });
}

void CRWFieldsFace::Remove(const std::string& key) {
    Call([&](CRWFields& fields) {
        // This check comes first, before the key is resolved and before anything in the collection
        // changes.
        RefuseRemovalUnderACall(fields, "Removing a field");
        const int32_t row = RowOf(fields, key);
        ErrorInfoPtr errorInfo;
        // The collection removes by row, hence the look-up above. As in Added, a Failed status
        // becomes a raised error, so a normal return means the collection did not report failure.
        if (fields.Remove(row, true, errorInfo) == RWStatus::Failed) RWRaiseError(errorInfo);
    });
}

}  // namespace rw
