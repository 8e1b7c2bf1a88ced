#pragma once
// What the view layer knows about a source's signal when it asks for a camera HUD reading: the
// camera model named by fresh SDI metadata (if any), the input format as display text (the format
// signature) and the capture generation. They select the camera's HUD layout profile. (The HUD
// reading owns this value; only the value sits here until that subsystem exists.)
// A plain value: copy it freely; any thread.

#include <cstdint>
#include <optional>
#include <string>

struct CameraHUDOCRLayoutInputs {
    std::optional<std::string> wireCameraModel;
    std::string formatSignature;
    std::uint64_t captureGeneration = 0;

    friend bool operator==(const CameraHUDOCRLayoutInputs&, const CameraHUDOCRLayoutInputs&) = default;
};
