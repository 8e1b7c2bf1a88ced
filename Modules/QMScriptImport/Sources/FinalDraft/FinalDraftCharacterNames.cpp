// The character-name normalisation every script reader and the assembler share.
#include "Assembler/ScriptCharacterSets.h"

#include <QMScriptImport/FinalDraftSceneListParser.h>
#include <QMSettings/SceneList/ScriptSceneText.h>

namespace {

// Steps shared by both operations: composed, split at white space (line breaks included), the
// pieces joined with single spaces. Empty when nothing is left.
std::string collapsedComposed(std::string_view raw) {
    const std::string composed = naming_unicode::nfc(raw);
    std::string out;
    std::size_t offset = 0;
    bool pendingSpace = false;
    while (offset < composed.size()) {
        const naming_unicode::DecodedScalar decoded = naming_unicode::decodeScalar(composed, offset);
        const std::size_t length = decoded.length == 0 ? 1 : decoded.length;
        if (naming_unicode::isWhiteSpaceOrNewline(decoded.scalar)) {
            pendingSpace = !out.empty();
        } else {
            if (pendingSpace) {
                out += ' ';
                pendingSpace = false;
            }
            out.append(composed, offset, length);
        }
        offset += length;
    }
    return out;
}

char asciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Matches first letter, optional full stop, second letter, optional full stop: "V.O.", "VO", "O.S".
bool isLetterPair(std::string_view inner, char first, char second) {
    std::size_t i = 0;
    if (i >= inner.size() || asciiUpper(inner[i]) != first) {
        return false;
    }
    ++i;
    if (i < inner.size() && inner[i] == '.') {
        ++i;
    }
    if (i >= inner.size() || asciiUpper(inner[i]) != second) {
        return false;
    }
    ++i;
    if (i < inner.size() && inner[i] == '.') {
        ++i;
    }
    return i == inner.size();
}

// "CONTD", "CONT'D" or "CONT’D" in any letter case.
bool isContinued(std::string_view inner) {
    constexpr std::string_view cont = "CONT";
    if (inner.size() < 5) {
        return false;
    }
    for (std::size_t i = 0; i < cont.size(); ++i) {
        if (asciiUpper(inner[i]) != cont[i]) {
            return false;
        }
    }
    std::string_view rest = inner.substr(cont.size());
    if (rest.starts_with("'")) {
        rest.remove_prefix(1);
    } else if (rest.starts_with("\u2019")) {
        rest.remove_prefix(std::string_view("\u2019").size());
    }
    return rest.size() == 1 && asciiUpper(rest[0]) == 'D';
}

bool isDialogueSuffix(std::string_view inner) {
    return isLetterPair(inner, 'V', 'O') || isLetterPair(inner, 'O', 'S') || isLetterPair(inner, 'O', 'C') ||
           isContinued(inner);
}

// Removes stacked dialogue suffixes such as "(V.O.) (CONT'D)" from the end of a trimmed cue.
std::string strippedDialogueSuffixes(std::string text) {
    while (!text.empty() && text.back() == ')') {
        const std::size_t open = text.rfind('(');
        if (open == std::string::npos) {
            break;
        }
        const std::string_view inner = std::string_view(text).substr(open + 1, text.size() - open - 2);
        if (!isDialogueSuffix(inner)) {
            break;
        }
        text = std::string(script_scene_text::trimmed(std::string_view(text).substr(0, open)));
    }
    return text;
}

} // namespace

std::optional<std::string> FinalDraftSceneListParser::normalizedCharacter(std::string_view raw,
                                                                          bool stripDialogueSuffix) {
    std::string text = collapsedComposed(raw);
    if (text.empty()) {
        return std::nullopt;
    }
    if (stripDialogueSuffix) {
        text = strippedDialogueSuffixes(std::move(text));
        if (text.empty()) {
            return std::nullopt;
        }
    }
    return naming_unicode::uppercased(text);
}

std::vector<std::string>
FinalDraftSceneListParser::deduplicatedCharacters(const std::vector<std::string>& names) {
    script_character_sets::CharacterList list;
    for (const std::string& name : names) {
        list.add(name);
    }
    return std::move(list).take();
}

std::string script_character_sets::foldedKey(std::string_view name, WorkCounts* counts) {
    if (counts != nullptr) {
        ++counts->folds;
    }
    return script_scene_text::folded(name);
}

void script_character_sets::CharacterList::add(std::string_view name) {
    if (added_.find(name) != nullptr) {
        return;
    }
    added_.remember(name, true, 0);
    const std::string collapsed = collapsedComposed(name);
    if (collapsed.empty()) {
        return;
    }
    std::string upper = naming_unicode::uppercased(collapsed);
    if (seen_.insert(foldedKey(upper, counts_)).second) {
        kept_.push_back(std::move(upper));
    }
}
