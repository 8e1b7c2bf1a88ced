#pragma once
// The stable identifier NLE delivery derives from an ordered list of identity parts: destination
// identities, job deduplication keys, and identifiers inside Final Cut Pro documents and Premiere
// Pro import requests.
// Stateless; every function may be called from any thread.

#include <string>
#include <string_view>
#include <vector>

struct NLEDeliveryIdentity {
    NLEDeliveryIdentity() = delete;

    // The lower-case hexadecimal SHA-256 (64 digits) of the parts written as a compact JSON array
    // of strings (see encodedParts). The parts are hashed as given: no Unicode normalisation.
    static std::string digest(const std::vector<std::string>& parts);

    // The exact bytes digest() hashes: "[", the parts as JSON strings separated by ",", "]", no
    // white space. Text outside ASCII is written as its UTF-8 bytes; the quotation mark, the
    // backslash and the solidus are escaped with a backslash; control characters below U+0020 are
    // written \b, \t, \n, \f, \r or \u00xx (lower-case hexadecimal).
    static std::string encodedParts(const std::vector<std::string>& parts);
};
