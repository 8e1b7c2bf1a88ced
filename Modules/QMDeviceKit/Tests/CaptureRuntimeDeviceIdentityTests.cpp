#include <QMDeviceKit/CaptureRuntimeDeviceIdentity.h>
#include <gtest/gtest.h>

using CaptureRuntimeDeviceIdentity::admittedUID;

TEST(CaptureRuntimeDeviceIdentity, NDIAdmitsOnlyCanonicalAttachmentIdentifiers) {
    struct Row {
        std::string_view uid;
        bool admitted;
    };
    const Row rows[] = {
        {"ndi-attach:1", true},
        {"ndi-attach:42", true},
        {"ndi-attach:18446744073709551615", true},
        {"ndi-attach:", false},
        {"ndi-attach:0", false},
        {"ndi-attach:007", false},
        {"ndi-attach:+7", false},
        {"ndi-attach:-7", false},
        {"ndi-attach: 7", false},
        {"ndi-attach:7 ", false},
        {"ndi-attach:7x", false},
        {"ndi-attach:18446744073709551616", false},
        {"NDI-ATTACH:7", false},
        {" ndi-attach:7", false},
        {"ndi:7", false},
        {"BMD:pid1a:topo2:sub0", false},
        {"", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.uid);
        const std::optional<std::string> admitted = admittedUID(row.uid, SourceBackend::ndi);
        if (row.admitted) {
            EXPECT_EQ(admitted, std::string(row.uid));
        } else {
            EXPECT_EQ(admitted, std::nullopt);
        }
    }
}

TEST(CaptureRuntimeDeviceIdentity, OtherBackendsAdmitTheNormalisedIdentifierOrTheEmptyText) {
    struct Row {
        std::string_view uid;
        std::string expected;
    };
    const Row rows[] = {
        {" bmd : abc ", "BMD:abc"},
        {"BMD:pid1a:sub0", "BMD:pid1a:sub0"}, // weak, but admission only normalises
        {"aja:00ff12:ch1", "AJA:00ff12:ch1"},
        {"XYZ:abc", ""},
        {"BMD:", ""},
        {"uvc:0x14100000", ""},
        {"ndi-attach:1", ""},
        {"", ""},
    };
    for (SourceBackend backend : {SourceBackend::deckLink, SourceBackend::aja, SourceBackend::uvc}) {
        SCOPED_TRACE(backend.displayName());
        for (const Row& row : rows) {
            SCOPED_TRACE(row.uid);
            const std::optional<std::string> admitted = admittedUID(row.uid, backend);
            ASSERT_TRUE(admitted.has_value()) << "never refused, at worst empty";
            EXPECT_EQ(*admitted, row.expected);
        }
    }
}
