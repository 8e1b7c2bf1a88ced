#pragma once
// The import limits of a script's scene list, which the configuration store also applies to a
// stored list. The parser itself belongs to script import; only its limits live here for now.
// Constants only; any thread.

#include <cstdint>

struct FinalDraftSceneListParser {
    static constexpr std::int64_t maximumSceneCount = 20'000;
    static constexpr std::int64_t maximumUniqueCharacterCount = 10'000;
};
