#include "Look/LookJSON.h"

#include <QMSettings/Look/CameraInputColorSpace.h>

std::optional<ACESTransformReference>
CameraInputColorSpace::acesInputTransformReference(ACESSystemVersion version) const {
    const Row& facts = row();
    std::string identifier;
    std::string sourceURL(acesTransformSourceHost);
    switch (version.value()) {
    case ACESSystemVersion::v1_0:
        return std::nullopt;
    case ACESSystemVersion::v1_3:
        if (facts.aces13TransformName.empty()) {
            return std::nullopt;
        }
        identifier = "urn:ampas:aces:transformId:v1.5:ACEScsc.Academy." +
                     std::string(facts.aces13TransformName) + ".a1.1.0";
        sourceURL += std::string(aces13TransformSourcePath) + std::string(facts.aces13Path);
        break;
    case ACESSystemVersion::v2_0:
        if (facts.aces20TransformName.empty()) {
            return std::nullopt;
        }
        identifier = "urn:ampas:aces:transformId:v2.0:CSC." + std::string(facts.aces20TransformName);
        sourceURL += std::string(aces20TransformSourcePath) + std::string(facts.aces20Path);
        break;
    }
    if (identifier.empty()) {
        return std::nullopt;
    }
    return ACESTransformReference(ACESTransformReference::Identity::transformID(std::move(identifier)),
                                  std::move(sourceURL), std::string(acesInputTransformAssumptions()));
}

std::string CameraInputColorSpace::acesInputTransformId() const {
    if (auto reference = acesInputTransformReference(ACESSystemVersion::v1_3)) {
        return reference->identity.value();
    }
    if (auto reference = acesInputTransformReference(ACESSystemVersion::v2_0)) {
        return reference->identity.value();
    }
    return std::string();
}

QMExpected<CameraInputColorSpace, CameraInputColorSpace::DecodeError>
SettingsJSONCoding<CameraInputColorSpace>::decode(const QMJSON& json) {
    return qm_settings_json::textRawValue<CameraInputColorSpace>(json);
}
