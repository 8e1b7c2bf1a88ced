#pragma once
// The record of one recorded take file: which input recorded it, to which destination and path,
// when and for how long, under which slate values, with its chapter markers, keywords, multicam
// grouping, the shot information captured with it, and the operator's judgement of the take.
//
// The recent-clip store, the shot library (records and write spool) and the NLE delivery publication
// journal all store this record in the one JSON form below, so a record written by one store reads
// in any other. Identity, input, destination and recording times are fixed at creation (accessors);
// the file path, slate values and judgement can be changed afterwards (public fields).
//
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <QMFoundationKit/QMDate.h>
#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/Shared/SettingsJSONCoding.h>
#include <QMSettings/ShotReport/ShotInfo.h>
#include <QMSettings/Take/ChapterMarker.h>
#include <QMSettings/Take/ClipRecordCodingError.h>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RecordedClip {
public:
    // The 24 values every creation gives, in creation order. The five judgement and slate extras
    // (omittedDestinations, episode, isRehearsal, isCircled, rating) start absent.
    struct CreationValues {
        QMUUID id{};
        std::int64_t sourceID = 0;
        std::string sourceName{};
        std::string cameraLabel{};
        QMUUID destinationID{};
        std::string destinationName{};
        std::string filePath{};
        QMDate startedAt{};
        QMDate endedAt{};
        double durationSeconds = 0;
        std::string scene{};
        std::string shot{};
        std::int64_t take = 0;
        std::string reel{};
        std::vector<ChapterMarker> chapterMarkers{};
        std::string presetName{};
        std::int64_t fileSizeBytes = 0;
        std::vector<std::string> keywords{};
        bool isTestClip = false;
        std::optional<QMUUID> multicamGroupID{};
        std::optional<std::int64_t> multicamAngleIndex{};
        std::optional<ShotInfo> shotInfo{};
        std::optional<QMUUID> logicalTakeID{};
        std::optional<QMUUID> mediaID{};
    };

    // Stores the values unchanged, except that a duration that is not greater than 0 (0, negative or
    // not a number) is replaced by endedAt minus startedAt, which may itself be negative.
    explicit RecordedClip(CreationValues values);

    // --- Fixed at creation ---
    const QMUUID& id() const { return id_; }
    // The recording input's runtime identifier.
    std::int64_t sourceID() const { return sourceID_; }
    const std::string& sourceName() const { return sourceName_; }
    const std::string& cameraLabel() const { return cameraLabel_; }
    const QMUUID& destinationID() const { return destinationID_; }
    const std::string& destinationName() const { return destinationName_; }
    QMDate startedAt() const { return startedAt_; }
    QMDate endedAt() const { return endedAt_; }

    friend struct SettingsJSONCoding<RecordedClip>;

private:
    QMUUID id_;
    std::int64_t sourceID_ = 0;
    std::string sourceName_;
    std::string cameraLabel_;
    QMUUID destinationID_;
    std::string destinationName_;

public:
    // --- Changeable (a file can be renamed or relinked, slate values corrected, the take rated) ---
    std::string filePath;

private:
    QMDate startedAt_;
    QMDate endedAt_;

public:
    double durationSeconds = 0;
    std::string scene;
    std::string shot;
    std::int64_t take = 0;
    std::string reel;
    std::vector<ChapterMarker> chapterMarkers;
    // Display name of the codec preset the file was written with.
    std::string presetName;
    std::int64_t fileSizeBytes = 0;
    std::vector<std::string> keywords;
    bool isTestClip = false;
    // Shared by the takes recorded together on several inputs.
    std::optional<QMUUID> multicamGroupID;
    std::optional<std::int64_t> multicamAngleIndex;
    std::optional<ShotInfo> shotInfo;
    // Present when the take was not written to every destination configured for its input.
    std::optional<std::string> omittedDestinations;
    std::optional<std::string> episode;
    std::optional<bool> isRehearsal;
    std::optional<bool> isCircled;
    // Any value; no range is enforced.
    std::optional<std::int64_t> rating;
    // Shared by the media files of one logical take (the pieces of an auto-split take).
    std::optional<QMUUID> logicalTakeID;
    // Identity of the media file, distinct from the record's id.
    std::optional<QMUUID> mediaID;

    friend bool operator==(const RecordedClip&, const RecordedClip&) = default;

private:
    struct Decoded {};
    explicit RecordedClip(Decoded) {}
};

template <> struct std::hash<RecordedClip> {
    std::size_t operator()(const RecordedClip& clip) const noexcept;
};
