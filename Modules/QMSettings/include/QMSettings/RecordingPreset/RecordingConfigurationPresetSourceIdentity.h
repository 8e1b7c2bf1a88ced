#pragma once

// Who a preset source entry was captured from: the input's run-time identifier as text, its
// normalised device UID, and its device and display names. A plain value owned by its preset source
// entry; every operation is synchronous and may run on any thread.

#include <QMBase/QMExpected.h>
#include <QMSettings/RecordingPreset/PresetError.h>
#include <QMSettings/Shared/SettingsJSON.h>
#include <QMSettings/Source/SavedSourceCodingError.h>
#include <QMSettings/Source/Source.h>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>

class RecordingConfigurationPresetDocument;

struct RecordingConfigurationPresetSourceIdentity {
    static constexpr std::size_t maximumRuntimeIDHexCharacters = 16;
    static constexpr std::size_t maximumNameCharacters = 512;
    static constexpr std::string_view runtimeIDFailure = "source runtime id is not a valid 64-bit hex value";
    static constexpr std::string_view textFailure = "source identity text is invalid";
    static constexpr std::string_view deviceUIDFailure = "source device UID is malformed";

    // 16 lower-case hexadecimal digits of the run-time identifier's bit pattern.
    std::string runtimeIDHex{};
    // Normalised device UID; empty when the live UID does not normalise.
    std::string deviceUID{};
    std::string deviceName{};
    std::string displayName{};

    RecordingConfigurationPresetSourceIdentity() = default;
    RecordingConfigurationPresetSourceIdentity(std::string runtimeIDHex, std::string deviceUID,
                                               std::string deviceName, std::string displayName);
    // Capture; never fails.
    explicit RecordingConfigurationPresetSourceIdentity(const Source& source);

    // The stored text read as an unsigned 64-bit hexadecimal number, its bit pattern as signed;
    // none when it is not made of hexadecimal digits only or overflows.
    std::optional<std::int64_t> runtimeID() const;

    QMExpected<void, RecordingConfigurationPresetError> validate() const;

    QMJSON toJSON() const;
    static QMExpected<RecordingConfigurationPresetSourceIdentity, SavedRecordDecodingError>
    fromJSON(const QMJSON& value, const std::string& codingPath = "");

    friend bool operator==(const RecordingConfigurationPresetSourceIdentity&,
                           const RecordingConfigurationPresetSourceIdentity&) = default;

private:
    friend class RecordingConfigurationPresetDocument;

    // Finds two entries for the same input inside one document: a stable UID alone when the device
    // has one, otherwise the run-time identifier with the normalised UID and name. A strong-UID key
    // never equals a session key.
    struct DocumentIdentityKey {
        using Session = std::tuple<std::int64_t, std::string, std::string>;
        std::variant<std::string, Session> value;

        friend bool operator==(const DocumentIdentityKey&, const DocumentIdentityKey&) = default;
    };
    struct DocumentIdentityKeyHash {
        std::size_t operator()(const DocumentIdentityKey& key) const noexcept;
    };

    // Refuses with the run-time identifier failure when a session key is needed and the stored
    // run-time identifier does not parse.
    QMExpected<DocumentIdentityKey, RecordingConfigurationPresetError> documentIdentityKey() const;
};
