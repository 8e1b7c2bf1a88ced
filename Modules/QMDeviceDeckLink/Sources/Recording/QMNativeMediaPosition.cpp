#include "Diagnostics/QMDeckLinkFailureReports.h"

#include <QMDeviceDeckLink/Recording/QMNativeMediaPosition.h>
#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

namespace QMNativeMediaPositions {
namespace {

using Status = QMNativeMediaPositionStatus;

void callContained(const QMNativeMediaPositionCompletion& completion,
                   const QMNativeMediaPositionReceipt& receipt, QMDeckLinkLogLevel level) noexcept {
    try {
        completion(receipt);
    } catch (...) {
        QMDeckLinkFailureReports::write(QMDeckLinkFailureReports::nativeMediaPositionCallbackThrew(level));
    }
}

// The frame's duration as a media time, invalid unless both numbers can make one.
QMMediaTime frameDurationTime(std::int64_t duration, std::int64_t timeScale) {
    if (duration < 1 || timeScale < 1 || timeScale > QMMediaTime::maximumTimescale) {
        return QMMediaTime::invalidTime();
    }
    return QMMediaTime::make(duration, static_cast<std::int32_t>(timeScale));
}

bool answerCountsAsOutstanding(Status status) {
    return status == Status::positioned || status == Status::partlyPositioned;
}

void adoptWriterGenerationLocked(QMNativeMediaPositionState& state, std::uint64_t writerGeneration) {
    state.writerGeneration = writerGeneration;
    state.outstandingRequests = 0;
    state.actionIDs.clear();
}

} // namespace

std::shared_ptr<QMNativeMediaPositionToken> seal(const std::shared_ptr<QMNativeMediaPositionState>& state,
                                                 const std::vector<std::shared_ptr<QMProResWriter>>& writers,
                                                 std::uint64_t writerGeneration,
                                                 std::uint64_t captureGeneration, std::int64_t frameDuration,
                                                 std::int64_t timeScale, bool synthetic) {
    if (!state) {
        return nullptr;
    }
    if (writerGeneration == 0 || writers.empty()) {
        std::lock_guard guard(state->lock);
        state->latestToken.reset();
        return nullptr;
    }
    std::shared_ptr<QMNativeMediaPositionToken> token;
    try {
        token = std::make_shared<QMNativeMediaPositionToken>();
        token->writers = writers;
        token->captureGeneration = captureGeneration;
        token->writerGeneration = writerGeneration;
        token->frameDuration = frameDuration;
        token->timeScale = timeScale;
        token->synthetic = synthetic;
        token->destinations.reserve(writers.size());
        for (const auto& writer : writers) {
            QMNativeMediaPositionDestination destination;
            destination.writerOrdinal = writer ? writer->nativeMediaActionWriterOrdinal() : -1;
            token->destinations.push_back(std::move(destination));
        }
    } catch (...) {
        std::lock_guard guard(state->lock);
        state->latestToken.reset();
        state->sealFailed = true;
        return nullptr;
    }
    std::lock_guard guard(state->lock);
    if (state->closed || state->tokenSequence == std::numeric_limits<std::uint64_t>::max()) {
        state->latestToken.reset();
        return nullptr;
    }
    if (writerGeneration != state->writerGeneration) {
        adoptWriterGenerationLocked(*state, writerGeneration);
    }
    token->sequence = ++state->tokenSequence;
    token->takeGeneration = state->takeGeneration;
    state->sealFailed = false;
    state->latestToken = token;
    return token;
}

QMNativeMediaPositionStatus
answerFromDestinations(QMNativeMediaActionKind kind,
                       std::vector<QMNativeMediaPositionDestination>& destinations) {
    std::size_t positioned = 0;
    bool markOutLackedEnd = false;
    for (QMNativeMediaPositionDestination& destination : destinations) {
        if (destination.status != Status::positioned) {
            continue;
        }
        if (kind == QMNativeMediaActionKind::markIn || destination.provisionalExclusiveEnd.isNumeric()) {
            ++positioned;
        } else {
            destination.status = Status::noExclusiveEnd;
            markOutLackedEnd = true;
        }
    }
    if (destinations.empty()) {
        return Status::failed;
    }
    if (positioned == destinations.size()) {
        return Status::positioned;
    }
    if (positioned > 0) {
        return Status::partlyPositioned;
    }
    if (markOutLackedEnd) {
        return Status::noExclusiveEnd;
    }
    return destinations.front().status;
}

void settle(const std::shared_ptr<QMNativeMediaPositionState>& state,
            const std::shared_ptr<QMNativeMediaPositionToken>& token,
            const std::vector<QMVideoAppendPosition>& appendPositions, QMNativeMediaPositionStatus status) {
    if (!state || !token) {
        return;
    }
    std::vector<QMNativeMediaPositionAction> actions;
    std::vector<QMNativeMediaPositionDestination> settledDestinations;
    {
        std::lock_guard guard(state->lock);
        if (token->settled) {
            return;
        }
        const QMMediaTime duration = frameDurationTime(token->frameDuration, token->timeScale);
        for (QMNativeMediaPositionDestination& destination : token->destinations) {
            destination.status = status;
        }
        for (const QMVideoAppendPosition& position : appendPositions) {
            if (!position.writer || !position.presentationTime.isNumeric()) {
                continue;
            }
            const auto found = std::find(token->writers.begin(), token->writers.end(), position.writer);
            if (found == token->writers.end()) {
                continue;
            }
            QMNativeMediaPositionDestination& destination =
                token->destinations[static_cast<std::size_t>(found - token->writers.begin())];
            destination.status = Status::positioned;
            destination.presentationStart = position.presentationTime;
            if (duration.isNumeric() && duration > QMMediaTime::zero()) {
                const QMMediaTime end = QMMediaTimeAdd(position.presentationTime, duration);
                if (end.isNumeric() && end > position.presentationTime) {
                    destination.sourceFrameDuration = duration;
                    destination.provisionalExclusiveEnd = end;
                }
            }
        }
        token->settled = true;
        actions = std::exchange(token->pendingActions, {});
        state->pendingActions -= std::min<std::uint64_t>(state->pendingActions, actions.size());
        settledDestinations = token->destinations;
    }

    std::uint64_t notOutstanding = 0;
    for (QMNativeMediaPositionAction& action : actions) {
        QMNativeMediaPositionReceipt& answer = action.receipt;
        if (answer.destinations.size() == settledDestinations.size()) {
            for (std::size_t index = 0; index < settledDestinations.size(); ++index) {
                QMNativeMediaPositionDestination& destination = answer.destinations[index];
                const QMNativeMediaPositionDestination& settledDestination = settledDestinations[index];
                destination.status = settledDestination.status;
                destination.presentationStart = settledDestination.presentationStart;
                destination.sourceFrameDuration = settledDestination.sourceFrameDuration;
                destination.provisionalExclusiveEnd = settledDestination.provisionalExclusiveEnd;
            }
            answer.status = answerFromDestinations(answer.kind, answer.destinations);
        } else {
            answer.status = Status::failed;
            answer.destinations.clear();
        }
        if (!answerCountsAsOutstanding(answer.status)) {
            ++notOutstanding;
        }
    }
    if (notOutstanding != 0) {
        std::lock_guard guard(state->lock);
        if (state->writerGeneration == token->writerGeneration) {
            state->outstandingRequests -= std::min(state->outstandingRequests, notOutstanding);
        }
    }
    for (const QMNativeMediaPositionAction& action : actions) {
        if (action.completion) {
            callContained(action.completion, action.receipt, QMDeckLinkLogLevel::standard);
        }
    }
}

void invalidateLatest(const std::shared_ptr<QMNativeMediaPositionState>& state) {
    if (!state) {
        return;
    }
    std::lock_guard guard(state->lock);
    state->latestToken.reset();
    state->sealFailed = false;
}

void close(const std::shared_ptr<QMNativeMediaPositionState>& state) {
    if (!state) {
        return;
    }
    std::lock_guard guard(state->lock);
    state->closed = true;
}

std::optional<QMNativeMediaPositionReceipt> request(const std::shared_ptr<QMNativeMediaPositionState>& state,
                                                    std::uint64_t actionID, QMNativeMediaActionKind kind,
                                                    std::uint64_t writerGeneration,
                                                    const QMNativeMediaPositionRequestContext& context,
                                                    const QMNativeMediaPositionCompletion& completion) {
    QMNativeMediaPositionReceipt receipt;
    receipt.actionID = actionID;
    receipt.kind = kind;
    receipt.writerOwnershipGeneration = writerGeneration;
    const auto answer = [&](Status status) {
        receipt.status = status;
        return std::optional<QMNativeMediaPositionReceipt>(std::move(receipt));
    };
    if (!state || actionID == 0 || writerGeneration == 0 || !context.recording ||
        writerGeneration != context.currentWriterGeneration) {
        return answer(Status::stale);
    }

    std::lock_guard guard(state->lock);
    receipt.takeGeneration = state->takeGeneration;
    if (state->closed || state->takeGeneration == 0) {
        return answer(Status::stale);
    }
    if (writerGeneration != state->writerGeneration) {
        adoptWriterGenerationLocked(*state, writerGeneration);
        state->latestToken.reset();
        state->sealFailed = false;
    }
    if (state->actionIDs.count(actionID) != 0) {
        return answer(Status::actionIDReused);
    }
    if (state->actionIDs.size() >= QMNativeMediaPositionState::kActionIDLimit) {
        return answer(Status::tooManyRequests);
    }
    state->actionIDs.insert(actionID);

    const std::shared_ptr<QMNativeMediaPositionToken> token = state->latestToken;
    if (context.paused || !token || token->synthetic) {
        return answer(state->sealFailed ? Status::failed : Status::unavailable);
    }
    receipt.captureGeneration = token->captureGeneration;
    receipt.targetVideoSequence = token->sequence;
    if (token->writerGeneration != writerGeneration || !context.captureGenerationIsCurrent ||
        !context.captureGenerationIsCurrent(token->captureGeneration)) {
        return answer(Status::stale);
    }
    if (state->outstandingRequests >= QMNativeMediaPositionState::kOutstandingLimit ||
        state->pendingActions >= QMNativeMediaPositionState::kOutstandingLimit) {
        return answer(Status::tooManyRequests);
    }

    std::vector<QMNativeMediaPositionDestination> destinations = token->destinations;
    for (std::size_t index = 0; index < destinations.size() && index < token->writers.size(); ++index) {
        if (const auto& writer = token->writers[index]) {
            destinations[index].acceptedFilePath = writer->acceptedFilePathForMediaAction();
            destinations[index].expectedFilePath = writer->publishedFilePathForMediaAction();
        }
    }
    if (token->settled) {
        const Status status = answerFromDestinations(kind, destinations);
        if (answerCountsAsOutstanding(status)) {
            ++state->outstandingRequests;
        }
        receipt.destinations = std::move(destinations);
        return answer(status);
    }
    receipt.destinations = std::move(destinations);
    token->pendingActions.push_back({std::move(receipt), completion});
    ++state->pendingActions;
    ++state->outstandingRequests;
    return std::nullopt;
}

void deliver(const QMNativeMediaPositionCompletion& completion, const QMNativeMediaPositionReceipt& receipt) {
    if (completion) {
        callContained(completion, receipt, QMDeckLinkLogLevel::error);
    }
}

} // namespace QMNativeMediaPositions
