#include "Naming/NleOutput.h"

#include "Naming/Utf8.h"

#include <cstring>

namespace qm_core_detail::naming_rules {
namespace {

constexpr std::size_t kMaximumKeywordBytes = 8192;

std::uint64_t readU64At(const std::uint8_t* bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) {
        value |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    }
    return value;
}

} // namespace

void NleOutput::putByte(std::uint8_t byte) {
    if (position_ < capacity_) {
        buffer_[position_++] = byte;
    }
}

void NleOutput::putU64At(std::size_t position, std::uint64_t value) {
    for (std::size_t i = 0; i < 8 && position + i < capacity_; ++i) {
        buffer_[position + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void NleOutput::putTextField(const std::uint8_t* bytes, std::size_t length) {
    if (capacity_ - position_ < 8 || capacity_ - position_ - 8 < length) {
        position_ = capacity_;
        return;
    }
    putU64At(position_, length);
    position_ += 8;
    if (length > 0) {
        std::memcpy(buffer_ + position_, bytes, length);
    }
    position_ += length;
}

void NleOutput::putLabelled(Label label, const TextField& value) {
    const std::size_t length = label.length + value.length;
    putU64At(position_, length);
    position_ += 8;
    std::memcpy(buffer_ + position_, label.bytes, label.length);
    position_ += label.length;
    if (value.length > 0) {
        std::memcpy(buffer_ + position_, value.bytes, value.length);
    }
    position_ += value.length;
}

void NleOutput::beginKeywords() {
    countPosition_ = position_;
    for (int i = 0; i < 8; ++i) {
        putByte(0);
    }
    keywordsBegin_ = position_;
    keywordCount_ = 0;
}

bool NleOutput::hasIdentity(Label label, const TextField& identity) const {
    std::size_t offset = keywordsBegin_;
    for (std::uint64_t k = 0; k < keywordCount_; ++k) {
        offset += 8 + static_cast<std::size_t>(readU64At(buffer_ + offset));
        const auto length = static_cast<std::size_t>(readU64At(buffer_ + offset));
        const std::uint8_t* stored = buffer_ + offset + 8;
        offset += 8 + length;
        if (length == label.length + identity.length && std::memcmp(stored, label.bytes, label.length) == 0 &&
            (identity.length == 0 ||
             std::memcmp(stored + label.length, identity.bytes, identity.length) == 0)) {
            return true;
        }
    }
    return false;
}

NleOutput::Appended NleOutput::append(Label label, const TextField& display, const TextField& identity) {
    const std::size_t displayLength = label.length + display.length;
    if (displayLength == 0) {
        return Appended::skipped;
    }
    if (displayLength > kMaximumKeywordBytes || !isValidText(display.bytes, display.length)) {
        return Appended::failed;
    }
    if (hasIdentity(label, identity)) {
        return Appended::skipped;
    }
    const std::size_t left = capacity_ - position_;
    const std::size_t identityLength = label.length + identity.length;
    if (left < 16 || left - 16 < displayLength || left - 16 - displayLength < identityLength) {
        return Appended::failed;
    }
    putLabelled(label, display);
    putLabelled(label, identity);
    ++keywordCount_;
    putU64At(countPosition_, keywordCount_);
    return Appended::added;
}

} // namespace qm_core_detail::naming_rules
