#pragma once
// The look saved beside a reference still: for a still "Name.ext", the ASC CDL document "Name.cdl",
// the 3D LUT "Name.cube" (only its presence is noted here; the colour engine reads it) and the mix
// comment (CDL amount and LUT strength) inside the AMF file "Name.amf". restore() rebuilds a look
// preset from them; mixMetadataMarker() writes the mix comment the AMF writer embeds.
//
// Pure functions with no shared state; restore() blocks its caller for the file reads (the
// reference-still library calls it from its own restore worker) and never fails: a refused CDL is
// reported through invalidCDLFileName, an unusable AMF file changes nothing.

#include <QMSettings/Look/LookPreset.h>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class ReferenceStillLookSidecar {
public:
    // The largest AMF sidecar read for the mix comment (1 MiB).
    static constexpr std::int64_t maximumAMFMixMetadataBytes = 1'048'576;

    // Answers whether a file exists at the path (the sidecars are looked up through it).
    using FileExists = std::function<bool(const std::filesystem::path&)>;

    struct Restored {
        LookPreset preset;
        // The LUT sidecar, when it exists.
        std::optional<std::filesystem::path> lutURL{};
        // A CDL sidecar was read and accepted.
        bool didLoadCDL = false;
        // The CDL sidecar's file name when it exists but was refused.
        std::optional<std::string> invalidCDLFileName{};

        // A CDL (accepted or refused) or a LUT sidecar; a mix comment alone does not count.
        bool hasAnySidecar() const {
            return didLoadCDL || lutURL.has_value() || invalidCDLFileName.has_value();
        }

        friend bool operator==(const Restored&, const Restored&) = default;
    };

    ReferenceStillLookSidecar() = delete;

    // "<!-- MirelvastMix:v1 cdlAmount=<%.17g> lutStrength=<%.17g> -->"; each value on its own: not
    // finite gives 1, then it is clamped to 0...1, and negative zero is written as 0.
    static std::string mixMetadataMarker(double cdlAmount, double lutStrength);

    // The look of the still's sidecars on a fresh preset named after the still's base name.
    // `fileExists` defaults to the file system's own answer (following symbolic links).
    static Restored restore(const std::filesystem::path& still, const FileExists& fileExists = {});
};
