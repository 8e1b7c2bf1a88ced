#pragma once
// One scene of an imported script: its identity, the scene number and heading as the script prints
// them, the page label and the speaking characters. Each reader gives every scene a fresh random id,
// which then stays the same through assembly, saving and loading.
// Members of a stored scene that this value does not model are carried in otherMembers, so that a
// configuration written by a newer version and saved again here loses nothing of the scene.
// A plain value: copy it freely; any thread.

#include <QMFoundationKit/QMUUID.h>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct ScriptScene {
    QMUUID id{};
    // The scene number as printed ("12", "12A", "3-5"); absent when the script gives none.
    std::optional<std::string> number{};
    // The scene heading (slug line), such as "INT. KITCHEN - NIGHT".
    std::string slug{};
    // The page label; absent when unknown.
    std::optional<std::string> page{};
    // The speaking characters, upper case, in order of first appearance.
    std::vector<std::string> characters{};
    // Stored members this value does not model, exactly as read: the compact JSON text of an object
    // (members sorted by name). Text that is not an object is written as no members.
    std::string otherMembers = "{}";

    friend bool operator==(const ScriptScene&, const ScriptScene&) = default;
};

// Hashes the five modelled fields (equal scenes hash equally; carried members are not hashed).
template <> struct std::hash<ScriptScene> {
    std::size_t operator()(const ScriptScene& scene) const noexcept;
};
