#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace rw {

class CRWDataset;
class FieldXMLReading;
class IServerObjectList;

// What an adding member of the field collection asks of a new field; the XML load modes fill
// some of it from the field's element. Geometry is in inches; 0 or less leaves the kind's
// default size.
struct FieldCreateInfo {
    int32_t FieldType = 0;
    int32_t GridGraphSource = 0;  // 0 empty, 1 dataset copy, 2 working set, 3 units, 4 linked
    std::shared_ptr<CRWDataset> Dataset;
    std::shared_ptr<IServerObjectList> TemplateUnits;
    std::string ImageSource;
    std::string Text;
    int32_t HorizontalAlignment = 0;
    bool HasHorizontalAlignment = false;
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    int32_t SelectorStyle = 0;
    int32_t SelectorFlashStyle = 0;
    int32_t SelectorOrientation = 0;
    bool RoundedCorners = false;
    // The XML load modes: the field's element as its check read it.
    const FieldXMLReading* Reading = nullptr;
};

// A request for a new field of `fieldType` at left, top with width and height.
inline FieldCreateInfo NewFieldRequest(int32_t fieldType, double left, double top, double width, double height) {
    FieldCreateInfo info;
    info.FieldType = fieldType;
    info.Left = left;
    info.Top = top;
    info.Width = width;
    info.Height = height;
    return info;
}

}  // namespace rw
