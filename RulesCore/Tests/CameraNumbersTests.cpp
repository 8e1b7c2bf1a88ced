#include <RulesCore/qm_core.h>
#include <array>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

// A metadata block in one byte order, with its image size set so the order can be told.
class TestBlock {
public:
    explicit TestBlock(bool bigEndian, uint32_t width = 1920, uint32_t height = 1080)
        : bigEndian_(bigEndian) {
        bytes_.fill(0);
        set32(20, width);
        set32(24, height);
    }

    void set32(std::size_t offset, uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            const int shift = bigEndian_ ? 24 - 8 * i : 8 * i;
            bytes_[offset + i] = static_cast<uint8_t>(value >> shift);
        }
    }
    void set16(std::size_t offset, uint16_t value) {
        bytes_[offset + (bigEndian_ ? 1 : 0)] = static_cast<uint8_t>(value);
        bytes_[offset + (bigEndian_ ? 0 : 1)] = static_cast<uint8_t>(value >> 8);
    }

    QMCoreCameraNumbers numbers() const { return qm_core_camera_numbers(bytes_.data(), bytes_.size()); }
    QMCoreCameraReportNumbers report() const {
        return qm_core_camera_report_numbers(bytes_.data(), bytes_.size());
    }
    const uint8_t* data() const { return bytes_.data(); }

private:
    std::array<uint8_t, 4096> bytes_{};
    bool bigEndian_;
};

class CameraNumbersByteOrder : public ::testing::TestWithParam<bool> {};

std::string orderName(const ::testing::TestParamInfo<bool>& order) {
    return order.param ? "BigEndian" : "LittleEndian";
}

INSTANTIATE_TEST_SUITE_P(BothOrders, CameraNumbersByteOrder, ::testing::Values(false, true), orderName);

TEST_P(CameraNumbersByteOrder, ReadsEveryAcceptedNumber) {
    TestBlock block(GetParam(), 3840, 2160);
    block.set32(356, 10);
    block.set32(368, 12345678);
    block.set32(420, 3);
    block.set32(416, 47952);
    block.set32(116, 800);
    block.set32(92, 5600);
    block.set32(96, static_cast<uint32_t>(-3));
    block.set32(400, 1728);
    block.set32(892, 35000);
    block.set32(900, 2800);
    block.set32(1268, 1);
    const QMCoreCameraNumbers n = block.numbers();
    EXPECT_EQ(n.flags, 0xFFu);
    EXPECT_EQ(n.cameraType, 10u);
    EXPECT_EQ(n.serialNumber, 12345678u);
    EXPECT_DOUBLE_EQ(n.frameRate, 30000.0 / 1001.0);
    EXPECT_DOUBLE_EQ(n.sensorFrameRate, 47.952);
    EXPECT_EQ(n.iso, 800u);
    EXPECT_EQ(n.colorTemperatureK, 5600u);
    EXPECT_EQ(n.tint, -3);
    EXPECT_DOUBLE_EQ(n.shutterAngle, 172.8);
    EXPECT_DOUBLE_EQ(n.focalLengthMM, 35.0);
    EXPECT_EQ(n.irisRaw, 2800u);
    EXPECT_EQ(n.circleTake, 1u);
}

TEST_P(CameraNumbersByteOrder, ReadsEveryAcceptedReportNumber) {
    TestBlock block(GetParam(), 1920, 2160);
    block.set32(884, 1);
    block.set32(888, 2500);
    block.set32(188, 0x32303230);
    block.set32(396, 20833);
    block.set16(904, 3);
    block.set16(906, 1200);
    const QMCoreCameraReportNumbers r = block.report();
    EXPECT_EQ(r.flags, 0xFu);
    EXPECT_EQ(r.focusDistanceUnit, 1u);
    EXPECT_EQ(r.focusDistanceRaw, 2500);
    EXPECT_EQ(r.sdiOutputColorSpace, 0x32303230u);
    EXPECT_EQ(r.exposureTimeMicroseconds, 20833);
    EXPECT_EQ(r.ndOpticalDensity, 1200);
}

struct NumberCase {
    const char* name;
    std::size_t offset;
    uint32_t raw;
    uint32_t flags;                                // expected presence flags
    double (*value)(const QMCoreCameraNumbers& n); // the field this case reads
    double expected;
};

double isoOf(const QMCoreCameraNumbers& n) {
    return n.iso;
}
double kelvinOf(const QMCoreCameraNumbers& n) {
    return n.colorTemperatureK;
}
double tintOf(const QMCoreCameraNumbers& n) {
    return n.tint;
}
double shutterOf(const QMCoreCameraNumbers& n) {
    return n.shutterAngle;
}
double focalOf(const QMCoreCameraNumbers& n) {
    return n.focalLengthMM;
}
double circleOf(const QMCoreCameraNumbers& n) {
    return n.circleTake;
}
double serialOf(const QMCoreCameraNumbers& n) {
    return n.serialNumber;
}
double irisOf(const QMCoreCameraNumbers& n) {
    return n.irisRaw;
}
double typeOf(const QMCoreCameraNumbers& n) {
    return n.cameraType;
}

TEST(CameraNumbers, AcceptedRanges) {
    // The frame-rate index is set to 9 (none) in every case, so only the field under test raises a flag.
    const NumberCase cases[] = {
        {"ISO 159", 116, 159, 0, isoOf, 0},
        {"ISO 160", 116, 160, QM_CORE_CAMERA_HAS_ISO, isoOf, 160},
        {"ISO 6400", 116, 6400, QM_CORE_CAMERA_HAS_ISO, isoOf, 6400},
        {"ISO 6401", 116, 6401, 0, isoOf, 0},
        {"1999 K", 92, 1999, 0, kelvinOf, 0},
        {"2000 K", 92, 2000, QM_CORE_CAMERA_HAS_COLOR_TEMPERATURE, kelvinOf, 2000},
        {"11000 K", 92, 11000, QM_CORE_CAMERA_HAS_COLOR_TEMPERATURE, kelvinOf, 11000},
        {"11001 K", 92, 11001, 0, kelvinOf, 0},
        {"tint -16", 96, static_cast<uint32_t>(-16), 0, tintOf, 0},
        {"tint -15", 96, static_cast<uint32_t>(-15), QM_CORE_CAMERA_HAS_TINT, tintOf, -15},
        {"tint 0", 96, 0, QM_CORE_CAMERA_HAS_TINT, tintOf, 0},
        {"tint 15", 96, 15, QM_CORE_CAMERA_HAS_TINT, tintOf, 15},
        {"tint 16", 96, 16, 0, tintOf, 0},
        {"shutter 4.9", 400, 49, 0, shutterOf, 0},
        {"shutter 5.0", 400, 50, QM_CORE_CAMERA_HAS_SHUTTER_ANGLE, shutterOf, 5.0},
        {"shutter 358.0", 400, 3580, QM_CORE_CAMERA_HAS_SHUTTER_ANGLE, shutterOf, 358.0},
        {"shutter 358.1", 400, 3581, 0, shutterOf, 0},
        {"focal 0", 892, 0, 0, focalOf, 0},
        {"focal 0.001 mm", 892, 1, QM_CORE_CAMERA_HAS_FOCAL_LENGTH, focalOf, 0.001},
        {"focal 2000 mm", 892, 2000000, QM_CORE_CAMERA_HAS_FOCAL_LENGTH, focalOf, 2000.0},
        {"focal 2000.001 mm", 892, 2000001, 0, focalOf, 0},
        {"circle 1", 1268, 1, QM_CORE_CAMERA_HAS_CIRCLE_TAKE, circleOf, 1},
        {"circle 2", 1268, 2, 0, circleOf, 0},
        {"serial 1", 368, 1, 0, serialOf, 1},
        {"serial 99999999", 368, 99999999, 0, serialOf, 99999999},
        {"serial 100000000", 368, 100000000, 0, serialOf, 0},
        {"iris is always returned", 900, 0xFFFFFFFF, 0, irisOf, 4294967295.0},
        {"camera type is always returned", 356, 0xDEADBEEF, 0, typeOf, 3735928559.0},
    };
    for (const bool bigEndian : {false, true}) {
        for (const auto& c : cases) {
            TestBlock block(bigEndian);
            block.set32(420, 9);
            block.set32(1268, 7); // no circle-take flag unless the case sets it
            block.set32(96, 99);  // no tint unless the case sets it
            block.set32(c.offset, c.raw);
            const QMCoreCameraNumbers n = block.numbers();
            EXPECT_EQ(n.flags, c.flags) << c.name << (bigEndian ? " (big-endian)" : "");
            EXPECT_DOUBLE_EQ(c.value(n), c.expected) << c.name << (bigEndian ? " (big-endian)" : "");
        }
    }
    TestBlock zeroCircle(false);
    zeroCircle.set32(420, 9);
    zeroCircle.set32(96, 99);
    EXPECT_EQ(zeroCircle.numbers().flags, QM_CORE_CAMERA_HAS_CIRCLE_TAKE) << "circle take 0 is a value too";
    EXPECT_EQ(zeroCircle.numbers().circleTake, 0u);
}

TEST(CameraNumbers, FrameRateFromIndexElseSensorRate) {
    struct Case {
        uint32_t index, sensorMilli, flags;
        double frameRate, sensorRate;
    };
    constexpr uint32_t fps = QM_CORE_CAMERA_HAS_FRAME_RATE;
    constexpr uint32_t sensor = QM_CORE_CAMERA_HAS_SENSOR_FRAME_RATE;
    const Case cases[] = {
        {0, 0, fps, 24000.0 / 1001.0, 0},
        {1, 0, fps, 24.0, 0},
        {2, 0, fps, 25.0, 0},
        {3, 0, fps, 30000.0 / 1001.0, 0},
        {4, 0, fps, 30.0, 0},
        {2, 50000, fps | sensor, 25.0, 50.0},
        {7, 25000, fps | sensor, 25.0, 25.0},
        {5, 750, fps | sensor, 0.75, 0.75},
        {0xFFFFFFFF, 120000, fps | sensor, 120.0, 120.0},
        {7, 749, 0, 0, 0},
        {7, 120001, 0, 0, 0},
        {4, 120001, fps, 30.0, 0},
    };
    for (const auto& c : cases) {
        TestBlock block(true);
        block.set32(420, c.index);
        block.set32(416, c.sensorMilli);
        const QMCoreCameraNumbers n = block.numbers();
        const uint32_t rates = n.flags & (fps | sensor);
        EXPECT_EQ(rates, c.flags) << "index " << c.index << ", sensor " << c.sensorMilli;
        EXPECT_DOUBLE_EQ(n.frameRate, c.frameRate) << "index " << c.index << ", sensor " << c.sensorMilli;
        EXPECT_DOUBLE_EQ(n.sensorFrameRate, c.sensorRate)
            << "index " << c.index << ", sensor " << c.sensorMilli;
    }
}

TEST(CameraNumbers, ReportNumberRanges) {
    struct Case {
        const char* name;
        uint32_t focusUnit;
        int32_t focusRaw;
        uint32_t colourSpace;
        int32_t exposure;
        uint16_t ndIndex, ndDensity;
        uint32_t flags;
    };
    constexpr uint32_t focus = QM_CORE_CAMERA_REPORT_HAS_FOCUS_DISTANCE;
    constexpr uint32_t space = QM_CORE_CAMERA_REPORT_HAS_SDI_OUTPUT_COLOR_SPACE;
    constexpr uint32_t exposure = QM_CORE_CAMERA_REPORT_HAS_EXPOSURE_TIME;
    constexpr uint32_t nd = QM_CORE_CAMERA_REPORT_HAS_ND_OPTICAL_DENSITY;
    const Case cases[] = {
        {"all at their lower ends", 0, 1, 0, 579, 0, 0, focus | space | exposure | nd},
        {"all at their upper ends", 1, INT32_MAX, 2, 41435, 5, 1800, focus | space | exposure | nd},
        {"focus -1 passes", 0, -1, 7, 578, 6, 0, focus},
        {"focus 0 does not", 0, 0, 1, 41436, 1, 600, 0},
        {"focus -2 does not", 1, -2, 3, 0, 2, 1400, 0},
        {"focus unit 2 does not", 2, 100, 0x32303231, -579, 4, 2100, nd},
        {"ND index 1", 0, 0, 0xFFFFFFFF, 0, 1, 1400, nd},
        {"ND index 2", 0, 0, 0, 0, 2, 600, space | nd},
        {"ND index 3", 0, 0, 0, 0, 3, 1200, space | nd},
        {"ND index 4", 0, 0, 0, 0, 4, 2100, space | nd},
        {"ND index 5, wrong density", 0, 0, 0, 0, 5, 1799, space},
    };
    for (const bool bigEndian : {false, true}) {
        for (const auto& c : cases) {
            TestBlock block(bigEndian);
            block.set32(884, c.focusUnit);
            block.set32(888, static_cast<uint32_t>(c.focusRaw));
            block.set32(188, c.colourSpace);
            block.set32(396, static_cast<uint32_t>(c.exposure));
            block.set16(904, c.ndIndex);
            block.set16(906, c.ndDensity);
            const QMCoreCameraReportNumbers r = block.report();
            EXPECT_EQ(r.flags, c.flags) << c.name;
            EXPECT_EQ(r.focusDistanceUnit, (c.flags & focus) ? c.focusUnit : 0u) << c.name;
            EXPECT_EQ(r.focusDistanceRaw, (c.flags & focus) ? c.focusRaw : 0) << c.name;
            EXPECT_EQ(r.sdiOutputColorSpace, (c.flags & space) ? c.colourSpace : 0u) << c.name;
            EXPECT_EQ(r.exposureTimeMicroseconds, (c.flags & exposure) ? c.exposure : 0) << c.name;
            EXPECT_EQ(r.ndOpticalDensity, (c.flags & nd) ? c.ndDensity : 0) << c.name;
        }
    }
}

TEST(CameraNumbers, UnusableBlocksGiveTheAllZeroRecords) {
    const auto allZero = [](const QMCoreCameraNumbers& n) {
        QMCoreCameraNumbers zero{};
        return std::memcmp(&n, &zero, sizeof n) == 0;
    };
    const auto allZeroReport = [](const QMCoreCameraReportNumbers& r) {
        return r.flags == 0 && r.focusDistanceRaw == 0 && r.focusDistanceUnit == 0 &&
               r.sdiOutputColorSpace == 0 && r.exposureTimeMicroseconds == 0 && r.ndOpticalDensity == 0;
    };
    struct SizeCase {
        uint32_t width, height;
        bool usable;
    };
    const SizeCase sizes[] = {{1920, 1080, true}, {3840, 2160, true}, {1920, 2160, true},
                              {3840, 1080, true}, {1280, 720, false}, {1920, 1088, false},
                              {0, 0, false},      {2048, 1080, false}};
    for (const bool bigEndian : {false, true}) {
        for (const auto& size : sizes) {
            TestBlock block(bigEndian, size.width, size.height);
            block.set32(356, 10); // the camera type is returned whenever the block is usable
            block.set32(116, 800);
            block.set32(188, 2);
            EXPECT_EQ(block.numbers().cameraType, size.usable ? 10u : 0u) << size.width << "x" << size.height;
            EXPECT_EQ(allZero(block.numbers()), !size.usable) << size.width << "x" << size.height;
            EXPECT_EQ(allZeroReport(block.report()), !size.usable) << size.width << "x" << size.height;
        }
    }

    TestBlock block(false);
    block.set32(356, 10);
    block.set32(188, 2);
    EXPECT_TRUE(allZero(qm_core_camera_numbers(block.data(), 4095))) << "a short block";
    EXPECT_TRUE(allZeroReport(qm_core_camera_report_numbers(block.data(), 4095)));
    EXPECT_TRUE(allZero(qm_core_camera_numbers(nullptr, 4096)));
    EXPECT_TRUE(allZeroReport(qm_core_camera_report_numbers(nullptr, 4096)));
    EXPECT_TRUE(allZero(qm_core_camera_numbers(block.data(), std::numeric_limits<std::size_t>::max())));
    EXPECT_TRUE(
        allZeroReport(qm_core_camera_report_numbers(block.data(), std::numeric_limits<std::size_t>::max())));
}

TEST(CameraNumbers, TStopRange) {
    struct Case {
        double tstop;
        bool valid;
    };
    const Case cases[] = {
        {0.5, true},
        {64.0, true},
        {1.0, true},
        {2.8, true},
        {0.4999, false},
        {64.0001, false},
        {0.0, false},
        {-1.0, false},
        {std::numeric_limits<double>::quiet_NaN(), false},
        {std::numeric_limits<double>::infinity(), false},
        {-std::numeric_limits<double>::infinity(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_camera_tstop_valid(c.tstop), c.valid ? 1 : 0) << c.tstop;
    }
    // The parser's T-stop from the raw iris value: 1000 is T1, 3000 is T2.
    EXPECT_EQ(qm_core_camera_tstop_valid(std::pow(2.0, (1000 / 1000.0 - 1) / 2)), 1);
    EXPECT_DOUBLE_EQ(std::pow(2.0, (3000 / 1000.0 - 1) / 2), 2.0);
}

} // namespace
