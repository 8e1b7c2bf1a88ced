#pragma once
// Why cloud delivery refused or paused: raised by the cloud delivery settings checks, the admission
// journal, the upload queue and the receipt archive. errorDescription() is a fixed English text
// (for logs and error receipts), not a localisation key.
// A plain value: copy it freely; every member may be called from any thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

class CloudDeliveryError {
public:
    enum Value : std::int32_t {
        invalidSettings,
        invalidRoute,
        invalidAdmission,
        invalidAsset,
        admissionNotFound,
        admissionChanged,
        roleMismatch,
        stageOrder,
        duplicateIdentityChanged,
        journalFull,
        outboxFull,
        archiveFull,
        invalidStorage,
        unsupportedStorageSchema,
        storageTooLarge,
        persistenceUnavailable,
        jobNotFound,
        invalidTransition,
        staleLease,
        sourceUnavailable,
        sourceChanged,
        sourceDeleted,
        sourceUnsafe,
    };

    // Holds invalidSettings; refusal results need a default value.
    constexpr CloudDeliveryError() : value_(invalidSettings) {}
    // Implicit so that `CloudDeliveryError error = CloudDeliveryError::invalidRoute;` reads like the
    // enumeration.
    constexpr CloudDeliveryError(Value value) : value_(value) {}

    constexpr Value value() const { return value_; }
    std::string_view errorDescription() const;

    friend constexpr bool operator==(CloudDeliveryError, CloudDeliveryError) = default;

private:
    Value value_;
};

template <> struct std::hash<CloudDeliveryError> {
    std::size_t operator()(CloudDeliveryError error) const noexcept {
        return std::hash<std::int32_t>{}(error.value());
    }
};
