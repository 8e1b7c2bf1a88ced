#include "Delivery/DeliveryJSON.h"
#include "Delivery/DeliveryValidationJSON.h"
#include "Shared/ClipRecordHashing.h"

#include <QMSettings/Delivery/NLEResolveBinding.h>

QMJSON SettingsJSONCoding<NLEResolveBinding>::encode(const NLEResolveBinding& self) {
    QMJSON object = QMJSON::object();
    object["protocolVersion"] = self.protocolVersion;
    object["projectID"] = self.projectID;
    object["projectName"] = self.projectName;
    object["folderID"] = self.folderID;
    object["folderName"] = self.folderName;
    object["database"] = self.database;
    return object;
}

QMExpected<NLEResolveBinding, ClipRecordDecodingError>
SettingsJSONCoding<NLEResolveBinding>::decode(const QMJSON& value, std::string_view codingPath) {
    ClipRecordJSONReader reader(value, std::string(codingPath));
    NLEResolveBinding binding;
    binding.protocolVersion = reader.requiredInt64("protocolVersion");
    binding.projectID = reader.requiredString("projectID");
    binding.projectName = reader.requiredString("projectName");
    binding.folderID = reader.requiredString("folderID");
    binding.folderName = reader.requiredString("folderName");
    binding.database = delivery_validation_json::requiredStringMap(reader, "database");
    if (reader.failed()) {
        return QMUnexpected(*reader.error());
    }
    return binding;
}

std::size_t std::hash<NLEResolveBinding>::operator()(const NLEResolveBinding& binding) const noexcept {
    return ClipRecordHasher()
        .add(binding.protocolVersion)
        .add(binding.projectID)
        .add(binding.projectName)
        .add(binding.folderID)
        .add(binding.folderName)
        .add(binding.database)
        .value();
}
