#include "platform/server/CStoreXMLComparer.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

#include "platform/server/StoreValue.h"

namespace rw::server {

namespace {

// Whether two names as the parser holds them (each ended by a zero) are one.
bool NameIs(const char* name, const char* word) {
    for (; *name == *word; ++name, ++word) {
        if (*name == '\0') return true;
    }
    return false;
}

// Whether two elements stand for one thing of the server: the same name, and the same value of an
// attribute that tells such elements apart (a format's index, a set's name or id, a property's
// number or name, a working-set object's reference...), which a load reads into one. Nodes, fields,
// controls and objects, whose keys and ids a load refuses twice, are never one.
bool SameIdentity(pugi::xml_node element, pugi::xml_node other) {
    if (!NameIs(element.name(), other.name()) || element.attribute("key") || NameIs(element.name(), "object")) return false;
    for (const char* name : {"id", "name", "number", "index", "kind", "ref"}) {
        const auto one = element.attribute(name), two = other.attribute(name);
        if (one && two && NameIs(one.value(), two.value())) return true;
    }
    return false;
}

// Fails, naming both, when another child of the element's parent, or of the parent of an element
// it lies in, stands for the same thing.
void RefuseRepeated(pugi::xml_node element) {
    for (auto at = element; at.parent().type() == pugi::node_element; at = at.parent()) {
        const auto parent = at.parent();
        for (auto other = parent.first_child(); other; other = other.next_sibling()) {
            if (other != at && other.type() == pugi::node_element && SameIdentity(at, other)) {
                StoreValue::RefuseAt(parent, "holds " + StoreValue::Describe(other) + " and " + StoreValue::Describe(at) +
                                                 ", which the server keeps as one: a save would drop one of them");
            }
        }
    }
}

bool IsFormat(pugi::xml_node element) { return NameIs(element.name(), "format") || NameIs(element.name(), "defaultFormat"); }

// Fails, naming both, when the element lies in a format whose id another format of the file gives
// too: a load makes one format of an id, with what the first gives, and both then hold that.
void RefuseSharedFormat(pugi::xml_node element) {
    for (auto at = element; at.type() == pugi::node_element; at = at.parent()) {
        const auto id = at.attribute("id");
        if (!IsFormat(at) || !id) continue;
        const auto other = at.root().find_node([&](pugi::xml_node node) {
            return node != at && node.type() == pugi::node_element && IsFormat(node) && NameIs(node.attribute("id").value(), id.value());
        });
        if (other) {
            StoreValue::RefuseAt(at, "gives the id of " + StoreValue::Describe(other) + StoreValue::Within(other) +
                                         " again, and holds otherwise: the server keeps one format of an id, and a save "
                                         "would give both what the first holds");
        }
    }
}

std::string Quoted(std::string_view name, std::string_view value) {
    return std::string(name) + "=\"" + std::string(value) + "\"";
}

// A text as a message shows it: its first 40 bytes.
std::string Excerpt(const char* text) {
    const std::string_view whole(text);
    return whole.size() <= 40 ? std::string(whole) : std::string(whole.substr(0, 40)) + "…";
}

}  // namespace

CStoreXMLComparer::CStoreXMLComparer(pugi::xml_node document) { open_.push_back({document, document.first_child(), {}}); }

void CStoreXMLComparer::Open(const char* name) {
    if (skipping_) {
        ++skipping_;
        return;
    }
    if (startTagOpen_) EndStartTag();
    Enter(Match(open_.back(), name));
}

bool CStoreXMLComparer::OpenUncompared(const char* name, const void* what) {
    if (skipping_) {
        ++skipping_;
        return true;
    }
    if (startTagOpen_) EndStartTag();
    const pugi::xml_node match = Match(open_.back(), name);
    if (match && nextComparedNow_ < comparedNow_.size() && comparedNow_[nextComparedNow_].element == match &&
        comparedNow_[nextComparedNow_].what == what) {
        ++nextComparedNow_;
        return false;
    }
    Enter(match);
    return true;
}

void CStoreXMLComparer::Enter(pugi::xml_node match) {
    if (!match) {
        // An element the file leaves out: the save adds it, and nothing of the file is lost.
        skipping_ = 1;
        return;
    }
    open_.push_back({match, match.first_child(), {}});
    current_ = match;
    cursor_ = match.first_attribute();
    cursorPosition_ = 0;
    startTagOpen_ = true;
}

pugi::xml_node CStoreXMLComparer::Match(Level& parent, const char* name) {
    // In any file the writer wrote, the next child is the one.
    if (!parent.byName) {
        const pugi::xml_node next = parent.next;
        if (!next) return {};
        if (next.type() != pugi::node_element) RefuseText(parent.element, next);
        if (NameIs(next.name(), name)) {
            parent.next = next.next_sibling();
            return next;
        }
        // Children of other names in another order: from here on each name's children are taken
        // in their order, wherever they stand among the others.
        parent.byName = std::make_unique<std::unordered_map<std::string_view, Run>>();
        for (auto child = next; child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) RefuseText(parent.element, child);
            (*parent.byName)[child.name()].children.push_back(child);
        }
    }
    const auto run = parent.byName->find(name);
    if (run == parent.byName->end() || run->second.taken == run->second.children.size()) return {};
    return run->second.children[run->second.taken++];
}

pugi::xml_attribute CStoreXMLComparer::TakeOutOfOrder(std::string_view name) {
    if (!outOfOrder_) {
        // Those taken in order so far are marked now, so that each attribute is looked up once.
        outOfOrder_ = true;
        matched_ = 0;
        for (std::size_t position = 0; position < cursorPosition_; ++position) Mark(position);
    }
    std::size_t position = 0;
    for (auto attribute = current_.first_attribute(); attribute; attribute = attribute.next_attribute(), ++position) {
        if (!Marked(position) && CServerStoreCheck::NameIs(attribute.name(), name)) {
            Mark(position);
            return attribute;
        }
    }
    return {};
}

void CStoreXMLComparer::Mark(std::size_t position) {
    if (position < 64) {
        matched_ |= uint64_t{1} << position;
    } else {
        matchedFar_.push_back(position);
    }
}

bool CStoreXMLComparer::Marked(std::size_t position) const {
    if (position < 64) return (matched_ >> position) & 1;
    return std::find(matchedFar_.begin(), matchedFar_.end(), position) != matchedFar_.end();
}

void CStoreXMLComparer::Attribute(std::string_view name, std::string_view value) {
    if (skipping_) return;
    const auto attribute = Take(name);
    if (!attribute) return;
    const char* given = attribute.value();
    // Compared in place, the file's text ended by a zero (the server's values hold no NUL: a save
    // refuses one, and a file cannot give one).
    if (std::strncmp(given, value.data(), value.size()) == 0 && given[value.size()] == '\0') return;
    RefuseValue(attribute, name, value);
}

void CStoreXMLComparer::Value(std::string_view name, const Variant& value) {
    if (skipping_) return;
    const auto attribute = Take(name);
    if (!attribute) return;
    const char* given = attribute.value();
    bool same = false;
    switch (value.Type()) {
        case VariantType::R8: {
            // Read, not printed: the shortest form of a double costs far more to make.
            double number = 0;
            const char* end = given + std::strlen(given);
            const auto [stop, error] = std::from_chars(given, end, number);
            same = error == std::errc() && stop == end &&
                   std::bit_cast<uint64_t>(number) == std::bit_cast<uint64_t>(value.ToDouble());
            break;
        }
        case VariantType::String: same = value.ToString() == given; break;
        default: same = StoreValue::Text(value) == given; break;
    }
    if (!same) RefuseValue(attribute, name, StoreValue::Text(value));
}

void CStoreXMLComparer::RefuseValue(pugi::xml_attribute attribute, std::string_view name, std::string_view written) const {
    RefuseRepeated(current_);
    RefuseSharedFormat(current_);
    StoreValue::RefuseAt(current_, "holds " + StoreValue::Given(attribute) + ", which the server would save as " +
                                       Quoted(name, written) + ": it does not keep what the file says");
}

void CStoreXMLComparer::Attribute(std::string_view name, int64_t value) {
    char digits[24];
    Attribute(name, std::string_view(digits, std::size_t(std::to_chars(digits, digits + sizeof digits, value).ptr - digits)));
}

void CStoreXMLComparer::Attribute(std::string_view name, uint64_t value) {
    char digits[24];
    Attribute(name, std::string_view(digits, std::size_t(std::to_chars(digits, digits + sizeof digits, value).ptr - digits)));
}

void CStoreXMLComparer::Counter(std::string_view name, uint64_t) {
    if (!skipping_) Take(name);
}

void CStoreXMLComparer::EndStartTag() {
    startTagOpen_ = false;
    if (!outOfOrder_) {
        // Taken in order: those after the cursor were not.
        if (cursor_) RefuseUnmatchedAttribute();
        return;
    }
    std::size_t position = 0;
    for (auto attribute = current_.first_attribute(); attribute; attribute = attribute.next_attribute(), ++position) {
        if (!Marked(position)) RefuseUnmatchedAttribute();
    }
    outOfOrder_ = false;
    matchedFar_.clear();
}

void CStoreXMLComparer::RefuseUnmatchedAttribute() const {
    // An attribute given twice first, which no well-formed file holds (the parser keeps both).
    std::unordered_map<std::string_view, pugi::xml_attribute> met;
    for (auto attribute = current_.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        const auto [first, fresh] = met.emplace(attribute.name(), attribute);
        if (!fresh) {
            StoreValue::RefuseAt(current_, "holds " + StoreValue::Given(first->second) + " and " +
                                               StoreValue::Given(attribute) + ": the server writes an attribute once");
        }
    }
    std::size_t position = 0;
    for (auto attribute = current_.first_attribute(); attribute; attribute = attribute.next_attribute(), ++position) {
        if (outOfOrder_ ? Marked(position) : position < cursorPosition_) continue;
        StoreValue::RefuseAt(current_, "holds " + StoreValue::Given(attribute) +
                                           ", which the server does not keep there: a save would drop it");
    }
    // Not reached: the caller found an attribute that nothing matched.
    StoreValue::RefuseAt(current_, "holds an attribute the server does not keep");
}

void CStoreXMLComparer::Close() {
    if (skipping_) {
        --skipping_;
        return;
    }
    if (startTagOpen_) EndStartTag();
    const Level& level = open_.back();
    if (level.next || level.byName) RefuseLeftOver(level);
    open_.pop_back();
}

void CStoreXMLComparer::Finish() { RefuseLeftOver(open_.front()); }

pugi::xml_node CStoreXMLComparer::LeftOver(const Level& level) {
    if (!level.byName) return level.next;
    // The first child after `next` that its name's run has not handed out.
    std::unordered_map<std::string_view, std::size_t> seen;
    for (auto child = level.next; child; child = child.next_sibling()) {
        if (++seen[child.name()] > level.byName->at(child.name()).taken) return child;
    }
    return {};
}

void CStoreXMLComparer::RefuseLeftOver(const Level& level) {
    const pugi::xml_node left = LeftOver(level);
    if (!left) return;
    if (level.element.type() == pugi::node_document) {
        StoreValue::RefuseFile("The file holds " + StoreValue::Describe(left) +
                               " beside <server>, which the server does not keep: a save would drop it");
    }
    if (left.type() != pugi::node_element) RefuseText(level.element, left);
    RefuseRepeated(left);
    RefuseSharedFormat(level.element);
    StoreValue::RefuseAt(level.element, "holds " + StoreValue::Describe(left) +
                                            ", which the server does not keep there: a save would drop it");
}

void CStoreXMLComparer::RefuseText(pugi::xml_node parent, pugi::xml_node text) {
    StoreValue::RefuseAt(parent, "holds the text \"" + Excerpt(text.value()) +
                                     "\", which the server does not keep: a save would drop it");
}

}  // namespace rw::server
