#pragma once
// Sets or unsets one environment variable for the life of the object and then puts back the value
// it had before, or its absence.
//
// Ownership: the object owns the restoration of its variable. Threads: the environment is process
// wide; make, change and destroy the object on the test's thread while no other thread reads the
// environment.

#include <optional>
#include <stdlib.h>
#include <string>

namespace qm_test {

class ScopedEnvironmentVariable {
public:
    // `value` nullptr unsets the variable.
    ScopedEnvironmentVariable(std::string name, const char* value) : name_(std::move(name)) {
        if (const char* previous = ::getenv(name_.c_str()); previous != nullptr) {
            previous_ = previous;
        }
        set(value);
    }
    ~ScopedEnvironmentVariable() { set(previous_ ? previous_->c_str() : nullptr); }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

    // Changes the value again (nullptr unsets); the value from before the object still comes back.
    void set(const char* value) const {
        if (value != nullptr) {
            ::setenv(name_.c_str(), value, 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }

private:
    std::string name_;
    std::optional<std::string> previous_;
};

} // namespace qm_test
