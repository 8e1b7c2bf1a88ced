#pragma once
// Why NLE delivery refused or paused: raised by the delivery settings checks, the NLE delivery
// stores and the editing-application adapters. errorDescription() is a fixed English text (for logs
// and error receipts), not a localisation key. Two cases carry a detail text.
// A plain value: copy it freely; every member may be called from any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

class NLEDeliveryError {
public:
    enum class Case : std::uint8_t {
        invalidFinalizedMXF,
        journalUnreadable,
        invalidDestination,
        invalidFinalizedClip,
        invalidGrowingClip,
        inaccessibleMedia,
        changedMedia,
        outboxFull,
        invalidOutbox,
        duplicateIdentityChanged,
        persistenceUnavailable,
        invalidGrowingRequest,
        finalCutNotRunning,
    };

    // Holds invalidDestination; refusal results need a default value.
    NLEDeliveryError() = default;

    static NLEDeliveryError invalidFinalizedMXF(std::string detail) {
        return NLEDeliveryError(Case::invalidFinalizedMXF, std::move(detail));
    }
    static NLEDeliveryError journalUnreadable(std::string detail) {
        return NLEDeliveryError(Case::journalUnreadable, std::move(detail));
    }
    static NLEDeliveryError invalidDestination() { return NLEDeliveryError(Case::invalidDestination); }
    static NLEDeliveryError invalidFinalizedClip() { return NLEDeliveryError(Case::invalidFinalizedClip); }
    static NLEDeliveryError invalidGrowingClip() { return NLEDeliveryError(Case::invalidGrowingClip); }
    static NLEDeliveryError inaccessibleMedia() { return NLEDeliveryError(Case::inaccessibleMedia); }
    static NLEDeliveryError changedMedia() { return NLEDeliveryError(Case::changedMedia); }
    static NLEDeliveryError outboxFull() { return NLEDeliveryError(Case::outboxFull); }
    static NLEDeliveryError invalidOutbox() { return NLEDeliveryError(Case::invalidOutbox); }
    static NLEDeliveryError duplicateIdentityChanged() {
        return NLEDeliveryError(Case::duplicateIdentityChanged);
    }
    static NLEDeliveryError persistenceUnavailable() {
        return NLEDeliveryError(Case::persistenceUnavailable);
    }
    static NLEDeliveryError invalidGrowingRequest() { return NLEDeliveryError(Case::invalidGrowingRequest); }
    static NLEDeliveryError finalCutNotRunning() { return NLEDeliveryError(Case::finalCutNotRunning); }

    Case errorCase() const { return case_; }
    // The detail of invalidFinalizedMXF and journalUnreadable; none for the other cases.
    const std::optional<std::string>& detail() const { return detail_; }

    std::string errorDescription() const;

    friend bool operator==(const NLEDeliveryError&, const NLEDeliveryError&) = default;

private:
    explicit NLEDeliveryError(Case errorCase) : case_(errorCase) {}
    NLEDeliveryError(Case errorCase, std::string detail) : case_(errorCase), detail_(std::move(detail)) {}

    Case case_ = Case::invalidDestination;
    std::optional<std::string> detail_;
};
