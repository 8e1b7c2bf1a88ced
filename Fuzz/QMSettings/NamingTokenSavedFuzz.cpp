// Feeds fuzzer bytes as one stored naming token: parses them, decodes the saved form, and checks that
// the token it gives saves to a form that gives the same token again, and that the saved form writes
// out and reads back unchanged.
#include "Naming/NamingJSON.h"

#include <QMSettings/Naming/NamingToken.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto json = qm_settings_json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json) {
        return 0;
    }
    const auto saved = fromJSON<SavedNamingToken>(*json);
    if (!saved) {
        return 0;
    }
    const auto reread = fromJSON<SavedNamingToken>(toJSON(*saved));
    if (!reread || !(*reread == *saved)) {
        std::abort();
    }
    const auto token = NamingToken::from(*saved);
    if (!token) {
        return 0;
    }
    if (NamingToken::from(token->toSaved()) != token) {
        std::abort();
    }
    return 0;
}
