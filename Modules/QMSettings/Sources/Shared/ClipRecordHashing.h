#pragma once
// Accumulates the hash of a record over its fields in declaration order (or its field list), so equal records
// hash equally. Optional values hash their presence, lists and sets their length and elements (sets in their
// sorted order), maps their entries in key order. Internal to the module; pure.

#include <QMDeviceKit/QMDeviceKitHashing.h>
#include <QMFoundationKit/QMDate.h>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

class ClipRecordHasher {
public:
    template <class T> ClipRecordHasher& add(const T& value) {
        mix(std::hash<T>{}(value));
        return *this;
    }

    ClipRecordHasher& add(QMDate date) { return add(date.secondsSinceReferenceDate()); }

    template <class T> ClipRecordHasher& add(const std::optional<T>& value) {
        add(value.has_value());
        if (value) {
            add(*value);
        }
        return *this;
    }

    template <class T> ClipRecordHasher& add(const std::vector<T>& values) {
        add(values.size());
        for (const T& value : values) {
            add(value);
        }
        return *this;
    }

    template <class T> ClipRecordHasher& add(const std::set<T>& values) {
        add(values.size());
        for (const T& value : values) {
            add(value);
        }
        return *this;
    }

    template <class K, class V> ClipRecordHasher& add(const std::map<K, V>& entries) {
        add(entries.size());
        for (const auto& [key, value] : entries) {
            add(key);
            add(value);
        }
        return *this;
    }

    std::size_t value() const { return seed_; }

private:
    void mix(std::size_t hash) { seed_ = QMDeviceKitHashing::combine(seed_, hash); }

    std::size_t seed_ = 0;
};

// The hash of a record over its field list (Record::forEachField), in list order; a field's coding,
// if it has one, does not take part.
template <class Record> std::size_t hashOfFields(const Record& record) {
    ClipRecordHasher hasher;
    Record::forEachField(
        record, [&hasher](std::string_view, const auto& value, const auto&...) { hasher.add(value); });
    return hasher.value();
}
