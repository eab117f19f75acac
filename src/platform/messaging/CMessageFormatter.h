#pragma once

#include "reportwriting/IMessageFormatter.h"

namespace rw {

class CMessageFormatter : public IMessageFormatter {
public:
    void Initialize(const std::string& initText) override;
    std::string Format(const std::string& messageTemplate,
                       std::vector<Variant>& inserts) override;

    // The substitution itself, shared with the logger: %n takes inserts[n-1] as text; %% and a
    // placeholder without an insert are left as they stand.
    static std::string Substitute(const std::string& messageTemplate,
                                  const std::vector<Variant>& inserts);
};

}  // namespace rw
