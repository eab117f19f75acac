#include "platform/messaging/CMessageService.h"

#include <charconv>

#include "reportwriting/RWError.h"

namespace rw {

namespace resources {
std::string_view BuiltInMessages();
}

namespace {
// The catalogue writes line breaks and tabs inside a text as \n and \t.
std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == 'n' || next == 't' || next == '\\') {
                out += next == 'n' ? '\n' : next == 't' ? '\t' : '\\';
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}
}  // namespace

CMessageService::CMessageService() : CMessageService(resources::BuiltInMessages()) {}

CMessageService::CMessageService(std::string_view catalogue) {
    while (!catalogue.empty()) {
        const auto end = catalogue.find('\n');
        auto line = catalogue.substr(0, end);
        catalogue.remove_prefix(end == std::string_view::npos ? catalogue.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto tab = line.find('\t');
        if (line.empty() || line.front() == '#' || tab == std::string_view::npos) continue;
        int32_t id = 0;
        const auto parsed = std::from_chars(line.data(), line.data() + tab, id);
        if (parsed.ec != std::errc() || parsed.ptr != line.data() + tab) continue;
        texts_[id] = Unescape(line.substr(tab + 1));
    }
}

std::string CMessageService::GetInitText(int32_t) { return "ReportWriting"; }

void CMessageService::Initialize(const std::string&, const Variant&, ErrorInfoPtr&,
                                 RWStatus& status) {
    status = RWStatus::Done;
}

std::string CMessageService::GetString(int32_t resourceId) {
    const auto found = texts_.find(resourceId);
    if (found == texts_.end()) {
        throw RWError(errors::InvalidProcedureCall,
                      "No text under resource id " + std::to_string(resourceId), "MessageService");
    }
    return found->second;
}

void CMessageService::PrepareForm(const UnknownPtr&, Variant&, Variant&, Variant&) {}

}  // namespace rw
