#include <RulesCore/qm_core.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(OutputRulesAncillary, PacketKinds) {
    struct Case {
        uint32_t did, sdid, kind;
    };
    const Case cases[] = {
        {0x61, 0x01, 1},  {0x61, 0x02, 2},
        {0x61, 0x03, 0},  {0x41, 0x05, 3},
        {0x41, 0x01, 4},  {0x41, 0x02, 0},
        {0x44, 0x04, 5},  {0x44, 0x14, 5},
        {0x44, 0x05, 0},  {0x52, 0x4D, 6},
        {0x52, 0x51, 6},  {0x52, 0x20, 8},
        {0x60, 0x60, 7},  {0x60, 0x61, 0},
        {0x50, 0x00, 8},  {0x5F, 0x00, 8},
        {0x5F, 0xFF, 8},  {0x4F, 0x00, 0},
        {0x60, 0x00, 0},  {0x00, 0x00, 0},
        {0x161, 0x01, 0}, {UINT32_MAX, UINT32_MAX, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qm_core_anc_packet_kind(c.did, c.sdid), c.kind)
            << std::hex << "DID 0x" << c.did << " SDID 0x" << c.sdid;
    }
}

TEST(OutputRulesBlackHold, EvaluationTable) {
    struct Case {
        bool held, good;
        uint32_t heldAfter, action;
    };
    const Case cases[] = {{false, false, 1, 1}, {true, false, 1, 2}, {true, true, 1, 3}, {false, true, 0, 0}};
    for (const Case& c : cases) {
        const QMCoreBlackHoldDecision d = qm_core_black_hold_evaluate(c.held ? 1 : 0, c.good ? 1 : 0);
        EXPECT_EQ(d.held, c.heldAfter) << "held " << c.held << " good " << c.good;
        EXPECT_EQ(d.action, c.action) << "held " << c.held << " good " << c.good;
    }
}

TEST(OutputRulesBlackHold, OnlyAVerifiedRecoveryReleases) {
    struct Case {
        bool held, succeeded, verified;
        uint32_t heldAfter, released;
    };
    const Case cases[] = {
        {true, true, true, 0, 1},   {true, true, false, 1, 0},   {true, false, true, 1, 0},
        {true, false, false, 1, 0}, {false, false, false, 0, 1}, {false, true, true, 0, 1},
    };
    for (const Case& c : cases) {
        const QMCoreBlackHoldRecovery r =
            qm_core_black_hold_note_recovery(c.held ? 1 : 0, c.succeeded ? 1 : 0, c.verified ? 1 : 0);
        EXPECT_EQ(r.held, c.heldAfter) << c.held << c.succeeded << c.verified;
        EXPECT_EQ(r.released, c.released) << c.held << c.succeeded << c.verified;
    }

    // A held gate that keeps seeing a good signal stays held until a recovery succeeds and is verified.
    uint32_t held = qm_core_black_hold_evaluate(0, 0).held;
    ASSERT_EQ(held, 1u);
    held = qm_core_black_hold_evaluate(static_cast<qm_core_bool>(held), 1).held;
    EXPECT_EQ(held, 1u);
    held = qm_core_black_hold_note_recovery(static_cast<qm_core_bool>(held), 1, 0).held;
    EXPECT_EQ(held, 1u) << "succeeded but not verified";
    held = qm_core_black_hold_note_recovery(static_cast<qm_core_bool>(held), 1, 1).held;
    EXPECT_EQ(held, 0u);
    EXPECT_EQ(qm_core_black_hold_evaluate(static_cast<qm_core_bool>(held), 1).action, 0u);
}

TEST(OutputRulesGeometry, AdmissionTable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        uint32_t quarterTurns;
        int32_t scan;
        double scale;
        uint32_t rotation, scale_, interlaced;
    };
    const Case cases[] = {
        {"progressive, no turn, scale 1", 0, 0, 1.0, 1, 1, 0},
        {"progressive, 1 turn, scale 1.5", 1, 0, 1.5, 1, 1, 0},
        {"progressive, 3 turns", 3, 1, 0.25, 1, 1, 0},
        {"progressive, 4 turns", 4, 0, 1.0, 0, 1, 0},
        {"progressive, largest turn count", UINT32_MAX, -2, 2.0, 0, 1, 0},
        {"interlaced, 1 turn refused", 1, 2, 1.0, 0, 1, 1},
        {"interlaced, 2 turns admitted", 2, 2, 1.0, 1, 1, 1},
        {"interlaced, 3 turns refused", 3, 2, 1.0, 0, 1, 1},
        {"interlaced, 4 turns", 4, 2, 1.0, 0, 1, 1},
        {"interlaced, scale 1.5 refused", 0, 2, 1.5, 1, 0, 1},
        {"interlaced, 4 turns, scale 1.5", 4, 2, 1.5, 0, 0, 1},
        {"scale 0", 0, 0, 0.0, 1, 0, 0},
        {"negative scale", 0, 0, -1.0, 1, 0, 0},
        {"NaN scale", 0, 0, nan, 1, 0, 0},
        {"infinite scale", 0, 0, inf, 1, 0, 0},
        {"NaN scale interlaced", 0, 2, nan, 1, 0, 1},
    };
    for (const Case& c : cases) {
        const QMCoreOutputGeometryAdmission a =
            qm_core_output_geometry_admission(c.quarterTurns, c.scan, c.scale);
        EXPECT_EQ(a.rotationAdmitted, c.rotation) << c.name;
        EXPECT_EQ(a.scaleAdmitted, c.scale_) << c.name;
        EXPECT_EQ(a.interlaced, c.interlaced) << c.name;
    }
}

TEST(OutputRulesReference, StatusTable) {
    struct Case {
        const char* name;
        QMCoreReferenceObservation o;
        uint32_t status;
    };
    const Case cases[] = {
        {"locked", {1, 1, 0, 1, 1, 0}, 8},
        {"locked, signal unknown", {1, 1, 0, 1, 2, 0}, 8},
        {"not locked, no signal", {1, 1, 0, 0, 0, 0}, 5},
        {"not locked, signal", {1, 1, 0, 0, 1, 0}, 7},
        {"not locked, signal unknown", {1, 1, 0, 0, 2, 0}, 0},
        {"lock not reported where it should be", {1, 1, 0, 2, 1, 0}, 0},
        {"external without lock, no signal", {1, 1, 1, 2, 0, 0}, 5},
        {"external without lock, signal", {1, 1, 1, 2, 1, 0}, 6},
        {"external without lock, signal unknown", {1, 1, 1, 2, 2, 0}, 6},
        {"external without lock reporting a lock", {1, 1, 1, 1, 1, 0}, 0},
        {"follows an input", {1, 1, 2, 2, 0, 0}, 3},
        {"internal clock", {1, 1, 3, 2, 2, 0}, 2},
        {"internal clock reporting a lock", {1, 1, 3, 1, 1, 0}, 0},
        {"network", {1, 1, 4, 2, 1, 0}, 4},
        {"network not locked", {1, 1, 4, 0, 1, 0}, 0},
        {"no reference input", {0, 1, 0, 1, 1, 0}, 1},
        {"reference input unknown", {2, 1, 0, 1, 1, 0}, 0},
        {"read failed", {1, 0, 0, 1, 1, 0}, 0},
        {"read failed without input", {0, 0, 0, 0, 0, 0}, 0},
        {"reserved set", {1, 1, 0, 1, 1, 1}, 0},
        {"reference input 3", {3, 1, 0, 1, 1, 0}, 0},
        {"read 2", {1, 2, 0, 1, 1, 0}, 0},
        {"source 5", {1, 1, 5, 2, 1, 0}, 0},
        {"lock 3", {1, 1, 0, 3, 1, 0}, 0},
        {"signal 3", {1, 1, 1, 2, 3, 0}, 0},
        {"out of range without input", {0, 1, 9, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qm_core_reference_status_classify(&c.o), c.status) << c.name;
    }
    EXPECT_EQ(qm_core_reference_status_classify(nullptr), 0u);
}

} // namespace
