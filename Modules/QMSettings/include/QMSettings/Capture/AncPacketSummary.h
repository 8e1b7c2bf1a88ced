#pragma once
// One ancillary packet observed on a source's input, as the engine reports it: identifiers, line,
// data count and the first user data words as hexadecimal text. Decodes what the two camera
// status packets (0x52/0x4D frame status, 0x52/0x51 secondary) say about the record flag, and
// decides whether a new packet list changes anything the operator would see.
// A plain value: copy it freely; every member may be called from any thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct AncPacketSummary {
    // What one packet says about the record flag.
    class RecordFlagObservation {
    public:
        enum class Kind : std::int32_t { bits, notApplicable, undecodable };

        static constexpr RecordFlagObservation bits(std::uint8_t value) { return {Kind::bits, value}; }
        static constexpr RecordFlagObservation notApplicable() { return {Kind::notApplicable, 0}; }
        static constexpr RecordFlagObservation undecodable() { return {Kind::undecodable, 0}; }

        constexpr Kind kind() const { return kind_; }
        // The record bits of a bits observation; none for the other kinds.
        constexpr std::optional<std::uint8_t> bitsValue() const {
            return kind_ == Kind::bits ? std::optional<std::uint8_t>(bits_) : std::nullopt;
        }

        friend constexpr bool operator==(const RecordFlagObservation&,
                                         const RecordFlagObservation&) = default;

    private:
        constexpr RecordFlagObservation(Kind kind, std::uint8_t value) : kind_(kind), bits_(value) {}

        Kind kind_;
        // Always 0 unless the kind is bits, so equality compares the payload only where it exists.
        std::uint8_t bits_;
    };

    // The data count of the 0x52/0x4D frame status packet, and the record bits in its byte 10.
    static constexpr int frameStatusDataCount = 11;
    static constexpr std::uint8_t frameStatusRecordMask = 3;

    std::uint8_t did = 0;
    std::uint8_t sdid = 0;
    std::int64_t lineNumber = 0;
    // The packet's full data count; only the prefix below is known.
    std::int64_t payloadLength = 0;
    // The first user data words as "%02X " bytes separated by spaces; may be empty.
    std::string payloadPrefixHex;

    // "DID:SDID:line:length:prefix", DID and SDID as two upper-case hexadecimal digits.
    std::string id() const;
    std::uint16_t typeCode() const { return static_cast<std::uint16_t>(did * 256 + sdid); }
    // "DID=0x52 SDID=0x4D".
    std::string didSDIDLabel() const;
    // The SMPTE ST 352 payload identifier packet, 0x41/0x01.
    bool isVPID() const { return did == 0x41 && sdid == 0x01; }
    // The prefix split at spaces, each piece read as a hexadecimal byte; pieces that are not one are
    // skipped and the others keep their order.
    std::vector<std::uint8_t> payloadBytes() const;

    RecordFlagObservation recordFlagObservation() const;
    // 0x52/0x4D only, when decodable: whether the record bits of byte 10 are non-zero.
    std::optional<bool> recordFlagFrameStatusBit() const;
    // 0x52/0x51 only, when decodable: whether byte 0 AND 0x60 is 0x20.
    std::optional<bool> recordFlagCanonSecondaryBit() const;
    // The inspector's line: identifiers, line, length, prefix (an em dash when empty) and, for the
    // camera status packets, the decoded record flag.
    std::string displayLabel() const;

    // Whether a new packet list must replace the stored one: a different length, or a pair (by
    // position) that differs in identifiers, line or length, in the prefix of a VPID packet, or in
    // what it says about the record flag. Other prefix changes do not count.
    static bool observationChanged(const std::vector<AncPacketSummary>& from,
                                   const std::vector<AncPacketSummary>& to);

    friend bool operator==(const AncPacketSummary&, const AncPacketSummary&) = default;
};

template <> struct std::hash<AncPacketSummary> {
    std::size_t operator()(const AncPacketSummary& packet) const noexcept;
};
