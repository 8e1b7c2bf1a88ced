#ifndef QM_CORE_REPORT_H
#define QM_CORE_REPORT_H

#include <RulesCore/qm_core_export.h>

QM_CORE_BEGIN_DECLS

QM_CORE_END_DECLS

#endif
