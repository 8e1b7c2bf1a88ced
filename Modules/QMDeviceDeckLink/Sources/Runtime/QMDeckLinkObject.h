#pragma once
// What the engine's own objects of the DeckLink interface model share: an atomic reference count that
// starts at 1 (the creator's) and destroys the object at 0, and the rules for handing an object out.

#include <QMDeckLinkSDK/DeckLinkComPtr.h>
#include <QMDeckLinkSDK/DeckLinkInterfaces.h>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <utility>

template <typename... Interfaces> class QMDeckLinkObject : public Interfaces... {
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
    QMDeckLinkObject() = default;
    virtual ~QMDeckLinkObject() = default;

    // Answers one face of this object with a new reference.
    template <typename Face> HRESULT answer(Face* face, void** object) {
        AddRef();
        *object = face;
        return S_OK;
    }

    // QueryInterface over the object's faces, each an interface ID with the face's pointer: a null
    // out-pointer answers E_POINTER; IUnknown answers the first face; an ID of no face clears the
    // out-pointer and answers E_NOINTERFACE.
    HRESULT answerQuery(REFIID iid, void** object,
                        std::initializer_list<std::pair<CFUUIDBytes, void*>> faces) {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        if (iid == IID_IUnknown && faces.size() > 0) {
            return answer(faces.begin()->second, object);
        }
        for (const auto& [faceIID, face] : faces) {
            if (iid == faceIID) {
                return answer(face, object);
            }
        }
        return E_NOINTERFACE;
    }

private:
    std::atomic<std::uint32_t> references_{1};
};

// A call that hands out an object: a null out-pointer answers E_POINTER; the out-pointer is cleared
// first; a failure is passed through; S_OK with no object becomes E_FAIL. call(T**) makes the call.
template <typename T, typename Call> HRESULT qmDeckLinkHandOut(T** out, Call&& call) {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    T* made = nullptr;
    const HRESULT result = call(&made);
    if (FAILED(result)) {
        return result;
    }
    if (made == nullptr) {
        return result == S_OK ? E_FAIL : result;
    }
    *out = made;
    return result;
}

// The same for an older object that is handed out wrapped: wrap(com_ptr<Legacy>) makes the adapter
// (empty when memory runs out, which answers E_OUTOFMEMORY and releases the older object).
template <typename Current, typename Legacy, typename Call, typename Wrap>
HRESULT qmDeckLinkHandOutWrapped(Current** out, Call&& call, Wrap&& wrap) {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    Legacy* made = nullptr;
    const HRESULT result = qmDeckLinkHandOut(&made, call);
    if (made == nullptr) {
        return result;
    }
    auto adapter = wrap(com_ptr<Legacy>::adopt(made));
    if (!adapter) {
        return E_OUTOFMEMORY;
    }
    *out = adapter.detach();
    return result;
}
