#include <QMDeckLinkSDK/DeckLinkComPtr.h>
#include <QMDeckLinkSDK/DeckLinkLegacyInterfaces.h>
#include <atomic>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

std::vector<CFUUIDBytes> everyInterfaceID() {
    return {IID_IUnknown,
            IID_IDeckLinkInputCallback,
            IID_IDeckLinkNotificationCallback,
            IID_IDeckLinkProfileCallback,
            IID_IDeckLinkIterator,
            IID_IDeckLinkAPIInformation,
            IID_IDeckLinkDiscovery,
            IID_IDeckLinkDeviceNotificationCallback,
            IID_IDeckLink,
            IID_IDeckLinkProfileAttributes,
            IID_IDeckLinkProfileManager,
            IID_IDeckLinkProfileIterator,
            IID_IDeckLinkProfile,
            IID_IDeckLinkConfiguration,
            IID_IDeckLinkStatus,
            IID_IDeckLinkNotification,
            IID_IDeckLinkDisplayModeIterator,
            IID_IDeckLinkDisplayMode,
            IID_IDeckLinkVideoFrame,
            IID_IDeckLinkMutableVideoFrame,
            IID_IDeckLinkVideoInputFrame,
            IID_IDeckLinkVideoBuffer,
            IID_IDeckLinkVideoFrameAncillary,
            IID_IDeckLinkAudioInputPacket,
            IID_IDeckLinkTimecode,
            IID_IDeckLinkVideoFrameAncillaryPackets,
            IID_IDeckLinkAncillaryPacketIterator,
            IID_IDeckLinkAncillaryPacket,
            IID_IDeckLinkVideoFrameMetadataExtensions,
            IID_IDeckLinkInput,
            IID_IDeckLinkOutput,
            IID_IDeckLinkVideoOutputCallback,
            IID_IDeckLinkAudioOutputCallback,
            IID_IDeckLinkScreenPreviewCallback,
            IID_IDeckLinkVideoBufferAllocatorProvider,
            IID_IDeckLinkVideoFrame_v14_2_1,
            IID_IDeckLinkMutableVideoFrame_v14_2_1,
            IID_IDeckLinkVideoInputFrame_v14_2_1,
            IID_IDeckLinkInputCallback_v14_2_1,
            IID_IDeckLinkInput_v14_2_1,
            IID_IDeckLinkVideoOutputCallback_v14_2_1,
            IID_IDeckLinkOutput_v14_2_1,
            IID_IDeckLinkVideoFrameAncillaryPackets_v15_2,
            IID_IDeckLinkAncillaryPacketIterator_v15_2,
            IID_IDeckLinkAncillaryPacket_v15_2,
            IID_IDeckLinkInput_v11_5_1,
            IID_IDeckLinkOutput_v11_4,
            IID_IDeckLinkInput_v11_4,
            IID_IDeckLinkInput_v10_11,
            IID_IDeckLinkConfiguration_v10_11,
            IID_IDeckLinkMacOutput,
            IID_IDeckLinkMacVideoBuffer,
            IID_QMLegacyVideoFrameBridge};
}

// A minimal object of the interface model that counts its references.
class CountedTimecode final : public IDeckLinkTimecode {
public:
    explicit CountedTimecode(std::atomic<int>& destroyed) : destroyed_(destroyed) {}
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDeckLinkTimecode) {
            AddRef();
            *object = static_cast<IDeckLinkTimecode*>(this);
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++count_; }
    ULONG Release() override {
        const ULONG left = --count_;
        if (left == 0) {
            ++destroyed_;
            delete this;
        }
        return left;
    }
    BMDTimecodeBCD GetBCD() override { return 0x01020304; }
    HRESULT GetComponents(std::uint8_t*, std::uint8_t*, std::uint8_t*, std::uint8_t*) override {
        return E_NOTIMPL;
    }
    HRESULT GetString(BMDString*) override { return E_NOTIMPL; }
    BMDTimecodeFlags GetFlags() override { return 0; }
    HRESULT GetTimecodeUserBits(BMDTimecodeUserBits*) override { return E_NOTIMPL; }
    ULONG count() const { return count_; }

private:
    std::atomic<ULONG> count_{1};
    std::atomic<int>& destroyed_;
};

} // namespace

TEST(DeckLinkDeclarations, EveryInterfaceIDIsDistinct) {
    const auto ids = everyInterfaceID();
    std::set<std::vector<std::uint8_t>> distinct;
    for (const auto& id : ids) {
        distinct.insert(std::vector<std::uint8_t>(id.byte, id.byte + 16));
    }
    EXPECT_EQ(distinct.size(), ids.size());
}

TEST(DeckLinkDeclarations, InterfaceIDBytesFollowTheTextualOrder) {
    const CFUUIDBytes inputCallback = IID_IDeckLinkInputCallback;
    EXPECT_EQ(inputCallback.byte[0], 0x3A);
    EXPECT_EQ(inputCallback.byte[3], 0x75);
    EXPECT_EQ(inputCallback.byte[15], 0x1B);
    EXPECT_EQ(IID_IUnknown.byte[8], 0xC0);
    EXPECT_EQ(IID_IUnknown.byte[15], 0x46);
}

TEST(DeckLinkDeclarations, FourCharacterCodesPutTheFirstCharacterHighest) {
    EXPECT_EQ(bmdFormat10BitYUV, 0x76323130u);
    EXPECT_EQ(bmdTimecodeRP188Any, 0x72703138u);
    EXPECT_EQ(bmdTimecodeRP188LTC, 0x72706C74u);
    EXPECT_EQ(bmdTimecodeVITC, 0x76697463u);
    EXPECT_EQ(bmdProgressiveSegmentedFrame, 0x70736620u);
}

TEST(DeckLinkDeclarations, ResultCodesUseThePlugInValues) {
    EXPECT_EQ(static_cast<std::uint32_t>(E_NOTIMPL), 0x80000001u);
    EXPECT_EQ(static_cast<std::uint32_t>(E_NOINTERFACE), 0x80000004u);
    EXPECT_EQ(static_cast<std::uint32_t>(E_ABORT), 0x80000007u);
    EXPECT_EQ(static_cast<std::uint32_t>(E_FAIL), 0x80000008u);
    EXPECT_TRUE(FAILED(E_FAIL));
    EXPECT_TRUE(SUCCEEDED(S_FALSE));
}

TEST(DeckLinkComPtr, AdoptRetainCopyAndMoveBalanceReferences) {
    std::atomic<int> destroyed{0};
    {
        auto owner = make_com_ptr<CountedTimecode>(destroyed);
        ASSERT_TRUE(owner);
        EXPECT_EQ(owner->count(), 1u);
        {
            com_ptr<IDeckLinkTimecode> retained = com_ptr<IDeckLinkTimecode>::retain(owner.get());
            com_ptr<IDeckLinkTimecode> copy = retained;
            EXPECT_EQ(owner->count(), 3u);
            com_ptr<IDeckLinkTimecode> moved = std::move(copy);
            EXPECT_FALSE(copy);
            EXPECT_EQ(owner->count(), 3u);
        }
        EXPECT_EQ(owner->count(), 1u);
        IDeckLinkTimecode* detached = com_ptr<IDeckLinkTimecode>::retain(owner.get()).detach();
        EXPECT_EQ(owner->count(), 2u);
        detached->Release();
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(DeckLinkComPtr, QueryAnswersTheInterfaceOrTheRefusal) {
    std::atomic<int> destroyed{0};
    auto owner = make_com_ptr<CountedTimecode>(destroyed);
    com_ptr<IUnknown> unknown;
    EXPECT_EQ(owner.query(IID_IUnknown, unknown), S_OK);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(owner->count(), 2u);
    com_ptr<IDeckLinkInput> input;
    EXPECT_EQ(owner.query(IID_IDeckLinkInput, input), E_NOINTERFACE);
    EXPECT_FALSE(input);
    com_ptr<IDeckLinkTimecode> empty;
    EXPECT_EQ(empty.query(IID_IUnknown, unknown), E_POINTER);
    EXPECT_FALSE(unknown);
    EXPECT_EQ(owner->count(), 1u);
}
