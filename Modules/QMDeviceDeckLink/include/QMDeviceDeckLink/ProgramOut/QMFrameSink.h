#pragma once
// A program-out target: where a capture device's program-output feed goes (an output port, a fan-out
// to several sinks, another backend's output). The capture device holds the attached sink by shared
// ownership and calls it as documented per member.

#include <QMDeviceDeckLink/ProgramOut/QMProgramOutAudioPacket.h>
#include <QMDeviceDeckLink/ProgramOut/QMProgramOutFramePacket.h>
#include <QMDeviceDeckLink/ProgramOut/QMSourceAuthorityConfiguration.h>
#include <cstdint>

class QMFrameSink {
public:
    // The answer of requestSourceAuthorityOpen when the sink opened its feed for the configuration.
    static constexpr std::uint8_t kSourceAuthorityOpened = 2;

    virtual ~QMFrameSink() = default;
    // Lets go of the output hardware: true once it has, false to be asked again later. May throw.
    virtual bool detach() = 0;
    // The source feeding this sink entered the hold of that epoch: its feed stops until it is opened
    // again. Called with the capture device's state mutex held: must not call back into the device.
    virtual void requestSourceAuthorityHold(std::uint64_t /*epoch*/) {}
    // Asks the sink to open its feed for exactly this configuration; kSourceAuthorityOpened when it did.
    // Called with the capture device's state mutex held: must not call back into the device.
    virtual std::uint8_t requestSourceAuthorityOpen(const QMSourceAuthorityConfiguration& /*configuration*/) {
        return 0;
    }
    // The feed itself, on the device's program-out queue, one call at a time, stamped with the target
    // generation and source authority epoch current when it was handed over.
    virtual void presentProgramOutFrame(const QMProgramOutFramePacket& /*frame*/) {}
    virtual void presentProgramOutAudio(const QMProgramOutAudioPacket& /*packet*/) {}
};
