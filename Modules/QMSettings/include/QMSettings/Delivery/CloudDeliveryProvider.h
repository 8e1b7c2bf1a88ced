#pragma once
// The cloud service of a cloud delivery route. Stored by its stored name; a name outside the list
// fails the value that holds it.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMRawValueEnum.h>
#include <cstdint>
#include <string_view>

struct CloudDeliveryProviderCases {
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        dropbox,
        googleDrive,
        frameIO,
    };
};

class CloudDeliveryProvider : public QMRawValueEnum<CloudDeliveryProvider, CloudDeliveryProviderCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {
        {dropbox, "dropbox"}, {googleDrive, "googleDrive"}, {frameIO, "frameIO"}};

    // The service's name ("Dropbox", "Google Drive", "Frame.io"); service names are not translated.
    std::string_view displayName() const;
};
static_assert(CloudDeliveryProvider::hasDistinctRows());
