#pragma once
// Test helpers for the report documents: a text table with the masks callers build per character,
// a road runner (measure, exact buffer, one byte short), and golden-file loading.

#include <QMTestSupport/QMTestFixtures.h>
#include <RulesCore/qm_core_report.h>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace report_test {

// Marks that join the character before them into one cluster (enough for the fixtures here).
inline bool isCombiningMark(std::uint32_t scalar) {
    return (scalar >= 0x0300 && scalar <= 0x036F) || (scalar >= 0x20D0 && scalar <= 0x20FF) ||
           scalar == 0xFE0F;
}

inline std::uint32_t scalarAt(const std::string& text, std::size_t i, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(text[i]);
    length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (i + length > text.size()) {
        length = 1;
        return lead;
    }
    std::uint32_t scalar = length == 1   ? lead
                           : length == 2 ? (lead & 0x1Fu)
                           : length == 3 ? (lead & 0x0Fu)
                                         : (lead & 0x07u);
    for (std::size_t k = 1; k < length; ++k) {
        scalar = (scalar << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    }
    return scalar;
}

// One mask byte per text byte: 1 for a cluster that is a single byte, 0 for every byte of a longer one.
inline std::string maskFor(const std::string& text) {
    std::string mask;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t length = 0;
        scalarAt(text, i, length);
        std::size_t end = i + length;
        if (text[i] == '\r' && end < text.size() && text[end] == '\n') {
            ++end;
        }
        while (end < text.size()) {
            std::size_t next = 0;
            if (!isCombiningMark(scalarAt(text, end, next))) {
                break;
            }
            end += next;
        }
        mask.append(end - i, end - i == 1 ? '\1' : '\0');
        i = end;
    }
    return mask;
}

class TextTable {
public:
    // Adds a text and its mask; returns its index.
    std::uint32_t add(const std::string& text) {
        storage_.push_back(text);
        maskStorage_.push_back(maskFor(text));
        return append(storage_.back(), maskStorage_.back());
    }

    // Adds a text with a caller-given mask (which may be wrong on purpose).
    std::uint32_t addWithMask(const std::string& text, const std::string& mask) {
        storage_.push_back(text);
        maskStorage_.push_back(mask);
        return append(storage_.back(), maskStorage_.back());
    }

    QMCoreReportText* texts() { return texts_.data(); }
    QMCoreReportText* masks() { return masks_.data(); }
    std::size_t count() const { return texts_.size(); }

private:
    std::uint32_t append(const std::string& text, const std::string& mask) {
        texts_.push_back({text.empty() ? nullptr : reinterpret_cast<const std::uint8_t*>(text.data()),
                          static_cast<std::int64_t>(text.size())});
        masks_.push_back({mask.empty() ? nullptr : reinterpret_cast<const std::uint8_t*>(mask.data()),
                          static_cast<std::int64_t>(mask.size())});
        return static_cast<std::uint32_t>(texts_.size() - 1);
    }

    std::deque<std::string> storage_;
    std::deque<std::string> maskStorage_;
    std::vector<QMCoreReportText> texts_;
    std::vector<QMCoreReportText> masks_;
};

using DocumentCall = std::function<QMCoreReportWriteResult(std::uint8_t* out, std::size_t capacity)>;

// The caller's road: measure without a buffer, a buffer one byte short, then an exact buffer inside
// a larger one whose tail must stay untouched. Returns the written document.
inline std::string runRoad(const DocumentCall& call) {
    const QMCoreReportWriteResult measured = call(nullptr, 0);
    EXPECT_EQ(measured.status, QM_CORE_REPORT_STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(measured.written, 0u);
    if (measured.status != QM_CORE_REPORT_STATUS_BUFFER_TOO_SMALL) {
        return {};
    }
    const std::size_t total = measured.total;
    std::vector<std::uint8_t> buffer(total + 8, '#');
    if (total > 0) {
        const QMCoreReportWriteResult shortResult = call(buffer.data(), total - 1);
        EXPECT_EQ(shortResult.status, QM_CORE_REPORT_STATUS_BUFFER_TOO_SMALL);
        EXPECT_EQ(shortResult.total, total);
        EXPECT_EQ(shortResult.written, 0u);
        EXPECT_EQ(std::string(buffer.begin(), buffer.end()), std::string(total + 8, '#'))
            << "a short buffer receives nothing";
    }
    const QMCoreReportWriteResult filled = call(buffer.data(), buffer.size());
    EXPECT_EQ(filled.status, QM_CORE_REPORT_STATUS_WRITTEN);
    EXPECT_EQ(filled.total, total);
    EXPECT_EQ(filled.written, total);
    EXPECT_EQ(std::string(buffer.begin() + static_cast<std::ptrdiff_t>(total), buffer.end()),
              std::string(8, '#'))
        << "bytes past the document stay untouched";

    std::vector<std::uint8_t> exact(total + 1); // never a null pointer, also for an empty document
    const QMCoreReportWriteResult exactResult = call(exact.data(), total);
    EXPECT_EQ(exactResult.status, QM_CORE_REPORT_STATUS_WRITTEN);
    EXPECT_EQ(exactResult.written, total);
    EXPECT_TRUE(
        std::equal(exact.begin(), exact.begin() + static_cast<std::ptrdiff_t>(total), buffer.begin()));
    return std::string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(total));
}

inline void expectRefused(const QMCoreReportWriteResult& result, const std::string& what = {}) {
    EXPECT_EQ(result.status, QM_CORE_REPORT_STATUS_REFUSED) << what;
    EXPECT_EQ(result.total, 0u) << what;
    EXPECT_EQ(result.written, 0u) << what;
}

inline std::string readFixture(const std::string& name) {
    const auto path = qm_test::testSourceDirectory(__FILE__, "Fixtures/Reports") / "Fixtures" / "Reports" / name;
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file.good()) << "missing fixture " << path;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace report_test
