#include <QMSettings/Naming/FilenameRenderPolicy.h>
#include <QMSettings/Naming/NamingRulesBridge.h>
#include <QMSettings/Naming/NamingTokenSequence.h>

std::string FilenameRenderPolicy::render(const NamingContext& context) const {
    return NamingTokenSequence::render(format, context, shortCameraClipID);
}

bool FilenameRenderPolicy::shortensCameraClipName(const NamingContext& context) const {
    return NamingRulesBridge::clipPolicy(
        NamingRulesBridge::clipPolicyTwo, shortCameraClipID,
        {render(context), NamingTokenSequence::render(format, context, false)});
}

bool FilenameRenderPolicy::keepsFileNameOnlyThroughClipID(const NamingContext& from,
                                                          const NamingContext& to) const {
    return NamingRulesBridge::clipPolicy(NamingRulesBridge::clipPolicyFour, shortCameraClipID,
                                         {render(from), NamingTokenSequence::render(format, from, false),
                                          render(to), NamingTokenSequence::render(format, to, false)});
}
