#include "DeckLinkRuntimeTestSupport.h"

#include <QMDeviceDeckLink/Runtime/QMDeckLinkSDKCompatibility.h>
#include <string>

using decklink_test::ScopedEnvironmentVariable;

namespace {

struct BandCase {
    std::int64_t version;
    QMDeckLinkRuntimeBand band;
    bool pinned;
    bool legacy;
};

} // namespace

TEST(QMDeckLinkSDKCompatibility, ClassifiesRuntimesAtTheBandBoundaries) {
    for (const BandCase& c : {
             BandCase{-1, QMDeckLinkRuntimeBandUnavailable, false, false},
             BandCase{0, QMDeckLinkRuntimeBandUnavailable, false, false},
             BandCase{1, QMDeckLinkRuntimeBandBelowFloor, false, false},
             BandCase{0x0BFFFFFF, QMDeckLinkRuntimeBandBelowFloor, false, false},
             BandCase{0x0C000000, QMDeckLinkRuntimeBandLegacyAdapter, false, true},
             BandCase{0x0E020100, QMDeckLinkRuntimeBandLegacyAdapter, false, true},
             BandCase{0x0E02FFFF, QMDeckLinkRuntimeBandLegacyAdapter, false, true},
             BandCase{0x0E030000, QMDeckLinkRuntimeBandLegacyAncillary, false, true},
             BandCase{0x0F020000, QMDeckLinkRuntimeBandLegacyAncillary, false, true},
             BandCase{0x0F030000, QMDeckLinkRuntimeBandPinned, true, false},
             BandCase{0x0FFFFFFF, QMDeckLinkRuntimeBandPinned, true, false},
             BandCase{0x10000000, QMDeckLinkRuntimeBandDocumented16, true, false},
             BandCase{0x10FF0000, QMDeckLinkRuntimeBandDocumented16, true, false},
             BandCase{0x11000000, QMDeckLinkRuntimeBandNewer, true, false},
             BandCase{0xFF000000, QMDeckLinkRuntimeBandNewer, true, false},
         }) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(QMDeckLinkSDKCompatibility::classifyRuntime(c.version), c.band);
        EXPECT_EQ(QMDeckLinkSDKCompatibility::canUsePinnedABI(c.version), c.pinned);
        EXPECT_EQ(QMDeckLinkSDKCompatibility::canUseLegacyFallback(c.version), c.legacy);
        EXPECT_EQ(QMDeckLinkSDKCompatibility::discoveryAllowed(c.version), c.pinned || c.legacy);
    }
}

TEST(QMDeckLinkSDKCompatibility, NamesEachBandWithItsDiagnosticLabel) {
    const std::pair<std::int64_t, const char*> labels[] = {
        {0, "unavailable (driver API not queried)"},
        {0x0B000000, "unsupported: Desktop Video older than 12.0 (legacy fallback floor)"},
        {0x0E020100,
         "legacy fallback band: Desktop Video 12.0-14.2.x speaks the v14_2_1 input/output ABI; full "
         "versioned-IID adapter required"},
        {0x0E030000,
         "legacy fallback band: Desktop Video 14.3-15.2 speaks the current IIDs except the _v15_2 "
         "ancillary-packet interfaces; ancillary adapter required"},
        {0x0F030000, "compatible: pinned DeckLink 15.3 interface ABI"},
        {0x10000000,
         "documented SDK/API/ABI contract confirmed for pinned DeckLink 15.3 IID ABI on Desktop Video "
         "16.x; native 16-header rebase and hardware validation pending"},
        {0x11000000,
         "newer Desktop Video admitted with warning: app uses pinned DeckLink 15.3 IID ABI; actual "
         "QueryInterface/capability checks remain required; hardware validation pending"},
    };
    for (const auto& [version, label] : labels) {
        EXPECT_STREQ(QMDeckLinkSDKCompatibility::diagnosticLabel(version), label) << version;
    }
}

TEST(QMDeckLinkSDKCompatibility, DisableSwitchAcceptsOnlyItsFourSpellingsInAnyCase) {
    const std::pair<const char*, bool> values[] = {
        {"1", true},  {"true", true}, {"TRUE", true},     {"Yes", true}, {"On", true},   {"oN", true},
        {"2", false}, {"0", false},   {"enabled", false}, {"", false},   {" on", false}, {"no", false},
    };
    for (const auto& [value, suppressed] : values) {
        const ScopedEnvironmentVariable variable("QM_DISABLE_DECKLINK", value);
        EXPECT_EQ(QMShouldSuppressDeckLinkFactories(), suppressed) << '"' << value << '"';
    }
    const ScopedEnvironmentVariable unset("QM_DISABLE_DECKLINK", nullptr);
    EXPECT_FALSE(QMShouldSuppressDeckLinkFactories());
}
