#pragma once
// A result that holds either a value or a refusal. Refusals are values, not exceptions.
// Value type; thread-safety as for the types it holds.

#include <cassert>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

template <class E> class QMUnexpected {
public:
    explicit QMUnexpected(E error) : error_(std::move(error)) {}
    const E& error() const& { return error_; }
    E&& error() && { return std::move(error_); }

private:
    E error_;
};

template <class E> QMUnexpected(E) -> QMUnexpected<E>;

template <class T, class E> class QMExpected {
public:
    QMExpected(T value) : storage_(std::in_place_index<0>, std::move(value)) {}
    QMExpected(QMUnexpected<E> refusal) : storage_(std::in_place_index<1>, std::move(refusal).error()) {}

    bool hasValue() const { return storage_.index() == 0; }
    explicit operator bool() const { return hasValue(); }

    T& value() & {
        assert(hasValue());
        return std::get<0>(storage_);
    }
    const T& value() const& {
        assert(hasValue());
        return std::get<0>(storage_);
    }
    T&& value() && {
        assert(hasValue());
        return std::get<0>(std::move(storage_));
    }
    const E& error() const& {
        assert(!hasValue());
        return std::get<1>(storage_);
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    friend bool operator==(const QMExpected&, const QMExpected&) = default;

private:
    std::variant<T, E> storage_;
};

// A result with nothing to return on success. The refusal type needs no default value.
template <class E> class QMExpected<void, E> {
public:
    QMExpected() = default;
    QMExpected(QMUnexpected<E> refusal) : error_(std::move(refusal).error()) {}

    bool hasValue() const { return !error_.has_value(); }
    explicit operator bool() const { return hasValue(); }
    const E& error() const& {
        assert(error_.has_value());
        return *error_;
    }

    friend bool operator==(const QMExpected&, const QMExpected&) = default;

private:
    std::optional<E> error_;
};
