// Memory running out where the engine makes its own DeckLink objects (adapters and thunks are made
// with non-throwing allocation). This test executable replaces the non-throwing operator new so that a
// test can make the next such allocations on its own thread fail.

#include "DeckLinkRuntimeTestSupport.h"

#include <QMDeviceDeckLink/Runtime/QMDeckLinkInterfaceAcquisition.h>
#include <cstdlib>
#include <new>

namespace {

thread_local int failingNothrowAllocations = 0;

// The next count non-throwing allocations of this thread fail.
class FailingNothrowAllocations {
public:
    explicit FailingNothrowAllocations(int count) { failingNothrowAllocations = count; }
    ~FailingNothrowAllocations() { failingNothrowAllocations = 0; }
    FailingNothrowAllocations(const FailingNothrowAllocations&) = delete;
    FailingNothrowAllocations& operator=(const FailingNothrowAllocations&) = delete;
};

} // namespace

// Same storage as the ordinary operator new (which the ordinary operator delete frees).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (failingNothrowAllocations > 0) {
        --failingNothrowAllocations;
        return nullptr;
    }
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

using namespace decklink_test;

namespace {

class Frames final : public TestCallback<IDeckLinkInputCallback> {
public:
    HRESULT VideoInputFormatChanged(BMDVideoInputFormatChangedEvents, IDeckLinkDisplayMode*,
                                    BMDDetectedVideoInputFormatFlags) override {
        return S_OK;
    }
    HRESULT VideoInputFrameArrived(IDeckLinkVideoInputFrame*, IDeckLinkAudioInputPacket*) override {
        return S_OK;
    }
};

class QMDeckLinkOutOfMemory : public SimulatedRuntimeTest {
protected:
    void SetUp() override {
        SimulatedRuntimeTest::SetUp();
        loadScenario(R"({"clock": "virtual", "interfaceSet": "14.2.1", "cards": [{}]})");
        deckLink = device();
        ASSERT_TRUE(deckLink);
    }
    com_ptr<IDeckLink> deckLink;
};

} // namespace

TEST_F(QMDeckLinkOutOfMemory, AcquisitionReleasesTheLegacyObjectItCouldNotWrap) {
    com_ptr<IDeckLinkInput_v14_2_1> legacyInput;
    ASSERT_EQ(deckLink.query(IID_IDeckLinkInput_v14_2_1, legacyInput), S_OK);
    const ULONG before = referencesOf(legacyInput.get());

    com_ptr<IDeckLinkInput> input;
    QMDeckLinkSDKCompatibility::InputInterfaceGeneration generation{};
    {
        const FailingNothrowAllocations failing(1);
        EXPECT_EQ(QMDeckLinkAcquireInput(deckLink.get(), 0x0E020100, input, &generation), E_OUTOFMEMORY);
    }
    EXPECT_FALSE(input);
    EXPECT_EQ(generation, QMDeckLinkSDKCompatibility::InputInterfaceGeneration::none);
    EXPECT_EQ(referencesOf(legacyInput.get()), before) << "the legacy input was released";
    EXPECT_EQ(QMDeckLinkAcquireInput(deckLink.get(), 0x0E020100, input, &generation), S_OK);
}

TEST_F(QMDeckLinkOutOfMemory, ACallbackThatCannotBeInstalledLeavesNothingInstalled) {
    com_ptr<IDeckLinkOutput> output;
    ASSERT_EQ(QMDeckLinkAcquireOutput(deckLink.get(), 0x0E020100, output, nullptr), S_OK);
    auto completions = make_com_ptr<CompletionRecorder>();
    {
        const FailingNothrowAllocations failing(1);
        EXPECT_EQ(output->SetScheduledFrameCompletionCallback(completions.get()), E_OUTOFMEMORY);
    }
    EXPECT_EQ(completions->references(), 1u);
    EXPECT_EQ(output->SetScheduledFrameCompletionCallback(completions.get()), S_OK) << "back to no callback";
    EXPECT_EQ(output->SetScheduledFrameCompletionCallback(nullptr), S_OK);

    com_ptr<IDeckLinkInput> input;
    ASSERT_EQ(QMDeckLinkAcquireInput(deckLink.get(), 0x0E020100, input, nullptr), S_OK);
    auto frames = make_com_ptr<Frames>();
    {
        const FailingNothrowAllocations failing(1);
        EXPECT_EQ(input->SetCallback(frames.get()), E_OUTOFMEMORY);
    }
    EXPECT_EQ(frames->references(), 1u);
    EXPECT_EQ(input->SetCallback(frames.get()), S_OK);
    EXPECT_EQ(input->SetCallback(nullptr), S_OK);
}
