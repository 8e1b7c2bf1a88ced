#pragma once
// Shared by the recording preset tests: live inputs and destinations with fixed identities.

#include <QMSettings/Destination/Destination.h>
#include <QMSettings/Source/Source.h>
#include <cstdint>
#include <string>

namespace recording_preset_test_support {

inline QMUUID uuid(const char* text) {
    return QMUUID::fromString(text).value();
}

inline const QMUUID destinationA = uuid("11111111-2222-3333-4444-555555555555");
inline const QMUUID destinationB = uuid("AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE");
inline const QMUUID destinationC = uuid("0000000A-0000-0000-0000-000000000000");
inline const QMUUID presetID = uuid("01234567-89AB-CDEF-0123-456789ABCDEF");

inline Source liveSource(std::int64_t id = 0x1000000000000002, std::string deviceUID = "AJA:1234567:ch1",
                         std::string deviceName = "AJA Io 4K", std::string displayName = "Cam A",
                         SourceBackend backend = SourceBackend::aja) {
    Source source{.id = id,
                  .deviceName = std::move(deviceName),
                  .backend = backend,
                  .displayName = std::move(displayName)};
    source.deviceUID = std::move(deviceUID);
    return source;
}

inline Destination liveDestination(const QMUUID& id = destinationA, std::string name = "Main") {
    return Destination({.id = id, .name = std::move(name), .folderPath = "/media/recordings"});
}

// The reason a preset rule refused with, or a marker when it passed; for table checks.
template <class Result> std::string reasonOf(const Result& result) {
    if (result) {
        return "<passed>";
    }
    return result.error().reason().value_or("<no reason>");
}

} // namespace recording_preset_test_support
