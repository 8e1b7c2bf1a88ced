#include "QuickTime/QMMovieTrack.h"

#include <algorithm>

void QMMovieTrack::record(std::int64_t presentationStart, std::uint64_t offset, const QMMovieSampleRun& run) {
    const std::int64_t length = static_cast<std::int64_t>(run.count) * run.duration;
    if (segments.empty() || presentationStart != nextPresentation) {
        segments.push_back({presentationStart, mediaDuration, 0});
    }
    segments.back().duration += length;

    if (fragmentChunks.empty()) {
        fragmentDecodeStart = presentationStart;
    }
    const std::uint64_t bytes = static_cast<std::uint64_t>(run.count) * run.size;
    if (!chunks.empty() && lastDataEnd == offset) {
        chunks.back().samples += run.count;
    } else {
        chunks.push_back({offset, run.count});
    }
    if (!fragmentChunks.empty() && fragmentChunkEnd == offset) {
        auto& runs = fragmentChunks.back().runs;
        if (runs.back().size == run.size && runs.back().duration == run.duration &&
            runs.back().flags == run.flags) {
            runs.back().count += run.count;
        } else {
            runs.push_back(run);
        }
    } else {
        fragmentChunks.push_back({offset, {run}});
    }
    fragmentChunkEnd = offset + bytes;
    lastDataEnd = offset + bytes;

    if (!uniformSampleSize && sampleSizes.empty() && sampleCount == 0) {
        uniformSampleSize = run.size;
    }
    if (uniformSampleSize && *uniformSampleSize != run.size) {
        sampleSizes.assign(static_cast<std::size_t>(sampleCount), *uniformSampleSize);
        uniformSampleSize.reset();
    }
    if (!uniformSampleSize) {
        sampleSizes.insert(sampleSizes.end(), run.count, run.size);
    }
    if (!timeToSample.empty() && timeToSample.back().second == run.duration) {
        timeToSample.back().first += run.count;
    } else {
        timeToSample.emplace_back(run.count, run.duration);
    }
    if (run.flags == kQMFragmentSampleNotSync) {
        allSamplesSync = false;
    } else if (keepsSyncTable) {
        for (std::uint32_t index = 0; index < run.count; ++index) {
            syncSamples.push_back(static_cast<std::uint32_t>(sampleCount + index + 1));
        }
    }
    sampleCount += run.count;
    mediaDuration += length;
    nextPresentation = presentationStart + length;
    // Priming is not played, so it does not lengthen the track.
    presentationEnd = std::max(presentationEnd, nextPresentation - primingTicks);
}

void QMMovieTrack::clearTables() {
    sampleCount = 0;
    uniformSampleSize.reset();
    sampleSizes.clear();
    timeToSample.clear();
    chunks.clear();
    syncSamples.clear();
    allSamplesSync = true;
    segments.clear();
    lastDataEnd = 0;
    nextPresentation = 0;
    presentationEnd = 0;
    mediaDuration = 0;
    fragmentChunks.clear();
    fragmentChunkEnd = 0;
}
