// A recording destination built from arbitrary bytes (settings picked by the bytes, names and the
// naming template taken from them): creation never fails; the rules it applies hold afterwards and
// creating again from the result changes nothing; the file name base is a usable file name that
// leaves room for the recording suffixes and the extension.
#include "FilenameBaseCheck.h"

#include <QMSettings/Destination/Destination.h>
#include <QMSettings/Naming/NamingToken.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    std::uint8_t byte() { return offset_ < size_ ? data_[offset_++] : 0; }
    bool flag() { return (byte() & 1) != 0; }
    std::int64_t number() {
        std::uint64_t value = 0;
        for (int index = 0; index < 8; ++index) {
            value = (value << 8) | byte();
        }
        return static_cast<std::int64_t>(value);
    }
    template <class Enum> Enum pick() {
        const auto cases = Enum::allCases();
        return cases[byte() % cases.size()];
    }
    std::string rest() {
        std::string text(reinterpret_cast<const char*>(data_ + offset_), size_ - offset_);
        offset_ = size_;
        return text;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t offset_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteReader reader(data, size);
    DestinationFields fields{.name = "A", .folderPath = "/x"};
    fields.preset = reader.pick<AVPreset>();
    fields.eraseExisting = reader.flag();
    fields.editWhileIngest = reader.pick<EditWhileIngest>();
    fields.fileTypeOverride = reader.pick<FileTypeOverride>();
    fields.writeCC = reader.flag();
    fields.autoSplit = reader.pick<AutoSplitInterval>();
    fields.autoSplitCustomMinutes = reader.number();
    fields.classicDuration = reader.number();
    fields.classicCreateNewFileAtDuration = reader.flag();
    fields.classicUpdateMovieDurationOnStop = reader.flag();
    fields.classicLoop = reader.flag();
    fields.loopRecording = reader.flag();
    fields.audioTracks.clear();
    for (std::uint8_t count = reader.byte() % 5; count > 0; --count) {
        fields.audioTracks.emplace_back(QMUUID::random(), "T", reader.byte() % 12);
    }
    fields.audioCodec = reader.pick<RecordingAudioCodec>();
    fields.audioBitrate = reader.pick<RecordingAudioBitrate>();
    fields.manualBitrateMbps = reader.number();
    fields.filenameUsesShortCameraClipID = reader.flag();
    fields.nameFormat = NamingToken::parseTemplate(reader.rest());

    const Destination destination(fields);
    if (destination.eraseExisting || destination.writeCC ||
        !(destination.fileTypeOverride == FileTypeOverride::auto_) ||
        !AutoSplitCustomDurationPolicy::validMinutes.contains(destination.autoSplitCustomMinutes) ||
        destination.classicDuration < ClassicDurationPolicy::minimumSeconds ||
        destination.classicDuration > ClassicDurationPolicy::maximumSeconds ||
        (destination.classicCreateNewFileAtDuration && destination.classicLoop) ||
        !VideoBitratePolicy::validManualMbps.contains(destination.manualBitrateMbps) ||
        (destination.editWhileIngest.requiresStablePublicFile() &&
         (!(destination.autoSplit == AutoSplitInterval::off) || destination.loopRecording)) ||
        !(RecordingAudioPolicy::normalizedCodec(destination.audioCodec, destination.audioTracks) ==
          destination.audioCodec)) {
        std::abort();
    }
    const Destination recreated(static_cast<const DestinationFields&>(destination));
    if (!(recreated == destination) || !(destination.normalizingGrowingAutomation() == destination) ||
        std::hash<Destination>{}(recreated) != std::hash<Destination>{}(destination)) {
        std::abort();
    }
    NamingContext context;
    context.dateCalendar.secondsFromGMT = 0;
    if (!filename_base_check::usable(destination.filenameBase(context),
                                     destination.recordingFileExtension())) {
        std::abort();
    }
    return 0;
}
