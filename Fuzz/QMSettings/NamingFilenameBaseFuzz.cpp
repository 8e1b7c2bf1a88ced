// A recording file name base made from arbitrary bytes: the recording preset, counter, short clip ID
// option and the naming values (scene, shot, reel, clip name and the other texts) are read from the
// bytes, the rest is the naming template. Whatever they hold, the base is a usable file name that
// leaves room for the recording suffixes and the extension.
#include "FilenameBaseCheck.h"

#include <QMSettings/Destination/Destination.h>
#include <QMSettings/Naming/NamingToken.h>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    std::uint8_t byte() { return offset_ < size_ ? data_[offset_++] : 0; }
    std::int64_t number() {
        std::uint64_t value = 0;
        for (int index = 0; index < 8; ++index) {
            value = (value << 8) | byte();
        }
        return static_cast<std::int64_t>(value);
    }
    // A text of up to 1023 bytes, its length in the next two bytes.
    std::string text() {
        std::size_t length = (static_cast<std::size_t>(byte()) << 8 | byte()) & 0x3FF;
        length = std::min(length, size_ - offset_);
        std::string value(reinterpret_cast<const char*>(data_ + offset_), length);
        offset_ += length;
        return value;
    }
    std::string rest() {
        std::string value(reinterpret_cast<const char*>(data_ + offset_), size_ - offset_);
        offset_ = size_;
        return value;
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
    const auto presets = AVPreset::allCases();
    fields.preset = presets[reader.byte() % presets.size()];
    fields.filenameUsesShortCameraClipID = (reader.byte() & 1) != 0;
    NamingContext context;
    context.dateCalendar.secondsFromGMT = 0;
    context.counter = reader.number();
    context.takeNumber = reader.number();
    context.scene = reader.text();
    context.shot = reader.text();
    context.reel = reader.text();
    context.clipName = reader.text();
    context.recordingName = reader.text();
    context.sourceName = reader.text();
    context.cameraLabel = reader.text();
    context.episode = reader.text();
    context.timecodeString = reader.text();
    fields.nameFormat = NamingToken::parseTemplate(reader.rest());

    const Destination destination(fields);
    if (!filename_base_check::usable(destination.filenameBase(context),
                                     destination.recordingFileExtension())) {
        std::abort();
    }
    return 0;
}
