#include <QMDeviceDeckLink/ProgramOut/QMDeckLinkProgramOutAuthorityRecoveryGate.h>

void QMDeckLinkProgramOutAuthorityRecoveryGate::begin(std::uint64_t epoch) {
    epoch_ = epoch;
    restartEvidence();
}

void QMDeckLinkProgramOutAuthorityRecoveryGate::restartEvidence() {
    candidate_.reset();
    generation_ = 0;
    formatWord_ = 0;
    count_ = 0;
}

bool QMDeckLinkProgramOutAuthorityRecoveryGate::noteExact(const QMSourceAuthorityConfiguration& configuration,
                                                          std::uint64_t generation,
                                                          std::uint64_t formatWord) {
    if (configuration.sourceAuthorityEpoch != epoch_ || !configuration.isAdmissible() || generation == 0 ||
        formatWord == 0) {
        restartEvidence();
        return false;
    }
    if (candidate_ && *candidate_ == configuration && generation_ == generation &&
        formatWord_ == formatWord) {
        if (count_ < kExactArrivalsToOpen) {
            ++count_;
        }
    } else {
        candidate_ = configuration;
        generation_ = generation;
        formatWord_ = formatWord;
        count_ = 1;
    }
    return count_ >= kExactArrivalsToOpen;
}
