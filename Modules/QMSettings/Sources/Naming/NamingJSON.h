#pragma once
// The JSON coding of the Naming records, kept out of the public headers so that their users do not
// compile the JSON library. Pure functions; any thread.

#include "Shared/SettingsJSON.h"

#include <QMSettings/Naming/NamingToken.h>

template <> struct SettingsJSONCoding<SavedNamingToken> {
    static QMJSON encode(const SavedNamingToken& self);
    // None unless "kind" is a text and each optional member is missing, null or a text; a member of
    // another JSON type fails the whole token. Other members are ignored.
    static std::optional<SavedNamingToken> decode(const QMJSON& json);
};
