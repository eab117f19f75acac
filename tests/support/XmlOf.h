#pragma once

#include <string>

#include <gtest/gtest.h>

#include "core/CRWStringConcatenator.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw::test {

// The element `writer` appends to a fresh builder; a failing writer fails the test.
template <class Writer>
std::string XmlOf(Writer& writer, ErrorInfoPtr& errorInfo, RWStatus& status) {
    CRWStringConcatenator buffer;
    buffer.Initialize(1000, errorInfo, status);
    writer.SaveToXML(buffer, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    return buffer.GetString();
}

}  // namespace rw::test
