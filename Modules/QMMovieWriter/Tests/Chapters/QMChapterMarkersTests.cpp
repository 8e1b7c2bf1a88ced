#include <QMMovieWriter/Chapters/QMChapterTrack.h>
#include <QMMovieWriter/Writer/QMMovieWriter.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

TEST(QMChapterTrack, RefusesTimesThatAreNotFiniteOrNegative) {
    std::vector<QMChapterEntry> list;
    EXPECT_FALSE(QMChapterTrack::appendBoundedMarker(list, {std::numeric_limits<double>::quiet_NaN(), "a"}));
    EXPECT_FALSE(QMChapterTrack::appendBoundedMarker(list, {std::numeric_limits<double>::infinity(), "b"}));
    EXPECT_FALSE(QMChapterTrack::appendBoundedMarker(list, {-1, "c"}));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(QMChapterTrack::appendBoundedMarker(list, {-0.0, "zero"}));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "zero");
}

TEST(QMChapterTrack, TheNewestReplacesTheLastPastTheBound) {
    QMMovieWriter writer;
    for (int marker = 1; marker <= 600; ++marker) {
        writer.addChapterMarker(marker, "M" + std::to_string(marker));
    }
    const std::vector<QMChapterEntry> markers = writer.chapterMarkers();
    ASSERT_EQ(markers.size(), QMChapterTrack::maximumMarkers);
    EXPECT_EQ(markers[510], (QMChapterEntry{511, "M511"}));
    EXPECT_EQ(markers[511], (QMChapterEntry{600, "M600"}));
}

TEST(QMChapterTrack, PublicGrowingTakesKeepNoMarkers) {
    QMMovieWriter writer;
    writer.addChapterMarker(1, "before");
    writer.resetChapterMarkersForTake(true);
    EXPECT_TRUE(writer.chapterMarkers().empty());
    writer.addChapterMarker(2, "growing");
    writer.addChapterMarkerNow("growing now");
    EXPECT_TRUE(writer.chapterMarkers().empty());

    writer.resetChapterMarkersForTake(false);
    writer.addChapterMarker(3, "kept");
    EXPECT_EQ(writer.chapterMarkers(), (std::vector<QMChapterEntry>{{3, "kept"}}));
}

TEST(QMChapterTrack, MarkerNowBeforeAnyFrameIsAtZero) {
    QMMovieWriter writer;
    writer.addChapterMarkerNow("start");
    EXPECT_EQ(writer.chapterMarkers(), (std::vector<QMChapterEntry>{{0, "start"}}));
}

} // namespace
