/*
 * Copies a log line while replacing the values of secret names with a mask. Redact scans from left
 * to right and recognises JSON members and strings, form fields, header lines and percent-encoded
 * runs; text embedded in these is decoded, passed to Redact one level deeper, and encoded again if
 * something in it was masked. Text with nothing to mask comes back byte for byte. Malformed or cut
 * input is not an error: the readers stop at the end of the text.
 */
#include "engine/redaction.h"

#include <array>
#include <cstdint>

namespace engine {
namespace {

// Entries must be lower case, since just the text compared with them is lowered. The array size
// must equal the number of entries: a spare slot would hold an empty name, which find locates in
// every text.
constexpr std::array<std::string_view, 22> kSecretNames = {
    "pass",       "password",  "passold", "passnew",           "newpass",     "oldpass",          "newwpass",
    "pin",        "serial",    "cardpin", "cardserial",        "pin_card",    "card_serial",      "cookie",
    "set-cookie", "sessionid", "loginid", "merchant_password", "merchant_id", "merchant_account", "key",
    "sign",
};
constexpr std::string_view kMask = "***";
// Each level of embedding (JSON in a string, JSON in a form field) is one level of recursion; real
// lines have two or three. Past this, a line is masked whole if it mentions a secret name at all.
constexpr int kMaxDepth = 8;

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Finds the names even within longer words ("shipping" holds "pin"), so past the depth limit it
// errs towards masking; IsSecretName compares whole names.
bool ContainsSecretName(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = Lower(c);
  for (std::string_view name : kSecretNames) {
    if (lowered.find(name) != std::string::npos) return true;
  }
  return false;
}

// '%' counts as part of a name so that a percent-encoded run is read in one piece and can be
// decoded as a whole.
bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.' || c == '%';
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A quote ends the value, so a form body inside quotes leaves the closing quote alone. ';' and ','
// do not end it, but Redact scans the value again when its name is not secret, and finds further
// fields there.
bool EndsFormValue(char c) { return c == '&' || c == '"' || c == '#' || IsSpace(c); }

std::size_t SkipSpaces(std::string_view text, std::size_t i) {
  while (i < text.size() && IsSpace(text[i])) ++i;
  return i;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The lead byte carries the top bits and each further byte six more: 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Four hex digits at text[i..i+4), or -1.
int ReadHex4(std::string_view text, std::size_t i) {
  if (i + 4 > text.size()) return -1;
  int value = 0;
  for (std::size_t k = i; k < i + 4; ++k) {
    const int digit = HexValue(text[k]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

struct StringToken {
  std::size_t end = 0;  // just past the closing quote, or the end of the text when unterminated
  std::string decoded;  // the characters, escapes resolved
  bool closed = false;
};

// A JSON string starting at the quote at text[start]; lenient, since log lines may be cut short.
StringToken ReadJsonString(std::string_view text, std::size_t start) {
  StringToken token;
  std::size_t i = start + 1;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"') {
      token.closed = true;
      token.end = i + 1;
      return token;
    }
    if (c != '\\' || i + 1 >= text.size()) {
      token.decoded.push_back(c);
      ++i;
      continue;
    }
    const char e = text[i + 1];
    switch (e) {
      case '"':
        token.decoded.push_back('"');
        break;
      case '\\':
        token.decoded.push_back('\\');
        break;
      case '/':
        token.decoded.push_back('/');
        break;
      case 'b':
        token.decoded.push_back('\b');
        break;
      case 'f':
        token.decoded.push_back('\f');
        break;
      case 'n':
        token.decoded.push_back('\n');
        break;
      case 'r':
        token.decoded.push_back('\r');
        break;
      case 't':
        token.decoded.push_back('\t');
        break;
      case 'u': {
        const int unit = ReadHex4(text, i + 2);
        if (unit < 0) {
          token.decoded.append("\\u");
          break;
        }
        std::uint32_t cp = static_cast<std::uint32_t>(unit);
        std::size_t used = 6;
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 7 < text.size() && text[i + 6] == '\\' && text[i + 7] == 'u') {
          const int low = ReadHex4(text, i + 8);
          if (low >= 0xDC00 && low <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<std::uint32_t>(low) - 0xDC00);
            used = 12;
          }
        }
        AppendUtf8(token.decoded, cp);
        i += used;
        continue;
      }
      default:
        token.decoded.push_back('\\');
        token.decoded.push_back(e);
        break;
    }
    i += 2;
  }
  token.end = text.size();
  return token;
}

std::string EncodeJsonString(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    switch (c) {
      case '"':
        out.append("\\\"");
        break;
      case '\\':
        out.append("\\\\");
        break;
      case '\b':
        out.append("\\b");
        break;
      case '\f':
        out.append("\\f");
        break;
      case '\n':
        out.append("\\n");
        break;
      case '\r':
        out.append("\\r");
        break;
      case '\t':
        out.append("\\t");
        break;
      default:
        // Where char is signed, bytes from 0x80 up are negative; without the cast they would be
        // escaped as control characters and UTF-8 text would be spoilt.
        if (static_cast<unsigned char>(c) < 0x20) {
          out.append("\\u00");
          out.push_back(kHex[(c >> 4) & 0x0F]);
          out.push_back(kHex[c & 0x0F]);
        } else {
          out.push_back(c);
        }
    }
  }
  return out;
}

// Decoding cannot fail: a '%' without two hex digits after it stays in the text, so a result equal
// to the input tells Redact that nothing was encoded.
std::string UrlDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Like the form encoder of the HTTP client, but '*' stays readable so that a redacted field shows
// "***" in the log.
std::string UrlEncodeForLog(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    // The unsigned value keeps c >> 4 within 0..15 as an index, also for bytes from 0x80 up.
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~' || c == '*') {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

// The end of the JSON value starting at text[i]: a string, a balanced object or array, or a bare
// scalar up to the next delimiter.
std::size_t SkipJsonValue(std::string_view text, std::size_t i) {
  if (i >= text.size()) return i;
  const char first = text[i];
  if (first == '"') return ReadJsonString(text, i).end;
  if (first == '{' || first == '[') {
    std::size_t depth = 0;
    while (i < text.size()) {
      const char c = text[i];
      // Strings are skipped whole, so that a bracket inside one does not change the depth.
      if (c == '"') {
        i = ReadJsonString(text, i).end;
        continue;
      }
      if (c == '{' || c == '[') {
        ++depth;
      } else if (c == '}' || c == ']') {
        // The value starts with an opener, so depth is at least 1 here. Both kinds of bracket
        // share one count.
        if (--depth == 0) return i + 1;
      }
      ++i;
    }
    // Without a closing bracket the value reaches the end of the text, so a secret object cut
    // short is still replaced whole.
    return i;
  }
  while (i < text.size() && text[i] != ',' && text[i] != '}' && text[i] != ']' && !IsSpace(text[i])) ++i;
  return i;
}

std::string Redact(std::string_view text, int depth) {
  if (depth > kMaxDepth) return ContainsSecretName(text) ? std::string(kMask) : std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const char c = text[i];
    if (c == '"') {
      const StringToken token = ReadJsonString(text, i);
      const std::size_t colon = SkipSpaces(text, token.end);
      if (token.closed && colon < n && text[colon] == ':') {
        // A member name: keep it, and replace the value when the name is a secret one.
        out.append(text.substr(i, colon + 1 - i));
        i = colon + 1;
        if (IsSecretName(token.decoded)) {
          const std::size_t value = SkipSpaces(text, i);
          out.append(text.substr(i, value - i));
          out.push_back('"');
          out.append(kMask);
          out.push_back('"');
          i = SkipJsonValue(text, value);
        }
        // When the name is not secret, its value is left to the next turns of the loop, so nested
        // objects need no recursion.
        continue;
      }
      // A string value: it may carry JSON text, a form body or a header of its own.
      const std::string inner = Redact(token.decoded, depth + 1);
      // Encoding again can change the spelling of escapes (\/ would become /), so a string in
      // which nothing was masked is copied from the source.
      if (inner != token.decoded) {
        out.push_back('"');
        out.append(EncodeJsonString(inner));
        if (token.closed) out.push_back('"');
      } else {
        out.append(text.substr(i, token.end - i));
      }
      i = token.end;
      continue;
    }
    if (IsNameChar(c)) {
      std::size_t end = i;
      while (end < n && IsNameChar(text[end])) ++end;
      const std::string_view name = text.substr(i, end - i);
      if (end < n && text[end] == '=') {
        // A form field or query parameter.
        std::size_t value_end = end + 1;
        while (value_end < n && !EndsFormValue(text[value_end])) ++value_end;
        const std::string_view raw = text.substr(end + 1, value_end - end - 1);
        out.append(text.substr(i, end + 1 - i));
        if (IsSecretName(UrlDecode(name))) {
          out.append(kMask);
        } else {
          // For example, data=%7B%22pin%22%3A%221%22%7D decodes to {"pin":"1"}, is masked one
          // level down and comes out as data=%7B%22pin%22%3A%22***%22%7D.
          const std::string decoded = UrlDecode(raw);
          const std::string inner = Redact(decoded, depth + 1);
          if (inner != decoded) {
            out.append(UrlEncodeForLog(inner));
          } else {
            out.append(raw);
          }
        }
        i = value_end;
        continue;
      }
      // The whole rest of the line is masked, since one header can hold several pairs: Cookie:
      // a=1; b=2 becomes Cookie: ***. Other headers fall through, and their values are scanned
      // like any text.
      if (end < n && text[end] == ':' && IsSecretName(name)) {
        // A header: its value runs to the end of the line.
        std::size_t line_end = text.find_first_of("\r\n", end);
        if (line_end == std::string_view::npos) line_end = n;
        std::size_t value = end + 1;
        while (value < line_end && (text[value] == ' ' || text[value] == '\t')) ++value;
        out.append(text.substr(i, value - i));
        out.append(kMask);
        i = line_end;
        continue;
      }
      if (name.find('%') != std::string_view::npos) {
        // Percent-encoded text with no '=' of its own (a body encoded twice, or logged bare).
        const std::string decoded = UrlDecode(name);
        // If decoding changes nothing, Redact would get the same text again at every level down to
        // kMaxDepth, hence the test. Otherwise pin%3D1234 decodes to pin=1234 and comes out as
        // pin%3D***.
        const std::string inner = decoded == name ? decoded : Redact(decoded, depth + 1);
        out.append(inner != decoded ? UrlEncodeForLog(inner) : std::string(name));
      } else {
        out.append(name);
      }
      i = end;
      continue;
    }
    out.push_back(c);
    ++i;
  }
  return out;
}

}  // namespace

// Compares whole names without regard to ASCII case: PIN matches, pins does not. The length test
// comes first and also keeps secret[k] in range.
bool IsSecretName(std::string_view name) {
  for (std::string_view secret : kSecretNames) {
    if (secret.size() != name.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < name.size() && same; ++k) same = Lower(name[k]) == secret[k];
    if (same) return true;
  }
  return false;
}

std::string RedactSecrets(std::string_view text) { return Redact(text, 0); }

}  // namespace engine
