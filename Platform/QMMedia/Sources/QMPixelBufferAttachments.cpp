#include <QMMedia/QMPixelBuffer.h>

void QMPixelBuffer::setAttachment(std::string_view key, QMAttachmentValue value, QMAttachmentMode mode) {
    std::lock_guard lock(attachmentLock_);
    attachments_.insert_or_assign(std::string(key), QMAttachment{std::move(value), mode});
}

std::optional<QMAttachment> QMPixelBuffer::attachment(std::string_view key) const {
    std::lock_guard lock(attachmentLock_);
    const auto found = attachments_.find(key);
    if (found == attachments_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void QMPixelBuffer::removeAttachment(std::string_view key) {
    std::lock_guard lock(attachmentLock_);
    const auto found = attachments_.find(key);
    if (found != attachments_.end()) {
        attachments_.erase(found);
    }
}

void QMPixelBuffer::removeAllAttachments() {
    std::lock_guard lock(attachmentLock_);
    attachments_.clear();
}

QMAttachmentDictionary QMPixelBuffer::attachments(QMAttachmentMode mode) const {
    QMAttachmentDictionary selected;
    std::lock_guard lock(attachmentLock_);
    for (const auto& [key, attachment] : attachments_) {
        if (attachment.mode == mode) {
            selected.emplace(key, attachment.value);
        }
    }
    return selected;
}

void QMPixelBuffer::setAttachments(const QMAttachmentDictionary& attachments, QMAttachmentMode mode) {
    std::lock_guard lock(attachmentLock_);
    for (const auto& [key, value] : attachments) {
        attachments_.insert_or_assign(key, QMAttachment{value, mode});
    }
}

void QMPixelBuffer::propagateAttachments(QMPixelBuffer& destination) const {
    if (&destination == this) {
        return;
    }
    // Copy first and set afterwards, so the two buffers' locks are never held together.
    destination.setAttachments(attachments(QMAttachmentMode::shouldPropagate),
                               QMAttachmentMode::shouldPropagate);
}
