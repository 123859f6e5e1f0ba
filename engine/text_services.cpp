/*
 * Wraps ICU for number formatting, case changes and character counts. Apart from FormatNumber, the
 * methods turn their UTF-8 input into ICU's UTF-16 string first, and results go back to UTF-8 on
 * return. No state is kept between calls, so the order of calls does not matter.
 */
#include "engine/text_services.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include "engine/log.h"

namespace engine {
namespace {

// ICU lengths are int32_t: a longer text is cut there rather than wrapped round.
int32_t Length(std::string_view s) {
  return static_cast<int32_t>(std::min<std::size_t>(s.size(), static_cast<std::size_t>(INT32_MAX)));
}

icu::UnicodeString FromUtf8(std::string_view utf8) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), Length(utf8)));
}

std::string ToUtf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

}  // namespace

std::string TextServices::FormatNumber(std::int64_t value, std::string_view locale) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale loc = icu::Locale::forLanguageTag(icu::StringPiece(locale.data(), Length(locale)), status);
  status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(U_FAILURE(status) ? icu::Locale::getRoot() : loc, status));
  if (U_FAILURE(status) || !format) {
    Log::Warning("no number format for the locale \"" + std::string(locale) + "\"; the number is written plainly");
    // Plain digits without grouping: 1234567 comes out as "1234567".
    return std::to_string(value);
  }
  format->setMaximumFractionDigits(0);
  icu::UnicodeString out;
  format->format(static_cast<int64_t>(value), out);
  return ToUtf8(out);
}

std::string TextServices::ToLower(std::string_view utf8) { return ToUtf8(FromUtf8(utf8).toLower(icu::Locale::getRoot())); }

// The result can be longer than the input, since "straße" becomes "STRASSE".
std::string TextServices::ToUpper(std::string_view utf8) { return ToUtf8(FromUtf8(utf8).toUpper(icu::Locale::getRoot())); }

std::size_t TextServices::CodePointCount(std::string_view utf8) {
  // countChar32 takes a surrogate pair as one, so an emoji outside the basic plane counts 1, not
  // 2.
  return static_cast<std::size_t>(FromUtf8(utf8).countChar32());
}

std::size_t TextServices::GraphemeCount(std::string_view utf8) {
  const icu::UnicodeString text = FromUtf8(utf8);
  if (text.isEmpty()) return 0;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  // Without break rules the count falls back to code points, which is higher for combined
  // characters.
  if (U_FAILURE(status) || !it) return CodePointCount(utf8);
  it->setText(text);
  std::size_t count = 0;
  // Each next() moves to the following boundary: "ab" stops at 1 and 2, then DONE, giving 2.
  for (int32_t p = it->next(); p != icu::BreakIterator::DONE; p = it->next()) ++count;
  return count;
}

}  // namespace engine
