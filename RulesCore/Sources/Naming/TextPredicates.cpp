// Byte-level predicates and the small decisions of the clip-naming seed.

#include "Naming/Cursor.h"
#include "Naming/GraphemeRules.h"
#include "Naming/Utf8.h"

#include <RulesCore/qm_core_naming.h>
#include <cmath>

using qm_core_detail::byteStringIsValid;
namespace rules = qm_core_detail::naming_rules;

extern "C" qm_core_bool qm_core_naming_valid_text(const uint8_t* text, size_t length,
                                                  uint64_t maximum_bytes) {
    return byteStringIsValid(text, length) && length <= maximum_bytes && rules::isValidText(text, length);
}

extern "C" qm_core_bool qm_core_naming_nonempty(const uint8_t* text, size_t length) {
    return text != nullptr && length > 0 && byteStringIsValid(text, length);
}

extern "C" qm_core_bool qm_core_naming_equal(const uint8_t* a, size_t a_length, const uint8_t* b,
                                             size_t b_length) {
    return byteStringIsValid(a, a_length) && byteStringIsValid(b, b_length) &&
           rules::bytesEqual(a, a_length, b, b_length);
}

extern "C" qm_core_bool qm_core_naming_optional_equal(const uint8_t* a, size_t a_length,
                                                      qm_core_bool a_present, const uint8_t* b,
                                                      size_t b_length, qm_core_bool b_present) {
    if (!byteStringIsValid(a, a_length) || !byteStringIsValid(b, b_length)) {
        return 0;
    }
    if (a_present == 0 || b_present == 0) {
        return a_present == 0 && b_present == 0;
    }
    return rules::bytesEqual(a, a_length, b, b_length);
}

extern "C" qm_core_bool qm_core_naming_identity_same(const uint8_t* core_a, size_t core_a_length,
                                                     const uint8_t* suffix_a, size_t suffix_a_length,
                                                     const uint8_t* core_b, size_t core_b_length,
                                                     const uint8_t* suffix_b, size_t suffix_b_length) {
    if (!byteStringIsValid(core_a, core_a_length) || !byteStringIsValid(suffix_a, suffix_a_length) ||
        !byteStringIsValid(core_b, core_b_length) || !byteStringIsValid(suffix_b, suffix_b_length)) {
        return 0;
    }
    if (!rules::bytesEqual(core_a, core_a_length, core_b, core_b_length)) {
        return 0;
    }
    // A clip name without a suffix still names the same clip as one that has it.
    return suffix_a_length == 0 || suffix_b_length == 0 ||
           rules::bytesEqual(suffix_a, suffix_a_length, suffix_b, suffix_b_length);
}

extern "C" qm_core_bool qm_core_naming_grapheme_replace(const uint8_t* grapheme, size_t length) {
    return byteStringIsValid(grapheme, length) && length == 1 && rules::replacesInFilename(grapheme[0]);
}

extern "C" qm_core_bool qm_core_naming_use_manual_clip(qm_core_bool user_edited, uint64_t trimmed_length) {
    return user_edited != 0 || trimmed_length > 0;
}

extern "C" int64_t qm_core_naming_recording_counter(int64_t base, int64_t frozen, int64_t active,
                                                    int64_t next, uint32_t flags) {
    const bool frozenGiven = (flags & QM_CORE_COUNTER_FROZEN_GIVEN) != 0;
    if ((flags & QM_CORE_COUNTER_CONTINUATION_GIVEN) != 0) {
        return (flags & QM_CORE_COUNTER_CONTINUATION_TEST_CLIP) != 0 && frozenGiven ? frozen : base;
    }
    if ((flags & QM_CORE_COUNTER_LIVE_TEST) == 0) {
        return base;
    }
    if (frozenGiven) {
        return frozen;
    }
    if ((flags & QM_CORE_COUNTER_ACTIVE_GIVEN) != 0) {
        return active;
    }
    return next < 1 ? 1 : next;
}

extern "C" qm_core_bool qm_core_naming_focal_allowed(double millimetres) {
    return std::isfinite(millimetres) && millimetres >= 4.0 && millimetres <= 1200.0;
}
