#include <QMFoundation/QMRunningApplications.h>
#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::optional<std::string> readSmallFile(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

bool parseInteger(std::string_view text, std::int64_t& value) {
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    return failure == std::errc() && end == text.data() + text.size();
}

} // namespace

QMProcRunningApplications::QMProcRunningApplications()
    : QMProcRunningApplications(QM_APPLICATION_IDENTIFIER, "/proc", "/proc/self/exe") {}

QMProcRunningApplications::QMProcRunningApplications(std::string applicationIdentifier,
                                                     std::filesystem::path procRoot,
                                                     std::filesystem::path executable)
    : applicationIdentifier_(std::move(applicationIdentifier)), procRoot_(std::move(procRoot)),
      executable_(std::move(executable)) {}

std::optional<std::int64_t> QMProcRunningApplications::bootTimeSeconds() const {
    const auto text = readSmallFile(procRoot_ / "stat");
    if (!text) {
        return std::nullopt;
    }
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.starts_with("btime ")) {
            std::int64_t seconds = 0;
            if (parseInteger(std::string_view(line).substr(6), seconds)) {
                return seconds;
            }
        }
    }
    return std::nullopt;
}

// /proc/<pid>/stat: "pid (command) state ..." where the command may hold spaces and parentheses,
// so fields are counted from the last ")". The start time is field 22, in clock ticks since boot.
// A process whose record is gone or that is a zombie has ended.
QMProcRunningApplications::ProcessStatus
QMProcRunningApplications::statusOf(const std::filesystem::path& statPath,
                                    std::optional<std::int64_t> bootSeconds) {
    ProcessStatus status;
    const auto text = readSmallFile(statPath);
    const auto closing = text ? text->rfind(')') : std::string::npos;
    if (closing == std::string::npos) {
        status.ended = true;
        return status;
    }
    std::istringstream fields(text->substr(closing + 1));
    const std::vector<std::string> values{std::istream_iterator<std::string>(fields),
                                          std::istream_iterator<std::string>()};
    if (values.empty() || values[0] == "Z" || values[0] == "X" || values[0] == "x") {
        status.ended = true;
        return status;
    }
    constexpr std::size_t kStartTimeIndex = 22 - 3;
    std::int64_t ticks = 0;
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    if (values.size() <= kStartTimeIndex || !parseInteger(values[kStartTimeIndex], ticks) ||
        ticksPerSecond <= 0 || !bootSeconds) {
        return status;
    }
    using namespace std::chrono;
    const auto sinceBoot =
        duration_cast<system_clock::duration>(nanoseconds(ticks * (1000000000 / ticksPerSecond)));
    status.launchDate = system_clock::time_point(seconds(*bootSeconds)) + sinceBoot;
    return status;
}

std::vector<QMRunningApplication>
QMProcRunningApplications::runningApplications(std::string_view bundleIdentifier) const {
    std::vector<QMRunningApplication> processes;
    if (bundleIdentifier != applicationIdentifier_) {
        return processes;
    }
    struct stat ours {};
    if (::stat(executable_.c_str(), &ours) != 0) {
        return processes;
    }
    const auto boot = bootTimeSeconds();
    std::error_code failure;
    for (std::filesystem::directory_iterator entries(procRoot_, failure), end; !failure && entries != end;
         entries.increment(failure)) {
        const std::string name = entries->path().filename().string();
        std::int64_t pid = 0;
        if (!parseInteger(name, pid) || pid <= 0 || pid > INT32_MAX) {
            continue;
        }
        struct stat theirs {};
        if (::stat((entries->path() / "exe").c_str(), &theirs) != 0 || theirs.st_dev != ours.st_dev ||
            theirs.st_ino != ours.st_ino) {
            continue;
        }
        const ProcessStatus status = statusOf(entries->path() / "stat", boot);
        if (status.ended) {
            continue;
        }
        processes.push_back({static_cast<std::int32_t>(pid), status.launchDate});
    }
    std::sort(processes.begin(), processes.end(),
              [](const auto& a, const auto& b) { return a.processIdentifier < b.processIdentifier; });
    return processes;
}

std::optional<std::chrono::system_clock::time_point>
QMProcRunningApplications::currentApplicationLaunchDate() const {
    return statusOf(procRoot_ / std::to_string(::getpid()) / "stat", bootTimeSeconds()).launchDate;
}
