#include "Viewer/ViewerJSON.h"

#include <QMSettings/Viewer/CompPreset.h>
#include <cmath>
#include <gtest/gtest.h>
#include <unordered_set>

namespace {

using Kind = ClipRecordDecodingError::Kind;

TEST(CompPreset, DefaultsAreThoseOfANewPreset) {
    const CompPreset preset{.name = "Wipe"};
    EXPECT_FALSE(preset.id.isNil());
    EXPECT_NE(preset.id, CompPreset{}.id);
    EXPECT_EQ(preset.name, "Wipe");
    EXPECT_EQ(preset.mode, 0);
    EXPECT_EQ(preset.opacity, 0.5);
    EXPECT_EQ(preset.wipe, 0.5);
    EXPECT_EQ(preset.diffGain, 0.5);
    EXPECT_EQ(preset.keyColor, (std::vector<double>{0.0, 0.8, 0.2}));
    EXPECT_EQ(preset.keySimilarity, 0.22);
    EXPECT_EQ(preset.keySmoothness, 0.1);
    EXPECT_EQ(preset.keySpill, 0.5);
    EXPECT_EQ(preset.matteBlack, std::nullopt);
    EXPECT_EQ(preset.keyTargetPlate, std::nullopt);
    EXPECT_EQ(preset.plateScale, 1.0);
    EXPECT_EQ(preset.maskCenterX, 0.5);
    EXPECT_EQ(preset.maskRadiusY, 0.3);
    EXPECT_EQ(preset.maskFeather, 0.05);
    EXPECT_FALSE(preset.maskInvert);
}

TEST(CompPreset, JSONRoundTripsAndWritesOptionalsOnlyWhenPresent) {
    CompPreset preset{.name = "Key", .mode = 5, .keyEnabled = true, .keyColor = {0.1, 0.9, 0.1, 1.0}};
    QMJSON json = toJSON(preset).value();
    EXPECT_EQ(json.size(), 29u);
    EXPECT_FALSE(json.contains("matteBlack"));
    EXPECT_EQ(fromJSON<CompPreset>(json).value(), preset);

    preset.matteBlack = 0.05;
    preset.matteWhite = 0.95;
    preset.plateFG = true;
    preset.keyTargetPlate = false;
    json = toJSON(preset).value();
    EXPECT_EQ(json.size(), 33u);
    const auto text = qm_settings_json::dumpCompact(json).value();
    EXPECT_EQ(fromJSON<CompPreset>(qm_settings_json::parse(text).value()).value(), preset);
}

TEST(CompPreset, EveryNonOptionalKeyIsRequired) {
    CompPreset preset{.name = "P", .matteBlack = 0.1};
    const QMJSON full = toJSON(preset).value();
    for (const auto& item : full.items()) {
        QMJSON missing = full;
        missing.erase(item.key());
        const auto result = fromJSON<CompPreset>(missing, "comp");
        if (item.key() == "matteBlack") {
            ASSERT_TRUE(result.hasValue());
            EXPECT_EQ(result->matteBlack, std::nullopt);
            continue;
        }
        ASSERT_FALSE(result.hasValue()) << item.key();
        EXPECT_EQ(result.error(), (ClipRecordDecodingError{Kind::keyNotFound, "comp." + item.key()}));
    }
    QMJSON wrong = full;
    wrong["maskShape"] = "circle";
    EXPECT_EQ(fromJSON<CompPreset>(wrong).error(),
              (ClipRecordDecodingError{Kind::typeMismatch, "maskShape"}));
    wrong = full;
    wrong["plateFG"] = "yes";
    EXPECT_EQ(fromJSON<CompPreset>(wrong).error(), (ClipRecordDecodingError{Kind::typeMismatch, "plateFG"}));
}

TEST(CompPreset, EqualityHashingAndNonFiniteWriting) {
    const CompPreset a{.name = "A"};
    CompPreset b = a;
    EXPECT_EQ(a, b);
    b.maskInvert = true;
    EXPECT_NE(a, b);
    const std::unordered_set<CompPreset> set{a, b, a};
    EXPECT_EQ(set.size(), 2u);
    b.keyColor = {0, NAN, 0};
    EXPECT_EQ(toJSON(b, "comp").error(), ClipRecordEncodingError{"comp.keyColor"});
}

} // namespace
