#include <QMSettings/Capture/VPIDObservationSummary.h>
#include <gtest/gtest.h>
#include <unordered_set>

namespace {

VPIDObservationSummary trustedSummary() {
    VPIDObservationSummary summary;
    summary.authorityObserved = true;
    summary.trustworthy = true;
    summary.linkAxisProven = true;
    summary.colorAuthorityQualified = true;
    summary.observedFrames = 120;
    return summary;
}

} // namespace

TEST(VPIDObservationSummary, DiagnosticLines) {
    struct Row {
        const char* name;
        VPIDObservationSummary summary;
        std::string line;
    };
    VPIDObservationSummary conflicted = trustedSummary();
    conflicted.trustworthy = false;
    conflicted.linkAxisProven = false;
    conflicted.colorAuthorityQualified = false;
    conflicted.conflictedFrames = 3;
    conflicted.malformedFrames = 2;
    conflicted.dataSpaceUnknownFrames = 1;
    conflicted.transferCode = 1;

    VPIDObservationSummary codes = trustedSummary();
    codes.transferCode = 2;
    codes.colorimetryCode = 1;

    VPIDObservationSummary authorityOnly;
    authorityOnly.authorityObserved = true;

    VPIDObservationSummary framesOnly;
    framesOnly.observedFrames = 1;

    const Row rows[] = {
        {"nothing observed", VPIDObservationSummary{}, "ST352 none"},
        {"trusted", trustedSummary(),
         "ST352 120f \u00B7 trusted \u00B7 link proven \u00B7 color authority \u00B7 T0/C0"},
        {"trusted with codes", codes,
         "ST352 120f \u00B7 trusted \u00B7 link proven \u00B7 color authority \u00B7 T2/C1"},
        {"untrusted with counts", conflicted,
         "ST352 120f \u00B7 conflict 3 \u00B7 malformed 2 \u00B7 dataspace unknown 1 \u00B7 untrusted \u00B7 "
         "link "
         "unproven \u00B7 not color authority"},
        {"authority without frames", authorityOnly,
         "ST352 0f \u00B7 untrusted \u00B7 link unproven \u00B7 not color authority"},
        {"frames without authority", framesOnly,
         "ST352 1f \u00B7 untrusted \u00B7 link unproven \u00B7 not color authority"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.summary.diagnosticLine(), row.line);
    }
}

TEST(VPIDObservationSummary, EqualityAndHashingCoverEveryField) {
    VPIDObservationSummary other = trustedSummary();
    other.colorimetryCode = 9;
    EXPECT_NE(other, trustedSummary());
    const std::unordered_set<VPIDObservationSummary> set{trustedSummary(), other, trustedSummary()};
    EXPECT_EQ(set.size(), 2u);
}
