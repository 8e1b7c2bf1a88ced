#include <QMTimecode/QMCameraMetadataSnapshot.h>
#include <tuple>

namespace {

// The shot content that tells one camera state from another, in field order.
auto semanticFields(const QMCameraMetadataSnapshot& s) {
    return std::tie(s.protocol, s.cameraMake, s.cameraModel, s.cameraSerialNumber, s.clipName, s.reel,
                    s.filenameReel, s.scene, s.takeName, s.director, s.cinematographer, s.production,
                    s.company, s.location, s.lookName, s.lensModel, s.fps, s.sensorFPS, s.iso, s.colorTempK,
                    s.tint, s.shutterAngle, s.lensFocalMM, s.lensFStop, s.circleTake);
}

} // namespace

bool QMCameraMetadataSnapshot::hasAnyValue() const {
    const bool anyText = !cameraMake.empty() || !cameraModel.empty() || !clipName.empty() || !reel.empty() ||
                         !scene.empty() || !takeName.empty() || !director.empty() ||
                         !cinematographer.empty() || !production.empty() || !location.empty() ||
                         !lookName.empty() || !lensModel.empty();
    const bool anyNumber = fps || sensorFPS || iso || colorTempK || tint || shutterAngle || lensFocalMM ||
                           lensFStop || circleTake;
    return anyText || anyNumber;
}

bool QMCameraMetadataSnapshot::semanticallyEquals(const QMCameraMetadataSnapshot& other) const {
    return semanticFields(*this) == semanticFields(other);
}
