#pragma once
// Everything the operator sets for cloud delivery in one project: the switch, the upload routes,
// which recording destinations feed it and as what role, which capture sources are included, an
// upload rate limit and the pause switch. The configuration keeps at most one under
// "cloudDeliveryProjectSettings"; every stored or applied copy passes validateForStorage().
// Creation stores the fields as given; nothing is normalised or repaired.
// Its uniqueness rules compare texts by canonical equivalence with letter case significant.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/Delivery/CloudDeliveryRoles.h>
#include <QMSettings/Delivery/CloudDeliveryDestinationBinding.h>
#include <QMSettings/Delivery/CloudDeliveryError.h>
#include <QMSettings/Delivery/CloudDeliveryRoute.h>
#include <QMSettings/Shared/ScalarRange.h>
#include <QMSettings/Take/ClipRecordCodingError.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CloudDeliveryProjectSettings {
    static constexpr std::size_t maximumRoutes = 8;
    static constexpr std::size_t maximumDestinationBindings = 64;
    static constexpr std::size_t maximumSourceFilters = 64;
    // 32 KiB/s to 100 GiB/s, both included.
    static constexpr ClosedRange<std::int64_t> bandwidthLimitRange{32'768, 107'374'182'400};
    static constexpr std::size_t maximumNameBytes = 256;

    // Every upload job records it as its project identifier, and name as the project name.
    QMUUID id = QMUUID::random();
    std::string name;
    bool enabled = false;
    // Enabled or not, in the operator's order.
    std::vector<CloudDeliveryRoute> routes;
    // The destinations that feed delivery; one not listed is not delivered.
    std::vector<CloudDeliveryDestinationBinding> destinationRoles;
    // Persistent identities of the sources whose takes are delivered; empty includes every source.
    std::vector<std::string> sourceIdentityFilter;
    // Bytes per second; absent means no limit.
    std::optional<std::int64_t> bandwidthLimitBytesPerSecond;
    // While true, queued uploads wait and none starts.
    bool paused = false;

    // The checks in order, the first failure ending them: name, counts, unique route ids, bindings
    // and filter entries, valid filter entries, one binding per role, limit in range (all
    // invalidSettings); each route's own checks, distinct enabled targets (invalidRoute); and for an
    // enabled project an enabled route, a binding, and a binding for every role an enabled route
    // delivers (invalidSettings). Changes nothing.
    QMExpected<void, CloudDeliveryError> validateForStorage() const;

    // The role of the first binding of the destination; none when it has none. Looks at nothing else.
    std::optional<CloudDeliveryAssetRole> role(const QMUUID& forDestination) const;

    friend bool operator==(const CloudDeliveryProjectSettings&,
                           const CloudDeliveryProjectSettings&) = default;
};

template <> struct std::hash<CloudDeliveryProjectSettings> {
    std::size_t operator()(const CloudDeliveryProjectSettings& settings) const noexcept;
};
