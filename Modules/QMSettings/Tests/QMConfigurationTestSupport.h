#pragma once
// Fixture loading and decoding helpers for the configuration document tests.

#include "Configuration/ConfigurationJSON.h"

#include <QMSettings/Configuration/QMConfiguration.h>
#include <QMTestSupport/QMTestFixtures.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace qm_configuration_test {

inline std::string fixtureText(const std::string& name) {
    const auto path = qm_test::testSourceDirectory(__FILE__) / "Fixtures" / "Configuration" / name;
    std::ifstream stream(path, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

inline QMJSON fixture(const std::string& name) {
    auto parsed = qm_settings_json::parse(fixtureText(name));
    EXPECT_TRUE(parsed.hasValue()) << name;
    return parsed.hasValue() ? *parsed : QMJSON();
}

inline QMConfiguration decoded(const QMJSON& json) {
    auto result = fromJSON<QMConfiguration>(json);
    EXPECT_TRUE(result.hasValue()) << (result.hasValue() ? "" : result.error().description());
    return result.hasValue() ? *result : QMConfiguration();
}

inline QMConfigurationDecodingError refusal(const QMJSON& json) {
    auto result = fromJSON<QMConfiguration>(json);
    EXPECT_FALSE(result.hasValue());
    return result.hasValue() ? QMConfigurationDecodingError{} : result.error();
}

inline QMJSON minimalDocument() {
    return QMJSON::parse(R"({"savedAt": 0, "name": "Empty", "sources": [], "destinations": [],
        "viewerLayout": "grid", "gangMode": "off", "overlayPrefs": {}})");
}

} // namespace qm_configuration_test
