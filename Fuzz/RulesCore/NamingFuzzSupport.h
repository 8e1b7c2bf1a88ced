#pragma once
// The caller's measure-then-fill road for the naming fuzz harnesses: measure, fill an exact buffer,
// fill a buffer one byte short, and stop loudly when the totals disagree or a byte lands past the
// capacity.

#include <RulesCore/qm_core.h>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace naming_fuzz {

inline std::int64_t readI64(const std::uint8_t* data) {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) {
        value |= static_cast<std::uint64_t>(data[i]) << (8 * i);
    }
    return static_cast<std::int64_t>(value);
}

inline void expect(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// Returns the filled output, empty when refused.
inline std::vector<std::uint8_t> runText(std::uint32_t operation, const std::uint8_t* data, std::size_t size,
                                         std::int64_t a, std::int64_t b) {
    const std::int64_t measured = qm_core_naming_text(operation, data, size, a, b, nullptr, 0);
    if (measured < 0) {
        return {};
    }
    // Outputs of a megabyte or more only come from wide padding; measuring them is enough.
    if (measured > (1 << 20)) {
        return {};
    }
    const auto total = static_cast<std::size_t>(measured);
    std::vector<std::uint8_t> exact(total + 1, 0xA5);
    expect(qm_core_naming_text(operation, data, size, a, b, exact.data(), total) == measured);
    expect(exact[total] == 0xA5);
    if (total > 0) {
        std::vector<std::uint8_t> shorter(total, 0xA5);
        expect(qm_core_naming_text(operation, data, size, a, b, shorter.data(), total - 1) == measured);
        expect(shorter[total - 1] == 0xA5);
        expect(std::memcmp(shorter.data(), exact.data(), total - 1) == 0);
    }
    exact.pop_back();
    return exact;
}

} // namespace naming_fuzz
