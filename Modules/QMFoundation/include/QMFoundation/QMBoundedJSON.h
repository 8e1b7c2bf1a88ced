#pragma once
// QMBoundedJSON: the one way the system reads JSON text (settings documents, stored values, the
// user-defaults file). Nesting is bounded while the text is read: the first container that opens
// deeper than the caller's limit ends the read at once. The time taken grows linearly with the
// length of the text, whatever its shape: each byte is looked at once and each value is built once
// and never revisited, so a file of millions of tiny objects costs no more per byte than any other.
//
// Ownership: no state; a read owns what it builds until it returns it, and a handler given to
// readEvents stays the caller's.
// Threads: any thread, concurrently. Refusals are values; only running out of memory throws
// (std::bad_alloc, from the values being built).

#include <QMBase/QMExpected.h>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

class QMBoundedJSON {
public:
    enum class Error {
        // The text is not exactly one JSON value.
        malformed,
        // A container opens below maximumDepth enclosing containers.
        tooDeep,
        // readEvents only: the handler answered false to an event (it refused or has read enough).
        stoppedByHandler,
    };

    QMBoundedJSON() = delete;

    // The value the text holds. maximumDepth containers may be nested inside one another (the
    // outermost counts as one); 0 allows only a bare scalar. A repeated member name keeps its last
    // value. Answers malformed or tooDeep.
    static QMExpected<nlohmann::json, Error> parse(std::string_view text, std::size_t maximumDepth);

    // Reads the text as a stream of events handed to `handler`, which has the event functions of
    // nlohmann's SAX interface except parse_error (null, boolean, number_integer, number_unsigned,
    // number_float, string, binary, start_object, key, end_object, start_array, end_array), each
    // answering whether to go on. The depth rule of parse applies unless maximumDepth is
    // unboundedDepth; the parser's own bookkeeping is one bit per open container, so a reader that
    // keeps nothing per level may go without a limit.
    template <class Handler>
    static QMExpected<void, Error> readEvents(std::string_view text, std::size_t maximumDepth,
                                              Handler& handler);

    static constexpr std::size_t unboundedDepth = static_cast<std::size_t>(-1);

private:
    template <class Handler> class DepthLimiter;
};

// Passes the events through, counting open containers; malformed text and the depth limit end the
// read with their own error rather than through the handler.
template <class Handler> class QMBoundedJSON::DepthLimiter {
public:
    using Json = nlohmann::json;

    DepthLimiter(Handler& handler, std::size_t maximumDepth)
        : handler_(handler), maximumDepth_(maximumDepth) {}

    bool null() { return handler_.null(); }
    bool boolean(bool value) { return handler_.boolean(value); }
    bool number_integer(Json::number_integer_t value) { return handler_.number_integer(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return handler_.number_unsigned(value); }
    bool number_float(Json::number_float_t value, const Json::string_t& text) {
        return handler_.number_float(value, text);
    }
    bool string(Json::string_t& value) { return handler_.string(value); }
    bool binary(Json::binary_t& value) { return handler_.binary(value); }
    bool start_object(std::size_t elements) { return enter() && handler_.start_object(elements); }
    bool key(Json::string_t& value) { return handler_.key(value); }
    bool end_object() {
        --depth_;
        return handler_.end_object();
    }
    bool start_array(std::size_t elements) { return enter() && handler_.start_array(elements); }
    bool end_array() {
        --depth_;
        return handler_.end_array();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        error_ = Error::malformed;
        return false;
    }

    Error error() const { return error_; }

private:
    bool enter() {
        if (depth_ >= maximumDepth_) {
            error_ = Error::tooDeep;
            return false;
        }
        ++depth_;
        return true;
    }

    Handler& handler_;
    std::size_t maximumDepth_;
    std::size_t depth_ = 0;
    Error error_ = Error::stoppedByHandler;
};

template <class Handler>
QMExpected<void, QMBoundedJSON::Error> QMBoundedJSON::readEvents(std::string_view text,
                                                                 std::size_t maximumDepth, Handler& handler) {
    DepthLimiter<Handler> limiter(handler, maximumDepth);
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &limiter)) {
        return QMUnexpected(limiter.error());
    }
    return {};
}
