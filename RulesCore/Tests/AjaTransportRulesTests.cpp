#include <RulesCore/qm_core.h>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

TEST(AjaTransportRules, TransportRecoveryTable) {
    struct Case {
        const char* name;
        bool active;
        uint32_t event, detail;
        uint32_t activeAfter, step, restored;
    };
    const Case cases[] = {
        {"loss began", false, 0, 0, 1, 1, 0},
        {"loss began again", true, 0, 0, 1, 2, 0},
        {"settled while recovering", true, 1, 0, 1, 3, 0},
        {"apply prepared while recovering", true, 1, 2, 1, 4, 0},
        {"waiting while recovering", true, 1, 1, 1, 2, 0},
        {"deadline while recovering", true, 1, 3, 1, 2, 0},
        {"settled without a recovery", false, 1, 0, 0, 0, 0},
        {"completed", true, 2, 0, 0, 0, 0},
        {"completed while idle", false, 2, 0, 0, 0, 0},
        {"reconfigure failed", true, 3, 0, 1, 0, 0},
        {"reconfigure succeeded", true, 3, 1, 0, 0, 1},
        {"reconfigure without a recovery", false, 3, 1, 0, 0, 0},
        {"event 4 while active", true, 4, 0, 1, 0, 0},
        {"event 4 while idle", false, 4, 0, 0, 0, 1},
        {"unknown event while active", true, 9, 0, 1, 0, 0},
        {"negative event while idle", false, UINT32_MAX, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const QMCoreAJATransportRecovery r =
            qm_core_aja_transport_recovery(c.active ? 1 : 0, c.event, c.detail);
        EXPECT_EQ(r.active, c.activeAfter) << c.name;
        EXPECT_EQ(r.step, c.step) << c.name;
        EXPECT_EQ(r.restored, c.restored) << c.name;
        EXPECT_EQ(r.reserved, 0u) << c.name;
    }
}

TEST(AjaTransportRules, TransportRecoveryAcrossALoss) {
    uint32_t active = 0;
    auto step = [&](uint32_t event, uint32_t detail) {
        const QMCoreAJATransportRecovery r =
            qm_core_aja_transport_recovery(static_cast<qm_core_bool>(active), event, detail);
        active = r.active;
        return r;
    };
    EXPECT_EQ(step(0, 0).step, 1u);
    EXPECT_EQ(step(0, 0).step, 2u);
    EXPECT_EQ(step(1, 2).step, 4u);
    EXPECT_EQ(step(3, 0).active, 1u) << "a failed reconfigure keeps the gate active";
    const QMCoreAJATransportRecovery done = step(3, 1);
    EXPECT_EQ(done.active, 0u);
    EXPECT_EQ(done.restored, 1u);
    EXPECT_EQ(qm_core_aja_capture_loop_allows_transport_io(static_cast<qm_core_bool>(active), 0), 1);
}

TEST(AjaTransportRules, AuthorityPredicates) {
    struct Case {
        const char* name;
        QMCoreAJAInputFormatAuthority authority;
        bool exactFormat, signal;
    };
    const Case cases[] = {
        {"exact with signal", {1, 1, 1, 10, 0, 1, 1, 0}, true, true},
        {"status 2", {2, 1, 1, 10, 0, 1, 1, 0}, false, true},
        {"format 0", {1, 1, 1, 0, 1, 0, 0, 0}, false, true},
        {"only the interlaced mask", {0, 13, 0, 0, 4, 0, 0, 0}, false, true},
        {"only the confirmed mask", {0, 13, 0, 0, 0, 0, 8, 0}, false, true},
        {"exact but dark", {1, 1, 1, 10, 0, 0, 0, 0}, true, false},
        {"nothing", {0, 13, 0, 0, 0, 0, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qm_core_aja_input_authority_has_exact_format(&c.authority), c.exactFormat ? 1 : 0)
            << c.name;
        EXPECT_EQ(qm_core_aja_input_authority_signal_present(&c.authority), c.signal ? 1 : 0) << c.name;
    }
    EXPECT_EQ(qm_core_aja_input_authority_has_exact_format(nullptr), 0);
    EXPECT_EQ(qm_core_aja_input_authority_signal_present(nullptr), 0);
}

TEST(AjaTransportRules, FormatReceiptAdmission) {
    EXPECT_EQ(qm_core_aja_format_receipt_admission(1, 0), 1u);
    EXPECT_EQ(qm_core_aja_format_receipt_admission(1, 1), 1u) << "exact wins";
    EXPECT_EQ(qm_core_aja_format_receipt_admission(0, 1), 2u);
    EXPECT_EQ(qm_core_aja_format_receipt_admission(0, 0), 0u);
    for (const uint32_t admission : {1u, 2u, 7u}) {
        EXPECT_EQ(qm_core_aja_format_receipt_admission_is_exact_enough(admission), 1) << admission;
    }
    EXPECT_EQ(qm_core_aja_format_receipt_admission_is_exact_enough(0), 0);
}

TEST(AjaTransportRules, CaptureFormatAuthorityIsCurrent) {
    struct Case {
        const char* name;
        uint64_t generation;
        bool exact;
        uint64_t current;
        bool invalidated;
        bool isCurrent;
    };
    const Case cases[] = {
        {"current", 5, true, 5, false, true},     {"generation 0", 0, true, 0, false, false},
        {"not exact", 5, false, 5, false, false}, {"older generation", 4, true, 5, false, false},
        {"invalidated", 5, true, 5, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qm_core_aja_capture_format_authority_is_current(c.generation, c.exact ? 1 : 0, c.current,
                                                                  c.invalidated ? 1 : 0),
                  c.isCurrent ? 1 : 0)
            << c.name;
    }
}

TEST(AjaTransportRules, CaptureLoopTransportIO) {
    EXPECT_EQ(qm_core_aja_capture_loop_allows_transport_io(0, 0), 1);
    EXPECT_EQ(qm_core_aja_capture_loop_allows_transport_io(1, 0), 0);
    EXPECT_EQ(qm_core_aja_capture_loop_allows_transport_io(0, 1), 0);
    EXPECT_EQ(qm_core_aja_capture_loop_allows_transport_io(1, 1), 0);
}

TEST(AjaTransportRules, StartupTickets) {
    const uint64_t committed = UINT64_C(1) << 63;
    EXPECT_EQ(qm_core_aja_startup_commit_ticket(5), committed | 5);
    EXPECT_EQ(qm_core_aja_startup_commit_ticket(committed | 5), committed | 5);
    EXPECT_EQ(qm_core_aja_startup_commit_ticket(0), committed);
    EXPECT_EQ(qm_core_aja_startup_ticket_matches(5, 5), 1);
    EXPECT_EQ(qm_core_aja_startup_ticket_matches(committed | 5, 5), 1);
    EXPECT_EQ(qm_core_aja_startup_ticket_matches(6, 5), 0);
    EXPECT_EQ(qm_core_aja_startup_ticket_matches(committed | 6, 5), 0);
    EXPECT_EQ(qm_core_aja_startup_ticket_matches(0, 0), 0) << "expected ticket 0 matches nothing";
    EXPECT_EQ(qm_core_aja_startup_ticket_matches(committed, 0), 0);
}

TEST(AjaTransportRules, PostDmaAction) {
    struct Case {
        const char* name;
        uint32_t kind, format;
        bool flagA, flagB;
        uint32_t configured, action;
    };
    const Case cases[] = {
        {"kind 0", 0, 10, true, true, 10, 1},
        {"kind 1", 1, 0, false, false, 0, 1},
        {"kind 2 proven", 2, 10, true, true, 10, 0},
        {"kind 2 flag A missing", 2, 10, false, true, 10, 3},
        {"kind 2 flag B missing", 2, 10, true, false, 10, 3},
        {"kind 2 other format", 2, 11, true, true, 10, 3},
        {"kind 2 nothing configured", 2, 0, true, true, 0, 3},
        {"kind 3 same format", 3, 10, false, false, 10, 2},
        {"kind 3 other format", 3, 11, true, true, 10, 3},
        {"kind 3 nothing configured", 3, 0, false, false, 0, 3},
        {"kind 4", 4, 10, true, true, 10, 3},
        {"largest kind", UINT32_MAX, 10, true, true, 10, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            qm_core_aja_post_dma_action(c.kind, c.format, c.flagA ? 1 : 0, c.flagB ? 1 : 0, c.configured),
            c.action)
            << c.name;
    }
}

} // namespace
