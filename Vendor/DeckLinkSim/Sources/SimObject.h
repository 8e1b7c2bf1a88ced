#pragma once
// Reference counting shared by every object the simulator hands out.

#include <QMDeckLinkSDK/DeckLinkComPtr.h>
#include <QMDeckLinkSDK/DeckLinkInterfaces.h>

#include <atomic>

// An object implementing one or more interfaces, with one atomic count starting at 1 (the creator's).
template <typename... Interfaces>
class SimObject : public Interfaces... {
public:
    ULONG AddRef() override { return references_.fetch_add(1, std::memory_order_relaxed) + 1; }
    ULONG Release() override {
        const ULONG left = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) {
            delete this;
        }
        return left;
    }

protected:
    virtual ~SimObject() = default;

    // Answers the interface through its pointer with a new reference.
    template <typename Interface>
    HRESULT answer(Interface* face, void** object) {
        AddRef();
        *object = face;
        return S_OK;
    }

private:
    std::atomic<ULONG> references_{1};
};

// One interface of an object that lives inside its owner: counts and queries go to the owner.
template <typename Interface>
class SimFacet : public Interface {
public:
    explicit SimFacet(IUnknown& owner) : owner_(owner) {}
    HRESULT QueryInterface(REFIID iid, void** object) override { return owner_.QueryInterface(iid, object); }
    ULONG AddRef() override { return owner_.AddRef(); }
    ULONG Release() override { return owner_.Release(); }

protected:
    IUnknown& owner_;
};

// Copies a UTF-8 string for the caller, who frees it with free().
BMDString simCopyString(const std::string& text);
