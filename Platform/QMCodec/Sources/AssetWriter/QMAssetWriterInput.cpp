#include "QMAssetWriterInputState.h"

#include <QMCodec/AssetWriter/QMAssetWriterInput.h>

QMAssetWriterInput::QMAssetWriterInput(std::unique_ptr<State> state) : state_(std::move(state)) {}

QMAssetWriterInput::~QMAssetWriterInput() = default;

std::shared_ptr<QMAssetWriterInput> QMAssetWriterInput::makeVideo(QMCompressionSettings settings) {
    auto state = std::make_unique<State>();
    state->kind = Kind::encodedVideo;
    state->compression = std::move(settings);
    state->frameDuration = state->compression.frameDuration;
    return std::shared_ptr<QMAssetWriterInput>(new QMAssetWriterInput(std::move(state)));
}

std::shared_ptr<QMAssetWriterInput> QMAssetWriterInput::makePassThrough(QMFormatDescriptionRef format,
                                                                        QMMediaTime frameDuration) {
    auto state = std::make_unique<State>();
    state->kind = Kind::passThrough;
    state->format = std::move(format);
    state->frameDuration = frameDuration;
    return std::shared_ptr<QMAssetWriterInput>(new QMAssetWriterInput(std::move(state)));
}

std::shared_ptr<QMAssetWriterInput> QMAssetWriterInput::makeAudio(QMAssetWriterAudioSettings settings) {
    auto state = std::make_unique<State>();
    state->kind = Kind::audio;
    state->audio = std::move(settings);
    return std::shared_ptr<QMAssetWriterInput>(new QMAssetWriterInput(std::move(state)));
}

std::shared_ptr<QMAssetWriterInput> QMAssetWriterInput::makeTimecode(QMFormatDescriptionRef format) {
    auto state = std::make_unique<State>();
    state->kind = Kind::timecode;
    state->format = std::move(format);
    if (state->format && state->format->timecode() != nullptr) {
        state->frameDuration = state->format->timecode()->frameDuration;
    }
    return std::shared_ptr<QMAssetWriterInput>(new QMAssetWriterInput(std::move(state)));
}

QMAssetWriterInput::Kind QMAssetWriterInput::kind() const {
    return state_->kind;
}

QMMediaType QMAssetWriterInput::mediaType() const {
    switch (state_->kind) {
    case Kind::encodedVideo:
        return QMMediaType::video;
    case Kind::audio:
        return QMMediaType::audio;
    case Kind::timecode:
        return QMMediaType::timecode;
    case Kind::passThrough:
        break;
    }
    return state_->format ? state_->format->mediaType() : QMMediaType::video;
}

void QMAssetWriterInput::setMediaDataLocation(QMAssetWriterMediaDataLocation location) {
    state_->location = location;
}
QMAssetWriterMediaDataLocation QMAssetWriterInput::mediaDataLocation() const {
    return state_->location;
}
void QMAssetWriterInput::setLanguageCode(std::string code) {
    state_->language = std::move(code);
}
const std::string& QMAssetWriterInput::languageCode() const {
    return state_->language;
}
void QMAssetWriterInput::setExtendedLanguageTag(std::string tag) {
    state_->extendedLanguage = std::move(tag);
}
const std::string& QMAssetWriterInput::extendedLanguageTag() const {
    return state_->extendedLanguage;
}
void QMAssetWriterInput::setMetadata(std::vector<QMMovieMetadataItem> items) {
    state_->metadata = std::move(items);
}
const std::vector<QMMovieMetadataItem>& QMAssetWriterInput::metadata() const {
    return state_->metadata;
}
void QMAssetWriterInput::setName(std::string name) {
    state_->name = std::move(name);
}
void QMAssetWriterInput::setReadinessHandler(std::function<void(bool ready)> handler) {
    std::lock_guard guard(state_->notifyLock);
    state_->readinessHandler = std::move(handler);
}

bool QMAssetWriterInput::isReadyForMoreMediaData() const {
    const auto writer = state_->writer.lock();
    return writer && writer->isReady(state_->index);
}

bool QMAssetWriterInput::append(const QMSampleBuffer& samples) {
    const auto writer = state_->writer.lock();
    return writer && writer->append(state_->index, samples);
}

void QMAssetWriterInput::markAsFinished() {
    state_->finished = true;
    if (const auto writer = state_->writer.lock()) {
        writer->inputFinished(state_->index);
    }
}
