#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "fields/gridgraph/IRWWidgets.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;
class CRWWidget;
class CRWWidgetsFace;
class IZEPRWWidgets;
class XMLDOMElement;

// The document's widget catalogue: list 0 the grid/graph widgets, list 1 the selector widgets,
// each in ascending order of title without regard to case (equal titles in reading order), an ID
// at most once per list without regard to case. Built once, when the document is constructed.
class CRWWidgets : public IRWWidgets, public std::enable_shared_from_this<CRWWidgets> {
public:
    // Reads the catalogue text (GetWidgetsXML) and builds both lists. A folder setting that
    // cannot be read, or a text that is not well-formed XML, leaves both lists absent with
    // status 1; a widget attribute that does not convert answers 3 with `errorInfo`.
    void Initialize(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status);
    // The same from a catalogue text as it stands.
    void Parse(std::string_view text, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Lists an entry made of one `widget` element: one without ID is passed over, and so is one
    // whose ID its list holds already (the first wins). Status 3 when the element's attributes do
    // not convert; nothing is listed then.
    void Add(const XMLDOMElement& widget, ErrorInfoPtr& errorInfo, RWStatus& status);

    // 0 while the list is absent; a list other than 0 or 1 raises 9.
    int32_t Count(int32_t list) const override;
    // The entry at a 1-based position; null while the list is absent. A list other than 0 or 1,
    // or a position outside the list, raises 9.
    std::shared_ptr<IRWWidget> Item(int32_t list, int32_t position) const override;
    std::shared_ptr<CRWWidget> Widget(int32_t list, int32_t position) const;
    bool SupportsSecondaryProviders() const override { return supportsProviders_; }

    // The catalogue's text: "widgets.xml" of the shared folder as it is, or, when that file
    // cannot be opened, the built-in catalogue. Status 3 when the folder setting cannot be read.
    void GetWidgetsXML(std::string& text, ErrorInfoPtr& errorInfo, RWStatus& status);
    // The shared folder the setting names, or the library's installed resources when it names
    // none. Status 3 with `errorInfo` when the setting cannot be read.
    void GetVeldantrixCommonFilesPath(std::string& path, ErrorInfoPtr& errorInfo, RWStatus& status);

    // The catalogue as the host sees it: one face while the host holds it.
    std::shared_ptr<IZEPRWWidgets> Face();

private:
    struct List {
        std::vector<std::shared_ptr<CRWWidget>> entries;
        std::vector<std::string> foldedTitles;  // beside the entries, for the ordered insert
        std::unordered_set<std::string> foldedIds;
    };
    // Raises 9 for a list other than 0 or 1.
    const std::optional<List>& ListOf(int32_t list) const;

    std::optional<List> lists_[2];
    bool supportsProviders_ = false;
    std::weak_ptr<CRWWidgetsFace> face_;
};

}  // namespace rw
