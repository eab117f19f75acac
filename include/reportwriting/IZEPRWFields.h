#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPIterator.h"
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

class IServerObjectList;
class IZEPRWDataset;

// The fields of a subsection or panel as the host sees them. Geometry is in inches. Every member
// raises a ComError when it fails; a field that cannot be made leaves nothing behind.
class IZEPRWFields : public virtual IUnknown {
public:
    // A new field of `fieldType`: a line lies along the longer of width and height (vertical when
    // they are equal). Raises 5 for a type that cannot be added, HTML (2) among them (AddHTML).
    virtual std::shared_ptr<IZEPRWField> Add(int32_t fieldType, double left, double top, double width,
                                             double height) = 0;
    // The grid/graphs made from a dataset of the document: its own template (`copyTemplate`) or a
    // new one over its working set; over `templateUnits` of it; linked to its template. Raise 5
    // without a dataset of the document (or without units); nothing is left behind.
    virtual std::shared_ptr<IZEPRWFieldGridGraph> AddGridGraphFromDataset(const std::shared_ptr<IZEPRWDataset>& dataset,
                                                                          bool copyTemplate, double left, double top,
                                                                          double width, double height) = 0;
    virtual std::shared_ptr<IZEPRWFieldGridGraph> AddGridGraphFromUnits(
        const std::shared_ptr<IZEPRWDataset>& dataset, const std::shared_ptr<IServerObjectList>& templateUnits,
        double left, double top, double width, double height) = 0;
    virtual std::shared_ptr<IZEPRWFieldGridGraph> AddGridGraphLinked(const std::shared_ptr<IZEPRWDataset>& dataset,
                                                                     double left, double top, double width,
                                                                     double height) = 0;
    // Raises 5 in every collection a host reaches (a strip of any band, a panel stack's panel, a
    // free panel): the server cannot hold an HTML field, and the error says so. Nothing is left
    // behind.
    virtual std::shared_ptr<IZEPRWFieldHTML> AddHTML(double left, double top, double width, double height) = 0;
    // Width and height 0 take the picture's natural size.
    virtual std::shared_ptr<IZEPRWFieldImage> AddImage(const std::string& source, double left, double top,
                                                       double width, double height) = 0;
    // `orientation` 0 horizontal, 1 vertical; any other keeps the default line.
    virtual std::shared_ptr<IZEPRWFieldLine> AddLine(double left, double top, int32_t orientation,
                                                     double length) = 0;
    // A new panel with its own field collection.
    virtual std::shared_ptr<IZEPRWFieldPanel> AddPanel(double left, double top, double width, double height) = 0;
    // A new panel stack; in a subsection it has one panel, which is current.
    virtual std::shared_ptr<IZEPRWFieldPanelStack> AddPanelStack(double left, double top, double width,
                                                                 double height) = 0;
    // A new selector of style 0, flash style 0 and orientation 0.
    virtual std::shared_ptr<IZEPRWFieldSelector> AddSelector(double left, double top, double width,
                                                             double height) = 0;
    // A new selector of display `style`: 0 or 2 take orientation 0, 4 is multiselect.
    virtual std::shared_ptr<IZEPRWFieldSelector> AddSelector2(double left, double top, double width, double height,
                                                              int32_t style, int32_t flashStyle,
                                                              int32_t orientation) = 0;
    virtual std::shared_ptr<IZEPRWFieldShape> AddShape(double left, double top, double width, double height) = 0;
    virtual std::shared_ptr<IZEPRWFieldShape> AddShape2(double left, double top, double width, double height,
                                                        bool roundedCorners) = 0;
    // Width and height 0 keep the default text format's size.
    virtual std::shared_ptr<IZEPRWFieldText> AddText(const std::string& text, double left, double top, double width,
                                                     double height) = 0;
    // As AddText, with the horizontal alignment given.
    virtual std::shared_ptr<IZEPRWFieldText> AddText2(const std::string& text, int32_t horizontalAlignment,
                                                      double left, double top, double width, double height) = 0;
    virtual int32_t Count() = 0;
    virtual bool Exists(const std::string& key) = 0;
    // `direction` 0 from the back to the front, 1 the other way. A field of a kind kept as a
    // record is handed out as the walk's one object for its kind, which describes the next field
    // of that kind once Current hands it out (IZEPIterator): keep the ID, not the object.
    virtual std::shared_ptr<IZEPIterator> GetIterator(int32_t direction) = 0;
    // The field of `key` as an object that stays with it, as long as the field is in the
    // document. Raises for a key that is not a field of this collection.
    virtual std::shared_ptr<IZEPRWField> Item(const std::string& key) = 0;
    // Removes the field as one undo step; raises for a key that is not a field of this collection.
    // A handler's call (IZEPObservable.h) made while another call works in the field's layout is
    // refused with 10 (errors::TemporarilyLocked) and changes nothing.
    virtual void Remove(const std::string& key) = 0;
};

}  // namespace rw
