/*
 * Walks the text once from front to back and reports the first place where it breaks a rule that
 * the lenient parser would let pass. Run reads the text between markup and hands each "<" or "&"
 * to the method for that construct, which moves the shared cursor past it. The first refusal or a
 * cut-off construct sets a stop flag that the main loops test, so the scan ends by plain returns.
 * Nesting is not tracked: whether end tags match their start tags is left to the parser.
 */
#include "platform/xml/XMLStrictScan.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/xml/XMLAttributeNames.h"
#include "platform/xml/XMLText.h"

namespace rw {

namespace {

using Table = std::array<bool, 256>;

// Bytes a plain run of ASCII stops at: control characters, every byte of a multi-byte character,
// and the characters that matter where the run is.
constexpr Table Stops(std::string_view markup) {
    Table table{};
    for (size_t c = 0; c < table.size(); ++c) {
        // Tabs and line breaks are stops too, being below 0x20; Character then lets them pass.
        table[c] = c < 0x20 || c >= 0x80 || markup.find(char(c)) != std::string_view::npos;
    }
    return table;
}

constexpr Table kText = Stops("<&]");
// Both quotes are stops because the table is fixed before it is known which one opened the value.
constexpr Table kAttributeValue = Stops("<&\"'");
constexpr Table kComment = Stops("-");
constexpr Table kSection = Stops("]");
constexpr Table kInstruction = Stops("?");
// The control characters, already stops, cover the other blanks that end a name.
constexpr Table kName = Stops(" =/>");

constexpr bool IsBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Setting bit 0x20 folds upper case onto lower case; bytes from 0x80 up keep their high bit and so
// stay above 'z'.
constexpr bool IsAsciiLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
constexpr bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Takes both cases: 'F' is folded to 'f' and gives 5 + 10 = 15. Answers -1 for anything that is
// not a hexadecimal digit.
int HexValue(unsigned char c) {
    if (IsDigit(c)) return c - '0';
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') return (c | 0x20) - 'a' + 10;
    return -1;
}

// One scanner serves one text: the cursor only moves forward and the stop flag is never cleared.
class Scanner {
public:
    explicit Scanner(std::string_view text)
        : begin_(reinterpret_cast<const unsigned char*>(text.data())), p_(begin_), end_(begin_ + text.size()) {}

    XMLScanProblem Run() {
        // The byte order mark is skipped, but begin_ stays before it, so reported offsets still
        // count its three bytes.
        if (Ahead("\xEF\xBB\xBF")) p_ += 3;
        // The byte after "<?xml" decides: "<?xml-stylesheet" is an ordinary instruction and is
        // left to the loop below.
        if (Ahead("<?xml") && (p_ + 5 == end_ || IsBlank(p_[5]) || p_[5] == '?')) Declaration();
        while (Going()) {
            while (p_ < end_ && !kText[*p_]) ++p_;
            if (p_ == end_) break;
            switch (*p_) {
                case '<': Markup(); break;
                case '&': Reference(); break;
                case ']':
                    // Tested at each "]" in turn, so in "]]]>" the first is stepped over and the
                    // second is refused. A lone "]" is plain text.
                    if (Ahead("]]>")) Refuse(p_, "\"]]>\" is not allowed in text");
                    ++p_;
                    break;
                default: Character(); break;
            }
        }
        // A null reason means only that nothing was refused here. Text cut off inside markup gives
        // one too, so the parser must still run.
        return problem_;
    }

private:
    bool Going() const { return !stopped_ && p_ < end_; }
    bool Ahead(std::string_view what) const {
        return size_t(end_ - p_) >= what.size() && std::string_view(reinterpret_cast<const char*>(p_), what.size()) == what;
    }
    void Refuse(const unsigned char* at, const char* reason) {
        // The first refusal wins. A bad byte inside an attribute's name makes Character refuse;
        // StartTag then also finds no "=" there, but its refusal is ignored and the real reason
        // stands.
        if (stopped_) return;
        problem_ = {reason, size_t(at - begin_)};
        stopped_ = true;
    }
    // Text that ends inside markup: the parser refuses it with its own reason.
    void Stop() { stopped_ = true; }
    bool SkipBlanks() {
        const unsigned char* start = p_;
        while (p_ < end_ && IsBlank(*p_)) ++p_;
        return p_ != start;
    }

    // Steps over one character at a stop byte that is not markup.
    void Character() {
        const unsigned char c = *p_;
        if (c < 0x80) {
            // Tab, line feed and carriage return are the only control characters that pass.
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return Refuse(p_, "A control character is not allowed in XML");
            ++p_;
            return;
        }
        uint32_t code = 0;
        // A length of 0 means the bytes do not decode; it must be refused, since the cursor would
        // otherwise not move.
        const size_t length = DecodeUTF8(p_, end_, code);
        if (length == 0) return Refuse(p_, "The text is not valid UTF-8");
        if (!IsXMLCharacter(code)) return Refuse(p_, "A character outside the range of XML characters");
        p_ += length;
    }

    // Runs past `close`, checking every character on the way and refusing `forbidden` with its
    // reason; stops at the end of the text.
    void RunTo(const Table& stops, std::string_view close, std::string_view forbidden = {},
               const char* reason = nullptr) {
        while (Going()) {
            while (p_ < end_ && !stops[*p_]) ++p_;
            if (p_ == end_) return Stop();
            // The close is tested before the forbidden text because "-->" itself begins with "--".
            // In "--->" the first dash does not start the close but does start "--", so the
            // comment is refused.
            if (Ahead(close)) {
                p_ += close.size();
                return;
            }
            if (!forbidden.empty() && Ahead(forbidden)) return Refuse(p_, reason);
            if (*p_ < 0x20 || *p_ >= 0x80) {
                Character();
            } else {
                // A stop byte that begins neither, such as a single "-" in a comment, is stepped
                // over alone, so that a close starting at the next byte is still found.
                ++p_;
            }
        }
    }

    void Markup() {
        const unsigned char* at = p_;
        // Comments and CDATA sections must be recognised before the plain "<!" test below, which
        // would refuse both.
        if (Ahead("<!--")) {
            p_ += 4;
            return RunTo(kComment, "-->", "--", "\"--\" is not allowed inside a comment");
        }
        if (Ahead("<![CDATA[")) {
            p_ += 9;
            return RunTo(kSection, "]]>");
        }
        if (Ahead("<!")) return Refuse(at, "A document type or other declaration is not allowed");
        if (Ahead("<?")) return Instruction(at);
        // Only the name of an end tag is read here; the blanks and ">" after it pass as text in
        // Run.
        if (Ahead("</")) {
            p_ += 2;
            Name();
            return;
        }
        ++p_;
        StartTag();
    }

    void Instruction(const unsigned char* at) {
        p_ += 2;
        const unsigned char* name = p_;
        while (p_ < end_ && !IsBlank(*p_) && *p_ != '?') ++p_;
        // Folding the case also refuses "XML" and "Xml". A declaration at the very start does not
        // get here, since Run has already taken it.
        if (p_ - name == 3 && (name[0] | 0x20) == 'x' && (name[1] | 0x20) == 'm' && (name[2] | 0x20) == 'l') {
            return Refuse(at, "An XML declaration is allowed only at the very start, and no other instruction is named xml");
        }
        RunTo(kInstruction, "?>");
    }

    // Steps over a tag name or an attribute name; answers it.
    std::string_view Name() {
        const unsigned char* start = p_;
        while (Going()) {
            while (p_ < end_ && !kName[*p_]) ++p_;
            if (p_ == end_) break;
            const unsigned char c = *p_;
            // An ASCII stop that is printable or blank ends the name; other control characters and
            // multi-byte ones go to Character, which refuses them or steps over them.
            if (c < 0x80 && (c >= 0x20 || IsBlank(c))) break;
            Character();
        }
        // The view points into the scanned text, so it outlives the element's check, as
        // XMLAttributeNames::Add needs.
        return {reinterpret_cast<const char*>(start), size_t(p_ - start)};
    }

    void StartTag() {
        Name();
        // The same object serves every element; without this, a name used on an earlier element
        // would count as a duplicate.
        attributes_.Clear();
        while (Going()) {
            // The blank is remembered but asked for only after both tag ends are ruled out: <a
            // b="1"/> passes, while <a b="1"c="2"> is refused at the c.
            const bool blank = SkipBlanks();
            if (p_ == end_) return Stop();
            if (*p_ == '>') {
                ++p_;
                return;
            }
            if (Ahead("/>")) {
                p_ += 2;
                return;
            }
            const unsigned char* at = p_;
            if (!blank) return Refuse(at, "Attributes must be separated by blanks");
            const std::string_view name = Name();
            // Happens when a delimiter stands where a name should, as in <a ="1"> or <a / >.
            if (name.empty()) return Refuse(at, "The tag is malformed");
            if (!attributes_.Add(name)) return Refuse(at, "The attribute appears twice on one element");
            SkipBlanks();
            // The end must be ruled out before the cursor is read; the same holds after each run
            // of blanks.
            if (p_ == end_) return Stop();
            if (*p_ != '=') return Refuse(p_, "The attribute has no value");
            ++p_;
            SkipBlanks();
            AttributeValue();
        }
    }

    void AttributeValue() {
        if (p_ == end_) return Stop();
        const unsigned char quote = *p_;
        if (quote != '"' && quote != '\'') return Refuse(p_, "The attribute value is not in quotes");
        ++p_;
        while (Going()) {
            while (p_ < end_ && !kAttributeValue[*p_]) ++p_;
            if (p_ == end_) return Stop();
            const unsigned char c = *p_;
            // Only the quote that opened the value closes it; the other kind is ordinary text, as
            // in 'say "x"'.
            if (c == quote) {
                ++p_;
                return;
            }
            if (c == '<') return Refuse(p_, "\"<\" is not allowed in an attribute value");
            if (c == '&') {
                Reference();
            } else if (c == '"' || c == '\'') {
                ++p_;
            } else {
                Character();
            }
        }
    }

    void Reference() {
        // Keeps the place of the "&", so that every refusal of a reference points at its start.
        const unsigned char* at = p_++;
        if (p_ < end_ && *p_ == '#') return CharacterReference(at);
        const unsigned char* name = p_;
        while (p_ < end_ && (IsAsciiLetter(*p_) || IsDigit(*p_) || *p_ == '_' || *p_ == '-' || *p_ == '.')) ++p_;
        // "a & b" fails here, because no name follows the "&".
        if (p_ == end_ || *p_ != ';' || p_ == name) return Refuse(at, "\"&\" must begin a reference that ends with \";\"");
        const std::string_view entity(reinterpret_cast<const char*>(name), size_t(p_ - name));
        // Declarations are refused, so a text cannot define entities of its own and only XML's
        // five predefined ones remain: "&nbsp;" is refused.
        if (entity != "amp" && entity != "lt" && entity != "gt" && entity != "quot" && entity != "apos") {
            return Refuse(at, "The entity is not defined");
        }
        ++p_;
    }

    void CharacterReference(const unsigned char* at) {
        ++p_;
        // Only a small x marks hexadecimal; in "&#X41;" the X is no decimal digit, so the
        // reference is malformed.
        const bool hex = p_ < end_ && *p_ == 'x';
        if (hex) ++p_;
        uint32_t code = 0;
        const unsigned char* digits = p_;
        for (; p_ < end_; ++p_) {
            const int digit = hex ? HexValue(*p_) : IsDigit(*p_) ? *p_ - '0' : -1;
            if (digit < 0) break;
            // "&#x41;" gives 4 * 16 + 1 = 65. The cap, one past the last Unicode code point, keeps
            // a long run of digits from wrapping round to a valid code: 0x110000 * 16 + 15 still
            // fits in 32 bits, and a capped value stays capped.
            code = std::min<uint32_t>(code * (hex ? 16 : 10) + uint32_t(digit), 0x110000);
        }
        // Refuses a reference without digits, such as "&#;", as well as one without its ";".
        if (p_ == digits || p_ == end_ || *p_ != ';') return Refuse(at, "The character reference is malformed");
        if (!IsXMLCharacter(code)) return Refuse(at, "The character reference names no XML character");
        ++p_;
    }

    // <?xml version="1.x" encoding="…" standalone="yes|no"?>, the last two optional, in that order.
    void Declaration() {
        constexpr std::string_view kOrder[] = {"version", "encoding", "standalone"};
        const unsigned char* at = p_;
        p_ += 5;
        // The lowest entry of kOrder still allowed; 0 means that the version has not been read
        // yet.
        size_t next = 0;
        while (Going()) {
            const bool blank = SkipBlanks();
            if (Ahead("?>")) {
                // "<?xml?>" ends here, since the version is required.
                if (next == 0) break;
                p_ += 2;
                return;
            }
            if (!blank) break;
            const unsigned char* name = p_;
            while (p_ < end_ && *p_ >= 'a' && *p_ <= 'z') ++p_;
            const std::string_view pseudo(reinterpret_cast<const char*>(name), size_t(p_ - name));
            // Searching from next enforces the order and refuses repeats. After version, next is
            // 1; standalone is found at 2 and makes it 3, so an encoding after that is not found.
            size_t which = next;
            while (which < std::size(kOrder) && kOrder[which] != pseudo) ++which;
            if (which == std::size(kOrder) || (next == 0 && which != 0)) break;
            next = which + 1;
            SkipBlanks();
            if (p_ == end_ || *p_ != '=') break;
            ++p_;
            SkipBlanks();
            if (p_ == end_ || (*p_ != '"' && *p_ != '\'')) break;
            const unsigned char quote = *p_++;
            const unsigned char* value = p_;
            while (p_ < end_ && *p_ != quote) ++p_;
            if (p_ == end_) break;
            if (!PseudoValue(which, {reinterpret_cast<const char*>(value), size_t(p_ - value)})) break;
            ++p_;
        }
        // Each break above and a text that runs out both end here; only the return at "?>" accepts
        // the declaration.
        Refuse(at, "The XML declaration is malformed");
    }

    static bool PseudoValue(size_t which, std::string_view value) {
        // Tests the characters from a given index on, so that a fixed or differently ruled
        // beginning can be checked apart.
        const auto all = [&](size_t from, auto&& test) {
            for (size_t i = from; i < value.size(); ++i) {
                if (!test(static_cast<unsigned char>(value[i]))) return false;
            }
            return true;
        };
        switch (which) {
            // At least one digit must follow "1.", so "1.0" passes while "1." and "2.0" do not.
            case 0: return value.size() > 2 && value.substr(0, 2) == "1." && all(2, IsDigit);
            // Only the form of the encoding's name is checked; the scan decodes the text as UTF-8
            // whatever it says.
            case 1:
                return !value.empty() && IsAsciiLetter(static_cast<unsigned char>(value[0])) &&
                       all(1, [](unsigned char c) { return IsAsciiLetter(c) || IsDigit(c) || c == '.' || c == '_' || c == '-'; });
            default: return value == "yes" || value == "no";
        }
    }

    // Stays at the start of the text, as the origin of every reported offset.
    const unsigned char* begin_;
    const unsigned char* p_;
    const unsigned char* end_;
    bool stopped_ = false;
    XMLScanProblem problem_;
    XMLAttributeNames attributes_;
};

}  // namespace

XMLScanProblem XMLStrictScan::Scan(std::string_view text) { return Scanner(text).Run(); }

}  // namespace rw
