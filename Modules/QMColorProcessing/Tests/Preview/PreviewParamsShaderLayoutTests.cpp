// The records as a GLSL compute kernel reads them: each record is bound as an std140 uniform block
// of the same members in the same order, and the kernel copies every member, as raw bits, into a
// storage buffer. The copy must equal the record's own bytes.

#include <QMColorProcessing/Preview/PreviewParams.h>
#include <QMGPU/QMGPUBuffer.h>
#include <QMGPU/QMGPUComputeBindings.h>
#include <QMGPU/QMGPUComputeProgram.h>
#include <QMGPU/QMGPUDevice.h>
#include <QMTestSupportGPU/QMTestGPUDevice.h>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Member {
    const char* name;
    const char* type; // "vec4", "float" or "uint"
};

struct Block {
    const char* name;
    const char* instance;
    std::uint32_t binding;
    std::vector<Member> members;
};

const std::vector<Block>& blocks() {
    static const std::vector<Block> all = {
        {"PreviewCDLParams",
         "cdl",
         3,
         {{"slope", "vec4"},
          {"offset", "vec4"},
          {"power", "vec4"},
          {"saturation", "float"},
          {"enabled", "float"},
          {"strengthInv", "float"},
          {"processingStyle", "float"}}},
        {"PreviewCompositeParams",
         "composite",
         4,
         {{"mode", "uint"},          {"opacity", "float"},       {"wipe", "float"},
          {"hasPlate", "uint"},      {"keyR", "float"},          {"keyG", "float"},
          {"keyB", "float"},         {"keySimilarity", "float"}, {"keySmoothness", "float"},
          {"keySpill", "float"},     {"keyEnabled", "uint"},     {"wipeAngle", "float"},
          {"wipeFeather", "float"},  {"diffGain", "float"},      {"keyInvert", "uint"},
          {"keyChoke", "float"},     {"showMatte", "uint"},      {"blendMode", "uint"},
          {"plateOffsetX", "float"}, {"plateOffsetY", "float"},  {"plateScale", "float"},
          {"keyType", "uint"},       {"matteBlack", "float"},    {"matteWhiteInv", "float"},
          {"plateFG", "uint"},       {"keyTargetPlate", "uint"}, {"monitorSplit", "float"},
          {"_pad6", "float"}}},
        {"PreviewMonitorAssistParams",
         "assist",
         5,
         {{"mode", "uint"},
          {"zebraIRE", "float"},
          {"peakThreshold", "float"},
          {"peakColor", "uint"},
          {"falseColorOpacity", "float"},
          {"falseColorIgnoreLook", "uint"},
          {"_pad1", "float"},
          {"_pad2", "float"}}},
        {"PreviewMaskParams",
         "mask",
         6,
         {{"enabled", "uint"},
          {"shape", "uint"},
          {"invert", "uint"},
          {"_pad", "uint"},
          {"centerX", "float"},
          {"centerY", "float"},
          {"radiusX", "float"},
          {"radiusY", "float"},
          {"rotation", "float"},
          {"feather", "float"},
          {"_pad1", "float"},
          {"_pad2", "float"}}},
        {"PreviewFullGateParams",
         "gate",
         7,
         {{"enabled", "uint"}, {"hudLeft", "float"}, {"hudRight", "float"}, {"_pad", "float"}}},
    };
    return all;
}

std::string kernelSource() {
    std::string source = "#version 450\nlayout(local_size_x = 1) in;\n";
    for (const Block& block : blocks()) {
        source +=
            "layout(std140, binding = " + std::to_string(block.binding) + ") uniform " + block.name + " {\n";
        for (const Member& member : block.members) {
            source += std::string("    ") + member.type + " " + member.name + ";\n";
        }
        source += "} " + std::string(block.instance) + ";\n";
    }
    source +=
        "layout(std430, binding = 0) buffer Words { uint words[]; } copy;\nvoid main() {\n    uint i = 0u;\n";
    auto bits = [](const std::string& type, const std::string& value) {
        return type == "uint" ? value : "floatBitsToUint(" + value + ")";
    };
    for (const Block& block : blocks()) {
        for (const Member& member : block.members) {
            const std::string path = std::string(block.instance) + "." + member.name;
            if (std::string(member.type) == "vec4") {
                for (const char* lane : {".x", ".y", ".z", ".w"}) {
                    source += "    copy.words[i++] = " + bits("float", path + lane) + ";\n";
                }
            } else {
                source += "    copy.words[i++] = " + bits(member.type, path) + ";\n";
            }
        }
    }
    source += "}\n";
    return source;
}

// Every 32-bit word of a record set to a distinct value, so a misplaced member shows: the bits of a
// distinct normal float (no denormal a GPU might flush), read as raw bits by the integer members.
template <class Record> Record distinctRecord(std::uint32_t seed) {
    Record record;
    std::uint32_t words[sizeof(Record) / 4];
    for (std::size_t i = 0; i < std::size(words); ++i) {
        const float value = static_cast<float>(seed * 100u + i + 1u);
        std::memcpy(&words[i], &value, 4);
    }
    std::memcpy(&record, words, sizeof(Record));
    return record;
}

template <class Record> void appendWords(std::vector<std::uint32_t>& out, const Record& record) {
    const std::size_t start = out.size();
    out.resize(start + sizeof(Record) / 4);
    std::memcpy(out.data() + start, &record, sizeof(Record));
}

TEST(PreviewParamsShaderLayout, Std140BlocksReadTheRecordsByteForByte) {
    QM_GPU_DEVICE_OR_SKIP(device);
    auto program = QMGPUComputeProgram::compile(*device, kernelSource(), "previewParamsLayout");
    ASSERT_TRUE(program) << program.error().message;

    const auto cdl = distinctRecord<PreviewCDLParams>(1);
    const auto composite = distinctRecord<PreviewCompositeParams>(2);
    const auto assist = distinctRecord<PreviewMonitorAssistParams>(3);
    const auto mask = distinctRecord<PreviewMaskParams>(4);
    const auto gate = distinctRecord<PreviewFullGateParams>(5);
    std::vector<std::uint32_t> expected;
    appendWords(expected, cdl);
    appendWords(expected, composite);
    appendWords(expected, assist);
    appendWords(expected, mask);
    appendWords(expected, gate);
    ASSERT_EQ(expected.size(), 68u);

    auto output = QMGPUBuffer::make(*device, expected.size() * 4);
    ASSERT_TRUE(output) << output.error().message;
    QMGPUComputeBindings bindings;
    bindings.uniformRecord(3, cdl)
        .uniformRecord(4, composite)
        .uniformRecord(5, assist)
        .uniformRecord(6, mask)
        .uniformRecord(7, gate)
        .storageBuffer(0, output.value());
    const auto dispatched = program->dispatch(bindings, {1, 1, 1});
    ASSERT_TRUE(dispatched) << dispatched.error().message;
    std::vector<std::uint32_t> words(expected.size());
    ASSERT_TRUE(output->readback(0, std::as_writable_bytes(std::span(words))));
    for (std::size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(words[i], expected[i]) << "word " << i;
    }
}

} // namespace
