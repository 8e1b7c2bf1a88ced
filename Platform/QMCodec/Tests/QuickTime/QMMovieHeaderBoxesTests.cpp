// The complete movie's header past 32 bits: chunk offsets beyond 4 GiB take 'co64', and
// durations beyond 32 bits take the 64-bit header and edit list forms.

#include "QMMovieReadBack.h"
#include "QMMovieTestTakes.h"
#include "QuickTime/QMMovieHeaderBoxes.h"

#include <gtest/gtest.h>

namespace {

using namespace qm_movie_test;

TEST(QMMovieHeaderBoxesTests, OffsetsAndDurationsBeyondThirtyTwoBitsTakeTheWideForms) {
    QMMovieTrack track;
    track.id = 1;
    track.kind = QMMovieTrackKind::video;
    track.keepsSyncTable = true;
    track.settings.format = syntheticProResFormat();
    track.sampleEntryType = kQMVideoCodecProRes422HQ;
    track.timescale = 30000;
    const std::uint64_t beyond = (std::uint64_t{1} << 32) + 4096;
    // Two frames in one chunk past 4 GiB, then a frame whose duration alone passes 32 bits.
    track.record(0, beyond, QMMovieSampleRun{2, 1000, 1001, kQMFragmentSampleSync});
    track.record(2002, beyond + 5000, QMMovieSampleRun{1, 1000, 0xFFFFFFF0U, kQMFragmentSampleSync});
    std::vector<QMMovieTrack> tracks{track};
    std::vector<QMMovieMetadataItem> metadata;
    const std::vector<std::uint8_t> movie = QMBuildMovieBox({30000, 0, &tracks, &metadata, true});

    const Box root{fourCC("root"), 0, 0, movie.size()};
    const auto moov = findBox(movie, root, "moov");
    ASSERT_TRUE(moov);
    const auto chunks = findBox(movie, *moov, "trak/mdia/minf/stbl/co64");
    ASSERT_TRUE(chunks);
    EXPECT_FALSE(findBox(movie, *moov, "trak/mdia/minf/stbl/stco"));
    ASSERT_EQ(bigEndian32(movie, chunks->payloadStart + 4), 2U);
    const auto offsetAt = [&](std::uint64_t at) {
        return (static_cast<std::uint64_t>(bigEndian32(movie, at)) << 32) | bigEndian32(movie, at + 4);
    };
    EXPECT_EQ(offsetAt(chunks->payloadStart + 8), beyond);
    EXPECT_EQ(offsetAt(chunks->payloadStart + 16), beyond + 5000);

    const auto header = findBox(movie, *moov, "mvhd");
    ASSERT_TRUE(header);
    EXPECT_EQ(movie[header->payloadStart], 1) << "64-bit movie header";
    EXPECT_EQ(offsetAt(header->payloadStart + 24), 2002 + 0xFFFFFFF0ULL);
    const auto edits = findBox(movie, *moov, "trak/edts/elst");
    ASSERT_TRUE(edits);
    EXPECT_EQ(movie[edits->payloadStart], 1) << "64-bit edit list";
    EXPECT_EQ(offsetAt(edits->payloadStart + 8), 2002 + 0xFFFFFFF0ULL);
    EXPECT_EQ(offsetAt(edits->payloadStart + 16), 0U);
}

} // namespace
