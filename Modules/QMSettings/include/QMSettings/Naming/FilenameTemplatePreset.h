#pragma once
// A filename template saved under a name, to be applied later to any destination.
// A plain value: copy it freely; any thread.

#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/Naming/NamingToken.h>
#include <string>
#include <vector>

struct FilenameTemplatePreset {
    // Made when the preset is saved, never changed.
    QMUUID id;
    // Trimmed; unique among the presets, ignoring case and diacritics.
    std::string name;
    // The template itself.
    std::vector<NamingToken> tokens;
    // The template as text with placeholders; always parses back to tokens.
    std::string templateText;

    friend bool operator==(const FilenameTemplatePreset&, const FilenameTemplatePreset&) = default;
};
