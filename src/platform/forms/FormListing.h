#pragma once

#include <string>

namespace rw {

class CForm;

// The form as its model holds it, as text: a line for the form (name, caption, inner size,
// border, key preview), then a line per control in the order they were made: its name (with the
// index of an array's element, "chkValue(1)"), kind, left, top, width, height, tab index ("-" for
// kinds outside the tab order) and the text it shows, followed by "hidden" for a control that is
// not visible (a label kept to measure text, a check box the form does not offer). Sizes in twips; a line's two ends stand in
// the place of its geometry as left, top, width and height from the first end. The columns line
// up however long a control's name or kind is.
std::string ListForm(CForm& form);

}  // namespace rw
