// Final Cut delivery naming: picks the event name and builds the clip's keyword list from the
// candidate texts, reporting which rule failed.

#include "Naming/Cursor.h"
#include "Naming/NleOutput.h"
#include "Naming/Utf8.h"

#include <RulesCore/qm_core_naming.h>

namespace qm_core_detail::naming_rules {
namespace {

constexpr std::size_t kMaximumEventNameBytes = 4096;
constexpr std::size_t kPairMinimum = 16;
constexpr std::size_t kOutputHeadroom = 256;
constexpr std::size_t kLegacyCount = 5;

constexpr Label kNoLabel{"", 0};
constexpr Label kLegacyLabels[kLegacyCount] = {
    {"Camera: ", 8}, {"Episode: ", 9}, {"Scene: ", 7}, {"Shot: ", 6}, {"Take: ", 6},
};

struct Pair {
    TextField display;
    TextField identity;
};

struct LegacyEntry {
    Pair pair;
    std::uint8_t flag = 0;
};

struct ResolveInput {
    bool eventFromTemplate = false;
    bool keywordsFromTemplate = false;
    bool fixedNameVisible = false;
    TextField fixedName;
    TextField renderedName;
    TextField renderFailure;
    std::uint64_t templatePairCount = 0;
    std::size_t templatePairsOffset = 0;
    LegacyEntry legacy[kLegacyCount];
    TextField rehearsal;
    TextField circled;
    std::uint64_t extraPairCount = 0;
    std::size_t extraPairsOffset = 0;
    Pair finalPair;
    bool useFinalPair = false;
};

bool readPair(Cursor& cursor, Pair& pair) {
    return cursor.readText(pair.display) && cursor.readText(pair.identity);
}

bool readPairList(Cursor& cursor, std::uint64_t& count, std::size_t& offset) {
    if (!cursor.readCount(count, kPairMinimum)) {
        return false;
    }
    offset = cursor.offset();
    for (std::uint64_t i = 0; i < count; ++i) {
        Pair pair;
        if (!readPair(cursor, pair)) {
            return false;
        }
    }
    return true;
}

bool readInput(const std::uint8_t* blob, std::size_t length, ResolveInput& input) {
    Cursor cursor(blob, length);
    std::uint8_t version = 0;
    std::uint8_t visible = 0;
    if (!cursor.readByte(version) || version != 1 || !cursor.readFlag(input.eventFromTemplate) ||
        !cursor.readFlag(input.keywordsFromTemplate) || !cursor.readByte(visible) ||
        !cursor.readPresentText(input.fixedName) || !cursor.readText(input.renderedName) ||
        !cursor.readText(input.renderFailure) ||
        !readPairList(cursor, input.templatePairCount, input.templatePairsOffset)) {
        return false;
    }
    input.fixedNameVisible = visible != 0;
    for (LegacyEntry& entry : input.legacy) {
        if (!readPair(cursor, entry.pair) || !cursor.readByte(entry.flag) ||
            entry.pair.display.present != entry.pair.identity.present) {
            return false;
        }
    }
    std::uint8_t useFinal = 0;
    if (!cursor.readText(input.rehearsal) || !cursor.readText(input.circled) ||
        !readPairList(cursor, input.extraPairCount, input.extraPairsOffset) ||
        !readPair(cursor, input.finalPair) || !cursor.readByte(useFinal) || !cursor.atEnd()) {
        return false;
    }
    input.useFinalPair = useFinal != 0;
    return true;
}

bool isEventName(const TextField& name) {
    return name.length <= kMaximumEventNameBytes && isValidText(name.bytes, name.length);
}

bool isMarked(const TextField& mark) {
    return textEquals(mark, "true", 4);
}

TextField literalField(const char* text, std::size_t length) {
    return TextField{reinterpret_cast<const std::uint8_t*>(text), length, true};
}

enum class Outcome { resolved, keywordFailed, refused };

Outcome appendKeyword(NleOutput& output, Label label, const Pair& pair) {
    return output.append(label, pair.display, pair.identity) == NleOutput::Appended::failed
               ? Outcome::keywordFailed
               : Outcome::resolved;
}

// Pairs of a list whose both texts must be present; the template list may also skip empty pairs.
Outcome appendPairs(NleOutput& output, const std::uint8_t* blob, std::size_t length, std::size_t offset,
                    std::uint64_t count, bool skipsAbsentPairs) {
    Cursor cursor(blob + offset, length - offset);
    for (std::uint64_t i = 0; i < count; ++i) {
        Pair pair;
        readPair(cursor, pair);
        if (!pair.display.present && !pair.identity.present && skipsAbsentPairs) {
            continue;
        }
        if (!pair.display.present || !pair.identity.present) {
            return Outcome::refused;
        }
        if (appendKeyword(output, kNoLabel, pair) != Outcome::resolved) {
            return Outcome::keywordFailed;
        }
    }
    return Outcome::resolved;
}

Outcome appendKeywords(NleOutput& output, const ResolveInput& input, const std::uint8_t* blob,
                       std::size_t length) {
    Outcome outcome = Outcome::resolved;
    if (input.keywordsFromTemplate) {
        outcome = appendPairs(output, blob, length, input.templatePairsOffset, input.templatePairCount, true);
    } else {
        for (std::size_t i = 0; i < kLegacyCount && outcome == Outcome::resolved; ++i) {
            const LegacyEntry& entry = input.legacy[i];
            if (entry.pair.display.present && entry.flag == 1) {
                outcome = appendKeyword(output, kLegacyLabels[i], entry.pair);
            }
        }
    }
    if (outcome == Outcome::resolved && isMarked(input.rehearsal)) {
        outcome = appendKeyword(output, kNoLabel, Pair{literalField("REH", 3), literalField("REH", 3)});
    }
    if (outcome == Outcome::resolved && isMarked(input.circled)) {
        outcome = appendKeyword(output, kNoLabel, Pair{literalField("Circle", 6), literalField("Circle", 6)});
    }
    if (outcome == Outcome::resolved) {
        outcome = appendPairs(output, blob, length, input.extraPairsOffset, input.extraPairCount, false);
    }
    if (outcome == Outcome::resolved && input.useFinalPair) {
        if (!input.finalPair.display.present || !input.finalPair.identity.present) {
            return Outcome::refused;
        }
        outcome = appendKeyword(output, kNoLabel, input.finalPair);
    }
    return outcome;
}

std::int64_t resolve(const std::uint8_t* blob, std::size_t length, std::uint8_t* buffer,
                     std::size_t capacity) {
    ResolveInput input;
    if (!readInput(blob, length, input)) {
        return -1;
    }
    NleOutput output(buffer, capacity);
    output.putByte(QM_CORE_RESOLVE_RESOLVED);
    const TextField* eventName = &input.fixedName;
    if (input.eventFromTemplate) {
        if (input.renderFailure.present) {
            output.setStatus(QM_CORE_RESOLVE_TEMPLATE_FAILED);
            return 1;
        }
        if (!input.renderedName.present) {
            return -1;
        }
        if (input.renderedName.length == 0 || !isEventName(input.renderedName)) {
            output.setStatus(QM_CORE_RESOLVE_INVALID_EVENT_NAME);
            return 1;
        }
        eventName = &input.renderedName;
    } else if (!isEventName(input.fixedName) || !input.fixedNameVisible) {
        output.setStatus(QM_CORE_RESOLVE_INVALID_EVENT_NAME);
        return 1;
    }
    output.putTextField(eventName->bytes, eventName->length);
    output.beginKeywords();
    switch (appendKeywords(output, input, blob, length)) {
    case Outcome::resolved:
        return static_cast<std::int64_t>(output.position());
    case Outcome::keywordFailed:
        output.setStatus(QM_CORE_RESOLVE_INVALID_KEYWORD);
        return 1;
    case Outcome::refused:
        break;
    }
    return -1;
}

} // namespace
} // namespace qm_core_detail::naming_rules

extern "C" int64_t qm_core_naming_resolve(const uint8_t* input, size_t input_length, uint8_t* output,
                                          size_t capacity) {
    namespace rules = qm_core_detail::naming_rules;
    if (!qm_core_detail::byteStringIsValid(input, input_length) || output == nullptr ||
        capacity < rules::kOutputHeadroom || capacity - rules::kOutputHeadroom < input_length) {
        return -1;
    }
    return rules::resolve(input, input_length, output, capacity);
}
