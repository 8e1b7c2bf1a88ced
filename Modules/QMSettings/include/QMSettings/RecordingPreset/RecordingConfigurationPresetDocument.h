#pragma once
// A recording configuration preset document and its file codec. Values and pure functions; any
// thread.

#include <QMBase/QMExpected.h>
#include <QMFoundationKit/QMDate.h>
#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/Audio/AudioTrackConfig.h>
#include <QMSettings/Destination/Destination.h>
#include <QMSettings/RecordingPreset/PresetError.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetDestination.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetSource.h>
#include <QMSettings/Shared/SettingsJSONCoding.h>
#include <QMSettings/Source/Source.h>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A recording configuration preset: a named snapshot of how the live inputs are set up for
// recording and how the recording destinations are set up, saved as one JSON file.
//
// Every way of making a document (make, capture, the rebinding copy, reading) ends with a
// successful validation, so a document that exists is valid and holds schema version 3; the fields
// are therefore read-only. Reading accepts schema versions 1 to 3 and upgrades older files while
// it reads; writing always produces version 3, with dates as ISO 8601 UTC text in whole seconds.
//
// A value type: copies are independent. Every operation is synchronous and free of shared state,
// so any thread may call it (capture reads the process-wide custom-mask axis).
class RecordingConfigurationPresetDocument {
public:
    using Error = RecordingConfigurationPresetError;

    static constexpr std::int64_t currentSchemaVersion = 3;
    static constexpr std::int64_t oldestReadableSchemaVersion = 1;
    // The encoded JSON, when writing and before reading.
    static constexpr std::int64_t maximumEncodedBytes = 1'048'576;
    // No leading dot.
    static constexpr std::string_view fileExtension = "qmrecordpreset";
    static constexpr std::size_t maximumNameCharacters = 128;
    static constexpr std::size_t maximumSources = 32;
    static constexpr std::size_t maximumDestinations = 64;
    // The supported creation dates, in seconds since 2001-01-01 00:00:00 UTC: from 0001-01-01 to
    // 4001-01-01, both at midnight UTC in the proleptic Gregorian calendar the file's dates use.
    static constexpr double earliestCreationSeconds = -63'113'904'000.0;
    static constexpr double latestCreationSeconds = 63'113'904'000.0;

    static constexpr std::string_view dateRangeFailure = "creation date is outside the supported range";
    static constexpr std::string_view nameFailure = "name must contain 1...128 characters";
    static constexpr std::string_view emptyFailure = "at least one source or destination is required";
    static constexpr std::string_view countFailure =
        "source or destination count exceeds the supported limit";
    static constexpr std::string_view duplicateSourcePrefix = "duplicate source identity ";
    static constexpr std::string_view duplicateDestinationPrefix = "duplicate destination id ";
    static constexpr std::string_view unknownDestinationPrefix = "source ";
    static constexpr std::string_view unknownDestinationSuffix =
        " refers to a destination not stored in this preset";
    static constexpr std::string_view missingAudioEncodingFailure =
        "schema 2 destination is missing audio encoding fields";
    static constexpr std::string_view rebindUnknownFailure =
        "destination rebind contains an identifier not stored in this preset";
    static constexpr std::string_view rebindCollisionFailure =
        "two saved destinations cannot be rebound to the same live destination";

    // Trims white space and line breaks from the name, cuts the date down to whole seconds
    // (towards the past) and validates. A date outside the supported range is refused first.
    static QMExpected<RecordingConfigurationPresetDocument, Error>
    make(const QMUUID& id, std::string_view name, QMDate createdAt,
         std::vector<RecordingConfigurationPresetSource> sources,
         std::vector<RecordingConfigurationPresetDestination> destinations);

    // One entry per live input and per live destination, in the given orders, then make().
    static QMExpected<RecordingConfigurationPresetDocument, Error>
    capture(std::string_view name, const std::vector<Source>& sources,
            const std::vector<Destination>& destinations, const QMUUID& id, QMDate createdAt);

    // The rules in their fixed order; the first that fails is returned. A document that exists
    // always passes.
    QMExpected<void, Error> validate() const;

    // A new document whose destinations named by the map's keys take the identifier and name of the
    // live destination they map to (keeping their stored settings), with the sources' destination
    // lists rewritten to match. For the recovery of presets whose destinations are gone.
    QMExpected<RecordingConfigurationPresetDocument, Error>
    copyRebindingDestinations(const std::map<QMUUID, Destination>& rebinding, const QMUUID& id,
                              std::string_view name, QMDate createdAt) const;

    // Finite and within the supported range.
    static bool isSupportedCreationDate(QMDate date);
    // "YYYY-MM-DDTHH:MM:SSZ" of the date's whole second below; none for an unsupported date.
    static std::optional<std::string> iso8601Text(QMDate date);
    // An internet date-time without fractional seconds, "Z" or a "+HH:MM"/"-HH:MM" offset; none
    // for anything else.
    static std::optional<QMDate> dateFromISO8601Text(std::string_view text);

    std::int64_t schemaVersion() const { return schemaVersion_; }
    const QMUUID& id() const { return id_; }
    const std::string& name() const { return name_; }
    QMDate createdAt() const { return createdAt_; }
    const std::vector<RecordingConfigurationPresetSource>& sources() const { return sources_; }
    const std::vector<RecordingConfigurationPresetDestination>& destinations() const { return destinations_; }

    friend bool operator==(const RecordingConfigurationPresetDocument&,
                           const RecordingConfigurationPresetDocument&) = default;

    friend struct SettingsJSONCoding<RecordingConfigurationPresetDocument>;

private:
    RecordingConfigurationPresetDocument() = default;

    std::int64_t schemaVersion_ = currentSchemaVersion;
    QMUUID id_{};
    std::string name_{};
    QMDate createdAt_{};
    std::vector<RecordingConfigurationPresetSource> sources_{};
    std::vector<RecordingConfigurationPresetDestination> destinations_{};
};

// Turns a recording preset document into the bytes of its file and back, under the size limit of
// RecordingConfigurationPresetDocument::maximumEncodedBytes both ways. No state: any thread.
namespace RecordingConfigurationPresetCodec {

// Validates, then writes UTF-8 JSON, indented, with sorted keys; refuses a result over the limit
// with documentTooLarge (exactly the limit is accepted).
QMExpected<std::vector<std::uint8_t>, RecordingConfigurationPresetFailure>
encode(const RecordingConfigurationPresetDocument& document);

// Refuses more bytes than the limit with documentTooLarge before parsing; malformed JSON fails with
// the JSON layer's dataCorrupted error; then reads the document.
QMExpected<RecordingConfigurationPresetDocument, RecordingConfigurationPresetFailure>
decode(std::span<const std::uint8_t> bytes, const AudioTrackConfig::LocalizationLookup& localize = {});

} // namespace RecordingConfigurationPresetCodec
