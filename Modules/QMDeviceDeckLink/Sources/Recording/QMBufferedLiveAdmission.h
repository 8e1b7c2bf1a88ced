#pragma once
// Admission of one live pre-record entry into a buffered take: the colour-contract decision every
// appended frame passes, the per-take budgets (video: 32 of the largest frame, between 768 MiB and
// 1,280 MiB; audio: 64 MiB) and the process-wide one, the accounting of dropped media, the auto-stop
// when the signal's colour contract changes, and the closing and failing of a take's admission.
//
// The capture device lends the admission what it needs of itself through QMBufferedTakeDevice.
// Threads: admit runs on the writer queue; it holds the take's mutex from the start until the item is
// queued or the entry dropped, taking the device's writerMutex inside it only to read the audio format
// (lock order: the take's mutex before writerMutex); the device calls it with no device lock held.
// requestAutoStopWithBoundaryHeld expects the device's recordingBoundaryMutex held.

#include "Recording/QMBufferedTake.h"
#include <QMDeviceDeckLink/Device/QMDeviceStatus.h>
#include "Recording/QMWriteResult.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

struct QMBufferedAudioFormat {
    std::int32_t channels = 0;
    std::int32_t bitsPerSample = 0;
};

// The process-wide budget the admission draws on: the extra live bytes of all buffered takes, the
// number of takes whose pump runs and the limit (QMBufferedLiveAggregateByteLimit in the engine).
struct QMBufferedLiveProcessBudget {
    std::atomic<std::uint64_t>& extraLiveBytes;
    std::atomic<std::uint64_t>& pumpingTakes;
    std::uint64_t limit;
};

// What the admission asks of the capture device. Called with the take's mutex released unless said.
class QMBufferedTakeDevice {
public:
    virtual ~QMBufferedTakeDevice() = default;
    // Forgets the latest native media position (may be called with the take's mutex held).
    virtual void invalidateNativeMediaPositionLatest() = 0;
    // The device's audio format, read under writerMutex (called with the take's mutex held).
    virtual QMBufferedAudioFormat bufferedAdmissionAudioFormat() = 0;
    // Under writerMutex: records the generation as stopped for a contract change if it is current.
    virtual void noteWriterGenerationStoppedForContractChange(std::uint64_t writerGeneration) = 0;
    virtual void checkWriteResult(QMWriteResult result) = 0;
    // Takes recordingBoundaryMutex and asks for the auto-stop of the current buffered take.
    virtual bool requestBufferedAutoStop(std::uint64_t takeGeneration, QMBufferedTakeTerminalReason reason,
                                         std::uint64_t writerGeneration) = 0;
    // A dropped captured frame for the upstream video drop feed of that writer generation.
    virtual void noteUpstreamVideoDrop(std::uint64_t uptimeNanoseconds, std::uint64_t writerGeneration) = 0;
    // Reserves the stop of the buffered take of that generation (the stop scheduling state).
    virtual bool reserveBufferedTakeStop(std::uint64_t takeGeneration) = 0;
    // A take closed with finalisation makes the device's recording active until the take is finished.
    virtual void setHasActiveRecording() = 0;
    // Raises a device error (17: a buffered take's admission failed).
    virtual void raiseDeviceError(QMDeviceError error) = 0;
    virtual std::chrono::steady_clock::time_point steadyNow() = 0;
};

namespace QMBufferedLiveAdmission {


// Whether the entry became an item of the take. The entry is consumed: a refused entry's media
// references are given back when this returns. The time scale is that of the entry's frame time and
// duration; a synthetic frame is one of the device's own black frames made during signal loss and is
// admitted only under a program-out source authority epoch.
bool admit(QMBufferedTakeDevice& device, const std::shared_ptr<QMBufferedTake>& take, QMPreRecordEntry entry,
           std::int64_t timeScale, std::uint64_t pauseEpoch, std::uint64_t sourceAuthorityEpoch,
           bool synthetic, const QMBufferedLiveProcessBudget& budget);

// Closes the take's admission once (recording the finalise flag), closes its native media positions (the
// pump still settles those of queued items) and sets its drain deadline from the media it still queues: now +
// clamp(2 × seconds + 5, 15, 60) s.
void closeAdmission(QMBufferedTakeDevice& device, const std::shared_ptr<QMBufferedTake>& take, bool finalize);

// Marks the take failed, counts the offered media as dropped, reserves its stop and closes its admission;
// the first failure raises device error 17. The offered media is reported lost.
void failAdmission(QMBufferedTakeDevice& device, const std::shared_ptr<QMBufferedTake>& take,
                   bool videoOffered, std::uint64_t audioBlocksOffered);

// With recordingBoundaryMutex held: reserves the stop of the current take and closes its admission.
// A terminal reason needs the take's writer generation; a plain stop needs a take generation.
bool requestAutoStopWithBoundaryHeld(QMBufferedTakeDevice& device,
                                     const std::shared_ptr<QMBufferedTake>& currentTake,
                                     std::uint64_t takeGeneration, QMBufferedTakeTerminalReason reason,
                                     std::uint64_t writerGeneration);

} // namespace QMBufferedLiveAdmission
