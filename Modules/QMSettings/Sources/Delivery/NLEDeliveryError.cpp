#include <QMSettings/Delivery/NLEDeliveryError.h>

std::string NLEDeliveryError::errorDescription() const {
    const std::string detailText = detail_.value_or(std::string{});
    switch (case_) {
    case Case::invalidFinalizedMXF:
        return "This MXF clip has no complete final media receipt: " + detailText;
    case Case::journalUnreadable:
        return "The NLE delivery receipts could not be read (" + detailText +
               "). New takes are not queued for NLE delivery, and receipt recovery is paused.";
    case Case::invalidDestination:
        return "Configure an exact NLE project and event or bin.";
    case Case::invalidFinalizedClip:
        return "This clip has no complete final media receipt.";
    case Case::invalidGrowingClip:
        return "The native writer has not produced a readable growing MOV fragment.";
    case Case::inaccessibleMedia:
        return "The media file or its access grant is unavailable.";
    case Case::changedMedia:
        return "The file at the media path was replaced or its identity changed.";
    case Case::outboxFull:
        return "The NLE delivery outbox is full.";
    case Case::invalidOutbox:
        return "The NLE delivery outbox cannot be read safely.";
    case Case::duplicateIdentityChanged:
        return "An existing media ID names different file bytes or identity.";
    case Case::persistenceUnavailable:
        return "The NLE delivery receipt could not be saved. Delivery is paused.";
    case Case::invalidGrowingRequest:
        return "This take's path or slate metadata exceeds the REC-stage delivery limits.";
    case Case::finalCutNotRunning:
        return "Final Cut Pro is not running and may not be started now. No document was sent.";
    }
    return {};
}
