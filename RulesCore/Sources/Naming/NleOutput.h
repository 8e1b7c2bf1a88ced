#pragma once
// The keyword part of the Final Cut resolution output: text-field pairs after a count that is
// rewritten in place after each keyword, with duplicates (same identity text) dropped.

#include "Naming/Cursor.h"

#include <cstddef>
#include <cstdint>

namespace qm_core_detail::naming_rules {

struct Label {
    const char* bytes;
    std::size_t length;
};

class NleOutput {
public:
    enum class Appended { added, skipped, failed };

    // The buffer is never null here and the caller has checked its capacity against the input.
    NleOutput(std::uint8_t* buffer, std::size_t capacity) : buffer_(buffer), capacity_(capacity) {}

    void putByte(std::uint8_t byte);
    void putTextField(const std::uint8_t* bytes, std::size_t length);
    void setStatus(std::uint8_t status) { buffer_[0] = status; }

    // Writes the keyword count (0) and starts the keyword list after it.
    void beginKeywords();

    // One keyword: label + display value and label + identity value.
    Appended append(Label label, const TextField& display, const TextField& identity);

    std::size_t position() const { return position_; }

private:
    bool hasIdentity(Label label, const TextField& identity) const;
    void putU64At(std::size_t position, std::uint64_t value);
    void putLabelled(Label label, const TextField& value);

    std::uint8_t* buffer_;
    std::size_t capacity_;
    std::size_t position_ = 0;
    std::size_t countPosition_ = 0;
    std::size_t keywordsBegin_ = 0;
    std::uint64_t keywordCount_ = 0;
};

} // namespace qm_core_detail::naming_rules
