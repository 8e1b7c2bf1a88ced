#pragma once
// Why a bounded read or an atomic replacement refused. Value type; any thread.

#include <cstdint>
#include <variant>

// The only error the bounded file operations report themselves. Two errors are equal when their
// case and payload are equal. It carries no text: callers choose their own wording.
class QMBoundedFileIOError {
public:
    // The file's size, the bytes read so far or the data to be written exceed the caller's limit.
    struct DocumentTooLarge {
        std::int64_t maximumBytes;
        friend bool operator==(const DocumentTooLarge&, const DocumentTooLarge&) = default;
    };
    // A system call failed with this errno.
    struct System {
        std::int32_t errnoValue;
        friend bool operator==(const System&, const System&) = default;
    };
    // The limit passed was negative.
    struct InvalidLimit {
        friend bool operator==(const InvalidLimit&, const InvalidLimit&) = default;
    };
    // Not a regular file or not a directory where one is required, a wrong link count or owner, an
    // unsafe target name, or an identity test of a replacement failed.
    struct UnsafeFile {
        friend bool operator==(const UnsafeFile&, const UnsafeFile&) = default;
    };
    // The file's status after the read differs from its status before, or its size differs from the
    // bytes read.
    struct ChangedDuringRead {
        friend bool operator==(const ChangedDuringRead&, const ChangedDuringRead&) = default;
    };
    using Case = std::variant<DocumentTooLarge, System, InvalidLimit, UnsafeFile, ChangedDuringRead>;

    // Only so that results can hold an error slot; no operation reports this default value.
    QMBoundedFileIOError() = default;
    QMBoundedFileIOError(Case errorCase) : case_(errorCase) {}

    static QMBoundedFileIOError documentTooLarge(std::int64_t maximumBytes) {
        return Case(DocumentTooLarge{maximumBytes});
    }
    static QMBoundedFileIOError system(std::int32_t errnoValue) { return Case(System{errnoValue}); }
    static QMBoundedFileIOError invalidLimit() { return Case(InvalidLimit{}); }
    static QMBoundedFileIOError unsafeFile() { return Case(UnsafeFile{}); }
    static QMBoundedFileIOError changedDuringRead() { return Case(ChangedDuringRead{}); }

    const Case& errorCase() const { return case_; }
    // The payload when the error is of case C, else null.
    template <class C> const C* as() const { return std::get_if<C>(&case_); }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }

    friend bool operator==(const QMBoundedFileIOError&, const QMBoundedFileIOError&) = default;

private:
    Case case_;
};
