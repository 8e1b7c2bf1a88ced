#pragma once
// A user-defaults store: the values of one suite, kept in memory and in the suite's JSON file
// (see QMUserDefaultsLocation.h for where, and the file's rules below).
//
// Reading: a value under a key, or one of the typed reads, which never fail:
//   boolForKey     a Boolean as stored; a number is true when not zero; a text is true for "true"
//                  or "yes" (any case) or a leading number that is not zero; anything else, and an
//                  absent key, is false;
//   integerForKey  an integer as stored; a double truncated toward zero (clamped to the 64-bit
//                  range, NaN gives 0); a Boolean as 0 or 1; a text's leading integer; else 0;
//   doubleForKey   a double as stored; an integer or a Boolean as a number; a text's leading
//                  number; else 0.0;
//   stringForKey, stringArrayForKey, arrayForKey, dictionaryForKey, dataForKey
//                  only a value of exactly that kind (a string array: an array of texts only);
//                  anything else, and an absent key, is none.
// Writing: set() and removeObject() change the values at once, for every later read through this
// store; the file follows on a private background queue, coalescing bursts of changes.
// synchronize() writes what is pending now and takes in what another store (or process) wrote to
// the same file since this store last looked; the destructor writes what is pending.
// Texts: keys, texts and dictionary keys are UTF-8, and a value is read back exactly as it was
// stored. set() refuses bytes that are not well-formed UTF-8 rather than change them; bytes that
// are no text (a file path that is not UTF-8, for one) are stored as data.
//
// The file: read through the bounded reader when the store is opened. A file that is not a plain
// regular file of this user with one link, is larger than the store's limit, or is not a file this
// store would write (bad JSON, another shape, a newer schema version, null, nesting deeper than
// the limit) is damaged: it is moved aside as "<name>.damaged-<UTC time>-<random>" and the store
// starts empty. A file that cannot be read for a passing reason is left alone; the store then
// starts empty but writes nothing over the file until it has been read. Replacement is atomic.
// Two stores of one suite, in one process or in two, do not undo each other's changes: a write
// pass takes the suite's advisory lock (a flock on "<file>.lock" beside the file), reads the file,
// applies only the keys this store changed since its last pass, and replaces the file before it
// lets the lock go. A pass that cannot get the lock within a few seconds fails and keeps its
// changes pending.
//
// Ownership: the store owns its values and its background queue; pending writes finish even if
// the store is destroyed while one runs. Threads: every member may be called from any thread,
// concurrently. Writes to the file happen on the store's queue or in synchronize()/destruction.

#include <QMBase/QMExpected.h>
#include <QMFoundation/QMUserDefaultsError.h>
#include <QMFoundation/QMUserDefaultsLocation.h>
#include <QMFoundationKit/QMPropertyListValue.h>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QMUserDefaults {
public:
    using Value = QMPropertyListValue;

    // Opens the suite at the location and reads its file (or none, for a memory-only location).
    explicit QMUserDefaults(QMUserDefaultsLocation location);
    QMUserDefaults(const QMUserDefaults&) = delete;
    QMUserDefaults& operator=(const QMUserDefaults&) = delete;
    ~QMUserDefaults();

    const std::string& suiteName() const;
    const std::optional<std::filesystem::path>& filePath() const;

    std::optional<Value> objectForKey(std::string_view key) const;
    bool boolForKey(std::string_view key) const;
    std::int64_t integerForKey(std::string_view key) const;
    double doubleForKey(std::string_view key) const;
    std::optional<std::string> stringForKey(std::string_view key) const;
    std::optional<std::vector<std::string>> stringArrayForKey(std::string_view key) const;
    std::optional<Value::Array> arrayForKey(std::string_view key) const;
    std::optional<Value::Dictionary> dictionaryForKey(std::string_view key) const;
    std::optional<Value::Data> dataForKey(std::string_view key) const;
    // Every stored key and value.
    Value::Dictionary dictionaryRepresentation() const;

    // Stores the value under the key, replacing what was there. Refused, with nothing changed: a
    // value nested deeper than the store's limit (64 containers), valueTooDeep; a key, text or
    // dictionary key that is not well-formed UTF-8, textNotUTF8.
    QMExpected<void, QMUserDefaultsError> set(Value value, std::string_view key);
    // The typed forms of set(), refused as it is.
    using SetResult = QMExpected<void, QMUserDefaultsError>;
    SetResult setBool(bool value, std::string_view key) { return set(Value(value), key); }
    SetResult setInteger(std::int64_t value, std::string_view key) { return set(Value(value), key); }
    SetResult setDouble(double value, std::string_view key) { return set(Value(value), key); }
    SetResult setString(std::string value, std::string_view key) { return set(Value(std::move(value)), key); }
    SetResult setData(Value::Data value, std::string_view key) { return set(Value(std::move(value)), key); }
    void removeObject(std::string_view key);

    // Writes pending changes now and takes in changes made to the file by others. Blocks on file
    // I/O and on other stores' passes. Refused when the suite's lock could not be taken or the file
    // could not be read or written; the values stay in memory and the pending changes are kept for
    // the next attempt. A memory-only store always succeeds.
    QMExpected<void, QMUserDefaultsError> synchronize();

    // Where the most recent damaged file of this suite was moved, if this store moved one.
    std::optional<std::filesystem::path> damagedFileMovedAside() const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};
