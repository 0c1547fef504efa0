// HttpTransport.h -- what each HTTP transport (the desktop's curl in Http.cpp, the browser's fetch in
// platform/web/HttpFetch.cpp) gives the public calls both share in HttpShared.cpp.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/io/Http.h"

namespace qb::platform::Http {

// Starts the transfer of a request whose address is http:// or https://, under the limits of now; postBody is
// the form to send, or null for a GET. A request the transport cannot start is finished with its error.
void StartTransfer(const std::shared_ptr<HttpRequest>& request, const std::string* postBody);

// The error of an answer cut off at the size cap, worded the same by both transports.
std::string TooLargeError(size_t maxBytes);

}  // namespace qb::platform::Http
