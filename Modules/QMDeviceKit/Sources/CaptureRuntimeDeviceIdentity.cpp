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
    const std::string_view ordinalText = uid.substr(kNDIAttachmentPrefix.size());
    // Unsigned parsing takes no sign or blank; writing the number back refuses leading zeros.
    std::uint64_t ordinal = 0;
    const auto [end, error] =
        std::from_chars(ordinalText.data(), ordinalText.data() + ordinalText.size(), ordinal);
    if (error != std::errc() || end != ordinalText.data() + ordinalText.size()) {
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
