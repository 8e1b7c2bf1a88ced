#pragma once
// Key-value attachments of image buffers: the value kinds an attachment may hold and whether it
// follows the pixels when they are copied into another buffer (propagation).
// Plain values: copy them freely; any thread.

#include <QMMedia/QMColorSpace.h>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// Whether an attachment is copied along by QMPixelBuffer::propagateAttachments. The raw values are
// the ones the system stores.
enum class QMAttachmentMode : std::uint32_t {
    shouldNotPropagate = 0,
    shouldPropagate = 1,
};

// Opaque bytes, such as an ICC profile or a mastering display colour volume.
struct QMAttachmentData {
    std::vector<std::uint8_t> bytes;
    friend bool operator==(const QMAttachmentData&, const QMAttachmentData&) = default;
};

// One attachment value. Integers and reals are both numbers; a Boolean is not a number.
using QMAttachmentValue =
    std::variant<std::string, std::int64_t, double, bool, QMAttachmentData, QMColorSpace>;

// A value together with its propagation mode, as read back from a buffer.
struct QMAttachment {
    QMAttachmentValue value;
    QMAttachmentMode mode = QMAttachmentMode::shouldNotPropagate;
    friend bool operator==(const QMAttachment&, const QMAttachment&) = default;
};

using QMAttachmentDictionary = std::map<std::string, QMAttachmentValue, std::less<>>;

// The value as text, or null when it holds another kind.
inline const std::string* QMAttachmentString(const QMAttachmentValue& value) {
    return std::get_if<std::string>(&value);
}

// Whether the value is a number (integer or real).
inline bool QMAttachmentIsNumber(const QMAttachmentValue& value) {
    return std::holds_alternative<std::int64_t>(value) || std::holds_alternative<double>(value);
}

// The number as a real, or none when the value is not a number.
std::optional<double> QMAttachmentNumber(const QMAttachmentValue& value);

// The number as a 64-bit integer: an integer as it is, a real only when it is integral and fits.
// None otherwise.
std::optional<std::int64_t> QMAttachmentInteger(const QMAttachmentValue& value);
