#pragma once
// The name of a stored type's JSON coding, so that a record with private state can make its coding a
// friend. The coding itself is declared in the module's private headers, which alone see the JSON
// library; including this header gives a user nothing to call.

template <class T> struct SettingsJSONCoding;
