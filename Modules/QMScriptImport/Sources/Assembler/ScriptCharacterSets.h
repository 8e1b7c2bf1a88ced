#pragma once
// The character-name sets script import keeps while it reads: the cast of one scene, where names
// that differ only in case or diacritics count once, and the script's character list, de-duplicated
// as names arrive. Each name is folded once on its way in and membership is a hash lookup, so the
// work grows with the names added, never with the names already held.
// Internal to the module. Plain values owned by one import; used on one thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace script_character_sets {

// What the sets did: folds computed and folded keys compared. Tests read it to check that the work
// grows linearly with the names; nothing is counted where it is absent.
struct WorkCounts {
    std::int64_t folds = 0;
    std::int64_t keyComparisons = 0;
};

// Key equality that counts its comparisons.
struct CountingKeyEqual {
    WorkCounts* counts = nullptr;
    bool operator()(const std::string& a, const std::string& b) const {
        if (counts != nullptr) {
            ++counts->keyComparisons;
        }
        return a == b;
    }
};

// Folded keys; a key is compared only with keys of the same hash.
using KeySet = std::unordered_set<std::string, std::hash<std::string>, CountingKeyEqual>;

inline KeySet makeKeySet(WorkCounts* counts) {
    return KeySet(0, std::hash<std::string>(), CountingKeyEqual{counts});
}

// The loose comparison key of a name: case and diacritics ignored, no locale rules.
std::string foldedKey(std::string_view name, WorkCounts* counts);

// What was worked out for texts met before, by their exact bytes: a script names the same cast
// again and again, and a text met before needs no second normalisation. Only a fixed amount of
// text is remembered; past it, new texts are simply worked out each time.
template <class Value> class BoundedMemo {
public:
    explicit BoundedMemo(std::size_t byteBudget) : byteBudget_(byteBudget) {}

    const Value* find(std::string_view text) const {
        const auto found = entries_.find(text);
        return found == entries_.end() ? nullptr : &found->second;
    }

    // valueBytes: the heap the value holds, counted against the budget with the text.
    void remember(std::string_view text, Value value, std::size_t valueBytes) {
        const std::size_t bytes = text.size() + valueBytes + entryOverhead;
        if (bytes > byteBudget_ - usedBytes_) {
            return;
        }
        if (entries_.emplace(std::string(text), std::move(value)).second) {
            usedBytes_ += bytes;
        }
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    static constexpr std::size_t entryOverhead = 96;
    std::unordered_map<std::string, Value, Hash, std::equal_to<>> entries_;
    std::size_t byteBudget_;
    std::size_t usedBytes_ = 0;
};

// The script's character list as FinalDraftSceneListParser::deduplicatedCharacters builds it, fed
// one name at a time: each name normalised without suffix stripping and upper-cased, the first
// form of loosely equal names kept, in order of first appearance.
class CharacterList {
public:
    explicit CharacterList(WorkCounts* counts = nullptr) : counts_(counts), seen_(makeKeySet(counts)) {}

    void add(std::string_view name);
    std::size_t size() const { return kept_.size(); }
    std::vector<std::string> take() && { return std::move(kept_); }

private:
    static constexpr std::size_t addedNamesBudget = 1024 * 1024;
    WorkCounts* counts_;
    KeySet seen_;
    std::vector<std::string> kept_;
    // Names added before: adding the same text again changes nothing.
    BoundedMemo<bool> added_{addedNamesBudget};
};

} // namespace script_character_sets
