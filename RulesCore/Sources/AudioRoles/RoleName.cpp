// Final Cut role names as the operator types them: "Role" or "Role.Subrole".

#include "Naming/Utf8.h"
#include "Shared/ByteString.h"

#include <RulesCore/qm_core_audio_roles.h>

namespace qm_core_detail::audio_roles {
namespace {

constexpr std::size_t kMaximumRoleNameBytes = 128;

bool isRefusedScalar(std::uint32_t scalar) {
    if (scalar < 0x20 || (scalar >= 0x7F && scalar <= 0x9F)) {
        return true;
    }
    switch (scalar) {
    case 0x2028:
    case 0x2029:
    case 0xFFFE:
    case 0xFFFF:
    case '"':
    case '&':
    case '\'':
    case '/':
    case '<':
    case '>':
    case '\\':
        return true;
    default:
        return false;
    }
}

bool roleNameIsValid(const std::uint8_t* name, std::size_t length) {
    if (name == nullptr || length == 0 || length > kMaximumRoleNameBytes) {
        return false;
    }
    if (name[0] == ' ' || name[length - 1] == ' ') {
        return false;
    }
    bool seenDot = false;
    std::uint32_t previous = 0;
    std::size_t offset = 0;
    while (offset < length) {
        const Utf8Scalar scalar = decodeUtf8Scalar(name, length, offset);
        if (scalar.length == 0 || isRefusedScalar(scalar.value)) {
            return false;
        }
        if (scalar.value == '.') {
            // The one "." separates role and sub-role, so neither side may be empty or start with a space.
            const bool last = offset + 1 == length;
            const bool spaceAfter = !last && name[offset + 1] == ' ';
            if (seenDot || offset == 0 || previous == ' ' || last || spaceAfter) {
                return false;
            }
            seenDot = true;
        }
        previous = scalar.value;
        offset += scalar.length;
    }
    return true;
}

} // namespace
} // namespace qm_core_detail::audio_roles

extern "C" qm_core_bool qm_core_role_name_valid(const uint8_t* name, size_t length) {
    return qm_core_detail::byteStringIsValid(name, length) &&
           qm_core_detail::audio_roles::roleNameIsValid(name, length);
}
