#pragma once
// Steps of the stable-identity rules shared between their source files. Pure; any thread.

#include <QMDeviceKit/StableHardwareIdentityTypes.h>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace StableHardwareIdentity::Detail {

// Device key -> runtime ID, for device keys held by exactly one source (see uniqueRuntimeIDsByStableKey).
std::map<std::string, std::int64_t> uniqueSourceIDsByStrongUID(const std::vector<SourceIdentity>& sources);

// Normalised name -> runtime ID, for names held by exactly one source. A runtime ID may hold several names.
std::map<std::string, std::int64_t> uniqueSourceIDsByName(const std::vector<SourceIdentity>& sources);

} // namespace StableHardwareIdentity::Detail
