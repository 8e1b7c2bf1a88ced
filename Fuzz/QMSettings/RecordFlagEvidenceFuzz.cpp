// Feeds fuzzer bytes to the record-flag evidence decoders. The first eight bytes are an evidence
// word: its decoding, packed again, must give back every bit the word defines. When the rest parses
// as a JSON object, "transport" is read as the engine's transport receipt dictionary, "packets" as a
// list of ancillary packets (did, sdid, lineNumber, payloadLength, payloadPrefixHex) whose labels
// and observations must be computable and a list must never differ from itself, and "vpid" as a
// payload identifier summary whose diagnostic line must be computable.
#include "Shared/SettingsJSON.h"

#include <QMSettings/Capture/AncPacketSummary.h>
#include <QMSettings/Capture/VPIDObservationSummary.h>
#include <QMSettings/Recording/CameraRecordTransportReceipt.h>
#include <QMSettings/Recording/RecordFlagEvidence.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The bits a producer can set: rail, the five flags, dropout episodes and grace frames.
constexpr std::uint64_t kDefinedBits = 0x0000FFFFFFFF01FFULL;

void checkWord(std::int64_t word) {
    const RecordFlagEvidenceState state = RecordFlagEvidenceState::fromNativeValue(word);
    const RecordFlagEdgeEvidence& edge = state.edge;
    const auto bits = static_cast<std::uint64_t>(word);
    const bool latched = edge.packetLatched;
    // Dropout and handover are only packed for a latched packet, so only such words round-trip.
    const bool consistent =
        (!edge.packetDropout || latched) && (!edge.packetDropoutHandedOver || edge.packetDropout);
    if (!consistent) {
        return;
    }
    const QMRecordFlagPacketDropoutLatch latch{latched, edge.packetDropout, edge.packetDropoutHandedOver,
                                               edge.packetDropoutNoStop, state.dropoutEpisodes};
    const auto rail = static_cast<std::int32_t>(bits & 0xF);
    const std::int64_t packed =
        QMRecordFlagEvidenceWord(rail, edge.recordEvidenceSeen, latch, state.graceFrames);
    require(static_cast<std::uint64_t>(packed) == (bits & kDefinedBits));
    require(RecordFlagEdgeEvidence::fromNativeValue(packed) == edge);
    for (const AutoRecordTriggerMode mode : AutoRecordTriggerMode::allCases()) {
        (void)RecordFlagEdgeEvidence::isUnconfirmedLow(false, mode, edge, state);
    }
}

QMPropertyListValue::Dictionary dictionaryFrom(const QMJSON& object) {
    QMPropertyListValue::Dictionary dictionary;
    for (auto member = object.begin(); member != object.end(); ++member) {
        const QMJSON& value = member.value();
        if (value.is_boolean()) {
            dictionary.emplace(member.key(), value.get<bool>());
        } else if (value.is_number_integer()) {
            dictionary.emplace(member.key(), value.get<std::int64_t>());
        } else if (value.is_number_float()) {
            dictionary.emplace(member.key(), value.get<double>());
        } else if (value.is_string()) {
            dictionary.emplace(member.key(), value.get<std::string>());
        }
    }
    return dictionary;
}

AncPacketSummary packetFrom(const QMJSON& object) {
    AncPacketSummary packet;
    packet.did = static_cast<std::uint8_t>(qm_settings_json::readInt64(object, "did").value_or(0));
    packet.sdid = static_cast<std::uint8_t>(qm_settings_json::readInt64(object, "sdid").value_or(0));
    packet.lineNumber = qm_settings_json::readInt64(object, "lineNumber").value_or(0);
    packet.payloadLength = qm_settings_json::readInt64(object, "payloadLength").value_or(0);
    packet.payloadPrefixHex = qm_settings_json::readString(object, "payloadPrefixHex").value_or("");
    return packet;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size >= sizeof(std::int64_t)) {
        std::int64_t word = 0;
        std::memcpy(&word, data, sizeof word);
        checkWord(word);
        data += sizeof word;
        size -= sizeof word;
    }

    const auto parsed = qm_settings_json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed || !parsed.value().is_object()) {
        return 0;
    }
    const QMJSON& object = parsed.value();

    if (const QMJSON* transport = qm_settings_json::member(object, "transport");
        transport && transport->is_object()) {
        const CameraRecordTransportReceipt receipt =
            CameraRecordTransportReceipt::fromDictionary(dictionaryFrom(*transport));
        for (const auto camera : CameraRecordTransportReceipt::Camera::allCases()) {
            require(
                receipt.statusKey(camera, true, AutoRecordTriggerMode::recordFlag, RecordFlagPreset::auto_)
                    .starts_with("source.camera_rec."));
        }
    }

    if (const QMJSON* packets = qm_settings_json::member(object, "packets"); packets && packets->is_array()) {
        std::vector<AncPacketSummary> list;
        for (const QMJSON& element : *packets) {
            if (element.is_object()) {
                list.push_back(packetFrom(element));
            }
        }
        for (const AncPacketSummary& packet : list) {
            require(!packet.displayLabel().empty());
            require(!packet.id().empty());
            const auto observation = packet.recordFlagObservation();
            require(packet.recordFlagFrameStatusBit().has_value() ==
                    (packet.did == 0x52 && packet.sdid == 0x4D && observation.bitsValue().has_value()));
        }
        require(!AncPacketSummary::observationChanged(list, list));
    }

    if (const QMJSON* vpid = qm_settings_json::member(object, "vpid"); vpid && vpid->is_object()) {
        VPIDObservationSummary summary;
        summary.authorityObserved = qm_settings_json::readBool(*vpid, "authorityObserved").value_or(false);
        summary.trustworthy = qm_settings_json::readBool(*vpid, "trustworthy").value_or(false);
        summary.observedFrames = qm_settings_json::readInt64(*vpid, "observedFrames").value_or(0);
        summary.conflictedFrames = qm_settings_json::readInt64(*vpid, "conflictedFrames").value_or(0);
        summary.transferCode = qm_settings_json::readInt64(*vpid, "transferCode").value_or(0);
        require(summary.diagnosticLine().starts_with("ST352 "));
    }
    return 0;
}
