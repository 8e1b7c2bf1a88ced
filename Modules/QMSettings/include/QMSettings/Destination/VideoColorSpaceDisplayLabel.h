#pragma once
// The labels of the recording colour spaces in the destination editor's colour space choice. The
// shared VideoColorSpace type lives below the settings module, so the settings module adds its
// editor label here. Pure functions; any thread (the lookup runs on the caller's thread).

#include <QMMediaTypes/VideoColorSpace.h>
#include <functional>
#include <string>
#include <string_view>

namespace VideoColorSpaceDisplayLabel {

// The key of followInput's label; every other case has a fixed English label.
inline constexpr std::string_view followInputLabelKey = "dest.video.colorspace.follow_input";

// Looks a localisation key up in the current language (the localisation service's lookup).
using LocalizationLookup = std::function<std::string(std::string_view key)>;

// followInput: the text of "dest.video.colorspace.follow_input", looked up on every call;
// "Rec.709 (HD)", "Rec.601 525 (SMPTE-C)", "Rec.601 625 (EBU Tech. 3213)", "Rec.2020 (UHD)",
// "Rec.2020 PQ (HDR10)", "Rec.2020 HLG", "P3 D65 (Cinema)" for the others.
std::string displayLabel(VideoColorSpace space, const LocalizationLookup& localize);

} // namespace VideoColorSpaceDisplayLabel
