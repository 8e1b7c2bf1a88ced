#pragma once
// Where a demoted custom record-flag mask came from: the door (saved configuration or recording
// preset) and the stored document. Together with the source's notice key they identify one
// demotion, so that the operator is told once about each.
// Plain values: copy them freely; every member may be called from any thread.

#include <QMBase/QMRawValueEnum.h>
#include <QMFoundationKit/QMUUID.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>

// Through which door a demoted custom record-flag mask came in: a saved configuration (also the
// session autosave) or a recording configuration preset. Its raw value is one part of the identity
// that makes the operator be told once about each demotion.
struct RecordFlagCustomMaskDemotionDoorCases {
    enum Value : std::int32_t {
        savedConfiguration,
        recordingConfigurationPreset,
    };
};

class RecordFlagCustomMaskDemotionDoor
    : public QMRawValueEnum<RecordFlagCustomMaskDemotionDoor, RecordFlagCustomMaskDemotionDoorCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {{savedConfiguration, "config"},
                                                          {recordingConfigurationPreset, "preset"}};
};
static_assert(RecordFlagCustomMaskDemotionDoor::hasDistinctRows());

// Which stored document held a demoted custom record-flag mask: a named configuration, a recording
// configuration preset or the session autosave. Its storage key, with the door's raw value and the
// source's notice key, identifies one demotion so that the operator is told once about each.
class RecordFlagCustomMaskDemotionDocument {
public:
    enum class Kind : std::int32_t {
        namedConfiguration,
        recordingConfigurationPreset,
        sessionAutosave,
    };

    static RecordFlagCustomMaskDemotionDocument namedConfiguration(std::string name);
    static RecordFlagCustomMaskDemotionDocument recordingConfigurationPreset(const QMUUID& presetID);
    static RecordFlagCustomMaskDemotionDocument sessionAutosave();

    Kind kind() const { return static_cast<Kind>(payload_.index()); }
    // The payload of the case; none for the other cases.
    std::optional<std::string> configurationName() const;
    std::optional<QMUUID> presetID() const;

    // "config:" followed by the name exactly as it is (no escaping, so a name with a colon goes in
    // unchanged), "preset:" followed by the identifier's upper-case text, or "autosave".
    std::string storageKey() const;

    friend bool operator==(const RecordFlagCustomMaskDemotionDocument&,
                           const RecordFlagCustomMaskDemotionDocument&) = default;

private:
    struct Autosave {
        friend constexpr bool operator==(Autosave, Autosave) = default;
    };
    // The alternatives follow Kind's order, so the index is the kind.
    using Payload = std::variant<std::string, QMUUID, Autosave>;

    explicit RecordFlagCustomMaskDemotionDocument(Payload payload) : payload_(std::move(payload)) {}

    Payload payload_;
};

template <> struct std::hash<RecordFlagCustomMaskDemotionDocument> {
    std::size_t operator()(const RecordFlagCustomMaskDemotionDocument& document) const noexcept;
};
