#pragma once
// The cloud service of a cloud delivery route. Stored by its stored name; a name outside the list
// fails the value that holds it.
// A plain value: copy it freely; every member may be called from any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class CloudDeliveryProvider {
public:
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        dropbox,
        googleDrive,
        frameIO,
    };

    // Implicit so that `CloudDeliveryProvider provider = CloudDeliveryProvider::dropbox;` reads like
    // the enumeration.
    constexpr CloudDeliveryProvider(Value value) : value_(value) {}

    // The case whose stored name is exactly the text; none otherwise.
    static std::optional<CloudDeliveryProvider> fromRawValue(std::string_view rawValue);

    static constexpr std::array<CloudDeliveryProvider, 3> allCases() {
        return {dropbox, googleDrive, frameIO};
    }

    constexpr Value value() const { return value_; }
    // "dropbox", "googleDrive", "frameIO".
    std::string_view rawValue() const;
    // The service's name ("Dropbox", "Google Drive", "Frame.io"); service names are not translated.
    std::string_view displayName() const;

    friend constexpr bool operator==(CloudDeliveryProvider, CloudDeliveryProvider) = default;

private:
    Value value_;
};

template <> struct std::hash<CloudDeliveryProvider> {
    std::size_t operator()(CloudDeliveryProvider provider) const noexcept {
        return std::hash<std::int32_t>{}(provider.value());
    }
};
