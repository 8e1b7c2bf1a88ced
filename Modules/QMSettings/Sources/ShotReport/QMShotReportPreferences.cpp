#include "ShotReport/ShotReportJSON.h"

#include <QMFoundation/QMPreferences.h>
#include <QMFoundation/QMUserDefaults.h>
#include <QMSettings/ShotReport/QMShotReportPreferences.h>
#include <algorithm>
#include <string>

namespace {

// The columns of a JSON array of raw values; none when it is no array or names anything else.
std::optional<std::vector<QMShotReportColumn>> columnsOf(const QMJSON* array) {
    if (array == nullptr || !array->is_array()) {
        return std::nullopt;
    }
    std::vector<QMShotReportColumn> columns;
    columns.reserve(array->size());
    for (const QMJSON& element : *array) {
        if (!element.is_string()) {
            return std::nullopt;
        }
        const auto column = QMShotReportColumn::fromRawValue(element.get_ref<const std::string&>());
        if (!column) {
            return std::nullopt;
        }
        columns.push_back(*column);
    }
    return columns;
}

} // namespace

std::unordered_set<QMShotReportColumn> QMShotReportPreferences::producerless() {
    return {QMShotReportColumn::sensorMode, QMShotReportColumn::codec};
}

std::vector<QMShotReportColumn> QMShotReportPreferences::defaultOrder() {
    const auto all = QMShotReportColumn::allCases();
    return {all.begin(), all.end()};
}

std::vector<QMShotReportColumn> QMShotReportPreferences::visible() const {
    std::vector<QMShotReportColumn> candidates = order;
    const auto all = QMShotReportColumn::allCases();
    candidates.insert(candidates.end(), all.begin(), all.end());

    std::unordered_set<QMShotReportColumn> seen;
    std::vector<QMShotReportColumn> shown;
    for (QMShotReportColumn column : candidates) {
        if (!seen.insert(column).second || hidden.contains(column)) {
            continue;
        }
        shown.push_back(column);
    }
    return shown;
}

QMJSON SettingsJSONCoding<QMShotReportPreferences>::encode(const QMShotReportPreferences& self) {
    QMJSON orderArray = QMJSON::array();
    for (QMShotReportColumn column : self.order) {
        orderArray.push_back(std::string(column.rawValue()));
    }
    QMJSON hiddenArray = QMJSON::array();
    for (QMShotReportColumn column : QMShotReportColumn::allCases()) {
        if (self.hidden.contains(column)) {
            hiddenArray.push_back(std::string(column.rawValue()));
        }
    }
    QMJSON json = QMJSON::object();
    json["order"] = std::move(orderArray);
    json["hidden"] = std::move(hiddenArray);
    return json;
}

std::optional<QMShotReportPreferences>
SettingsJSONCoding<QMShotReportPreferences>::decode(const QMJSON& json) {
    auto orderColumns = columnsOf(qm_settings_json::member(json, "order"));
    auto hiddenColumns = columnsOf(qm_settings_json::member(json, "hidden"));
    if (!orderColumns || !hiddenColumns) {
        return std::nullopt;
    }
    QMShotReportPreferences preferences;
    preferences.order = std::move(*orderColumns);
    preferences.hidden = {hiddenColumns->begin(), hiddenColumns->end()};
    return preferences;
}

QMShotReportPreferences QMShotReportPreferences::load() {
    return load(*QMPreferences::current());
}

QMShotReportPreferences QMShotReportPreferences::load(const QMUserDefaults& defaults) {
    const auto data = defaults.dataForKey(userDefaultsKey);
    if (!data) {
        return {};
    }
    const std::string_view text(reinterpret_cast<const char*>(data->data()), data->size());
    const auto json = qm_settings_json::parse(text);
    if (!json) {
        return {};
    }
    return fromJSON<QMShotReportPreferences>(*json).value_or(QMShotReportPreferences{});
}

void QMShotReportPreferences::save() const {
    save(*QMPreferences::current());
}

void QMShotReportPreferences::save(QMUserDefaults& defaults) const {
    // Column raw values are ASCII, so the text is never refused.
    if (const auto text = qm_settings_json::dumpCompact(toJSON(*this))) {
        defaults.setData(std::vector<std::uint8_t>(text->begin(), text->end()), userDefaultsKey);
    }
}
