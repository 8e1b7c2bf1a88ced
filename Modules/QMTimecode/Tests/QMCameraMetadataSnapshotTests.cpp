#include <QMTimecode/QMCameraMetadataSnapshot.h>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Change = std::function<void(QMCameraMetadataSnapshot&)>;

struct NamedChange {
    const char* name;
    Change change;
};

// Every field that speaks for the shot, set to a value a camera could send.
const std::vector<NamedChange>& shotFields() {
    static const std::vector<NamedChange> fields = {
        {"cameraMake", [](auto& s) { s.cameraMake = "ARRI"; }},
        {"cameraModel", [](auto& s) { s.cameraModel = "ALEXA 35"; }},
        {"clipName", [](auto& s) { s.clipName = "A001C003_230914_R1AB"; }},
        {"reel", [](auto& s) { s.reel = "A001"; }},
        {"scene", [](auto& s) { s.scene = "42A"; }},
        {"takeName", [](auto& s) { s.takeName = "3"; }},
        {"director", [](auto& s) { s.director = "M. Lindqvist"; }},
        {"cinematographer", [](auto& s) { s.cinematographer = "R. Okafor"; }},
        {"production", [](auto& s) { s.production = "Northern Line"; }},
        {"location", [](auto& s) { s.location = "Stage 4"; }},
        {"lookName", [](auto& s) { s.lookName = "ARRI 709"; }},
        {"lensModel", [](auto& s) { s.lensModel = "Signature Prime 35mm"; }},
        {"fps", [](auto& s) { s.fps = 25.0; }},
        {"sensorFPS", [](auto& s) { s.sensorFPS = 25.0; }},
        {"iso", [](auto& s) { s.iso = 800; }},
        {"colorTempK", [](auto& s) { s.colorTempK = 5600; }},
        {"tint", [](auto& s) { s.tint = 0; }},
        {"shutterAngle", [](auto& s) { s.shutterAngle = 180.0; }},
        {"lensFocalMM", [](auto& s) { s.lensFocalMM = 35.0; }},
        {"lensFStop", [](auto& s) { s.lensFStop = 2.8; }},
        {"circleTake", [](auto& s) { s.circleTake = false; }},
    };
    return fields;
}

// Fields that a snapshot carries but that do not make it a camera's metadata.
const std::vector<NamedChange>& sideFields() {
    static const std::vector<NamedChange> fields = {
        {"protocol", [](auto& s) { s.protocol = "ARRI SDI Metadata"; }},
        {"company", [](auto& s) { s.company = "Fieldhouse Pictures"; }},
        {"cameraSerialNumber", [](auto& s) { s.cameraSerialNumber = "35121"; }},
        {"filenameReel", [](auto& s) { s.filenameReel = "A001"; }},
        {"focus distance",
         [](auto& s) {
             s.lensFocusDistanceUnit = 1;
             s.lensFocusDistanceRaw = 3500;
         }},
        {"sdiOutputColorSpace", [](auto& s) { s.sdiOutputColorSpace = 2u; }},
        {"reportNDOpticalDensity", [](auto& s) { s.reportNDOpticalDensity = 0.6; }},
        {"reportExposureTimeMicroseconds", [](auto& s) { s.reportExposureTimeMicroseconds = 20833u; }},
        {"revision", [](auto& s) { s.revision = 3; }},
        {"observationSequence", [](auto& s) { s.observationSequence = 9; }},
        {"observationTime", [](auto& s) { s.observationTime = 12.5; }},
        {"recordFlagHighSince", [](auto& s) { s.recordFlagHighSince = 10.0; }},
    };
    return fields;
}

TEST(QMCameraMetadataSnapshot, EmptySnapshotHasNoValue) {
    EXPECT_FALSE(QMCameraMetadataSnapshot{}.hasAnyValue());
}

TEST(QMCameraMetadataSnapshot, AnyShotFieldGivesAValue) {
    for (const NamedChange& field : shotFields()) {
        SCOPED_TRACE(field.name);
        QMCameraMetadataSnapshot snapshot;
        field.change(snapshot);
        EXPECT_TRUE(snapshot.hasAnyValue());
    }
}

TEST(QMCameraMetadataSnapshot, SideFieldsAloneGiveNoValue) {
    QMCameraMetadataSnapshot all;
    for (const NamedChange& field : sideFields()) {
        SCOPED_TRACE(field.name);
        QMCameraMetadataSnapshot snapshot;
        field.change(snapshot);
        EXPECT_FALSE(snapshot.hasAnyValue());
        field.change(all);
    }
    EXPECT_FALSE(all.hasAnyValue());
}

QMCameraMetadataSnapshot fullShot() {
    QMCameraMetadataSnapshot snapshot;
    for (const NamedChange& field : shotFields()) {
        field.change(snapshot);
    }
    return snapshot;
}

TEST(QMCameraMetadataSnapshot, EachComparedFieldTellsShotsApart) {
    // Texts that do not make a value still tell two shots apart.
    std::vector<NamedChange> compared = shotFields();
    compared.insert(compared.end(), sideFields().begin(), sideFields().begin() + 4); // the four texts
    const QMCameraMetadataSnapshot empty;
    for (const NamedChange& field : compared) {
        SCOPED_TRACE(field.name);
        QMCameraMetadataSnapshot changed;
        field.change(changed);
        EXPECT_FALSE(changed.semanticallyEquals(empty));
        EXPECT_FALSE(empty.semanticallyEquals(changed));
    }
}

TEST(QMCameraMetadataSnapshot, ValuesAndPresenceBothCount) {
    const QMCameraMetadataSnapshot base = fullShot();
    EXPECT_TRUE(base.semanticallyEquals(base));
    EXPECT_TRUE(base.semanticallyEquals(fullShot()));
    const NamedChange changes[] = {
        {"iso value", [](auto& s) { s.iso = 1600; }},
        {"fps absent", [](auto& s) { s.fps.reset(); }},
        {"circleTake flipped", [](auto& s) { s.circleTake = true; }},
        {"circleTake absent", [](auto& s) { s.circleTake.reset(); }},
        {"tint absent (was 0)", [](auto& s) { s.tint.reset(); }},
        {"shutter angle off by one ulp", [](auto& s) { s.shutterAngle = std::nextafter(180.0, 181.0); }},
        {"scene with a trailing NUL byte", [](auto& s) { s.scene = std::string("42A\0", 4); }},
        {"lens model in other case", [](auto& s) { s.lensModel = "signature prime 35mm"; }},
    };
    for (const NamedChange& change : changes) {
        SCOPED_TRACE(change.name);
        QMCameraMetadataSnapshot changed = base;
        change.change(changed);
        EXPECT_FALSE(changed.semanticallyEquals(base));
        EXPECT_FALSE(base.semanticallyEquals(changed));
    }
}

TEST(QMCameraMetadataSnapshot, SemanticEqualityIgnoresReportsAndBookkeeping) {
    const QMCameraMetadataSnapshot base = fullShot();
    // The side fields after the four texts: reports and bookkeeping.
    const std::vector<NamedChange> ignored(sideFields().begin() + 4, sideFields().end());
    for (const NamedChange& field : ignored) {
        SCOPED_TRACE(field.name);
        QMCameraMetadataSnapshot changed = base;
        field.change(changed);
        EXPECT_TRUE(changed.semanticallyEquals(base));
        EXPECT_FALSE(changed == base);
    }
}

} // namespace
