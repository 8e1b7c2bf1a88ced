#include <QMFoundation/QMBoundedJSON.h>
#include <utility>
#include <vector>

namespace {

using Json = nlohmann::json;

// Builds the value from the events. Each value is placed once where it belongs: the open containers
// are kept on a stack of pointers, and nothing already built is looked at again.
class ValueBuilder {
public:
    Json root;

    bool null() { return place(Json(nullptr)); }
    bool boolean(bool value) { return place(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return place(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return place(Json(value)); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return place(Json(value)); }
    bool string(Json::string_t& value) { return place(Json(std::move(value))); }
    bool binary(Json::binary_t& value) { return place(Json(std::move(value))); }
    bool start_object(std::size_t) { return open(Json::value_t::object); }
    bool key(Json::string_t& name) {
        // A repeated name is assigned again, so the last value stays.
        member_ = &(*open_.back())[std::move(name)];
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Json::value_t::array); }
    bool end_array() { return close(); }

private:
    Json* put(Json value) {
        if (open_.empty()) {
            root = std::move(value);
            return &root;
        }
        Json& container = *open_.back();
        if (container.is_array()) {
            // Elements of an array are not moved while one of them is open: the next element is
            // added only after it closes.
            return &container.emplace_back(std::move(value));
        }
        *member_ = std::move(value);
        return member_;
    }
    bool place(Json value) {
        put(std::move(value));
        return true;
    }
    bool open(Json::value_t kind) {
        open_.push_back(put(Json(kind)));
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    std::vector<Json*> open_;
    Json* member_ = nullptr;
};

} // namespace

QMExpected<nlohmann::json, QMBoundedJSON::Error> QMBoundedJSON::parse(std::string_view text,
                                                                      std::size_t maximumDepth) {
    ValueBuilder builder;
    if (auto read = readEvents(text, maximumDepth, builder); !read) {
        return QMUnexpected(read.error());
    }
    return std::move(builder.root);
}
