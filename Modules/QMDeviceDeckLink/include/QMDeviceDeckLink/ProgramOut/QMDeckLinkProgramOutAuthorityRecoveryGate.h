#pragma once
// The evidence that lifts a program-out source authority hold: six equal exact frames in a row (same
// configuration, callback generation and format word) within the hold's epoch.
//
// Ownership: a member of the capture device. Threads: guarded by the device's state mutex.

#include <QMDeviceDeckLink/ProgramOut/QMSourceAuthorityConfiguration.h>
#include <cstdint>
#include <optional>

class QMDeckLinkProgramOutAuthorityRecoveryGate {
public:
    static constexpr std::uint32_t kExactArrivalsToOpen = 6;

    // A new hold: the epoch, with the evidence emptied.
    void begin(std::uint64_t epoch);
    // The same hold, the evidence starting again.
    void restartEvidence();
    // One exact frame: true from the sixth consecutive equal arrival, when the configuration carries
    // the gate's epoch, is admissible and the generation and format word are not 0. A different
    // arrival becomes the new candidate (count 1); an inadmissible one empties the candidate.
    bool noteExact(const QMSourceAuthorityConfiguration& configuration, std::uint64_t generation,
                   std::uint64_t formatWord);
    std::uint64_t epoch() const { return epoch_; }
    std::uint32_t count() const { return count_; }

private:
    std::uint64_t epoch_ = 0;
    std::optional<QMSourceAuthorityConfiguration> candidate_;
    std::uint64_t generation_ = 0;
    std::uint64_t formatWord_ = 0;
    std::uint32_t count_ = 0;
};
