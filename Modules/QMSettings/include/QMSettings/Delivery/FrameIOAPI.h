#pragma once
// The Frame.io identifier rule the delivery settings check before an identifier reaches a Frame.io
// request: a hyphenated UUID, or an "adobe:" identifier of safe ASCII.
// Stateless; every function may be called from any thread.

#include <string_view>

struct FrameIOAPI {
    FrameIOAPI() = delete;

    // True for the 36-character hyphenated UUID form (either letter case), or for "adobe:" followed
    // by ASCII letters, digits and - . : @ _ | with 7 to 256 bytes in all.
    static bool isEntityID(std::string_view text);
};
