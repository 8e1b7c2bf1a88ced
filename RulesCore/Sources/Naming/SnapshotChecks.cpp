// The naming snapshot, the key-set blob and the known-key check.

#include "Naming/Cursor.h"
#include "Naming/KnownKeys.h"
#include "Naming/Utf8.h"

#include <RulesCore/qm_core_naming.h>

namespace qm_core_detail::naming_rules {
namespace {

constexpr std::uint64_t kMaximumSnapshotEntries = 12;
constexpr std::size_t kMaximumSnapshotValueBytes = 4096;
constexpr std::size_t kTextFieldMinimum = 8;

bool snapshotIsValid(const std::uint8_t* blob, std::size_t length) {
    Cursor cursor(blob, length);
    std::uint64_t count = 0;
    if (!cursor.readCount(count, 2 * kTextFieldMinimum) || count > kMaximumSnapshotEntries) {
        return false;
    }
    for (std::uint64_t i = 0; i < count; ++i) {
        TextField key;
        TextField value;
        if (!cursor.readPresentText(key) || !isKnownKey(key.bytes, key.length)) {
            return false;
        }
        if (!cursor.readPresentText(value, kMaximumSnapshotValueBytes) ||
            !isValidText(value.bytes, value.length)) {
            return false;
        }
    }
    return cursor.atEnd();
}

// A counted list of present text fields, the count weighed as (bytes left including the count) / 8 - 1.
bool readTextList(Cursor& cursor, std::uint64_t& count, std::size_t& begin) {
    const std::size_t left = cursor.remaining();
    if (!cursor.readU64(count) || count > left / kTextFieldMinimum - 1) {
        return false;
    }
    begin = cursor.offset();
    for (std::uint64_t i = 0; i < count; ++i) {
        TextField field;
        if (!cursor.readPresentText(field)) {
            return false;
        }
    }
    return true;
}

bool keysAreAllowed(const std::uint8_t* blob, std::size_t length) {
    Cursor cursor(blob, length);
    std::uint64_t allowedCount = 0;
    std::uint64_t keyCount = 0;
    std::size_t allowedBegin = 0;
    std::size_t keysBegin = 0;
    if (!readTextList(cursor, allowedCount, allowedBegin) || !readTextList(cursor, keyCount, keysBegin) ||
        !cursor.atEnd()) {
        return false;
    }
    Cursor keys(blob + keysBegin, length - keysBegin);
    for (std::uint64_t k = 0; k < keyCount; ++k) {
        TextField key;
        keys.readPresentText(key);
        Cursor allowed(blob + allowedBegin, length - allowedBegin);
        bool found = false;
        for (std::uint64_t a = 0; a < allowedCount && !found; ++a) {
            TextField member;
            allowed.readPresentText(member);
            found = bytesEqual(member.bytes, member.length, key.bytes, key.length);
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

} // namespace
} // namespace qm_core_detail::naming_rules

using qm_core_detail::byteStringIsValid;
namespace rules = qm_core_detail::naming_rules;

extern "C" qm_core_bool qm_core_naming_snapshot_valid(const uint8_t* blob, size_t length) {
    return byteStringIsValid(blob, length) && rules::snapshotIsValid(blob, length);
}

extern "C" qm_core_bool qm_core_naming_keys_allowed(const uint8_t* blob, size_t length) {
    return byteStringIsValid(blob, length) && rules::keysAreAllowed(blob, length);
}

extern "C" qm_core_bool qm_core_naming_known_key(const uint8_t* key, size_t length) {
    return byteStringIsValid(key, length) && rules::isKnownKey(key, length);
}
