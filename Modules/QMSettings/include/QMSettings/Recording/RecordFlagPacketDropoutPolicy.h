#pragma once
// What a dropout of the camera status packet does during a take, for sources following the record
// flag with the auto preset: graceWindow keeps the REC/STBY state for the grace and then lets the
// timecode flag rails decide; noStop never stops recording because of a dropout. Stored by its raw
// value; the engine receives bridgeCode() and graceMilliseconds().
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMRawValueEnum.h>
#include <cstdint>
#include <optional>
#include <string_view>

struct RecordFlagPacketDropoutPolicyCases {
    // Declaration order is the order of allCases() and of every picker.
    enum Value : std::int32_t {
        graceWindow,
        noStop,
    };
};

class RecordFlagPacketDropoutPolicy
    : public QMRawValueEnum<RecordFlagPacketDropoutPolicy, RecordFlagPacketDropoutPolicyCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {{graceWindow, "graceWindow"}, {noStop, "noStop"}};

    static constexpr double minimumGraceSeconds = 1.0;

    // A stored text: a raw value gives its case; none or any other text gives graceWindow.
    static RecordFlagPacketDropoutPolicy landingForStoredValue(std::optional<std::string_view> storedValue);

    // The longer of the follow stop delay (the default 1.25 s when it is not finite) and 1 s.
    static double graceSeconds(double cameraFollowStopDelaySeconds);
    // graceSeconds in milliseconds, rounded with halves away from zero. Callers pass the follow
    // delay (0 to 10 s, so 1000 to 10000); a larger delay is held at the 32-bit maximum.
    static std::int32_t graceMilliseconds(double cameraFollowStopDelaySeconds);

    std::string_view id() const { return rawValue(); }
    // The policy code given to the engine bridge: 0 grace window, 1 no stop.
    constexpr std::int32_t bridgeCode() const { return value() == graceWindow ? 0 : 1; }
    // Localisation keys. graceWindow's description takes one argument, the grace in seconds as
    // AutoRecordStopDelayPolicy::secondsText writes it; noStop's takes none.
    std::string_view displayLabelKey() const;
    std::string_view descriptionKey() const;
};
static_assert(RecordFlagPacketDropoutPolicy::hasDistinctRows());
