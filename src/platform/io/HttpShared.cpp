// HttpShared.cpp -- what both HTTP transports share: the public calls with their address check and limits,
// finishing a request (decoding a texture) and the form codec. Each transport starts the transfers.
#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/io/HttpTransport.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/StaticState.h"
#include "wire/Text.h"

namespace qb::platform {

// The texture is decoded only for a Texture request that ended without an error, so an answer that
// is no picture ends with an error while its status stays as received, say 200. done_ is set last:
// whoever sees isDone() finds status, error and texture already in place.
void HttpRequest::Finish(int status, std::string error) {
  status_ = status;
  error_ = std::move(error);
  if (kind_ == Kind::Texture && error_.empty()) {
    texture_ = Texture2D::LoadFromMemory(body_.data(), body_.size());
    if (!texture_) error_ = "the answer is not a picture";
  }
  done_ = true;
}

namespace Http {
namespace {

Limits g_limits;  // set by SetLimits, back to the defaults by the reset

// Nothing reads this variable; initialising it is what registers the reset.
[[maybe_unused]] const bool g_registered = RegisterStaticReset([] { g_limits = Limits{}; });

bool IsHttpUrl(const std::string& url) {
  auto startsWith = [&](std::string_view prefix) {
    if (url.size() <= prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), url.begin(),
                      [](char a, char b) { return a == static_cast<char>(std::tolower(static_cast<unsigned char>(b))); });
  };
  return startsWith("http://") || startsWith("https://");
}

// A refused address still gives a request, already done with status 0, so callers handle it like
// any other failure and need no null check.
std::shared_ptr<HttpRequest> Start(HttpRequest::Kind kind, const std::string& url, const std::string* postBody) {
  auto request = std::make_shared<HttpRequest>(kind, url);
  if (IsHttpUrl(url)) StartTransfer(request, postBody);
  else request->Finish(0, "not an http or https address: " + url);
  return request;
}

}  // namespace

std::shared_ptr<HttpRequest> GetText(const std::string& url) { return Start(HttpRequest::Kind::Text, url, nullptr); }

std::shared_ptr<HttpRequest> GetTexture(const std::string& url) {
  return Start(HttpRequest::Kind::Texture, url, nullptr);
}

std::shared_ptr<HttpRequest> PostForm(const std::string& url, const HttpForm& fields) {
  // This string ends with the call, so a transport that needs the form after StartTransfer returns
  // must have its own copy.
  const std::string body = EncodeForm(fields);
  return Start(HttpRequest::Kind::PostForm, url, &body);
}

std::string TooLargeError(size_t maxBytes) {
  return "answer larger than " + std::to_string(maxBytes) + " bytes, cut off";
}

Limits limits() { return g_limits; }
void SetLimits(const Limits& limits) { g_limits = limits; }

std::string EscapeURL(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  // The bytes are read as unsigned: a negative char would make c >> 4 index outside kHex. Byte
  // 0xC3 gives "%C3".
  for (unsigned char c : text) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string EncodeForm(const HttpForm& fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    if (!body.empty()) body += '&';
    body += EscapeURL(name) + "=" + EscapeURL(value);
  }
  return body;
}

namespace {

std::string Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text, so a trailing "%4" stays as written. "%2B" gives 2 *
    // 16 + 11 = 43, a literal '+', which never reaches the branch that turns '+' into a space.
    const int high = i + 2 < text.size() && text[i] == '%' ? wire::HexDigit(text[i + 1]) : -1;
    const int low = high >= 0 ? wire::HexDigit(text[i + 2]) : -1;
    if (low >= 0) {
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += text[i] == '+' ? ' ' : text[i];
    }
  }
  return out;
}

}  // namespace

HttpForm DecodeForm(const std::string& body) {
  HttpForm fields;
  std::string_view rest = body;
  while (!rest.empty()) {
    const size_t amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    if (pair.empty()) continue;
    // The pair is split at its first '=' and before unescaping, so "a=b=c" gives the value "b=c"
    // and an escaped "%26" or "%3D" cannot split a field. A name without '=' gets an empty value.
    const size_t eq = pair.find('=');
    fields.emplace_back(Unescape(pair.substr(0, eq)), eq == std::string_view::npos ? "" : Unescape(pair.substr(eq + 1)));
  }
  return fields;
}

std::string FieldOf(const HttpForm& fields, std::string_view name) {
  for (const auto& [field, value] : fields)
    if (field == name) return value;
  return {};
}

}  // namespace Http
}  // namespace qb::platform
