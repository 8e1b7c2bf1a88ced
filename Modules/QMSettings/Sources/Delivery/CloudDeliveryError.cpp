#include <QMSettings/Delivery/CloudDeliveryError.h>

std::string_view CloudDeliveryError::errorDescription() const {
    switch (value_) {
    case invalidSettings:
        return "Cloud delivery settings are incomplete or out of bounds.";
    case invalidRoute:
        return "Configure an exact cloud account and folder for each enabled route.";
    case invalidAdmission:
        return "The cloud delivery admission is incomplete.";
    case invalidAsset:
        return "This clip has no complete finalized media receipt for cloud delivery.";
    case admissionNotFound:
        return "No cloud delivery admission exists for this media.";
    case admissionChanged:
        return "An existing cloud delivery receipt names a different route or file.";
    case roleMismatch:
        return "The finalized media role differs from the role frozen at recording.";
    case stageOrder:
        return "Cloud delivery publication stages were reported out of order.";
    case duplicateIdentityChanged:
        return "An existing media ID names different file bytes or identity.";
    case journalFull:
        return "The cloud delivery admission journal is full.";
    case outboxFull:
        return "The cloud delivery queue is full.";
    case archiveFull:
        return "The cloud delivery receipt archive is full.";
    case invalidStorage:
        return "Cloud delivery receipts cannot be read safely.";
    case unsupportedStorageSchema:
        return "Cloud delivery receipts were written by a newer Mirelvast.";
    case storageTooLarge:
        return "A cloud delivery receipt exceeds its size limit.";
    case persistenceUnavailable:
        return "The cloud delivery receipt could not be saved. Cloud delivery is paused.";
    case jobNotFound:
        return "The cloud delivery job no longer exists.";
    case invalidTransition:
        return "That action is not available for this cloud delivery job.";
    case staleLease:
        return "The cloud delivery job changed while an upload attempt was running.";
    case sourceUnavailable:
        return "The finalized media is offline or its access grant is unavailable.";
    case sourceChanged:
        return "The finalized media changed after publication.";
    case sourceDeleted:
        return "The finalized media was deleted.";
    case sourceUnsafe:
        return "The finalized media path is not a regular file.";
    }
    return {};
}
