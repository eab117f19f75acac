#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "platform/server/CServerStoreCheck.h"
#include "reportwriting/Variant.h"

namespace rw::server {

// Holds what the store's writer would write against a parsed file, element by element, in place
// of writing it: the writer (CStoreXMLWriter's members) walks a server just loaded, and the file
// opens only if every element, attribute and text it holds is among what a save of that server
// gives back, the same and in the same order. The save may give more than the file holds (an
// attribute the file leaves at its default, a counter past what the file says, a tree the load
// planted): nothing of the file is lost by that. Attributes are matched by name, in any order, as
// XML has them, and so are children of different names; children of one name in their order (the
// server keeps lists in order). Whitespace between elements is the parser's, not the file's
// content.
//
// Fails with InvalidArgument at the first thing of the file a save would not give back, naming
// the element by its path (up to the nearest node, field, control or object), the attribute and
// the value, or the child element or text.
class CStoreXMLComparer {
public:
    // Compares against the whole parsed document, which must outlive the comparer.
    explicit CStoreXMLComparer(pugi::xml_node document);

    void Open(const char* name);
    // Open, for the next element `name`, which writes `what`; answers false, opening nothing,
    // when CompareNow held that very `what` against that very element already: the writer then
    // passes over it. Anything else the walk meets there (another object, another element) is
    // compared as usual, so an early comparison never stands for what it did not see.
    bool OpenUncompared(const char* name, const void* what);
    // Holds `element` against what `write` writes of `what` (one element, named as `element`)
    // right away, while a load that has just read it has it in the caches, rather than in the
    // walk after the load, which then passes over it (OpenUncompared). Elements are compared now
    // in their document order; fails as the walk would.
    template <class Write>
    void CompareNow(pugi::xml_node element, const void* what, Write&& write) {
        open_.swap(now_);
        open_.clear();
        open_.push_back({element.parent(), element, {}});
        write();
        open_.swap(now_);
        comparedNow_.push_back({element, what});
    }
    void Attribute(std::string_view name, std::string_view value);
    void Attribute(std::string_view name, int64_t value);
    void Attribute(std::string_view name, uint64_t value);
    void Attribute(std::string_view name, int32_t value) { Attribute(name, int64_t{value}); }
    // A typed value that is neither Empty nor Null, held against the file's text by its value: a
    // number compared as the number the text stands for (the load read the text in the writer's
    // form wherever it took it), a text byte for byte.
    void Value(std::string_view name, const Variant& value);
    // A counter the load moved past every key or id the file holds: the file's own, when it gives
    // one, is taken as it stands (the load read it as the writer writes one).
    void Counter(std::string_view name, uint64_t value);
    void Close();
    // Fails for whatever the document holds after the last element compared.
    void Finish();

    // The writer's sizing has nothing to do here.
    std::size_t Size() const { return 0; }
    void ExpectMore(std::size_t, std::size_t) {}

private:
    // The children of one name, in their order, and how many were matched.
    struct Run {
        std::vector<pugi::xml_node> children;
        std::size_t taken = 0;
    };
    // An element of the file matched with one the writer opened, its next child to match, and,
    // once a child stood out of the writer's order, the children from there on by name.
    struct Level {
        pugi::xml_node element;
        pugi::xml_node next;
        std::unique_ptr<std::unordered_map<std::string_view, Run>> byName;
    };

    // The child of `parent` the writer's next element `name` stands for; null when the file has
    // none (the writer adds one). Fails for a text among the children.
    static pugi::xml_node Match(Level& parent, const char* name);
    // Goes into the file's element the writer's element just opened stands for (null: one the
    // file leaves out).
    void Enter(pugi::xml_node match);
    // The first child of the level nothing matched; null when there is none.
    static pugi::xml_node LeftOver(const Level& level);

    // The file's attribute of `name` on the element whose start tag is open, taken as matched;
    // null when the element has none (the writer writes one the file left out). Inline: a file
    // holds attributes by the million, in the writer's order in any file it wrote.
    pugi::xml_attribute Take(std::string_view name) {
        if (cursor_ && CServerStoreCheck::NameIs(cursor_.name(), name)) {
            const auto found = cursor_;
            cursor_ = cursor_.next_attribute();
            ++cursorPosition_;
            if (outOfOrder_) Mark(cursorPosition_ - 1);
            return found;
        }
        return TakeOutOfOrder(name);
    }
    // The same for an attribute not at the cursor: from then on each taken is marked.
    pugi::xml_attribute TakeOutOfOrder(std::string_view name);
    void Mark(std::size_t position);
    bool Marked(std::size_t position) const;
    // Fails for the file's `attribute`, which the server would save as name="written".
    [[noreturn]] void RefuseValue(pugi::xml_attribute attribute, std::string_view name, std::string_view written) const;
    // Fails for an attribute of the open start tag that nothing matched.
    void EndStartTag();
    [[noreturn]] void RefuseUnmatchedAttribute() const;
    // Fails for what is left in `level` after the writer's last child of it.
    static void RefuseLeftOver(const Level& level);
    [[noreturn]] static void RefuseText(pugi::xml_node parent, pugi::xml_node text);

    std::vector<Level> open_;
    // The walk's open elements while CompareNow compares one element on its own, and the elements
    // it compared, in document order, with the next the walk has yet to pass.
    std::vector<Level> now_;
    struct Compared {
        pugi::xml_node element;
        const void* what;
    };
    std::vector<Compared> comparedNow_;
    std::size_t nextComparedNow_ = 0;
    // Elements deep inside one the file does not hold: the writer's, passed over.
    std::size_t skipping_ = 0;
    // The element whose attributes are being matched, the next one expected in order, its
    // position, and the positions matched (the first 64 in a mask, any after in a list).
    // Until an attribute is taken out of order, those before the cursor are the ones taken.
    pugi::xml_node current_;
    pugi::xml_attribute cursor_;
    std::size_t cursorPosition_ = 0;
    bool startTagOpen_ = false;
    bool outOfOrder_ = false;
    uint64_t matched_ = 0;
    std::vector<std::size_t> matchedFar_;
};

}  // namespace rw::server
