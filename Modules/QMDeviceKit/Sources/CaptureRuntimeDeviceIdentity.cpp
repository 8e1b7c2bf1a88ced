#include <QMDeviceKit/CaptureRuntimeDeviceIdentity.h>
#include <QMDeviceKit/StableHardwareIdentity.h>
#include <charconv>
#include <cstdint>

namespace CaptureRuntimeDeviceIdentity {
namespace {

constexpr std::string_view kNDIAttachmentPrefix = "ndi-attach:";

// The NDI capture device writes the attachment ordinal in plain decimal; anything that does not
// write back to the same text was not made by it.
bool isCanonicalNDIAttachmentUID(std::string_view uid) {
    if (!uid.starts_with(kNDIAttachmentPrefix)) {
        return false;
    }
    std::string_view ordinalText = uid.substr(kNDIAttachmentPrefix.size());
    if (ordinalText.empty()) {
        return false;
    }
    std::string_view digits = ordinalText;
    if (digits.front() == '+') {
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') {
        return false;
    }
    std::uint64_t ordinal = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), ordinal);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return false;
    }
    return ordinal != 0 && std::to_string(ordinal) == ordinalText;
}

} // namespace

std::optional<std::string> admittedUID(std::string_view uid, SourceBackend backend) {
    if (backend == SourceBackend::ndi) {
        if (!isCanonicalNDIAttachmentUID(uid)) {
            return std::nullopt;
        }
        return std::string(uid);
    }
    return StableHardwareIdentity::normalizedUID(uid).value_or(std::string());
}

} // namespace CaptureRuntimeDeviceIdentity
