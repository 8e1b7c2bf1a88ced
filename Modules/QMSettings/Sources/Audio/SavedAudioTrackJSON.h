#pragma once
// Strict-reader hooks for the saved audio track and the saved naming token, so that the shared
// list readers and writers of saved records can read and write them as elements and members.
// Declared in the global namespace, beside the records, where argument-dependent lookup finds them.
// Any thread.

#include "Naming/NamingJSON.h"
#include "Source/SavedSourceJSON.h"

#include <QMSettings/Naming/NamingToken.h>

struct SavedAudioTrack;

std::optional<SavedRecordDecodingError> decodeValue(const QMJSON& value, SavedAudioTrack& out,
                                                    const std::string& path);
std::optional<SavedRecordEncodingError> encodeValue(const SavedAudioTrack& value, QMJSON& out,
                                                    const std::string& path);
// Same rules as SettingsJSONCoding<SavedNamingToken>::decode, with the failing member named.
std::optional<SavedRecordDecodingError> decodeValue(const QMJSON& value, SavedNamingToken& out,
                                                    const std::string& path);
std::optional<SavedRecordEncodingError> encodeValue(const SavedNamingToken& value, QMJSON& out,
                                                    const std::string& path);
