#include "QMUserDefaultsCoding.h"
#include "QMUserDefaultsFile.h"
#include "QMUserDefaultsTypedRead.h"

#include <QMDispatch/QMDispatchQueue.h>
#include <QMFoundation/QMUserDefaults.h>
#include <QMText/QMUTF8.h>
#include <QMThreadKit/QMThreadRole.h>
#include <chrono>
#include <map>
#include <mutex>

namespace {

using Value = QMPropertyListValue;
// A pending change: the new value, or none for a removal.
using Changes = std::map<std::string, std::optional<Value>, std::less<>>;

void applyChanges(Value::Dictionary& values, const Changes& changes) {
    for (const auto& [key, change] : changes) {
        if (change) {
            values.insert_or_assign(key, *change);
        } else {
            values.erase(key);
        }
    }
}

} // namespace

// How long a write pass waits for another store's pass to release the suite.
constexpr std::chrono::milliseconds kSuiteLockPatience{5000};

struct QMUserDefaults::Impl : std::enable_shared_from_this<QMUserDefaults::Impl> {
    explicit Impl(QMUserDefaultsLocation where) : location(std::move(where)) {}

    const QMUserDefaultsLocation location;
    std::optional<QMDispatchQueue> writeQueue;

    // Guards the fields below; never held during file I/O.
    mutable std::mutex lock;
    Value::Dictionary values;
    // The keys this store changed since its last pass: the only ones a pass writes over the file.
    Changes pending;
    bool writeScheduled = false;
    std::optional<std::filesystem::path> movedAside;

    // Serialises whole write passes of this store; the suite lock serialises them with other stores.
    std::mutex writeLock;

    void load();
    void change(std::string_view key, std::optional<Value> value);
    void scheduleWrite();
    QMExpected<void, QMUserDefaultsError> writePass(bool lookForOutsideChanges);

    const Value* find(std::string_view key) const {
        const auto found = values.find(key);
        return found == values.end() ? nullptr : &found->second;
    }
};

void QMUserDefaults::Impl::load() {
    if (!location.file) {
        return;
    }
    // A file that cannot be read now is read again by the first write pass, before it may be
    // replaced.
    auto loaded = QMUserDefaultsLoadFile(*location.file);
    if (!loaded) {
        return;
    }
    std::lock_guard guard(lock);
    values = std::move(loaded->values);
    movedAside = std::move(loaded->movedAside);
}

void QMUserDefaults::Impl::change(std::string_view key, std::optional<Value> value) {
    bool schedule = false;
    {
        std::lock_guard guard(lock);
        if (value) {
            values.insert_or_assign(std::string(key), *value);
        } else if (const auto found = values.find(key); found != values.end()) {
            values.erase(found);
        }
        pending.insert_or_assign(std::string(key), std::move(value));
        if (location.file && !writeScheduled) {
            writeScheduled = true;
            schedule = true;
        }
    }
    if (schedule) {
        scheduleWrite();
    }
}

void QMUserDefaults::Impl::scheduleWrite() {
    // The pass holds the store only while it runs; a store destroyed first has written already.
    writeQueue->async([weak = weak_from_this()] {
        if (auto self = weak.lock()) {
            {
                std::lock_guard guard(self->lock);
                self->writeScheduled = false;
            }
            (void)self->writePass(false);
        }
    });
}

QMExpected<void, QMUserDefaultsError> QMUserDefaults::Impl::writePass(bool lookForOutsideChanges) {
    if (!location.file) {
        std::lock_guard guard(lock);
        pending.clear();
        return {};
    }
    const auto& file = *location.file;
    std::lock_guard passGuard(writeLock);
    {
        std::lock_guard guard(lock);
        if (pending.empty() && !lookForOutsideChanges) {
            return {};
        }
    }
    // Held from the read to the replacement: no other store replaces the file in between, so what
    // this pass takes in is what it writes over.
    auto suiteLock = QMUserDefaultsSuiteLock::acquire(file, kSuiteLockPatience);
    if (!suiteLock) {
        return QMUnexpected(suiteLock.error());
    }

    Changes taken;
    {
        std::lock_guard guard(lock);
        taken.swap(pending);
    }
    // Puts changes that failed to reach the file back, unless a newer change of the key is pending.
    auto restore = [&] {
        std::lock_guard guard(lock);
        for (auto& [key, change] : taken) {
            pending.try_emplace(key, std::move(change));
        }
    };

    // Always read: whatever other stores wrote since this store last looked stays, and only the
    // keys this store changed are written over it.
    auto loaded = QMUserDefaultsLoadFile(file);
    if (!loaded) {
        restore();
        return QMUnexpected(loaded.error());
    }
    bool mustWrite = !taken.empty();
    Value::Dictionary toWrite;
    {
        std::lock_guard guard(lock);
        if (loaded->movedAside) {
            // A damaged file holds nothing to take in: this store's values are the best there are,
            // and they replace it.
            movedAside = std::move(loaded->movedAside);
            toWrite = values;
            mustWrite = mustWrite || !values.empty();
        } else {
            Value::Dictionary merged = std::move(loaded->values);
            applyChanges(merged, taken);
            // Changes made while the file was read are newer still.
            applyChanges(merged, pending);
            values = merged;
            toWrite = std::move(merged);
        }
    }
    if (!mustWrite) {
        return {};
    }
    if (auto written = QMUserDefaultsWriteFile(file, toWrite); !written) {
        restore();
        return QMUnexpected(written.error());
    }
    return {};
}

QMUserDefaults::QMUserDefaults(QMUserDefaultsLocation location)
    : impl_(std::make_shared<Impl>(std::move(location))) {
    if (impl_->location.file) {
        impl_->writeQueue =
            QMDispatchQueue::makeSerial(std::string(QM_APPLICATION_IDENTIFIER) + ".UserDefaults",
                                        QMThreadSerialQueueAttributes(QMThreadRoleBackground));
    }
    impl_->load();
}

QMUserDefaults::~QMUserDefaults() {
    (void)impl_->writePass(false);
}

const std::string& QMUserDefaults::suiteName() const {
    return impl_->location.suiteName;
}

const std::optional<std::filesystem::path>& QMUserDefaults::filePath() const {
    return impl_->location.file;
}

std::optional<QMPropertyListValue> QMUserDefaults::objectForKey(std::string_view key) const {
    std::lock_guard guard(impl_->lock);
    if (const auto* value = impl_->find(key)) {
        return *value;
    }
    return std::nullopt;
}

bool QMUserDefaults::boolForKey(std::string_view key) const {
    std::lock_guard guard(impl_->lock);
    return QMUserDefaultsReadBool(impl_->find(key));
}

std::int64_t QMUserDefaults::integerForKey(std::string_view key) const {
    std::lock_guard guard(impl_->lock);
    return QMUserDefaultsReadInteger(impl_->find(key));
}

double QMUserDefaults::doubleForKey(std::string_view key) const {
    std::lock_guard guard(impl_->lock);
    return QMUserDefaultsReadDouble(impl_->find(key));
}

std::optional<std::string> QMUserDefaults::stringForKey(std::string_view key) const {
    std::lock_guard guard(impl_->lock);
    if (const auto* value = impl_->find(key); value && value->stringValue()) {
        return *value->stringValue();
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> QMUserDefaults::stringArrayForKey(std::string_view key) const {
    std::lock_guard guard(impl_->lock);
    const auto* value = impl_->find(key);
    if (value == nullptr || value->arrayValue() == nullptr) {
        return std::nullopt;
    }
    std::vector<std::string> texts;
    texts.reserve(value->arrayValue()->size());
    for (const auto& element : *value->arrayValue()) {
        if (element.stringValue() == nullptr) {
            return std::nullopt;
        }
        texts.push_back(*element.stringValue());
    }
    return texts;
}

std::optional<QMPropertyListValue::Array> QMUserDefaults::arrayForKey(std::string_view key) const {
    std::lock_guard guard(impl_->lock);
    if (const auto* value = impl_->find(key); value && value->arrayValue()) {
        return *value->arrayValue();
    }
    return std::nullopt;
}

std::optional<QMPropertyListValue::Dictionary> QMUserDefaults::dictionaryForKey(std::string_view key) const {
    std::lock_guard guard(impl_->lock);
    if (const auto* value = impl_->find(key); value && value->dictionaryValue()) {
        return *value->dictionaryValue();
    }
    return std::nullopt;
}

std::optional<QMPropertyListValue::Data> QMUserDefaults::dataForKey(std::string_view key) const {
    std::lock_guard guard(impl_->lock);
    if (const auto* value = impl_->find(key); value && value->dataValue()) {
        return *value->dataValue();
    }
    return std::nullopt;
}

QMPropertyListValue::Dictionary QMUserDefaults::dictionaryRepresentation() const {
    std::lock_guard guard(impl_->lock);
    return impl_->values;
}

QMExpected<void, QMUserDefaultsError> QMUserDefaults::set(Value value, std::string_view key) {
    auto refused = [](QMUserDefaultsError::Kind kind) {
        return QMUnexpected(QMUserDefaultsError{kind, std::nullopt, 0});
    };
    if (QMUserDefaultsValueDepth(value) > kQMUserDefaultsMaximumValueDepth) {
        return refused(QMUserDefaultsError::Kind::valueTooDeep);
    }
    // Stored texts are read back exactly as they were given, so bytes that the UTF-8 file cannot
    // hold as they are stay out of the store.
    if (!QMUTF8IsValid(key) || !QMUserDefaultsTextsAreUTF8(value)) {
        return refused(QMUserDefaultsError::Kind::textNotUTF8);
    }
    impl_->change(key, std::move(value));
    return {};
}

void QMUserDefaults::removeObject(std::string_view key) {
    impl_->change(key, std::nullopt);
}

QMExpected<void, QMUserDefaultsError> QMUserDefaults::synchronize() {
    return impl_->writePass(true);
}

std::optional<std::filesystem::path> QMUserDefaults::damagedFileMovedAside() const {
    std::lock_guard guard(impl_->lock);
    return impl_->movedAside;
}
