#include "SimCallLog.h"

#include <cstdio>
#include <stdexcept>
#include <sys/syscall.h>
#include <unistd.h>

SimCallLog& SimCallLog::instance() {
    // Never destroyed: runtime threads may still log while the process exits.
    static SimCallLog* const log = new SimCallLog();
    return *log;
}

void SimCallLog::enter(std::string_view name, std::string arguments) {
    append(std::string(name), std::move(arguments));
    bool throws = false;
    {
        std::lock_guard lock(mutex_);
        throws = throwing_.find(name) != throwing_.end();
    }
    if (throws) {
        throw std::runtime_error("simulated runtime exception in " + std::string(name));
    }
}

void SimCallLog::callback(std::string_view name, std::string arguments) {
    append("callback " + std::string(name), std::move(arguments));
}

void SimCallLog::append(std::string name, std::string arguments) {
    const long thread = static_cast<long>(syscall(SYS_gettid));
    std::lock_guard lock(mutex_);
    entries_.push_back({nextSequence_++, thread, std::move(name), std::move(arguments)});
    if (entries_.size() > kMaximumEntries) {
        entries_.pop_front();
    }
}

void SimCallLog::setThrowing(const std::string& name, bool on) {
    std::lock_guard lock(mutex_);
    if (on) {
        throwing_.insert(name);
    } else {
        throwing_.erase(name);
    }
}

void SimCallLog::setThrowingSet(std::set<std::string> names) {
    std::lock_guard lock(mutex_);
    throwing_.clear();
    throwing_.insert(names.begin(), names.end());
}

std::string SimCallLog::text() const {
    std::lock_guard lock(mutex_);
    std::string text;
    for (const auto& entry : entries_) {
        text += std::to_string(entry.sequence) + '\t' + std::to_string(entry.thread) + '\t' + entry.name + '\t' +
                entry.arguments + '\n';
    }
    return text;
}

void SimCallLog::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

std::string simHex(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

std::string simFourCC(std::uint32_t code) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((code >> shift) & 0xFF);
        if (c < 0x20 || c > 0x7E) {
            return simHex(code);
        }
        text += c;
    }
    return "'" + text + "'";
}
