#include <QMSettings/Capture/DeviceIOState.h>
#include <gtest/gtest.h>
#include <unordered_set>

TEST(DeviceIOState, RawValuesAreTheEngineCodes) {
    const struct {
        std::int64_t raw;
        DeviceIOState state;
    } rows[] = {
        {0, DeviceIOState::idle},    {1, DeviceIOState::running},       {2, DeviceIOState::error},
        {3, DeviceIOState::unknown}, {4, DeviceIOState::fileIORunning}, {5, DeviceIOState::fileIOError},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(DeviceIOState::fromRawValue(row.raw), row.state) << row.raw;
        EXPECT_EQ(row.state.rawValue(), row.raw);
    }
}

TEST(DeviceIOState, AnyOtherIntegerIsRefused) {
    for (std::int64_t raw : {std::int64_t{-1}, std::int64_t{6}, std::int64_t{100}, INT64_MIN, INT64_MAX}) {
        EXPECT_EQ(DeviceIOState::fromRawValue(raw), std::nullopt) << raw;
    }
}

TEST(DeviceIOState, HashesByCase) {
    std::unordered_set<DeviceIOState> states{DeviceIOState::idle, DeviceIOState::idle, DeviceIOState::error};
    EXPECT_EQ(states.size(), 2u);
}
