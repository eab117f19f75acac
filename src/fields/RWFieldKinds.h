#pragma once

// The classes of the nine field kinds, for headers that name them without using them.

namespace rw {

class CRWFieldGridGraph;
class CRWFieldHTML;
class CRWFieldImage;
class CRWFieldLine;
class CRWFieldPanel;
class CRWFieldPanelStack;
class IRWFieldSelector;
class CRWFieldShape;
class CRWFieldText;

}  // namespace rw
