// Base64.h -- base64url without padding (RFC 4648, section 5): how a run journal's bytes travel in a form field,
// all of it unreserved characters. The score client encodes; the score server and its workers decode.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qb::wire {

std::string Base64UrlEncode(std::string_view bytes);
std::optional<std::string> Base64UrlDecode(std::string_view text);  // nullopt: a character or length it never writes
size_t Base64UrlLength(size_t bytes);  // the length Base64UrlEncode gives for that many bytes

}  // namespace qb::wire
