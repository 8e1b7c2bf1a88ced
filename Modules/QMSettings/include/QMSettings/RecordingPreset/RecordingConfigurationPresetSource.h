#pragma once
// One live input captured into a recording preset: who it was captured from, what the preset sets
// on it and what applying those settings gave. Plain values owned by the preset document; every
// operation is synchronous and may run on any thread.

#include <QMBase/QMExpected.h>
#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/Recording/AutoRecordTriggerModeLanding.h>
#include <QMSettings/RecordingPreset/PresetAutomationBlock.h>
#include <QMSettings/RecordingPreset/PresetError.h>
#include <QMSettings/RecordingPreset/PresetMetadataBlock.h>
#include <QMSettings/Source/SavedSourceCodingError.h>
#include <QMSettings/Source/Source.h>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

// What applying a preset source's settings to one live input gave: the changed input and the
// demotions the landing rules reported, plus the demotion records the commit makes from them for
// the operator's notices. Plain values, never stored; any thread.
struct RecordingConfigurationPresetApplication {
    // A modified copy of the live input; the caller's input is never touched.
    Source source;
    bool customMaskAxisDemoted = false;
    std::optional<AutoRecordTriggerModeLanding::Reason> triggerDemotionReason{};
    // The HUD REC display style or region mode could not be used as stored.
    bool styleDemoted = false;

    friend bool operator==(const RecordingConfigurationPresetApplication&,
                           const RecordingConfigurationPresetApplication&) = default;
};

// A custom record-flag mask stored on the register axis was dropped for one live input.
struct RecordingConfigurationPresetCustomMaskDemotion {
    // The live input's run-time identifier and display name.
    std::int64_t sourceID = 0;
    std::string displayName{};
    // The live input's customMaskDemotionNoticeKey(): its device UID, else its device name.
    std::string noticeKey{};

    friend bool operator==(const RecordingConfigurationPresetCustomMaskDemotion&,
                           const RecordingConfigurationPresetCustomMaskDemotion&) = default;
};

// A HUD REC trigger mode (with its reason) or display style (without one) landed elsewhere.
struct RecordingConfigurationPresetHUDRecDemotion {
    std::int64_t sourceID = 0;
    std::string displayName{};
    std::optional<AutoRecordTriggerModeLanding::Reason> reason{};

    friend bool operator==(const RecordingConfigurationPresetHUDRecDemotion&,
                           const RecordingConfigurationPresetHUDRecDemotion&) = default;
};

// Who a preset source entry was captured from: the input's run-time identifier as text, its
// normalised device UID, and its device and display names. A plain value owned by its preset source
// entry; every operation is synchronous and may run on any thread.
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

// What a recording preset sets on one live input: the destinations it records to, its clip
// metadata block and its recording automation block. Nothing else of the input is carried.
// A plain value owned by its preset source entry; every operation is synchronous and may run on any
// thread.
struct RecordingConfigurationPresetSourceSettings {
    static constexpr std::string_view duplicateDestinationsFailure =
        "source destination assignment contains duplicates";

    // Destinations of the same preset; captured sorted by canonical UUID text.
    std::vector<QMUUID> destinationIDs{};
    RecordingConfigurationPresetMetadata metadata{};
    RecordingConfigurationPresetAutomation automation{};

    RecordingConfigurationPresetSourceSettings() = default;
    RecordingConfigurationPresetSourceSettings(std::vector<QMUUID> destinationIDs,
                                               RecordingConfigurationPresetMetadata metadata,
                                               RecordingConfigurationPresetAutomation automation);
    // Capture; reads the process-wide custom-mask axis; never fails.
    explicit RecordingConfigurationPresetSourceSettings(const Source& source);

    // Duplicate destinations, then the metadata block, then the automation block.
    QMExpected<void, RecordingConfigurationPresetError> validate() const;

    // Validates, then lands the settings on a copy of the live input and reports what was demoted.
    // A refusal leaves nothing changed.
    QMExpected<RecordingConfigurationPresetApplication, RecordingConfigurationPresetError>
    applyingReportingCustomMaskDemotion(const Source& live) const;

    // How many of the three groups (destinations, metadata, automation) applying would change, as
    // capture sees them; 3 when applying would be refused. Never fails.
    int changedSettingGroups(const Source& live) const;

    friend bool operator==(const RecordingConfigurationPresetSourceSettings&,
                           const RecordingConfigurationPresetSourceSettings&) = default;
};

// One live input captured into a recording preset: who it was and what the preset sets on it.
// A plain value owned by its preset document; every operation is synchronous and may run on any
// thread.
struct RecordingConfigurationPresetSource {
    RecordingConfigurationPresetSourceIdentity identity{};
    RecordingConfigurationPresetSourceSettings settings{};

    RecordingConfigurationPresetSource() = default;
    RecordingConfigurationPresetSource(RecordingConfigurationPresetSourceIdentity identity,
                                       RecordingConfigurationPresetSourceSettings settings);
    // Capture of identity and settings from the same input; never fails.
    explicit RecordingConfigurationPresetSource(const Source& source);

    // The identity first, then the settings; the first failure is returned.
    QMExpected<void, RecordingConfigurationPresetError> validate() const;

    friend bool operator==(const RecordingConfigurationPresetSource&,
                           const RecordingConfigurationPresetSource&) = default;
};
