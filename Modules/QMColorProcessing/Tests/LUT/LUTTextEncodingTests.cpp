#include "LUT/LUTTextEncoding.h"

#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace {

bool strict(std::string_view text) {
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    return LUTTextEncoding::isStrictUTF8(bytes);
}

TEST(LUTTextEncodingTests, AcceptsWellFormedText) {
    for (const std::string_view text :
         {std::string_view(""), std::string_view("LUT_3D_SIZE 2\n"), std::string_view("\xC2\x80"),
          std::string_view("\xDF\xBF"), std::string_view("\xE0\xA0\x80"), std::string_view("\xED\x9F\xBF"),
          std::string_view("\xEE\x80\x80"), std::string_view("\xF0\x90\x80\x80"),
          std::string_view("\xF4\x8F\xBF\xBF"), std::string_view("TITLE \"caf\xC3\xA9 \xF0\x9F\x8E\xA5\"")}) {
        EXPECT_TRUE(strict(text)) << text;
    }
}

TEST(LUTTextEncodingTests, RefusesOverlongSurrogateOutOfRangeAndTruncatedSequences) {
    for (const std::string_view text :
         {std::string_view("\x80"), std::string_view("\xBF"), std::string_view("\xC0\x80"),
          std::string_view("\xC1\xBF"), std::string_view("\xE0\x9F\xBF"), std::string_view("\xED\xA0\x80"),
          std::string_view("\xF0\x8F\xBF\xBF"), std::string_view("\xF4\x90\x80\x80"),
          std::string_view("\xF5\x80\x80\x80"), std::string_view("\xFF"), std::string_view("\xC3"),
          std::string_view("\xE2\x82"), std::string_view("\xF0\x9F\x8E"), std::string_view("\xE2\x28\xA1"),
          std::string_view("ok \xF0\x9F\x8E\x28")}) {
        EXPECT_FALSE(strict(text)) << text;
    }
}

} // namespace
