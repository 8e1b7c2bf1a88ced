#pragma once
// The ASC CDL grade fields that a source and a take's shot information carry under the same names,
// listed once. Each row is FIELD(type, name, initial...): the records declare the fields as direct
// members with QM_RECORD_FIELD_DECLARATION (so that designated initialisers still name them) and drive
// their equality, hashing and JSON members from forEachCDLGradeField; the names are also the JSON
// member names. Each record keeps its own processing style and "applied to the recording" field
// beside the list, since their types and meanings differ.
//
// cdlEnabled: whether the CDL is applied. Slope, offset, power and lift per channel (red, green,
// blue; three entries as the system writes them, any length is kept). cdlAmount: how much of the
// CDL is applied, 1 is all of it.
// Pure declarations and templates; the records say who owns them and on which thread.

#include <QMSettings/Shared/RecordFieldList.h>
#include <vector>

#define QM_CDL_GRADE_FIELDS(FIELD)                                                                           \
    FIELD(bool, cdlEnabled, false)                                                                           \
    FIELD(std::vector<double>, cdlSlope, 1.0, 1.0, 1.0)                                                      \
    FIELD(std::vector<double>, cdlOffset, 0.0, 0.0, 0.0)                                                     \
    FIELD(std::vector<double>, cdlPower, 1.0, 1.0, 1.0)                                                      \
    FIELD(std::vector<double>, cdlLift, 0.0, 0.0, 0.0)                                                       \
    FIELD(double, cdlSaturation, 1.0)                                                                        \
    FIELD(double, cdlAmount, 1.0)

// Visits the listed fields of a record that declares them, in list order, as visit(name, member);
// `Record` may be const.
template <class Record, class Visit> void forEachCDLGradeField(Record& record, Visit&& visit) {
    QM_CDL_GRADE_FIELDS(QM_RECORD_FIELD_VISIT)
}
