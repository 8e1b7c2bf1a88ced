#pragma once
// Where in a DeckLink take's files an operator's mark happened. Each video frame queued for the writers
// gets a token when it is queued (seal); the token is settled when the writers report where they put
// the frame. A request (mark in, or mark out, which also needs the frame's exclusive end) is answered at
// once from the newest settled token or waits on the newest unsettled one; the answer names, per
// writer, the frame's presentation start, duration and exclusive end, or says why it cannot.
//
// Ownership: one QMNativeMediaPositionState per take, shared by the capture device and its buffered take;
// tokens are shared by the state (the latest) and by the media that carries them to the writers.
// Threads: seal and settle run on the writer queue or a buffered take's pump, requests on the bridge's
// thread. Every function takes the state's lock itself (the caller must not hold it) and calls
// completions with no lock of the state held. Every request is answered exactly once.

#include <QMDeviceDeckLink/Recording/QMProResWriter.h>
#include <QMMedia/Time/QMMediaTime.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

enum class QMNativeMediaActionKind : std::uint8_t { markIn = 0, markOut = 1 };

enum class QMNativeMediaPositionStatus : std::int32_t {
    positioned = 0,
    partlyPositioned = 1,
    unavailable = 2,    // nothing sealed, recording paused, or the newest frame was synthetic
    stale = 3,          // no matching take, writer generation or capture lifecycle
    notReported = 4,    // written, but this destination reported no position
    noExclusiveEnd = 5, // a mark out whose destination has no usable exclusive end
    tooManyRequests = 6,
    actionIDReused = 7,
    failed = 8, // nothing written, no token could be built, or no destinations
};

struct QMNativeMediaPositionDestination {
    std::int32_t writerOrdinal = -1; // -1 for an empty writer slot
    std::string acceptedFilePath;
    std::string expectedFilePath;
    QMNativeMediaPositionStatus status = QMNativeMediaPositionStatus::unavailable;
    QMMediaTime presentationStart = QMMediaTime::invalidTime();
    QMMediaTime sourceFrameDuration = QMMediaTime::invalidTime();
    QMMediaTime provisionalExclusiveEnd = QMMediaTime::invalidTime();
};

struct QMNativeMediaPositionReceipt {
    std::uint64_t actionID = 0;
    QMNativeMediaActionKind kind = QMNativeMediaActionKind::markIn;
    QMNativeMediaPositionStatus status = QMNativeMediaPositionStatus::unavailable;
    std::uint64_t takeGeneration = 0;
    std::uint64_t captureGeneration = 0;
    std::uint64_t writerOwnershipGeneration = 0;
    std::uint64_t targetVideoSequence = 0;
    std::vector<QMNativeMediaPositionDestination> destinations;
};

using QMNativeMediaPositionCompletion = std::function<void(const QMNativeMediaPositionReceipt&)>;

// A request waiting on an unsettled token: its answer so far (destinations with their paths) and whom
// to give it to.
struct QMNativeMediaPositionAction {
    QMNativeMediaPositionReceipt receipt;
    QMNativeMediaPositionCompletion completion;
};

// One queued video frame. The fields from settled on change only under the owning state's lock.
struct QMNativeMediaPositionToken {
    std::uint64_t sequence = 0;
    std::uint64_t takeGeneration = 0;
    std::uint64_t captureGeneration = 0;
    std::uint64_t writerGeneration = 0;
    std::int64_t frameDuration = 0;
    std::int64_t timeScale = 0;
    bool synthetic = false; // one of the device's own black frames made during signal loss
    std::vector<std::shared_ptr<QMProResWriter>> writers;
    bool settled = false;
    std::vector<QMNativeMediaPositionDestination> destinations; // one per writer, in order
    std::vector<QMNativeMediaPositionAction> pendingActions;
};

struct QMNativeMediaPositionState {
    static constexpr std::size_t kActionIDLimit = 128;
    static constexpr std::uint64_t kOutstandingLimit = 64;

    explicit QMNativeMediaPositionState(std::uint64_t take = 0) : takeGeneration(take) {}

    std::mutex lock;
    std::uint64_t takeGeneration = 0; // 0 until a take opens the state
    std::uint64_t tokenSequence = 0;
    std::uint64_t writerGeneration = 0;
    // Requests of this writer generation whose answer is pending or came back 0 or 1.
    std::uint64_t outstandingRequests = 0;
    std::uint64_t pendingActions = 0;
    std::set<std::uint64_t> actionIDs;
    bool closed = false;
    bool sealFailed = false;
    std::shared_ptr<QMNativeMediaPositionToken> latestToken;
};

// What a request needs to know of the capture device, read under its recording boundary.
struct QMNativeMediaPositionRequestContext {
    bool recording = false;
    std::uint64_t currentWriterGeneration = 0;
    bool paused = false;
    // Whether no capture lifecycle change is in flight and none happened since that generation.
    std::function<bool(std::uint64_t captureGeneration)> captureGenerationIsCurrent;
};

namespace QMNativeMediaPositions {

// The token of a video frame queued for these writers, made the state's latest; none without a state,
// writers or writer generation, or once the state is closed (the latest is cleared then).
std::shared_ptr<QMNativeMediaPositionToken> seal(const std::shared_ptr<QMNativeMediaPositionState>& state,
                                                 const std::vector<std::shared_ptr<QMProResWriter>>& writers,
                                                 std::uint64_t writerGeneration,
                                                 std::uint64_t captureGeneration, std::int64_t frameDuration,
                                                 std::int64_t timeScale, bool synthetic);

// Settles the token with the writers' append positions and answers every request waiting on it. The
// status is what a destination without a position gets: notReported normally, stale when the device's
// writer generation moved on, failed when nothing was written. A second settle does nothing.
void settle(const std::shared_ptr<QMNativeMediaPositionState>& state,
            const std::shared_ptr<QMNativeMediaPositionToken>& token,
            const std::vector<QMVideoAppendPosition>& appendPositions, QMNativeMediaPositionStatus status);

// Forgets the latest token, so no request is answered from a frame older than a gap.
void invalidateLatest(const std::shared_ptr<QMNativeMediaPositionState>& state);

// The take is over: every later request is stale and no token is sealed any more.
void close(const std::shared_ptr<QMNativeMediaPositionState>& state);

// Takes a request. The answer is returned when it is known now (the caller delivers it with deliver
// once its own locks are released); none when it waits on a token and comes from that token's settle.
std::optional<QMNativeMediaPositionReceipt> request(const std::shared_ptr<QMNativeMediaPositionState>& state,
                                                    std::uint64_t actionID, QMNativeMediaActionKind kind,
                                                    std::uint64_t writerGeneration,
                                                    const QMNativeMediaPositionRequestContext& context,
                                                    const QMNativeMediaPositionCompletion& completion);

// Calls the completion with the receipt; an exception from it is logged, never passed on.
void deliver(const QMNativeMediaPositionCompletion& completion, const QMNativeMediaPositionReceipt& receipt);

// The answer of a set of destinations for a kind (a mark out's positioned destination without a
// numeric exclusive end becomes noExclusiveEnd).
QMNativeMediaPositionStatus
answerFromDestinations(QMNativeMediaActionKind kind,
                       std::vector<QMNativeMediaPositionDestination>& destinations);

} // namespace QMNativeMediaPositions

// The device's slot for the current take's state: read and replaced under a leaf lock, so paths that
// hold other device locks (a buffered take's, the writer lock) can reach the state.
class QMNativeMediaPositionSlot {
public:
    std::shared_ptr<QMNativeMediaPositionState> current() const {
        std::lock_guard guard(mutex_);
        return state_;
    }
    // Installs the state and returns the one it replaces.
    std::shared_ptr<QMNativeMediaPositionState> replace(std::shared_ptr<QMNativeMediaPositionState> state) {
        std::lock_guard guard(mutex_);
        std::swap(state, state_);
        return state;
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<QMNativeMediaPositionState> state_;
};
