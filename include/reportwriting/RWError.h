#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace rw {

// Run-time error numbers the library raises itself.
namespace errors {
inline constexpr int32_t InvalidProcedureCall = 5;
inline constexpr int32_t Overflow = 6;
inline constexpr int32_t OutOfMemory = 7;
inline constexpr int32_t SubscriptOutOfRange = 9;
// Asked for when the document cannot take it: a change asked for from inside a service the
// library is waiting on in a call (the message box, a dialog, the clipboard, the mouse pointer,
// the logger…), or a handler's removal of what the call it hears of works on.
inline constexpr int32_t TemporarilyLocked = 10;
inline constexpr int32_t TypeMismatch = 13;
inline constexpr int32_t ObjectRequired = 91;  // use of a missing object
inline constexpr int32_t InvalidUseOfNull = 94;
inline constexpr int32_t CannotCreateComponent = 429;
inline constexpr int32_t NotSupported = 438;  // the object has no such member
inline constexpr int32_t DuplicateKey = 457;  // a key already associated with an element
inline constexpr int32_t ElementNotFound = 0x80041019 - 0x100000000LL;  // server: unknown key
// A call of a document, or of any object the library handed out, made from a thread other than
// the one that made it: refused before anything is touched, and nothing changed.
inline constexpr int32_t WrongThread = 0x8001010E - 0x100000000LL;
}  // namespace errors

// A run-time error: what the original platform raised and trapped. Outside components report
// their failures as RWError carrying their result code as a signed 32-bit number.
class RWError : public std::runtime_error {
public:
    RWError(int32_t number, std::string description, std::string source = {},
            std::string helpFile = {}, int32_t helpContext = 0);

    int32_t Number() const noexcept { return number_; }
    const std::string& Description() const noexcept { return description_; }
    const std::string& Source() const noexcept { return source_; }
    const std::string& HelpFile() const noexcept { return helpFile_; }
    int32_t HelpContext() const noexcept { return helpContext_; }

    // The error of a missing object (91), raised wherever the original would have used a null
    // reference.
    static RWError MissingObject(const std::string& what);

private:
    int32_t number_;
    std::string description_;
    std::string source_;
    std::string helpFile_;
    int32_t helpContext_;
};

// What a host-facing member throws: the error of a failed call as the host sees it.
class ComError : public RWError {
public:
    using RWError::RWError;
};

}  // namespace rw
