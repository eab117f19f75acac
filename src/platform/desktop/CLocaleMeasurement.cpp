#include "platform/desktop/CLocaleMeasurement.h"

#include <cstdlib>
#include <langinfo.h>
#include <locale.h>

namespace rw {

namespace {

// The first of the variables the C library consults for the measurement category.
const char* LocaleName() {
    for (const char* variable : {"LC_ALL", "LC_MEASUREMENT", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return value;
    }
    return nullptr;
}

}  // namespace

std::optional<std::string> CLocaleMeasurement::Value() {
    const char* name = LocaleName();
    if (!name) return std::nullopt;
    locale_t locale = newlocale(LC_MEASUREMENT_MASK, name, locale_t(nullptr));
    if (locale == locale_t(nullptr)) return std::nullopt;
    // The C library answers 1 for metric and 2 for US; the library's codes are 0 and 1.
    const char code = nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, locale)[0];
    freelocale(locale);
    if (code == 1) return "0";
    if (code == 2) return "1";
    return std::nullopt;
}

}  // namespace rw
