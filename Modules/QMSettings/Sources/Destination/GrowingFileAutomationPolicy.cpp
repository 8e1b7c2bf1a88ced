#include <QMSettings/Destination/GrowingFileAutomationPolicy.h>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace GrowingFileAutomationPolicy {

namespace {

std::string processHomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return std::string();
}

} // namespace

NormalizedAutomation normalizedAutomation(EditWhileIngest editWhileIngest, AutoSplitInterval autoSplit,
                                          bool loopRecording) {
    if (editWhileIngest.requiresStablePublicFile()) {
        return NormalizedAutomation{AutoSplitInterval::off, false};
    }
    return NormalizedAutomation{autoSplit, loopRecording};
}

std::optional<GrowingAutomationConflict>
growingAutomationConflict(EditWhileIngest editWhileIngest, AutoSplitInterval autoSplit, bool loopRecording) {
    if (!editWhileIngest.requiresStablePublicFile()) {
        return std::nullopt;
    }
    if (autoSplit != AutoSplitInterval::off) {
        return GrowingAutomationConflict::autoSplit;
    }
    if (loopRecording) {
        return GrowingAutomationConflict::loopRecording;
    }
    return std::nullopt;
}

bool isGrowingMoveFolderEngaged(std::string_view postProcessMoveToFolder) {
    // Only a bare "~" can expand to nothing, so the home folder is looked up only for it.
    if (postProcessMoveToFolder != "~") {
        return !postProcessMoveToFolder.empty();
    }
    return isGrowingMoveFolderEngaged(postProcessMoveToFolder, processHomeFolder());
}

bool isGrowingMoveFolderEngaged(std::string_view postProcessMoveToFolder, std::string_view homeFolder) {
    if (postProcessMoveToFolder == "~" || postProcessMoveToFolder.starts_with("~/")) {
        // The expansion is the home folder followed by the rest of the path.
        return !homeFolder.empty() || postProcessMoveToFolder.size() > 1;
    }
    return !postProcessMoveToFolder.empty();
}

std::optional<GrowingPostProcessConflict>
growingPostProcessConflict(EditWhileIngest editWhileIngest, bool postProcessEnabled,
                           std::string_view postProcessMoveToFolder) {
    if (!editWhileIngest.requiresStablePublicFile()) {
        return std::nullopt;
    }
    if (isGrowingMoveFolderEngaged(postProcessMoveToFolder)) {
        return GrowingPostProcessConflict::moveFolder;
    }
    if (postProcessEnabled) {
        return GrowingPostProcessConflict::postProcessScript;
    }
    return std::nullopt;
}

std::optional<GrowingPostProcessConflict>
growingPostProcessConflict(EditWhileIngest editWhileIngest, GrowingPostProcessConflict engaging, bool to) {
    if (to && editWhileIngest.requiresStablePublicFile()) {
        return engaging;
    }
    return std::nullopt;
}

bool classicPauseTransportAvailable(EditWhileIngest editWhileIngest) {
    return editWhileIngest.normalizedForRecording() == EditWhileIngest::classic;
}

std::optional<ClassicRecordingBoundaryPolicy>
activeClassicBoundaryPolicy(EditWhileIngest editWhileIngest, std::int64_t classicDuration,
                            bool classicCreateNewFileAtDuration, bool classicUpdateMovieDurationOnStop,
                            bool classicLoop) {
    if (editWhileIngest.normalizedForRecording() != EditWhileIngest::classic) {
        return std::nullopt;
    }
    return ClassicRecordingBoundaryPolicy(classicDuration, classicCreateNewFileAtDuration,
                                          classicUpdateMovieDurationOnStop, classicLoop);
}

} // namespace GrowingFileAutomationPolicy
