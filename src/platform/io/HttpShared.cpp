// HttpForm.cpp -- what both HTTP transports share: finishing a request (decoding a texture) and the form codec.
#include "platform/io/Http.h"

#include <string_view>

#include "wire/Text.h"
#include "platform/render/Texture2D.h"

namespace qb::platform {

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

std::string EscapeURL(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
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
