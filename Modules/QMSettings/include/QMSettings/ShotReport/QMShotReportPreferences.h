#pragma once
// The operator's choice of shot report columns: their order and which are hidden, kept across
// launches in user defaults under "qm.shotReport.columns.v1". The report writers and the report
// sheet's column editor read the visible columns from here and save edits back; restoring the
// default columns is a save of a default value.
//
// Stored form: a data value holding the UTF-8 text of one compact JSON object,
// {"order": [raw values, in order], "hidden": [raw values, a set]}. Both keys are required; a raw
// value that is no column makes the whole value unreadable, and an unreadable value loads as the
// defaults without being reported or rewritten. Other keys are ignored.
//
// A plain value; visible() and the JSON form may be used on any thread. load() and save() reach
// the user-defaults store, which may be used from any thread.

#include <QMSettings/ShotReport/QMShotReportColumn.h>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

class QMUserDefaults;

struct QMShotReportPreferences {
    static constexpr std::string_view userDefaultsKey = "qm.shotReport.columns.v1";

    // The columns no part of the system produces values for: sensorMode and codec. Hidden by
    // default; the report writers mark their cells unavailable rather than leaving them empty.
    static std::unordered_set<QMShotReportColumn> producerless();

    // The operator's column order; may lack columns and may repeat one.
    std::vector<QMShotReportColumn> order = defaultOrder();
    std::unordered_set<QMShotReportColumn> hidden = producerless();

    // The columns to show, each once: first those of `order` in their order, then the columns
    // `order` lacks in table order, leaving out the hidden ones.
    std::vector<QMShotReportColumn> visible() const;

    // The stored preferences of the process's user defaults (QMPreferences), or the defaults.
    static QMShotReportPreferences load();
    static QMShotReportPreferences load(const QMUserDefaults& defaults);
    // Stores this value in the process's user defaults, replacing what was there.
    void save() const;
    void save(QMUserDefaults& defaults) const;

    // Equal when the orders are equal as lists and the hidden columns as sets.
    friend bool operator==(const QMShotReportPreferences&, const QMShotReportPreferences&) = default;

private:
    static std::vector<QMShotReportColumn> defaultOrder();
};
