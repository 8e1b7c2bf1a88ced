#pragma once
// com_ptr<T>: one counted reference to an object of the runtime's interface model (anything with
// AddRef/Release/QueryInterface), released when the pointer lets go.
//
// Ownership: adopt() takes over a reference the caller already owns (a factory's or an out-pointer's);
// retain() adds one. A com_ptr is a value like std::shared_ptr: not synchronised, so one instance is
// used by one thread at a time; distinct instances sharing an object may be used on any threads.

#include <QMDeckLinkSDK/DeckLinkTypes.h>
#include <cstddef>
#include <new>
#include <utility>

template <typename T> class com_ptr {
public:
    com_ptr() noexcept = default;
    com_ptr(std::nullptr_t) noexcept {}
    com_ptr(const com_ptr& other) noexcept : object_(other.object_) {
        if (object_ != nullptr) {
            object_->AddRef();
        }
    }
    com_ptr(com_ptr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <typename U> com_ptr(com_ptr<U>&& other) noexcept : object_(other.detach()) {}
    ~com_ptr() { reset(); }

    com_ptr& operator=(com_ptr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    // Takes over one reference the caller owns.
    static com_ptr adopt(T* object) noexcept {
        com_ptr result;
        result.object_ = object;
        return result;
    }
    // Adds a reference of its own.
    static com_ptr retain(T* object) noexcept {
        com_ptr result;
        result.object_ = object;
        if (object != nullptr) {
            object->AddRef();
        }
        return result;
    }

    void reset() noexcept {
        if (T* object = std::exchange(object_, nullptr); object != nullptr) {
            object->Release();
        }
    }
    // Hands the reference to the caller, who must Release it.
    [[nodiscard]] T* detach() noexcept { return std::exchange(object_, nullptr); }

    // Releases the current object and answers the slot an out-pointer call fills.
    T** put() noexcept {
        reset();
        return &object_;
    }

    T* get() const noexcept { return object_; }
    T* operator->() const noexcept { return object_; }
    T& operator*() const noexcept { return *object_; }
    explicit operator bool() const noexcept { return object_ != nullptr; }

    // The object's interface U (with its own reference), or the refusal's result code. S_OK with a
    // null object is reported as E_FAIL; a refusal hands out no reference, whatever it left behind.
    template <typename U> HRESULT query(REFIID iid, com_ptr<U>& out) const noexcept {
        out.reset();
        if (object_ == nullptr) {
            return E_POINTER;
        }
        void* raw = nullptr;
        const HRESULT result = object_->QueryInterface(iid, &raw);
        if (result != S_OK) {
            return result;
        }
        if (raw == nullptr) {
            return E_FAIL;
        }
        out = com_ptr<U>::adopt(static_cast<U*>(raw));
        return S_OK;
    }

    friend bool operator==(const com_ptr& a, const com_ptr& b) noexcept { return a.object_ == b.object_; }
    friend bool operator==(const com_ptr& a, std::nullptr_t) noexcept { return a.object_ == nullptr; }

private:
    T* object_ = nullptr;
};

// Constructs an object of the system's own whose reference count starts at 1 and adopts that first
// reference. Answers an empty pointer when memory runs out.
template <typename T, typename... Args> com_ptr<T> make_com_ptr(Args&&... args) {
    return com_ptr<T>::adopt(new (std::nothrow) T(std::forward<Args>(args)...));
}
