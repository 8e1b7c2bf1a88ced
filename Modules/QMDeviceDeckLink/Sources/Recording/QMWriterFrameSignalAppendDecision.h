#pragma once
// Whether one captured frame may be appended to a take's writers, judged on its colour receipt against
// the colour contract the writers were opened for, and the contract predicates that judgement uses.
// Pure functions; any thread.

#include "Input/QMDeckLinkCaptureMetadata.h"

#include <QMDeviceDeckLink/Input/QMFrameSignalReceipt.h>
#include <cstdint>
#include <optional>

enum class QMWriterFrameSignalAppendDecision : std::uint8_t {
    contractVerified = 0,
    undeclaredMatchingContract = 1,
    invalidReceiptTolerated = 2,
    contractNotEnforced = 3,
    noFrameContractGeneration = 4, // dropped, counted
    observedInvalid = 5,           // dropped, counted
    contractUnverifiable = 6,      // dropped, counted
    noWriterGeneration = 7,        // the admission fails
    writerContractChanged = 8,     // the admission fails
    sourceContractChanged = 9,     // the take stops
    interpretationChanged = 10,    // the take stops
};

// True for the four decisions that append (0 to 3).
bool QMWriterFrameSignalAppendDecisionAllowsWrite(QMWriterFrameSignalAppendDecision decision);

// The frame's receipt and contract generation against the writer's and the current contract (receipt,
// generation, whether the contract is required), with whether any writer of the take is live MXF.
QMWriterFrameSignalAppendDecision QMWriterFrameSignalAppendDecisionForPacket(
    const QMFrameSignalReceipt& frame, std::uint64_t frameContractGeneration,
    const QMFrameSignalReceipt& writer, std::uint64_t writerGeneration, bool writerContractRequired,
    const QMFrameSignalReceipt& current, std::uint64_t currentGeneration, bool currentContractRequired,
    bool anyLiveMXFWriter);

// The colour space of the observed description of a receipt whose colour was declared by the signal
// itself and preserved (never an interpretation or an assumption); none when it does not qualify or
// does not map (a full range never maps).
std::optional<QMWriterSourceColorSpace>
QMWriterVerifiedObservedSourceColorSpace(const QMFrameSignalReceipt& receipt);

// Whether the receipt proves a narrow-range Rec.709 SDR contract: by the operator's interpretation, or
// by a verified observed colour space of Rec.709.
bool QMWriterReceiptHasVerifiedRec709Contract(const QMFrameSignalReceipt& receipt);
