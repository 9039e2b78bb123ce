// The secret of an invitation: 192 bits from the system's random source, written URL-safe
// (base64url without padding), and compared in constant time.
#pragma once
#include <string>

namespace host::remote {

// A new token; "" when the system's random source cannot be read.
std::string newInviteToken();

// Whether `offered` is `token`, in a time that does not depend on where they differ.
bool sameToken(const std::string& offered, const std::string& token);

}  // namespace host::remote
