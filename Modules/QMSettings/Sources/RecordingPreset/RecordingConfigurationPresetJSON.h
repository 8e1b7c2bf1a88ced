#pragma once
// Member lookups shared by the preset entry readers, failing the way the saved-record readers do:
// a missing member is keyNotFound, null is valueNotFound, a value of another form typeMismatch.
// Internal to the module; pure functions, any thread.

#include "Shared/SettingsJSON.h"
#include "Source/SavedSourceJSON.h"

#include <QMBase/QMExpected.h>
#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/Source/SavedSourceCodingError.h>
#include <string>
#include <string_view>
#include <vector>

namespace recording_preset_json {

// The member, present and not null.
QMExpected<const QMJSON*, SavedRecordDecodingError> requiredMember(const QMJSON& object, std::string_view key,
                                                                   const std::string& codingPath);
// The member, present, not null and an array.
QMExpected<const QMJSON*, SavedRecordDecodingError> requiredArray(const QMJSON& object, std::string_view key,
                                                                  const std::string& codingPath);
// An array of canonical UUID texts (any letter case is read).
QMExpected<std::vector<QMUUID>, SavedRecordDecodingError>
requiredUUIDs(const QMJSON& object, std::string_view key, const std::string& codingPath);
// A UUID text member.
QMExpected<QMUUID, SavedRecordDecodingError> requiredUUID(const QMJSON& object, std::string_view key,
                                                          const std::string& codingPath);

// Whether the text has at most `limit` user-perceived characters.
bool fitsCharacters(std::string_view text, std::size_t limit);

} // namespace recording_preset_json
