// qm_core_naming_text: checks the input and hands it to its operation.

#include "Naming/NamingOperations.h"
#include "Shared/ByteString.h"

#include <RulesCore/qm_core_naming.h>

extern "C" int64_t qm_core_naming_text(uint32_t operation, const uint8_t* input, size_t input_length,
                                       int64_t a, int64_t b, uint8_t* output, size_t capacity) {
    namespace rules = qm_core_detail::naming_rules;
    if (!qm_core_detail::byteStringIsValid(input, input_length)) {
        return -1;
    }
    using Operation = bool (*)(const rules::OperationInput&, rules::Writer&);
    Operation run = nullptr;
    switch (operation) {
    case QM_CORE_NAMING_OP_SHORT_CLIP_ID:
        run = rules::shortClipIdOperation;
        break;
    case QM_CORE_NAMING_OP_CLIP_IDENTITY_PART:
        run = rules::clipIdentityPartOperation;
        break;
    case QM_CORE_NAMING_OP_XML_TEXT:
        run = rules::xmlTextOperation;
        break;
    case QM_CORE_NAMING_OP_SHOT_BUMP:
        run = rules::shotBumpOperation;
        break;
    case QM_CORE_NAMING_OP_SHOT_RESET:
        run = rules::shotResetOperation;
        break;
    case QM_CORE_NAMING_OP_LETTERS:
        run = rules::lettersOperation;
        break;
    case QM_CORE_NAMING_OP_TIMECODE_TEXT:
        run = rules::timecodeTextOperation;
        break;
    case QM_CORE_NAMING_OP_COUNTER:
        run = rules::counterOperation;
        break;
    case QM_CORE_NAMING_OP_REEL_BUMP:
        run = rules::reelBumpOperation;
        break;
    case QM_CORE_NAMING_OP_TEMPLATE_TAPE:
        run = rules::templateTapeOperation;
        break;
    case QM_CORE_NAMING_OP_PADDED_NUMBER:
        run = rules::paddedNumberOperation;
        break;
    case QM_CORE_NAMING_OP_LETTER_VALUE:
        run = rules::letterValueOperation;
        break;
    case QM_CORE_NAMING_OP_INNER_TEXT:
        run = rules::innerTextOperation;
        break;
    case QM_CORE_NAMING_OP_RENDER:
        run = rules::renderOperation;
        break;
    case QM_CORE_NAMING_OP_PLACEHOLDER:
        run = rules::placeholderOperation;
        break;
    case QM_CORE_NAMING_OP_PLACEHOLDER_LIST:
        run = rules::placeholderListOperation;
        break;
    case QM_CORE_NAMING_OP_FILENAME_CLIP_NAME:
        run = rules::filenameClipNameOperation;
        break;
    case QM_CORE_NAMING_OP_CLIP_POLICY_TWO:
        run = rules::clipPolicyTwoOperation;
        break;
    case QM_CORE_NAMING_OP_CLIP_POLICY_FOUR:
        run = rules::clipPolicyFourOperation;
        break;
    case QM_CORE_NAMING_OP_FILENAME_GRAPHEMES:
        run = rules::filenameGraphemesOperation;
        break;
    default:
        return -1;
    }
    rules::Writer writer(output, capacity);
    if (!run(rules::OperationInput{input, input_length, a, b}, writer)) {
        return -1;
    }
    return writer.total();
}
