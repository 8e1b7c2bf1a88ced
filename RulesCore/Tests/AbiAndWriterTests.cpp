#include "Shared/ByteString.h"
#include "Shared/OutputWriter.h"

#include <RulesCore/qm_core.h>
#include <array>
#include <gtest/gtest.h>

using qm_core_detail::BlobReader;
using qm_core_detail::OutputWriter;

TEST(RulesCoreInterface, AbiVersionIsOne) {
    EXPECT_EQ(qm_core_abi_version(), 1);
}

TEST(RulesCoreOutputWriter, MeasuresFillsAndNeverWritesPastCapacity) {
    auto write = [](std::uint8_t* buffer, std::size_t capacity) {
        OutputWriter writer(buffer, capacity);
        writer.putText("take ");
        writer.putSigned(-42);
        writer.put('/');
        writer.putUnsigned(18446744073709551615ULL);
        return writer.total();
    };
    const std::int64_t measured = write(nullptr, 0);
    EXPECT_EQ(measured, 29);

    std::array<std::uint8_t, 40> buffer{};
    buffer.fill('#');
    EXPECT_EQ(write(buffer.data(), 28), measured) << "one byte short still reports the whole total";
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 29), "take -42/1844674407370955161#");

    buffer.fill('#');
    EXPECT_EQ(write(buffer.data(), buffer.size()), measured);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 30), "take -42/18446744073709551615#")
        << "bytes past the total stay untouched";
}

TEST(RulesCoreByteString, ReadsLittleEndianFieldsAndRefusesTruncation) {
    const std::uint8_t blob[] = {0x34, 0x12, 0x03, 0,    0,    0,    0,    0, 0, 0, 'a', 'b', 'c', 0xFF, 0xFF,
                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x09, 0, 0, 0, 0,   0,   0,   0,    'x'};
    BlobReader reader(blob, sizeof blob);
    std::uint16_t number = 0;
    ASSERT_TRUE(reader.readU16(number));
    EXPECT_EQ(number, 0x1234);
    qm_core_detail::TextField text;
    ASSERT_TRUE(reader.readText(text));
    EXPECT_TRUE(text.present);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.bytes), text.length), "abc");
    ASSERT_TRUE(reader.readText(text));
    EXPECT_FALSE(text.present);
    EXPECT_FALSE(reader.readText(text)) << "a length past the end is refused";

    EXPECT_TRUE(qm_core_detail::byteStringIsValid(nullptr, 0));
    EXPECT_FALSE(qm_core_detail::byteStringIsValid(nullptr, 1));
    EXPECT_FALSE(qm_core_detail::byteStringIsValid(blob, static_cast<std::size_t>(INT64_MAX) + 1));
}
