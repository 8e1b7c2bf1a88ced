#pragma once
// The one-pass writer of the report documents: the measure-then-fill writer plus an error flag,
// set when the position saturates or when an emitter gives up on a text. A document whose pass
// reports an error is refused.

#include "Shared/OutputWriter.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace qm_core_detail::report {

class ReportWriter {
public:
    ReportWriter(std::uint8_t* buffer, std::size_t capacity) : writer_(buffer, capacity) {}

    void put(std::uint8_t byte) { writer_.put(byte); }
    void put(const std::uint8_t* bytes, std::size_t length) { writer_.put(bytes, length); }
    void putText(const char* text) { writer_.putText(text); }
    void putUnsigned(std::uint64_t value) { writer_.putUnsigned(value); }

    void fail() { failed_ = true; }

    std::size_t position() const { return writer_.position(); }

    bool failed() const { return failed_ || writer_.position() == std::numeric_limits<std::size_t>::max(); }

private:
    OutputWriter writer_;
    bool failed_ = false;
};

} // namespace qm_core_detail::report
