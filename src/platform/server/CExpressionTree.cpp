#include "platform/server/CExpressionTree.h"

#include "platform/server/ServerCommon.h"

namespace rw::server {

namespace {

// The top of a non-empty expression; the text lives in the tree.
class CExpressionRoot : public IUnknown {};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// An expression is one line: tabs and line breaks become spaces, blanks at both ends go.
std::string OneLine(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    std::string line = text.substr(first, last - first);
    for (char& c : line) {
        if (IsBlank(c)) c = ' ';
    }
    return line;
}

// Why the text cannot be an expression; null when it can. One pass: a quote is closed by the next
// quote (a doubled quote inside a text is two of them), brackets outside quotes must pair up.
const char* Malformed(const std::string& text) {
    bool quoted = false;
    std::size_t open = 0;
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 32 && !IsBlank(c)) return "holds a control character";
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == '(') {
            ++open;
        } else if (!quoted && c == ')') {
            if (open == 0) return "closes a bracket it never opened";
            --open;
        }
    }
    if (quoted) return "leaves a quote open";
    if (open != 0) return "leaves a bracket open";
    return nullptr;
}

}  // namespace

void CExpressionTree::GetText(bool, int32_t, std::string& text) { text = text_; }

void CExpressionTree::SetText(const std::string& text) {
    if (const char* why = Malformed(text)) Fail(failures::InvalidArgument, std::string("The filter expression ") + why);
    std::string kept = OneLine(text);
    root_ = kept.empty() ? nullptr : std::make_shared<CExpressionRoot>();
    text_ = std::move(kept);
}

std::shared_ptr<CExpressionTree> CExpressionTree::Copy() const {
    auto copy = std::make_shared<CExpressionTree>();
    copy->text_ = text_;
    copy->root_ = text_.empty() ? nullptr : std::make_shared<CExpressionRoot>();
    return copy;
}

}  // namespace rw::server
