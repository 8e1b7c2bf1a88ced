#include <QMFoundationKit/QMDate.h>

#include <time.h>

QMDate QMDate::now() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return fromUnixSeconds(static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9);
}
