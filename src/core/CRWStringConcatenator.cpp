#include "core/CRWStringConcatenator.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/modRWErrorTrap.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWStringConcatenator";
constexpr int64_t kLargestCapacity = std::numeric_limits<int32_t>::max();

[[noreturn]] void RaiseTooLarge() {
    throw RWError(errors::Overflow, "The text would exceed the largest buffer a builder can hold");
}

}  // namespace

void CRWStringConcatenator::Append(const std::string& text, ErrorInfoPtr& errorInfo,
                                   RWStatus& status) {
    status = RWStatus::Failed;
    status = Trapped(kClass, "Append", errorInfo, [&] {
        if (text.empty()) return RWStatus::Done;
        if (int64_t(usedLength_) + int64_t(text.size()) > int64_t(buffer_.size())) {
            RWStatus grown = RWStatus::Failed;
            IncreaseBuffer(text, errorInfo, grown);
            if (grown == RWStatus::Failed) return RWStatus::Failed;
        }
        std::memcpy(buffer_.data() + usedLength_, text.data(), text.size());
        usedLength_ += int32_t(text.size());
        return RWStatus::Done;
    });
}

std::string CRWStringConcatenator::GetString() {
    return ReportAndSwallow(kClass, "GetString", std::string(),
                            [&] { return buffer_.substr(0, size_t(usedLength_)); });
}

void CRWStringConcatenator::Initialize(int32_t capacity, ErrorInfoPtr& errorInfo,
                                       RWStatus& status) {
    status = RWStatus::Failed;
    status = Trapped(kClass, "Initialize", errorInfo, [&] {
        if (capacity < 0) {
            throw RWError(errors::InvalidProcedureCall, "A builder's capacity cannot be negative");
        }
        if (buffer_.empty()) buffer_.assign(size_t(capacity), '\0');
        return RWStatus::Done;
    });
}

void CRWStringConcatenator::Reset() { usedLength_ = 0; }

void CRWStringConcatenator::IncreaseBuffer(const std::string& text, ErrorInfoPtr& errorInfo,
                                           RWStatus& status) {
    RunTraced(kClass, "IncreaseBuffer", errorInfo, status, [&] {
        const int64_t larger = std::max<int64_t>(int64_t(text.size()), int64_t(buffer_.size()));
        if (int64_t(usedLength_) + int64_t(text.size()) > kLargestCapacity) RaiseTooLarge();
        buffer_.resize(size_t(std::min<int64_t>(2 * larger, kLargestCapacity)), '\0');
        return RWStatus::Done;
    });
}

}  // namespace rw
