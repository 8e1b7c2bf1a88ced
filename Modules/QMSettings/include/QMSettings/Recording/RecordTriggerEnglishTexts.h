#pragma once
// The English texts of the localisation keys that the record-trigger, record-flag and camera
// transport values name: labels, descriptions, notes, notices and activity-log texts. The
// localisation service takes its English entries for these keys from here. "%@" marks where the
// formatted arguments go; in every "log." text the first one is the source's name.
// Immutable tables; any thread.

#include <optional>
#include <span>
#include <string_view>

struct RecordTriggerEnglishText {
    std::string_view key;
    std::string_view text;
};

// Every key with its English text, each key once.
std::span<const RecordTriggerEnglishText> allRecordTriggerEnglishTexts();
// The English text of a key; none when the key is not one of these.
std::optional<std::string_view> recordTriggerEnglishText(std::string_view key);
