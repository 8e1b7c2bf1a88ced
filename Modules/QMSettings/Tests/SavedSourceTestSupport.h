#pragma once
// Shared by the saved source tests: the eleven required members, and decoding helpers.

#include "Source/SourceJSON.h"

#include <QMSettings/Source/SavedSource.h>
#include <gtest/gtest.h>

namespace saved_source_test_support {

inline QMJSON requiredMembers() {
    return QMJSON{{"deviceIDHex", "0000000000010002"},
                  {"displayName", "Cam A"},
                  {"recordingName", ""},
                  {"destinationIDs", QMJSON::array({"6F1C2D4E-0A1B-4C5D-8E9F-0123456789AB"})},
                  {"videoFormat", "auto"},
                  {"pixelFormat", "10bit YUV"},
                  {"audioBits", 24},
                  {"audioChannels", 2},
                  {"audioDelayFrames", 0},
                  {"timecodeSource", "SDI Embedded"},
                  {"isRecordFlagEnabled", true}};
}

// The required members with `extra` merged over them.
inline QMJSON withMembers(const QMJSON& extra) {
    QMJSON json = requiredMembers();
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        json[it.key()] = it.value();
    }
    return json;
}

inline SavedSource decodedWith(const QMJSON& extra) {
    auto source = fromJSON<SavedSource>(withMembers(extra));
    EXPECT_TRUE(source) << extra.dump() << " " << (source ? std::string() : source.error().description());
    return source ? *source : SavedSource{};
}

inline QMExpected<SavedSource, SavedRecordDecodingError> decode(std::string_view text) {
    auto json = qm_settings_json::parse(text);
    EXPECT_TRUE(json) << text;
    return fromJSON<SavedSource>(json ? *json : QMJSON());
}

} // namespace saved_source_test_support
