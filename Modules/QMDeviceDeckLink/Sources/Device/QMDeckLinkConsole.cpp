#include "Device/QMDeckLinkConsole.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

void qmDeckLinkLog(QMDeckLinkLogLevel, const char* format, ...) noexcept {
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    if (written < 0) {
        return;
    }
    const std::size_t length = std::strlen(line);
    // One line per report, whether or not the text ends with its own newline.
    std::fprintf(stderr, "%s%s", line, length > 0 && line[length - 1] == '\n' ? "" : "\n");
}
