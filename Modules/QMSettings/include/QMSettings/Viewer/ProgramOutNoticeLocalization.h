#pragma once
// The localisation service's lookups, as the program-out notices use them: a key's text in the
// current language, and a key's format with its arguments filled in. Run on the caller's thread.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct ProgramOutNoticeLocalization {
    std::function<std::string(std::string_view key)> lookup;
    std::function<std::string(std::string_view key, const std::vector<std::string>& arguments)> format;
};
