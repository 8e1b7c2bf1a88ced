#pragma once
// The NLE delivery settings of one project (one saved configuration): whether takes go to editing
// applications, the ordered delivery destinations, the live-import switches, whether Final Cut Pro
// may be started, and which recording destination's takes are delivered. The configuration keeps
// it under "nleDeliveryProjectSettings"; every stored or applied copy passes validateForStorage().
// Retired DaVinci Resolve destinations still load and compare, but take no part in delivery:
// callers use removingResolveDelivery() (or skip the project when hasOnlyRetiredResolveDelivery()).
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/Delivery/NLEDeliveryDestination.h>
#include <QMSettings/Delivery/NLEDeliveryTarget.h>
#include <QMSettings/Take/ClipRecordCodingError.h>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct NLEDeliveryProjectSettings {
    using ValidationError = NLEDeliveryDestination::ValidationError;

    static constexpr std::size_t maximumNameBytes = 256;
    static constexpr std::size_t maximumDestinations = 32;

    QMUUID id = QMUUID::random();
    std::string name;
    bool enabled = false;
    std::vector<NLEDeliveryDestination> destinations;
    // Each switch is on only when it holds true; absent and false both mean off.
    std::optional<bool> finalCutLiveImportEnabled;
    std::optional<bool> premiereLiveImportEnabled;
    // Retired: no delivery rule reads it.
    std::optional<bool> resolveLiveImportEnabled;
    // Final Cut Pro may be started to import when it is not running (never during a recording).
    std::optional<bool> finalCutLaunchIfNeeded;
    // The recording destination whose takes are delivered; absent: the first one a take went to.
    std::optional<QMUUID> importRecordingDestinationID;

    bool wantsFinalCutLiveImport() const { return finalCutLiveImportEnabled == true; }
    // The Final Cut and Premiere switches; never for Avid or Resolve.
    bool wantsLiveImport(NLEDeliveryTarget target) const;
    bool wantsAnyLiveImport() const;

    // Enabled, with at least one enabled Resolve destination and no enabled destination of another
    // kind.
    bool hasOnlyRetiredResolveDelivery() const;
    // A copy without any Resolve destination (the rest in order) and without the Resolve switch;
    // everything else as it was.
    NLEDeliveryProjectSettings removingResolveDelivery() const;

    // Name of at most 256 bytes, at most 32 destinations with distinct ids (invalidDestination),
    // then each non-Resolve destination's storage limits, and its full validation when enabled
    // (their errors unchanged). Changes nothing.
    QMExpected<void, ValidationError> validateForStorage() const;

    friend bool operator==(const NLEDeliveryProjectSettings&, const NLEDeliveryProjectSettings&) = default;
};

template <> struct std::hash<NLEDeliveryProjectSettings> {
    std::size_t operator()(const NLEDeliveryProjectSettings& settings) const noexcept;
};
