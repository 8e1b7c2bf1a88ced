#pragma once
// Storage for a process-lifetime object that is built on first use and never destroyed,
// so threads still running at exit never touch a destroyed object. Thread-safe construction
// when used as a function-local static.

#include <new>
#include <utility>

template <class T> class QMNoDestructor {
public:
    template <class... Args> explicit QMNoDestructor(Args&&... args) {
        new (storage_) T(std::forward<Args>(args)...);
    }
    QMNoDestructor(const QMNoDestructor&) = delete;
    QMNoDestructor& operator=(const QMNoDestructor&) = delete;
    ~QMNoDestructor() = default;

    T& get() { return *std::launder(reinterpret_cast<T*>(storage_)); }
    T* operator->() { return &get(); }
    T& operator*() { return get(); }

private:
    alignas(T) unsigned char storage_[sizeof(T)];
};
