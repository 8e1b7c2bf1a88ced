#include "QMUserDefaultsCoding.h"

#include <QMFoundation/QMBoundedJSON.h>
#include <QMFoundationKit/QMBase64.h>
#include <QMText/QMUTF8.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using Json = nlohmann::json;
using Value = QMPropertyListValue;

constexpr std::string_view kTagPrefix = "$qm.";
constexpr std::string_view kDataTag = "$qm.data";
constexpr std::string_view kRealTag = "$qm.real";
constexpr std::string_view kDictionaryTag = "$qm.dictionary";
constexpr std::string_view kSchemaVersionKey = "schemaVersion";
constexpr std::string_view kValuesKey = "values";
// Frames of the envelope and of the values object themselves.
constexpr std::size_t kEnvelopeFrames = 2;
// A value of the maximum depth may need an escape object per dictionary level and a tagged leaf.
constexpr std::size_t kMaximumFrames = kEnvelopeFrames + 2 * kQMUserDefaultsMaximumValueDepth + 1;

bool startsWithTagPrefix(std::string_view key) {
    return key.substr(0, kTagPrefix.size()) == kTagPrefix;
}

// Builds values straight from the parser's events, so that no intermediate document is kept. The
// shared reader limits the depth while parsing.
class Builder final {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    std::optional<QMUserDefaultsDecodeFailure> failure;
    std::optional<Value> root;

    bool null() { return fail(QMUserDefaultsDecodeFailure::unrepresentableValue); }
    bool boolean(bool value) { return add(Value(value)); }
    bool number_integer(number_integer_t value) { return add(Value(std::int64_t{value})); }
    bool number_unsigned(number_unsigned_t value) {
        if (value <= static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max())) {
            return add(Value(static_cast<std::int64_t>(value)));
        }
        return add(Value(static_cast<double>(value)));
    }
    bool number_float(number_float_t value, const string_t&) {
        // An overflowing literal such as 1e400: never written by the encoder.
        if (!std::isfinite(value)) {
            return fail(QMUserDefaultsDecodeFailure::unrepresentableValue);
        }
        return add(Value(double{value}));
    }
    bool string(string_t& value) { return add(Value(std::move(value))); }
    bool binary(binary_t&) { return fail(QMUserDefaultsDecodeFailure::unrepresentableValue); }

    bool start_object(std::size_t) { return push(true); }
    bool key(string_t& value) {
        frames_.back().key = std::move(value);
        return true;
    }
    bool end_object() {
        Frame frame = std::move(frames_.back());
        frames_.pop_back();
        const std::size_t depth = frames_.size() + 1;
        // The envelope, the values object and the body of an escaped dictionary are literal.
        const bool literal = depth <= kEnvelopeFrames || (!frames_.empty() && frames_.back().isObject &&
                                                          frames_.back().key == kDictionaryTag);
        if (literal) {
            return add(Value(std::move(frame.dictionary)));
        }
        auto decoded = decodeObject(std::move(frame.dictionary));
        if (!decoded) {
            return fail(QMUserDefaultsDecodeFailure::unrepresentableValue);
        }
        return add(std::move(*decoded));
    }
    bool start_array(std::size_t) { return push(false); }
    bool end_array() {
        Frame frame = std::move(frames_.back());
        frames_.pop_back();
        return add(Value(std::move(frame.array)));
    }

private:
    struct Frame {
        bool isObject = false;
        std::string key;
        Value::Array array;
        Value::Dictionary dictionary;
    };

    bool fail(QMUserDefaultsDecodeFailure reason) {
        failure = reason;
        return false;
    }

    bool push(bool isObject) {
        frames_.push_back(Frame{isObject, {}, {}, {}});
        return true;
    }

    bool add(Value value) {
        if (frames_.empty()) {
            root = std::move(value);
            return true;
        }
        Frame& frame = frames_.back();
        if (frame.isObject) {
            // A repeated key keeps its last value, as JSON readers commonly do.
            frame.dictionary.insert_or_assign(std::move(frame.key), std::move(value));
            frame.key.clear();
        } else {
            frame.array.push_back(std::move(value));
        }
        return true;
    }

    static std::optional<Value> decodeObject(Value::Dictionary dictionary) {
        bool tagged = false;
        for (const auto& [key, value] : dictionary) {
            tagged = tagged || startsWithTagPrefix(key);
        }
        if (!tagged) {
            return Value(std::move(dictionary));
        }
        // The encoder writes a tagged form only as an object of one key.
        if (dictionary.size() != 1) {
            return std::nullopt;
        }
        auto& [key, value] = *dictionary.begin();
        if (key == kDataTag) {
            if (const auto* text = value.stringValue()) {
                if (auto data = QMBase64Decode(*text)) {
                    return Value(std::move(*data));
                }
            }
            return std::nullopt;
        }
        if (key == kRealTag) {
            if (const auto* text = value.stringValue()) {
                if (*text == "nan") {
                    return Value(std::numeric_limits<double>::quiet_NaN());
                }
                if (*text == "inf") {
                    return Value(std::numeric_limits<double>::infinity());
                }
                if (*text == "-inf") {
                    return Value(-std::numeric_limits<double>::infinity());
                }
            }
            return std::nullopt;
        }
        if (key == kDictionaryTag && value.dictionaryValue() != nullptr) {
            return std::move(value);
        }
        return std::nullopt;
    }

    std::vector<Frame> frames_;
};

Json encodeValue(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::boolean:
        return Json(*value.boolValue());
    case Value::Kind::integer:
        return Json(*value.integerValue());
    case Value::Kind::real: {
        const double number = *value.doubleValue();
        if (std::isnan(number)) {
            return Json::object({{std::string(kRealTag), "nan"}});
        }
        if (std::isinf(number)) {
            return Json::object({{std::string(kRealTag), number > 0 ? "inf" : "-inf"}});
        }
        return Json(number);
    }
    case Value::Kind::string:
        return Json(*value.stringValue());
    case Value::Kind::data:
        return Json::object({{std::string(kDataTag), QMBase64Encode(*value.dataValue())}});
    case Value::Kind::array: {
        Json array = Json::array();
        for (const auto& element : *value.arrayValue()) {
            array.push_back(encodeValue(element));
        }
        return array;
    }
    case Value::Kind::dictionary: {
        Json object = Json::object();
        bool needsEscape = false;
        for (const auto& [key, element] : *value.dictionaryValue()) {
            needsEscape = needsEscape || startsWithTagPrefix(key);
            object[key] = encodeValue(element);
        }
        if (needsEscape) {
            return Json::object({{std::string(kDictionaryTag), std::move(object)}});
        }
        return object;
    }
    }
    return Json();
}

} // namespace

QMExpected<QMPropertyListValue::Dictionary, QMUserDefaultsDecodeFailure>
QMUserDefaultsDecode(std::span<const std::uint8_t> bytes) {
    Builder builder;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    QMExpected<void, QMBoundedJSON::Error> read = QMUnexpected(QMBoundedJSON::Error::malformed);
    try {
        read = QMBoundedJSON::readEvents(text, kMaximumFrames, builder);
    } catch (const std::exception&) {
        // Refusals are values; anything thrown (allocation) is damage to the caller as well.
    }
    if (!read) {
        switch (read.error()) {
        case QMBoundedJSON::Error::tooDeep:
            return QMUnexpected(QMUserDefaultsDecodeFailure::tooDeep);
        case QMBoundedJSON::Error::stoppedByHandler:
            return QMUnexpected(builder.failure.value_or(QMUserDefaultsDecodeFailure::notJSON));
        case QMBoundedJSON::Error::malformed:
            break;
        }
        return QMUnexpected(QMUserDefaultsDecodeFailure::notJSON);
    }
    if (!builder.root) {
        return QMUnexpected(QMUserDefaultsDecodeFailure::notJSON);
    }
    const auto* envelope = builder.root->dictionaryValue();
    if (envelope == nullptr) {
        return QMUnexpected(QMUserDefaultsDecodeFailure::notAnEnvelope);
    }
    const auto version = envelope->find(kSchemaVersionKey);
    if (version == envelope->end() || !version->second.integerValue() ||
        *version->second.integerValue() < 1) {
        return QMUnexpected(QMUserDefaultsDecodeFailure::notAnEnvelope);
    }
    if (*version->second.integerValue() > kQMUserDefaultsSchemaVersion) {
        return QMUnexpected(QMUserDefaultsDecodeFailure::newerSchemaVersion);
    }
    const auto values = envelope->find(kValuesKey);
    if (values == envelope->end() || values->second.dictionaryValue() == nullptr) {
        return QMUnexpected(QMUserDefaultsDecodeFailure::notAnEnvelope);
    }
    for (const auto& [key, value] : *values->second.dictionaryValue()) {
        // What the store would refuse to keep is not accepted from a file either.
        if (QMUserDefaultsValueDepth(value) > kQMUserDefaultsMaximumValueDepth) {
            return QMUnexpected(QMUserDefaultsDecodeFailure::tooDeep);
        }
    }
    return *values->second.dictionaryValue();
}

std::optional<std::string> QMUserDefaultsEncode(const QMPropertyListValue::Dictionary& values) {
    Json body = Json::object();
    for (const auto& [key, value] : values) {
        if (!QMUTF8IsValid(key) || !QMUserDefaultsTextsAreUTF8(value)) {
            return std::nullopt;
        }
        body[key] = encodeValue(value);
    }
    Json envelope = Json::object();
    envelope[std::string(kSchemaVersionKey)] = kQMUserDefaultsSchemaVersion;
    envelope[std::string(kValuesKey)] = std::move(body);
    // Every text was checked above, so the strict writer has nothing to refuse.
    return envelope.dump(2, ' ', false, Json::error_handler_t::strict) + "\n";
}

bool QMUserDefaultsTextsAreUTF8(const QMPropertyListValue& value) {
    if (const auto* text = value.stringValue()) {
        return QMUTF8IsValid(*text);
    }
    if (const auto* array = value.arrayValue()) {
        return std::all_of(array->begin(), array->end(), QMUserDefaultsTextsAreUTF8);
    }
    if (const auto* dictionary = value.dictionaryValue()) {
        return std::all_of(dictionary->begin(), dictionary->end(), [](const auto& entry) {
            return QMUTF8IsValid(entry.first) && QMUserDefaultsTextsAreUTF8(entry.second);
        });
    }
    return true;
}

std::size_t QMUserDefaultsValueDepth(const QMPropertyListValue& value) {
    std::size_t deepest = 0;
    if (const auto* array = value.arrayValue()) {
        for (const auto& element : *array) {
            deepest = std::max(deepest, QMUserDefaultsValueDepth(element));
        }
        return deepest + 1;
    }
    if (const auto* dictionary = value.dictionaryValue()) {
        for (const auto& [key, element] : *dictionary) {
            deepest = std::max(deepest, QMUserDefaultsValueDepth(element));
        }
        return deepest + 1;
    }
    return 0;
}
