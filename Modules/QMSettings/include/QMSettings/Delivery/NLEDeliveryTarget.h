#pragma once
// The editing application an NLE delivery destination hands takes to, and the per-application
// choices a destination holds. Each is stored as its raw value text; an unknown text fails the value
// that holds it. DaVinci Resolve is retired: its destinations still load and compare, but it is never
// offered and never validates.
// Plain values: copy them freely; every member may be called from any thread.

#include <QMBase/QMRawValueEnum.h>
#include <array>
#include <cstdint>
#include <string_view>

struct NLEDeliveryTargetCases {
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        finalCutPro,
        premierePro,
        avidMediaComposer,
        daVinciResolve,
    };
};

class NLEDeliveryTarget : public QMRawValueEnum<NLEDeliveryTarget, NLEDeliveryTargetCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {{finalCutPro, "finalCutPro"},
                                                          {premierePro, "premierePro"},
                                                          {avidMediaComposer, "avidMediaComposer"},
                                                          {daVinciResolve, "daVinciResolve"}};

    // The targets the editor offers: every case but daVinciResolve, in order.
    static constexpr std::array<NLEDeliveryTarget, 3> availableTargets() {
        return {finalCutPro, premierePro, avidMediaComposer};
    }

    // The product name ("Final Cut Pro", ...); product names are not translated.
    std::string_view displayName() const;
};
static_assert(NLEDeliveryTarget::hasDistinctRows());

// Which Final Cut Pro application receives a destination's documents: the purchased application or
// the subscription application. A destination without an edition lets the Final Cut Pro adapter
// choose.
struct FinalCutEditionCases {
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        purchase,
        subscription,
    };
};

class FinalCutEdition : public QMRawValueEnum<FinalCutEdition, FinalCutEditionCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {{purchase, "purchase"},
                                                          {subscription, "subscription"}};

    // The application's product name; product names are not translated.
    std::string_view displayName() const;
};
static_assert(FinalCutEdition::hasDistinctRows());

// How takes reach Avid Media Composer: externalSDK (automatic import through an SDK integration this
// system does not have, so nothing is imported) or preparedDelivery (a package of media copy, ALE and
// manifest written into an output folder for import by hand).
struct NLEAvidDeliveryModeCases {
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        externalSDK,
        preparedDelivery,
    };
};

class NLEAvidDeliveryMode : public QMRawValueEnum<NLEAvidDeliveryMode, NLEAvidDeliveryModeCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {{externalSDK, "externalSDK"},
                                                          {preparedDelivery, "preparedDelivery"}};
};
static_assert(NLEAvidDeliveryMode::hasDistinctRows());
