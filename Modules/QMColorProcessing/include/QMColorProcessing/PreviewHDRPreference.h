#pragma once
// The user's wish for HDR (EDR) preview of exact PQ/HLG sources: a Boolean under "QMHDREDRPreview"
// in user defaults, on when nothing is stored. The monitor-assist tab's toggle binds to the same
// key and default. Reads only; any thread (the store is safe for concurrent use).

#include <QMFoundation/QMUserDefaults.h>
#include <string_view>

struct PreviewHDRPreference {
    static constexpr std::string_view key = "QMHDREDRPreview";
    static constexpr bool defaultEnabled = true;

    PreviewHDRPreference() = delete;

    // The store's Boolean reading of the key when it holds any value there (a stored number or
    // text is read as user defaults read it), otherwise defaultEnabled.
    static bool enabled(const QMUserDefaults& defaults);
};
