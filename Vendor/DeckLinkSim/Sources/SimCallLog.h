#pragma once
// The simulator's call log: every runtime method the application calls and every callback the runtime
// makes, with a process-wide sequence number and the calling thread, so tests can prove ordering. The
// same place decides whether a call throws (an injected fault). Thread-safe.

#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

class SimCallLog {
public:
    static SimCallLog& instance();

    // Records the call and throws std::runtime_error when the method is switched to throw.
    void enter(std::string_view name, std::string arguments = {});
    // Records a callback into the application ("callback" is put before the name).
    void callback(std::string_view name, std::string arguments = {});

    void setThrowing(const std::string& name, bool on);
    void setThrowingSet(std::set<std::string> names);

    std::string text() const;
    void clear();

private:
    void append(std::string name, std::string arguments);

    static constexpr std::size_t kMaximumEntries = 200'000;

    struct Entry {
        std::uint64_t sequence;
        long thread;
        std::string name;
        std::string arguments;
    };

    mutable std::mutex mutex_;
    std::deque<Entry> entries_;
    std::uint64_t nextSequence_ = 1;
    std::set<std::string, std::less<>> throwing_;
};

std::string simHex(std::uint64_t value);
std::string simFourCC(std::uint32_t code);
