#pragma once

#include <string_view>

// Class ids under which the library creates the components it relies on.
namespace rw::clsid {

inline constexpr std::string_view ZEPRWFactory = "{A4CDD18C-355B-4E4D-AE86-E526587E92C1}";

inline constexpr std::string_view MessageService = "{1C4DB0F1-3CB5-11D4-88A8-00A0C9D17FC0}";
inline constexpr std::string_view Logger = "{038A0641-B790-11D1-8EB8-00A024D1C47F}";
inline constexpr std::string_view MessageFormatter = "{72C25073-BA90-11D1-8EB8-00A024D1C47F}";
inline constexpr std::string_view ErrorHandler = "{6EDF41DF-CE63-11D2-8876-00104B9DFACA}";

// A list of server objects the library fills and hands to the analytics server.
inline constexpr std::string_view ServerObjectList = "{2E33DAE7-797C-11D2-B1C6-00C04F75BB9A}";
// An empty list of threshold sets, for a field whose sets arrive in a clipboard or undo payload.
inline constexpr std::string_view ThresholdSetList = "{5B0E7A2C-41D6-4C8E-9F3A-7D2E61C0B4A9}";
inline constexpr std::string_view HostApplication = "{6DA9D5A7-612D-4182-ABBA-1C74AA30DF82}";
inline constexpr std::string_view NameValueListFactory = "{359B378F-6518-4FFF-BE08-3A771431DB87}";
inline constexpr std::string_view IdGenerator = "{1C4DB0E4-3CB5-11D4-88A8-00A0C9D17FC0}";
inline constexpr std::string_view PreferencesReader = "{7FDEA4EC-6892-11D3-90EB-00C04F58EBB8}";

}  // namespace rw::clsid
