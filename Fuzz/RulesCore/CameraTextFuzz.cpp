// Feeds fuzzer bytes as an ARRI metadata block (of any length) to the camera text and number readers and
// the status packet fold, and checks the fill-or-refuse contract of the text reader: the whole text or
// nothing, never more than 256 bytes, never past the given capacity.
//
// Input: byte 0 picks the output capacity, the rest is the block.
#include <RulesCore/qm_core.h>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t bufferSize = 300;
constexpr std::uint8_t untouched = 0x5A;

void checkText(const std::uint8_t* block, std::size_t length, std::uint32_t kind, std::size_t capacity) {
    std::uint8_t full[bufferSize];
    std::memset(full, untouched, sizeof full);
    const std::int64_t whole = qm_core_camera_text(block, length, kind, full, sizeof full);
    if (whole < 0 || whole > QM_CORE_CAMERA_TEXT_MAXIMUM_LENGTH || (kind > 12 && whole != 0)) {
        __builtin_trap();
    }
    for (std::size_t i = static_cast<std::size_t>(whole); i < sizeof full; ++i) {
        if (full[i] != untouched) {
            __builtin_trap();
        }
    }

    std::uint8_t limited[bufferSize];
    std::memset(limited, untouched, sizeof limited);
    const std::int64_t result = qm_core_camera_text(block, length, kind, limited, capacity);
    if (whole == 0) {
        if (result != 0) {
            __builtin_trap();
        }
    } else if (capacity < static_cast<std::size_t>(whole)) {
        if (result != -1) {
            __builtin_trap();
        }
    } else if (result != whole || std::memcmp(full, limited, static_cast<std::size_t>(whole)) != 0) {
        __builtin_trap();
    }
    const std::size_t written = result > 0 ? static_cast<std::size_t>(result) : 0;
    for (std::size_t i = written; i < sizeof limited; ++i) {
        if (limited[i] != untouched) {
            __builtin_trap();
        }
    }
    // No buffer: only an empty text is answered.
    const std::int64_t measured = qm_core_camera_text(block, length, kind, nullptr, capacity);
    if (measured != (whole == 0 ? 0 : -1)) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t capacity = data[0];
    // An exact-size copy, so any read past the block's end is caught.
    const std::vector<std::uint8_t> block(data + 1, data + size);
    const std::uint8_t* bytes = block.empty() ? nullptr : block.data();

    for (std::uint32_t kind = 0; kind <= 13; ++kind) {
        checkText(bytes, block.size(), kind, capacity);
    }
    checkText(bytes, block.size(), 0xFFFFFFFF, capacity);

    (void)qm_core_camera_numbers(bytes, block.size());
    (void)qm_core_camera_report_numbers(bytes, block.size());

    // The same bytes as a stream of status packets: DID, SDID, length, first and last byte.
    std::uint8_t state = 0;
    for (std::size_t at = 0; at + 5 <= block.size(); at += 5) {
        state = qm_core_camera_status_step(state, block[at], block[at + 1], block[at + 2] % 16, block[at + 3],
                                           block[at + 4]);
    }
    (void)qm_core_camera_status_recording(state);
    return 0;
}
