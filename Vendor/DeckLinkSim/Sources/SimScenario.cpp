#include "SimScenario.h"

#include "SimDisplayModes.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

using Json = nlohmann::json;

std::uint32_t fourCCFromText(const std::string& text) {
    if (text.size() != 4) {
        throw std::invalid_argument("a four-character code has four characters: \"" + text + "\"");
    }
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[3]));
}

BMDDisplayMode modeFromJson(const Json& value) {
    const auto text = value.get<std::string>();
    if (auto mode = simDisplayModeFromText(text)) {
        return *mode;
    }
    throw std::invalid_argument("unknown display mode \"" + text + "\"");
}

std::int64_t integerFromJson(const Json& value) {
    if (value.is_string()) {
        return static_cast<std::int64_t>(std::stoull(value.get<std::string>(), nullptr, 0));
    }
    return value.get<std::int64_t>();
}

std::int64_t connectionsFromJson(const Json& value) {
    std::int64_t bits = 0;
    for (const auto& name : value) {
        const auto text = name.get<std::string>();
        bits |= text == "sdi"         ? bmdVideoConnectionSDI
                : text == "hdmi"      ? bmdVideoConnectionHDMI
                : text == "opticalSDI" ? bmdVideoConnectionOpticalSDI
                : text == "component" ? bmdVideoConnectionComponent
                                      : throw std::invalid_argument("unknown video connection \"" + text + "\"");
    }
    return bits;
}

template <typename T>
void read(const Json& object, const char* key, T& into) {
    if (object.contains(key)) {
        into = object.at(key).get<T>();
    }
}

SimCardScenario cardFromJson(const Json& json, std::size_t index) {
    SimCardScenario card;
    card.displayName = "DeckLink Sim " + std::to_string(index + 1);
    card.persistentID = static_cast<std::int64_t>(0x51D00000 + index);
    card.topologicalID = static_cast<std::int64_t>(0x100 + index);
    read(json, "displayName", card.displayName);
    read(json, "modelName", card.modelName);
    if (json.contains("persistentID")) {
        card.persistentID = integerFromJson(json.at("persistentID"));
    }
    if (json.contains("topologicalID")) {
        card.topologicalID = integerFromJson(json.at("topologicalID"));
    }
    if (json.contains("deviceGroupID")) {
        card.deviceGroupID = integerFromJson(json.at("deviceGroupID"));
    }
    read(json, "subDeviceIndex", card.subDeviceIndex);
    if (json.contains("capture") || json.contains("playback")) {
        card.videoIOSupport = (json.value("capture", true) ? bmdDeviceSupportsCapture : 0) |
                              (json.value("playback", true) ? bmdDeviceSupportsPlayback : 0);
    }
    if (json.contains("inputConnections")) {
        card.videoInputConnections = connectionsFromJson(json.at("inputConnections"));
    }
    if (json.contains("outputConnections")) {
        card.videoOutputConnections = connectionsFromJson(json.at("outputConnections"));
    }
    read(json, "maximumAudioChannels", card.maximumAudioChannels);
    if (json.contains("duplex")) {
        card.duplex = fourCCFromText(json.at("duplex").get<std::string>());
    }
    read(json, "hasReferenceInput", card.hasReferenceInput);
    read(json, "referenceLocked", card.referenceLocked);
    read(json, "formatDetection", card.formatDetection);
    read(json, "colorspaceMetadata", card.colorspaceMetadata);
    read(json, "hdrMetadata", card.hdrMetadata);
    read(json, "hancInput", card.hancInput);
    read(json, "highFrameRateTimecode", card.highFrameRateTimecode);
    read(json, "vanc10BitOnly", card.vanc10BitOnly);
    if (json.contains("notImplementedAttributes")) {
        for (const auto& code : json.at("notImplementedAttributes")) {
            card.notImplementedAttributes.insert(fourCCFromText(code.get<std::string>()));
        }
    }
    if (json.contains("profiles")) {
        card.profiles.clear();
        for (const auto& code : json.at("profiles")) {
            card.profiles.push_back(fourCCFromText(code.get<std::string>()));
        }
        if (card.profiles.empty()) {
            throw std::invalid_argument("a card has at least one profile");
        }
        card.activeProfile = card.profiles.front();
    }
    if (json.contains("activeProfile")) {
        card.activeProfile = fourCCFromText(json.at("activeProfile").get<std::string>());
    }

    if (json.contains("signal")) {
        const auto& signal = json.at("signal");
        if (signal.contains("mode")) {
            card.signalMode = modeFromJson(signal.at("mode"));
        }
        if (signal.contains("sampling")) {
            const auto sampling = signal.at("sampling").get<std::string>();
            card.signalFlags = sampling == "rgb444" ? bmdDetectedVideoInputRGB444 | bmdDetectedVideoInput10BitDepth
                                                    : bmdDetectedVideoInputYCbCr422 | bmdDetectedVideoInput10BitDepth;
        }
        read(signal, "present", card.signalPresent);
        read(signal, "colorimetry", card.colorimetry);
        read(signal, "transfer", card.transfer);
        read(signal, "vpid", card.vpid);
        read(signal, "cameraRecording", card.cameraRecording);
    }
    if (json.contains("timecode")) {
        const auto& timecode = json.at("timecode");
        read(timecode, "start", card.timecodeStart);
        read(timecode, "dropFrame", card.dropFrame);
        if (timecode.contains("formats")) {
            card.timecodeFormats.clear();
            for (const auto& code : timecode.at("formats")) {
                card.timecodeFormats.push_back(fourCCFromText(code.get<std::string>()));
            }
        }
    }
    if (json.contains("faults")) {
        const auto& faults = json.at("faults");
        read(faults, "unplugAfterFrames", card.unplugAfterFrames);
        if (faults.contains("formatChange")) {
            const auto& change = faults.at("formatChange");
            card.formatChangeAtFrame = change.at("atFrame").get<std::int64_t>();
            card.formatChangeMode = change.contains("mode") && !change.at("mode").is_null()
                                        ? modeFromJson(change.at("mode"))
                                        : 0;
            if (change.value("sampling", std::string("yuv422")) == "rgb444") {
                card.formatChangeFlags = bmdDetectedVideoInputRGB444 | bmdDetectedVideoInput10BitDepth;
            }
        }
        read(faults, "audioOnly", card.audioOnly);
        read(faults, "invalidPacketTimes", card.invalidPacketTimes);
        if (faults.contains("refusedPixelFormats")) {
            for (const auto& code : faults.at("refusedPixelFormats")) {
                card.refusedPixelFormats.insert(fourCCFromText(code.get<std::string>()));
            }
        }
        if (faults.contains("configuration")) {
            for (const auto& [method, fault] : faults.at("configuration").items()) {
                SimConfigurationFault entry;
                if (fault.contains("result")) {
                    entry.result = static_cast<HRESULT>(static_cast<std::uint32_t>(integerFromJson(fault.at("result"))));
                }
                read(fault, "delayMicroseconds", entry.delayMicroseconds);
                card.configurationFaults[method] = entry;
            }
        }
    }
    if (!simFindDisplayMode(card.signalMode)) {
        throw std::invalid_argument("unknown signal mode");
    }
    return card;
}

} // namespace

SimScenario SimScenario::builtInDefault() {
    auto parsed = parse(R"({"cards": [{}, {}]})");
    return std::move(parsed).value();
}

QMExpected<SimScenario, std::string> SimScenario::parse(std::string_view text) {
    try {
        const Json json = Json::parse(text);
        SimScenario scenario;
        if (json.contains("interfaceSet")) {
            const auto set = json.at("interfaceSet").get<std::string>();
            if (set == "14.2.1") {
                scenario.interfaceSet = SimInterfaceSet::v14_2_1;
                scenario.apiVersion = 0x0E020100;
            } else if (set == "15.2") {
                scenario.interfaceSet = SimInterfaceSet::v15_2;
                scenario.apiVersion = 0x0F020000;
            } else if (set != "current") {
                return QMUnexpected("unknown interfaceSet \"" + set + "\" (current, 15.2 or 14.2.1)");
            }
        }
        if (json.contains("apiVersion")) {
            scenario.apiVersion = integerFromJson(json.at("apiVersion"));
        }
        if (json.contains("clock")) {
            const auto clock = json.at("clock").get<std::string>();
            if (clock != "virtual" && clock != "realtime") {
                return QMUnexpected("unknown clock \"" + clock + "\" (realtime or virtual)");
            }
            scenario.virtualClock = clock == "virtual";
        }
        if (json.contains("throwOn")) {
            for (const auto& name : json.at("throwOn")) {
                scenario.throwOn.insert(name.get<std::string>());
            }
        }
        if (json.contains("cards")) {
            const auto& cards = json.at("cards");
            for (std::size_t index = 0; index < cards.size(); ++index) {
                scenario.cards.push_back(cardFromJson(cards.at(index), index));
            }
        }
        return scenario;
    } catch (const std::exception& error) {
        return QMUnexpected(std::string(error.what()));
    }
}

SimScenario SimScenario::fromEnvironment() {
    SimScenario scenario = builtInDefault();
    if (const char* path = std::getenv("QM_DECKLINK_SIM_SCENARIO"); path != nullptr && *path != '\0') {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        auto parsed = file ? parse(text.str()) : QMExpected<SimScenario, std::string>(QMUnexpected(std::string("cannot read the file")));
        if (parsed) {
            scenario = std::move(parsed).value();
        } else {
            std::fprintf(stderr, "[DeckLinkSim] scenario %s refused (%s); using the built-in default\n", path,
                         parsed.error().c_str());
        }
    }
    if (const char* clock = std::getenv("QM_DECKLINK_SIM_CLOCK"); clock != nullptr) {
        scenario.virtualClock = std::string_view(clock) == "virtual";
    }
    return scenario;
}
