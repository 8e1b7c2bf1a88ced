#include <QMColorProcessing/GPU/QMShaderLibrary.h>
#include <QMFoundation/QMBoundedFileIO.h>
#include <QMGPU/QMGPUComputeProgram.h>
#include <QMGPU/QMGPUDevice.h>
#include <atomic>
#include <cstdio>
#include <system_error>
#include <unistd.h>

#ifndef QM_SHADER_RESOURCES_BUILD_DIR
#define QM_SHADER_RESOURCES_BUILD_DIR ""
#endif

namespace {

// A kernel source is small; anything larger is not one of ours.
constexpr std::int64_t kMaximumKernelSourceBytes = 1 << 20;
constexpr std::string_view kKernelExtension = ".comp";
constexpr std::string_view kImageKernelExtension = ".ci.comp";

std::atomic<bool> defaultLibraryMissingReported{false};
std::atomic<bool> imageKernelMissingReported{false};

void reportMissingOnce(std::atomic<bool>& reported, const std::string& what) {
    if (!reported.exchange(true)) {
        std::fprintf(stderr, "[SHADER_LIBRARY_MISSING] %s\n", what.c_str());
    }
}

bool isKernelName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    for (const char character : name) {
        const bool letter = (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
        const bool digit = character >= '0' && character <= '9';
        if (!letter && !digit && character != '_') {
            return false;
        }
    }
    return true;
}

std::filesystem::path executableDirectory() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : executable.parent_path();
}

std::optional<std::filesystem::path> findResourceBundle(std::string_view name) {
    for (const auto& candidate : QMShaderLibrary::resourceBundleCandidates(name)) {
        std::error_code error;
        if (std::filesystem::is_directory(candidate, error)) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<std::string> readSource(const std::filesystem::path& path) {
    QMBoundedFileIOReadOptions options;
    options.requireSingleLink = false;
    auto bytes = QMBoundedFileIO::readRegularFile(path, kMaximumKernelSourceBytes, options);
    if (!bytes || bytes->empty()) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

bool isPieceName(std::string_view name) {
    constexpr std::string_view extension = ".glsl";
    return name.size() > extension.size() && name.ends_with(extension) &&
           isKernelName(name.substr(0, name.size() - extension.size()));
}

// Splices every line #include "piece.glsl" with that piece of the folder. A piece that cannot be read
// stays as the directive, so the compile fails and names it.
std::string spliceIncludes(const std::string& source, const std::filesystem::path& folder) {
    constexpr std::string_view directive = "#include \"";
    std::string spliced;
    spliced.reserve(source.size());
    std::size_t start = 0;
    while (start < source.size()) {
        std::size_t end = source.find('\n', start);
        const std::size_t next = end == std::string::npos ? source.size() : end + 1;
        const std::string_view line(source.data() + start, next - start);
        bool replaced = false;
        if (line.starts_with(directive)) {
            const std::size_t close = line.find('"', directive.size());
            if (close != std::string_view::npos) {
                const std::string_view piece = line.substr(directive.size(), close - directive.size());
                if (isPieceName(piece)) {
                    if (auto text = readSource(folder / std::string(piece))) {
                        spliced += *text;
                        if (!text->ends_with('\n')) {
                            spliced += '\n';
                        }
                        replaced = true;
                    }
                }
            }
        }
        if (!replaced) {
            spliced.append(line);
        }
        start = next;
    }
    return spliced;
}

// Every "<kernel>.comp" of the folder whose stem is a kernel name ("x.ci.comp" image kernels are not).
std::map<std::string, std::string, std::less<>> readKernelSources(const std::filesystem::path& folder) {
    std::map<std::string, std::string, std::less<>> sources;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string fileName = entry->path().filename().string();
        if (fileName.size() <= kKernelExtension.size() || !fileName.ends_with(kKernelExtension)) {
            continue;
        }
        const std::string name = fileName.substr(0, fileName.size() - kKernelExtension.size());
        if (!isKernelName(name)) {
            continue;
        }
        if (auto source = readSource(entry->path())) {
            sources.emplace(name, spliceIncludes(*source, folder));
        }
    }
    return sources;
}

} // namespace

std::vector<std::filesystem::path>
QMShaderLibrary::resourceBundleCandidates(std::string_view resourceBundleName) {
    std::vector<std::filesystem::path> candidates;
    if (resourceBundleName.empty() || resourceBundleName.find('/') != std::string_view::npos ||
        resourceBundleName == "." || resourceBundleName == "..") {
        return candidates;
    }
    if (const auto besideProgram = executableDirectory(); !besideProgram.empty()) {
        candidates.push_back(besideProgram / resourceBundleName);
    }
    const std::filesystem::path buildTree(QM_SHADER_RESOURCES_BUILD_DIR);
    if (buildTree.is_absolute()) {
        candidates.push_back(buildTree / resourceBundleName);
    }
    return candidates;
}

std::shared_ptr<const QMShaderLibrary>
QMShaderLibrary::defaultLibraryForDevice(const std::shared_ptr<QMGPUDevice>& device) {
    return defaultLibraryForDevice(device, defaultResourceBundleName);
}

std::shared_ptr<const QMShaderLibrary>
QMShaderLibrary::defaultLibraryForDevice(const std::shared_ptr<QMGPUDevice>& device,
                                         std::string_view resourceBundleName) {
    std::optional<std::filesystem::path> folder;
    std::map<std::string, std::string, std::less<>> sources;
    if (device) {
        folder = findResourceBundle(resourceBundleName);
        if (folder) {
            sources = readKernelSources(*folder);
        }
    }
    if (!device || !folder || sources.empty()) {
        reportMissingOnce(defaultLibraryMissingReported,
                          std::string(resourceBundleName) + "/*" + std::string(kKernelExtension));
        return nullptr;
    }
    return std::make_shared<const QMShaderLibrary>(CreationKey{}, device, std::move(*folder),
                                                   std::move(sources));
}

std::optional<std::vector<std::uint8_t>> QMShaderLibrary::coreImageLibraryDataNamed(std::string_view name) {
    const std::string fileName = std::string(name) + std::string(kImageKernelExtension);
    if (isKernelName(name)) {
        if (const auto folder = findResourceBundle(defaultResourceBundleName)) {
            QMBoundedFileIOReadOptions options;
            options.requireSingleLink = false;
            auto bytes =
                QMBoundedFileIO::readRegularFile(*folder / fileName, kMaximumKernelSourceBytes, options);
            if (bytes && !bytes->empty()) {
                return std::move(bytes).value();
            }
        }
    }
    reportMissingOnce(imageKernelMissingReported, fileName);
    return std::nullopt;
}

QMShaderLibrary::QMShaderLibrary(CreationKey, std::shared_ptr<QMGPUDevice> device,
                                 std::filesystem::path location,
                                 std::map<std::string, std::string, std::less<>> sources)
    : device_(std::move(device)), location_(std::move(location)), sources_(std::move(sources)) {}

std::vector<std::string> QMShaderLibrary::functionNames() const {
    std::vector<std::string> names;
    names.reserve(sources_.size());
    for (const auto& [name, source] : sources_) {
        names.push_back(name);
    }
    return names;
}

bool QMShaderLibrary::hasFunction(std::string_view name) const {
    return sources_.find(name) != sources_.end();
}

std::optional<std::string_view> QMShaderLibrary::functionSource(std::string_view name) const {
    const auto found = sources_.find(name);
    if (found == sources_.end()) {
        return std::nullopt;
    }
    return std::string_view(found->second);
}

QMExpected<std::shared_ptr<const QMGPUComputeProgram>, QMShaderLibraryError>
QMShaderLibrary::makeComputePipeline(std::string_view functionName) const {
    const auto found = sources_.find(functionName);
    if (found == sources_.end()) {
        return QMUnexpected(
            QMShaderLibraryError{QMShaderLibraryError::Code::functionMissing,
                                 "The shader library has no kernel \"" + std::string(functionName) + "\"."});
    }
    auto program = device_->sharedComputeProgram(found->second, found->first);
    if (!program) {
        return QMUnexpected(
            QMShaderLibraryError{QMShaderLibraryError::Code::pipelineFailed, program.error().message});
    }
    return std::move(program).value();
}
