#pragma once
// The test-control interface of the simulated DeckLink runtime (libDeckLinkAPI.so built from
// Vendor/DeckLinkSim). Tests load the library like the engine does and look these functions up with
// dlsym; the engine itself never calls them.
//
// Cards are numbered from 0 in scenario order. Functions answer 0 on success and -1 for an unknown
// card, a malformed argument or a request the current clock cannot serve. Every function may be called
// from any thread except from inside a callback the runtime is making (advancing the clock from there
// would wait for itself).

#include <cstddef>
#include <cstdint>

extern "C" {

// Replaces the simulated world with the scenario in jsonText (the same keys as a scenario file).
// Devices of the old world stay valid objects but answer as removed; their streams stop. A null text
// reloads the environment's scenario (QM_DECKLINK_SIM_SCENARIO, else the built-in default).
int qm_decklink_sim_load_scenario(const char* jsonText);
// Why the last load failed (empty after a success); valid until the next load.
const char* qm_decklink_sim_last_error();
int qm_decklink_sim_card_count();

// Virtual clock: moves simulated time forward and returns once every running input has delivered the
// frames that fell due. Fails on the real-time clock.
int qm_decklink_sim_advance_frames(int card, std::uint32_t frames);
int qm_decklink_sim_advance_nanoseconds(std::uint64_t nanoseconds);
// Frames delivered to the application by the card's input since the world was loaded.
std::uint64_t qm_decklink_sim_frames_delivered(int card);
// Waits until every queued notification (arrival, removal, notify, profile) has been delivered.
int qm_decklink_sim_wait_for_notifications(std::uint32_t timeoutMilliseconds);

// Hot plug: removal stops the card's streams (no capture callback starts afterwards), then reports the
// removal to every installed discovery callback. Plugging in again makes a new device object.
int qm_decklink_sim_unplug(int card);
int qm_decklink_sim_plug(int card);

// Signal faults of one card's input.
// A format change reported through VideoInputFormatChanged at the next frame; mode 0 reports a null
// display mode. detectedFlags are BMDDetectedVideoInputFormatFlags.
int qm_decklink_sim_change_input_format(int card, std::uint32_t displayMode, std::uint32_t detectedFlags);
// Without a signal every frame carries bmdFrameHasNoInputSource and a black picture.
int qm_decklink_sim_set_signal_present(int card, int present);
// Callbacks carry audio packets and a null video frame.
int qm_decklink_sim_set_audio_only(int card, int on);
// Audio packets answer E_FAIL from GetPacketTime.
int qm_decklink_sim_set_invalid_packet_times(int card, int on);
// EnableVideoInput with this pixel format answers E_INVALIDARG while refused.
int qm_decklink_sim_refuse_pixel_format(int card, std::uint32_t pixelFormat, int refuse);
// The camera's record flag (RP188 recording-triggered bit and the record-flag ancillary packet).
int qm_decklink_sim_set_camera_recording(int card, int recording);

// Configuration faults: every call of IDeckLinkConfiguration::<method> ("SetInt", "GetFlag", ...) on the
// card answers result (0 restores normal answers) after waiting delayMicroseconds.
int qm_decklink_sim_set_configuration_fault(int card, const char* method, std::int32_t result,
                                            std::uint32_t delayMicroseconds);
// Notifications on the card's notification thread: count preference changes, or one status change.
int qm_decklink_sim_post_preferences_changed(int card, std::uint32_t count);
int qm_decklink_sim_post_status_changed(int card, std::uint32_t statusID);
// count profile changes (ProfileChanging, streams stop, ProfileActivated); profileID 0 passes null profiles.
int qm_decklink_sim_change_profile(int card, std::uint32_t profileID, std::uint32_t count);

// The named runtime method ("IDeckLinkInput::StartStreams") throws a C++ exception while on.
int qm_decklink_sim_throw_on(const char* interfaceMethod, int on);

// The call log: one line per runtime call and per callback, "sequence<TAB>thread<TAB>Interface::Method<TAB>
// arguments\n", oldest first (at most the newest 200000 entries). Copies at most capacity bytes (no
// terminating zero) and answers the full length.
std::size_t qm_decklink_sim_copy_call_log(char* buffer, std::size_t capacity);
void qm_decklink_sim_clear_call_log();
}
