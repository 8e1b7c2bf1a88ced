// The kind of an ancillary data packet, for the summary of received packets.

#include <RulesCore/qm_core_output_rules.h>

extern "C" uint32_t qm_core_anc_packet_kind(uint32_t did, uint32_t sdid) {
    if (did == 0x61 && sdid == 0x01) {
        return QM_CORE_ANC_PACKET_CEA708_CDP;
    }
    if (did == 0x61 && sdid == 0x02) {
        return QM_CORE_ANC_PACKET_CEA608;
    }
    if (did == 0x41 && sdid == 0x05) {
        return QM_CORE_ANC_PACKET_AFD;
    }
    if (did == 0x41 && sdid == 0x01) {
        return QM_CORE_ANC_PACKET_VPID;
    }
    if (did == 0x44 && (sdid == 0x04 || sdid == 0x14)) {
        return QM_CORE_ANC_PACKET_RP214_KLV;
    }
    if (did == 0x52 && (sdid == 0x4D || sdid == 0x51)) {
        return QM_CORE_ANC_PACKET_SDI_RECORD_FLAG;
    }
    if (did == 0x60 && sdid == 0x60) {
        return QM_CORE_ANC_PACKET_ATC;
    }
    // Everything else in the user application range, after the record flag took its two pairs.
    if (did >= 0x50 && did <= 0x5F) {
        return QM_CORE_ANC_PACKET_USER_APPLICATION;
    }
    return QM_CORE_ANC_PACKET_OTHER;
}
