// The test-control interface (DeckLinkSim/DeckLinkSimControl.h).

#include <DeckLinkSim/DeckLinkSimControl.h>

#include "SimCallLog.h"
#include "SimDisplayModes.h"
#include "SimStream.h"
#include "SimWorld.h"

#include <cstring>
#include <string>

#define SIM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::mutex lastErrorMutex;
std::string lastError; // guarded by lastErrorMutex; the text returned stays valid until the next load

// Runs change on the card under the world mutex; -1 for an unknown card.
template <typename Change>
int withCard(int index, Change change) {
    auto& world = SimWorld::instance();
    std::lock_guard lock(world.mutex);
    if (index < 0 || static_cast<std::size_t>(index) >= world.cards.size()) {
        return -1;
    }
    change(*world.cards[static_cast<std::size_t>(index)]);
    world.changed.notify_all();
    return 0;
}

} // namespace

SIM_EXPORT int qm_decklink_sim_load_scenario(const char* jsonText) {
    auto parsed = jsonText != nullptr ? SimScenario::parse(jsonText)
                                      : QMExpected<SimScenario, std::string>(SimScenario::fromEnvironment());
    std::lock_guard lock(lastErrorMutex);
    if (!parsed) {
        lastError = parsed.error();
        return -1;
    }
    lastError.clear();
    SimWorld::instance().load(std::move(parsed).value());
    return 0;
}

SIM_EXPORT const char* qm_decklink_sim_last_error() {
    std::lock_guard lock(lastErrorMutex);
    return lastError.c_str();
}

SIM_EXPORT int qm_decklink_sim_card_count() {
    auto& world = SimWorld::instance();
    std::lock_guard lock(world.mutex);
    return static_cast<int>(world.cards.size());
}

SIM_EXPORT int qm_decklink_sim_advance_frames(int card, std::uint32_t frames) {
    return card >= 0 && SimWorld::instance().advanceFrames(static_cast<std::uint32_t>(card), frames) ? 0 : -1;
}

SIM_EXPORT int qm_decklink_sim_advance_nanoseconds(std::uint64_t nanoseconds) {
    return SimWorld::instance().advance(static_cast<std::int64_t>(nanoseconds)) ? 0 : -1;
}

SIM_EXPORT std::uint64_t qm_decklink_sim_frames_delivered(int card) {
    std::uint64_t delivered = 0;
    withCard(card, [&](SimCard& state) { delivered = state.framesDelivered; });
    return delivered;
}

SIM_EXPORT int qm_decklink_sim_wait_for_notifications(std::uint32_t timeoutMilliseconds) {
    return SimWorld::instance().notifications.waitIdle(timeoutMilliseconds) ? 0 : -1;
}

SIM_EXPORT int qm_decklink_sim_unplug(int card) {
    return card >= 0 && SimWorld::instance().unplug(static_cast<std::uint32_t>(card)) ? 0 : -1;
}

SIM_EXPORT int qm_decklink_sim_plug(int card) {
    return card >= 0 && SimWorld::instance().plug(static_cast<std::uint32_t>(card)) ? 0 : -1;
}

SIM_EXPORT int qm_decklink_sim_change_input_format(int card, std::uint32_t displayMode, std::uint32_t detectedFlags) {
    if (displayMode != 0 && !simFindDisplayMode(displayMode)) {
        return -1;
    }
    return withCard(card, [&](SimCard& state) { state.pendingFormatChange = SimPendingFormatChange{displayMode, detectedFlags}; });
}

SIM_EXPORT int qm_decklink_sim_set_signal_present(int card, int present) {
    return withCard(card, [&](SimCard& state) { state.settings.signalPresent = present != 0; });
}

SIM_EXPORT int qm_decklink_sim_set_audio_only(int card, int on) {
    return withCard(card, [&](SimCard& state) { state.settings.audioOnly = on != 0; });
}

SIM_EXPORT int qm_decklink_sim_set_invalid_packet_times(int card, int on) {
    return withCard(card, [&](SimCard& state) { state.settings.invalidPacketTimes = on != 0; });
}

SIM_EXPORT int qm_decklink_sim_refuse_pixel_format(int card, std::uint32_t pixelFormat, int refuse) {
    return withCard(card, [&](SimCard& state) {
        if (refuse != 0) {
            state.settings.refusedPixelFormats.insert(pixelFormat);
        } else {
            state.settings.refusedPixelFormats.erase(pixelFormat);
        }
    });
}

SIM_EXPORT int qm_decklink_sim_set_camera_recording(int card, int recording) {
    return withCard(card, [&](SimCard& state) { state.settings.cameraRecording = recording != 0; });
}

SIM_EXPORT int qm_decklink_sim_set_configuration_fault(int card, const char* method, std::int32_t result,
                                                       std::uint32_t delayMicroseconds) {
    if (method == nullptr || *method == '\0') {
        return -1;
    }
    return withCard(card, [&](SimCard& state) {
        if (result == S_OK && delayMicroseconds == 0) {
            state.settings.configurationFaults.erase(method);
        } else {
            state.settings.configurationFaults[method] = SimConfigurationFault{result, delayMicroseconds};
        }
    });
}

SIM_EXPORT int qm_decklink_sim_post_preferences_changed(int card, std::uint32_t count) {
    if (withCard(card, [](SimCard&) {}) != 0) {
        return -1;
    }
    SimWorld::instance().postPreferencesChanged(static_cast<std::uint32_t>(card), count);
    return 0;
}

SIM_EXPORT int qm_decklink_sim_post_status_changed(int card, std::uint32_t statusID) {
    if (withCard(card, [](SimCard&) {}) != 0) {
        return -1;
    }
    SimWorld::instance().postStatusChanged(static_cast<std::uint32_t>(card), statusID);
    return 0;
}

SIM_EXPORT int qm_decklink_sim_change_profile(int card, std::uint32_t profileID, std::uint32_t count) {
    if (withCard(card, [](SimCard&) {}) != 0) {
        return -1;
    }
    SimWorld::instance().postProfileChange(static_cast<std::uint32_t>(card), profileID, count);
    return 0;
}

SIM_EXPORT int qm_decklink_sim_throw_on(const char* interfaceMethod, int on) {
    if (interfaceMethod == nullptr || std::strchr(interfaceMethod, ':') == nullptr) {
        return -1;
    }
    SimCallLog::instance().setThrowing(interfaceMethod, on != 0);
    return 0;
}

SIM_EXPORT std::size_t qm_decklink_sim_copy_call_log(char* buffer, std::size_t capacity) {
    const std::string text = SimCallLog::instance().text();
    if (buffer != nullptr && capacity > 0) {
        std::memcpy(buffer, text.data(), std::min(capacity, text.size()));
    }
    return text.size();
}

SIM_EXPORT void qm_decklink_sim_clear_call_log() { SimCallLog::instance().clear(); }
