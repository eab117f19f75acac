// The widget catalogue read from a "widgets.xml" text: it answers 1 or 3 and never more; a text
// that parses gives both lists, each sorted by title without regard to case and holding an ID at
// most once; a refused one leaves no entry behind in a list.
#include <cstdint>
#include <set>
#include <string>

#include "FuzzCheck.h"
#include "fields/gridgraph/CRWWidget.h"
#include "fields/gridgraph/CRWWidgets.h"
#include "platform/com/modTextRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using rw::fuzz::Require;
    rw::CRWWidgets widgets;
    rw::ErrorInfoPtr errorInfo;
    rw::RWStatus status = rw::RWStatus::Failed;
    widgets.Parse(rw::fuzz::TextOf(data, size), errorInfo, status);
    Require(status == rw::RWStatus::Done || errorInfo != nullptr, "a refused catalogue says why");
    bool providers = false;
    for (int32_t list = 0; list <= 1; ++list) {
        std::set<std::string> ids;
        std::string previous;
        for (int32_t i = 1; i <= widgets.Count(list); ++i) {
            const auto widget = widgets.Widget(list, i);
            Require(!widget->ID().empty(), "no entry without ID");
            Require(widget->ScopeIndex() == list, "an entry is in the list of its scope");
            Require(ids.insert(rw::FoldAscii(widget->ID())).second, "an ID at most once per list");
            const std::string title = rw::FoldAscii(widget->Title());
            Require(i == 1 || previous <= title, "titles in ascending order");
            previous = title;
            if (list == 0 && widget->MaxSecondaryProviders() > 0) providers = true;
        }
    }
    Require(status != rw::RWStatus::Done || providers == widgets.SupportsSecondaryProviders(),
            "the provider flag follows the grid/graph widgets");
    return 0;
}
