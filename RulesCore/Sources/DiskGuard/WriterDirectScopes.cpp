// The list of direct-path scopes that failed once: a writer of such a scope converts from the start.

#include <RulesCore/qm_core_disk_guard.h>
#include <cstring>

namespace {

constexpr size_t maximumKeyLength = 1024;
constexpr size_t listCountLimit = static_cast<size_t>(1) << 59;

bool keyIsUsable(const uint8_t* key, size_t keyLength) {
    return key != nullptr && keyLength >= 1 && keyLength <= maximumKeyLength;
}

// Entries with a null pointer never match.
bool listHolds(const QMCoreWriterByteSlice* list, size_t count, const uint8_t* key, size_t keyLength) {
    for (size_t i = 0; i < count; ++i) {
        const QMCoreWriterByteSlice& entry = list[i];
        if (entry.bytes != nullptr && entry.length == keyLength &&
            std::memcmp(entry.bytes, key, keyLength) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" qm_core_bool
qm_core_writer_direct_failed_requires_conversion(const QMCoreWriterByteSlice* failed_scopes, size_t count,
                                                 const uint8_t* key, size_t key_length) {
    if (!keyIsUsable(key, key_length) || failed_scopes == nullptr || count == 0 || count >= listCountLimit) {
        return 0;
    }
    return listHolds(failed_scopes, count, key, key_length) ? 1 : 0;
}

extern "C" qm_core_bool qm_core_writer_direct_failed_should_retain(const QMCoreWriterByteSlice* failed_scopes,
                                                                   size_t count, const uint8_t* key,
                                                                   size_t key_length) {
    if (!keyIsUsable(key, key_length)) {
        return 0;
    }
    if (count == 0) {
        return 1;
    }
    if (failed_scopes == nullptr || count >= listCountLimit) {
        return 0;
    }
    return listHolds(failed_scopes, count, key, key_length) ? 0 : 1;
}
