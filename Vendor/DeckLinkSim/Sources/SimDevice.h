#pragma once
// One simulated card as the application sees it: IDeckLink and the interfaces reached from it
// (attributes, configuration, status, notifications, profiles, input, output). The device keeps its
// card's shared state; once the card is unplugged every call answers as the vendor's does for a
// removed device (E_FAIL), except those that only let go of something.

#include "SimObject.h"
#include "SimWorld.h"

#include <memory>

class SimInput;
class SimOutput;

class SimProfile final : public SimObject<IDeckLinkProfile> {
public:
    SimProfile(std::shared_ptr<SimCard> card, BMDProfileID id) : card_(std::move(card)), id_(id) {}
    HRESULT QueryInterface(REFIID iid, void** object) override;
    HRESULT GetDevice(IDeckLink** device) override;
    HRESULT IsActive(bool* isActive) override;
    HRESULT SetActive() override;

private:
    std::shared_ptr<SimCard> card_;
    BMDProfileID id_;
};

class SimDevice final : public SimObject<IDeckLink> {
public:
    explicit SimDevice(std::shared_ptr<SimCard> card);
    ~SimDevice() override;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    HRESULT GetModelName(BMDString* name) override;
    HRESULT GetDisplayName(BMDString* name) override;

    SimCard& card() const { return *card_; }

private:
    class Attributes;
    class Configuration;
    class Status;
    class Notification;
    class ProfileManager;

    std::shared_ptr<SimCard> card_;
    std::uint64_t plugGeneration_;
    std::unique_ptr<Attributes> attributes_;
    std::unique_ptr<Configuration> configuration_;
    std::unique_ptr<Status> status_;
    std::unique_ptr<Notification> notification_;
    std::unique_ptr<ProfileManager> profileManager_;
    std::mutex mutex_; // guards the lazily made input and output
    com_ptr<SimInput> input_;
    com_ptr<SimOutput> output_;
};

// True while the card is present (world mutex taken inside).
bool simCardPresent(const SimCard& card);
