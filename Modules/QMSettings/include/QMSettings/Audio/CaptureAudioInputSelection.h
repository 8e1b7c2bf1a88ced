#pragma once
// The operator's choice of audio for a source, as the source settings editor offers it: the
// device's embedded audio, its analog input, an external audio device (by unique identifier) or
// the audio of another source (by that source's id). Two selections are equal when their cases and
// payloads are equal. A plain value: copy it freely; any thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>

class CaptureAudioInputSelection {
public:
    // Declaration order is the order the editor offers the cases in.
    enum class Case : std::int32_t { embedded, analog, external, routed };

    static CaptureAudioInputSelection embedded() { return CaptureAudioInputSelection(Embedded{}); }
    static CaptureAudioInputSelection analog() { return CaptureAudioInputSelection(Analog{}); }
    static CaptureAudioInputSelection external(std::string deviceUID) {
        return CaptureAudioInputSelection(External{std::move(deviceUID)});
    }
    static CaptureAudioInputSelection routed(std::int64_t sourceID) {
        return CaptureAudioInputSelection(Routed{sourceID});
    }

    Case kind() const { return static_cast<Case>(payload_.index()); }
    // The external device's unique identifier; none for the other cases.
    std::optional<std::string> externalDeviceUID() const;
    // The id of the source whose audio is routed; none for the other cases.
    std::optional<std::int64_t> routedSourceID() const;

    friend bool operator==(const CaptureAudioInputSelection&, const CaptureAudioInputSelection&) = default;

private:
    struct Embedded {
        friend bool operator==(const Embedded&, const Embedded&) = default;
    };
    struct Analog {
        friend bool operator==(const Analog&, const Analog&) = default;
    };
    struct External {
        std::string deviceUID;
        friend bool operator==(const External&, const External&) = default;
    };
    struct Routed {
        std::int64_t sourceID;
        friend bool operator==(const Routed&, const Routed&) = default;
    };
    // Alternatives in the order of Case.
    using Payload = std::variant<Embedded, Analog, External, Routed>;

    explicit CaptureAudioInputSelection(Payload payload) : payload_(std::move(payload)) {}

    Payload payload_;
};

template <> struct std::hash<CaptureAudioInputSelection> {
    std::size_t operator()(const CaptureAudioInputSelection& selection) const noexcept;
};
