#include "LUT/Cube/LUTCubeTestTexts.h"

#include <QMColorProcessing/Preview/PreviewLUTCache.h>
#include <QMTestSupport/QMTemporaryFolder.h>
#include <QMTestSupportGPU/QMTestGPUDevice.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Texture = PreviewLUTCache::Texture;

// Hang guard for tests that wait on other threads; never a measure of speed.
constexpr auto hangGuard = std::chrono::seconds(30);

// A 3-point LUT whose entries are not the identity, with a title.
std::string gradedCube(const std::string& title, float gain) {
    std::string text = "TITLE \"" + title + "\"\nLUT_3D_SIZE 3\n";
    for (int b = 0; b < 3; ++b) {
        for (int g = 0; g < 3; ++g) {
            for (int r = 0; r < 3; ++r) {
                text += std::to_string(r * 0.5f * gain) + " " + std::to_string(g * 0.5f) + " " +
                        std::to_string(b * 0.5f * gain * gain) + "\n";
            }
        }
    }
    return text;
}

class PreviewLUTCacheTest : public testing::Test {
protected:
    // Writes the file in place (same inode).
    fs::path write(const std::string& name, const std::string& bytes) {
        const auto path = folder_ / name;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    }
    // Replaces the file by a new one (new inode), as an editor's save does.
    fs::path replace(const std::string& name, const std::string& bytes) {
        const auto temporary = write("." + name + ".tmp", bytes);
        const auto path = folder_ / name;
        fs::rename(temporary, path);
        return path;
    }

    // A cache that counts file reads and textures made.
    PreviewLUTCache::Options countingOptions() {
        PreviewLUTCache::Options options;
        options.willRead = [this](const fs::path&) { ++reads_; };
        options.makeTexture = [this](const LUT3D& lut, const QMGPUDevice& device) {
            ++made_;
            return PreviewLUTCache::makeTexture(lut, device);
        };
        return options;
    }

    qm_test::TemporaryFolder temporary_{"preview-lut-cache"};
    const fs::path folder_ = temporary_.path();
    std::atomic<int> reads_{0};
    std::atomic<int> made_{0};
};

TEST_F(PreviewLUTCacheTest, TheTextureHoldsTheLattice) {
    QM_GPU_DEVICE_OR_SKIP(device);
    PreviewLUTCache cache(countingOptions());
    const auto url = write("graded.cube", gradedCube("Graded", 0.9f));
    const Texture texture = cache.texture(url, *device);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->type(), QMGPUTextureType::texture3D);
    EXPECT_EQ(texture->format(), QMGPUTextureFormat::rgba32f);
    EXPECT_EQ(texture->width(), 3u);
    EXPECT_EQ(texture->height(), 3u);
    EXPECT_EQ(texture->depth(), 3u);
    EXPECT_TRUE(texture->belongsTo(*device));
    const auto lut = LUT3D::parse(gradedCube("Graded", 0.9f));
    ASSERT_TRUE(lut);
    std::vector<float> texels(lut->rgbaFloat32().size());
    ASSERT_TRUE(texture->readback(std::as_writable_bytes(std::span(texels))));
    EXPECT_EQ(texels, lut->rgbaFloat32());
    EXPECT_EQ(cache.metadata(url), (PreviewLUTCache::Metadata{3, std::string("Graded")}));
}

TEST_F(PreviewLUTCacheTest, ConcurrentRequestsShareOneLoadAndOneTexture) {
    QM_GPU_DEVICE_OR_SKIP(device);
    constexpr int threadCount = 8;
    std::atomic<int> arrived{0};
    PreviewLUTCache::Options options = countingOptions();
    const auto counting = options.makeTexture;
    // The loader holds on until every thread has at least set off, so most of them meet the flight.
    options.makeTexture = [&](const LUT3D& lut, const QMGPUDevice& onDevice) {
        const auto deadline = std::chrono::steady_clock::now() + hangGuard;
        while (arrived.load() < threadCount && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
        return counting(lut, onDevice);
    };
    PreviewLUTCache cache(options);
    const auto url = write("shared.cube", gradedCube("Shared", 1.0f));
    std::vector<Texture> results(threadCount);
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount; ++i) {
        threads.emplace_back([&, i] {
            ++arrived;
            results[static_cast<std::size_t>(i)] = cache.texture(url, *device);
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    ASSERT_TRUE(results[0]);
    for (const Texture& result : results) {
        EXPECT_EQ(result, results[0]);
    }
    EXPECT_EQ(reads_.load(), 1);
    EXPECT_EQ(made_.load(), 1);
    EXPECT_EQ(cache.entryCount(), 1u);
}

TEST_F(PreviewLUTCacheTest, AnUnchangedFileIsReadOnce) {
    QM_GPU_DEVICE_OR_SKIP(device);
    PreviewLUTCache cache(countingOptions());
    const auto url = write("a.cube", gradedCube("A", 1.0f));
    const Texture first = cache.texture(url, *device);
    ASSERT_TRUE(first);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cache.texture(url, *device), first);
    }
    EXPECT_EQ(reads_.load(), 1);
    EXPECT_EQ(made_.load(), 1);
}

TEST_F(PreviewLUTCacheTest, EachGPUHasItsOwnTexture) {
    QM_GPU_DEVICE_OR_SKIP(device);
    auto second = QMGPUDevice::create();
    ASSERT_TRUE(second) << second.error().message;
    PreviewLUTCache cache(countingOptions());
    const auto url = write("a.cube", gradedCube("Two GPUs", 1.0f));
    const Texture onFirst = cache.texture(url, *device);
    const Texture onSecond = cache.texture(url, *second.value());
    ASSERT_TRUE(onFirst);
    ASSERT_TRUE(onSecond);
    EXPECT_NE(onFirst, onSecond);
    EXPECT_TRUE(onSecond->belongsTo(*second.value()));
    EXPECT_EQ(reads_.load(), 2);
    EXPECT_EQ(cache.entryCount(), 2u);
    EXPECT_EQ(cache.metadata(url), (PreviewLUTCache::Metadata{3, std::string("Two GPUs")}));
    EXPECT_EQ(cache.metadata(folder_ / "other.cube"), std::nullopt);
}

TEST_F(PreviewLUTCacheTest, AChangedFileIsReloadedOnEveryGPU) {
    QM_GPU_DEVICE_OR_SKIP(device);
    auto second = QMGPUDevice::create();
    ASSERT_TRUE(second) << second.error().message;
    PreviewLUTCache cache(countingOptions());
    auto url = write("look.cube", gradedCube("Old", 1.0f));
    const Texture oldFirst = cache.texture(url, *device);
    ASSERT_TRUE(cache.texture(url, *second.value()));
    ASSERT_EQ(cache.entryCount(), 2u);

    // Replaced by a new file: the request on the first GPU drops both old entries.
    url = replace("look.cube", gradedCube("New", 0.5f));
    const Texture newFirst = cache.texture(url, *device);
    ASSERT_TRUE(newFirst);
    EXPECT_NE(newFirst, oldFirst);
    EXPECT_EQ(cache.entryCount(), 1u);
    EXPECT_EQ(cache.metadata(url), (PreviewLUTCache::Metadata{3, std::string("New")}));
    ASSERT_TRUE(cache.texture(url, *second.value()));
    EXPECT_EQ(reads_.load(), 4);

    // Touched: same bytes, a new modification time.
    fs::last_write_time(url, fs::last_write_time(url) + std::chrono::seconds(5));
    const Texture touched = cache.texture(url, *device);
    ASSERT_TRUE(touched);
    EXPECT_NE(touched, newFirst);
    EXPECT_EQ(reads_.load(), 5);

    // Rewritten in place with another size.
    write("look.cube", gradedCube("Rewritten", 0.25f) + "\n");
    ASSERT_TRUE(cache.texture(url, *device));
    EXPECT_EQ(cache.metadata(url), (PreviewLUTCache::Metadata{3, std::string("Rewritten")}));
    EXPECT_EQ(reads_.load(), 6);
}

TEST_F(PreviewLUTCacheTest, AFileChangingDuringTheLoadGivesNoneThenLoadsWhenSettled) {
    QM_GPU_DEVICE_OR_SKIP(device);
    const auto url = write("moving.cube", gradedCube("Moving", 1.0f));
    struct Case {
        const char* name;
        bool changeBeforeRead;
    };
    for (const Case c :
         {Case{"between examination and read", true}, Case{"between read and re-examination", false}}) {
        bool changed = false;
        auto change = [&] {
            if (!changed) {
                changed = true;
                write("moving.cube", gradedCube(c.name, 0.75f) + "\n\n");
            }
        };
        PreviewLUTCache::Options options = countingOptions();
        const auto countRead = options.willRead;
        const auto makeCounted = options.makeTexture;
        options.willRead = [&](const fs::path& path) {
            countRead(path);
            if (c.changeBeforeRead) {
                change();
            }
        };
        options.makeTexture = [&](const LUT3D& lut, const QMGPUDevice& onDevice) {
            if (!c.changeBeforeRead) {
                change();
            }
            return makeCounted(lut, onDevice);
        };
        PreviewLUTCache cache(options);
        EXPECT_FALSE(cache.texture(url, *device)) << c.name;
        EXPECT_EQ(cache.entryCount(), 0u) << c.name;
        const Texture settled = cache.texture(url, *device);
        EXPECT_TRUE(settled) << c.name;
        EXPECT_EQ(cache.metadata(url), (PreviewLUTCache::Metadata{3, std::string(c.name)})) << c.name;
    }
}

TEST_F(PreviewLUTCacheTest, FilesThatCannotBeUsedGiveNone) {
    QM_GPU_DEVICE_OR_SKIP(device);
    PreviewLUTCache cache(countingOptions());
    const auto target = write("target.cube", gradedCube("Target", 1.0f));
    fs::create_symlink(target, folder_ / "link.cube");
    const auto linked = write("linked.cube", gradedCube("Linked", 1.0f));
    fs::create_hard_link(linked, folder_ / "second-link.cube");
    const auto oversized = write("big.cube", "");
    fs::resize_file(oversized, static_cast<std::uintmax_t>(LUT3D::maximumFileBytes) + 1);
    fs::create_directories(folder_ / "folder.cube");
    for (const fs::path& path :
         {folder_ / "link.cube", linked, oversized, folder_ / "missing.cube", folder_ / "folder.cube"}) {
        EXPECT_FALSE(cache.texture(path, *device)) << path;
        EXPECT_FALSE(PreviewLUTCache::fileIdentity(path)) << path;
    }
    EXPECT_EQ(reads_.load(), 0) << "refused before reading";

    std::string notUTF8 = gradedCube("Bad", 1.0f);
    notUTF8[8] = static_cast<char>(0xC3);
    notUTF8[9] = static_cast<char>(0x28);
    EXPECT_FALSE(cache.texture(write("latin.cube", notUTF8), *device));
    EXPECT_FALSE(cache.texture(write("malformed.cube", "LUT_3D_SIZE 2\n0 0 0\n"), *device));
    EXPECT_EQ(reads_.load(), 2);
    EXPECT_EQ(made_.load(), 0);
    EXPECT_EQ(cache.entryCount(), 0u);
    // The target itself is fine.
    EXPECT_TRUE(cache.texture(target, *device));
}

TEST_F(PreviewLUTCacheTest, AFailedLoadLeavesNothingBehind) {
    QM_GPU_DEVICE_OR_SKIP(device);
    bool refuse = true;
    PreviewLUTCache::Options options = countingOptions();
    const auto makeCounted = options.makeTexture;
    options.makeTexture = [&](const LUT3D& lut, const QMGPUDevice& onDevice) -> Texture {
        if (refuse) {
            return nullptr;
        }
        return makeCounted(lut, onDevice);
    };
    PreviewLUTCache cache(options);
    const auto url = write("a.cube", gradedCube("A", 1.0f));
    EXPECT_FALSE(cache.texture(url, *device));
    EXPECT_EQ(cache.entryCount(), 0u);
    EXPECT_FALSE(cache.metadata(url));
    refuse = false;
    EXPECT_TRUE(cache.texture(url, *device));
    EXPECT_EQ(reads_.load(), 2);
}

TEST_F(PreviewLUTCacheTest, TheLeastRecentlyUsedEntryLeavesFirst) {
    QM_GPU_DEVICE_OR_SKIP(device);
    PreviewLUTCache cache(countingOptions());
    std::vector<fs::path> urls;
    for (int i = 0; i < 17; ++i) {
        urls.push_back(write("lut" + std::to_string(i) + ".cube", identityCubeText(2, 8)));
    }
    for (int i = 0; i < 16; ++i) {
        ASSERT_TRUE(cache.texture(urls[static_cast<std::size_t>(i)], *device));
    }
    ASSERT_TRUE(cache.texture(urls[0], *device)); // reused just before: survives
    EXPECT_EQ(reads_.load(), 16);
    ASSERT_TRUE(cache.texture(urls[16], *device));
    EXPECT_EQ(cache.entryCount(), PreviewLUTCache::maxEntries);
    EXPECT_EQ(reads_.load(), 17);
    EXPECT_TRUE(cache.metadata(urls[0]));
    EXPECT_FALSE(cache.metadata(urls[1])) << "the least recently used entry left";
    ASSERT_TRUE(cache.texture(urls[0], *device));
    EXPECT_EQ(reads_.load(), 17);
    ASSERT_TRUE(cache.texture(urls[1], *device));
    EXPECT_EQ(reads_.load(), 18);
}

TEST_F(PreviewLUTCacheTest, AnOlderOverlappingLoadOfAReplacedFileIsStale) {
    QM_GPU_DEVICE_OR_SKIP(device);
    auto second = QMGPUDevice::create();
    ASSERT_TRUE(second) << second.error().message;
    std::mutex gate;
    std::condition_variable signal;
    bool firstEntered = false, release = false;
    PreviewLUTCache::Options options = countingOptions();
    const auto makeCounted = options.makeTexture;
    const std::uint64_t heldDevice = device->registryID();
    options.makeTexture = [&](const LUT3D& lut, const QMGPUDevice& onDevice) {
        if (onDevice.registryID() == heldDevice) {
            std::unique_lock guard(gate);
            firstEntered = true;
            signal.notify_all();
            signal.wait_for(guard, hangGuard, [&] { return release; });
        }
        return makeCounted(lut, onDevice);
    };
    PreviewLUTCache cache(options);
    const auto url = write("look.cube", gradedCube("Old", 1.0f));
    Texture older;
    std::thread first([&] { older = cache.texture(url, *device); });
    {
        std::unique_lock guard(gate);
        ASSERT_TRUE(signal.wait_for(guard, hangGuard, [&] { return firstEntered; }));
    }
    // While the first load holds its texture, the file is replaced and a newer load publishes.
    replace("look.cube", gradedCube("New", 0.5f));
    const Texture newer = cache.texture(url, *second.value());
    {
        const std::lock_guard guard(gate);
        release = true;
    }
    signal.notify_all();
    first.join();
    EXPECT_TRUE(newer);
    EXPECT_FALSE(older) << "a load that read the old file never publishes";
    EXPECT_EQ(cache.entryCount(), 1u);
    EXPECT_EQ(cache.metadata(url), (PreviewLUTCache::Metadata{3, std::string("New")}));
}

TEST_F(PreviewLUTCacheTest, IdentityTexturesAreMadeOncePerGPU) {
    QM_GPU_DEVICE_OR_SKIP(device);
    auto second = QMGPUDevice::create();
    ASSERT_TRUE(second) << second.error().message;
    PreviewLUTCache cache(countingOptions());
    const Texture identity = cache.identityTexture(*device);
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->width(), 2u);
    EXPECT_EQ(identity->depth(), 2u);
    std::vector<float> texels(32);
    ASSERT_TRUE(identity->readback(std::as_writable_bytes(std::span(texels))));
    EXPECT_EQ(texels, LUT3D::identity().rgbaFloat32());
    EXPECT_EQ(cache.identityTexture(*device), identity);
    const Texture other = cache.identityTexture(*second.value());
    ASSERT_TRUE(other);
    EXPECT_NE(other, identity);
    EXPECT_EQ(made_.load(), 2);
    cache.clear();
    const Texture remade = cache.identityTexture(*device);
    ASSERT_TRUE(remade);
    EXPECT_NE(remade, identity);
    EXPECT_EQ(made_.load(), 3);
}

TEST_F(PreviewLUTCacheTest, ClearEmptiesTheEntries) {
    QM_GPU_DEVICE_OR_SKIP(device);
    PreviewLUTCache cache(countingOptions());
    const auto url = write("a.cube", gradedCube("A", 1.0f));
    const Texture before = cache.texture(url, *device);
    ASSERT_TRUE(before);
    cache.clear();
    EXPECT_EQ(cache.entryCount(), 0u);
    EXPECT_FALSE(cache.metadata(url));
    const Texture after = cache.texture(url, *device);
    ASSERT_TRUE(after);
    EXPECT_NE(after, before);
    EXPECT_EQ(reads_.load(), 2);
    EXPECT_EQ(&PreviewLUTCache::shared(), &PreviewLUTCache::shared());
}

TEST(PreviewLUTCacheKey, EqualityAndHashCoverURLAndDevice) {
    const PreviewLUTCacheKey a{"/tmp/a.cube", 1};
    EXPECT_EQ(a, (PreviewLUTCacheKey{"/tmp/a.cube", 1}));
    EXPECT_NE(a, (PreviewLUTCacheKey{"/tmp/a.cube", 2}));
    EXPECT_NE(a, (PreviewLUTCacheKey{"/tmp/b.cube", 1}));
    EXPECT_EQ(std::hash<PreviewLUTCacheKey>{}(a),
              std::hash<PreviewLUTCacheKey>{}(PreviewLUTCacheKey{"/tmp/a.cube", 1}));
}

} // namespace
