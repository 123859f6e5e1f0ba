/*
 * Routes log lines to one process-wide sink and prepares outside text for quoting in them. The
 * level functions hand their level on with the line, except that diagnostic lines are dropped
 * while the flag is off. LogCapture swaps in a sink of its own and later puts the earlier one
 * back, so nested captures must end in reverse order.
 */
#include "engine/log.h"

#include <cstdio>

namespace engine {
namespace {

bool g_diagnostics = false;

void DefaultSink(Log::Level level, std::string_view line) {
  const char* prefix = level == Log::Level::Warning ? "warning: " : level == Log::Level::Error ? "error: " : "";
  // A string_view need not end in a null byte, so its length is passed as the precision.
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

// The length of the UTF-8 sequence that starts `text`, 0 when it starts with no valid one.
std::size_t Utf8Length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // Reads the first byte unconditionally, so the caller must pass text that is not empty.
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // E0 followed by 80..9F would be an overlong form of a character that fits in two bytes.
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;  // no UTF-16 surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < lo || byte(1) > hi) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

Log::Sink& CurrentSink() {
  // Built on first use, so a line logged during static initialisation already finds a sink.
  static Log::Sink sink = DefaultSink;
  return sink;
}

}  // namespace

void Log::Info(std::string_view line) { CurrentSink()(Level::Info, line); }
void Log::Warning(std::string_view line) { CurrentSink()(Level::Warning, line); }
void Log::Error(std::string_view line) { CurrentSink()(Level::Error, line); }
void Log::Diagnostic(std::string_view line) {
  if (g_diagnostics) CurrentSink()(Level::Diagnostic, line);
}

void Log::SetDiagnosticsEnabled(bool enabled) { g_diagnostics = enabled; }
bool Log::DiagnosticsEnabled() { return g_diagnostics; }

Log::Sink Log::SetSink(Sink sink) {
  Sink previous = std::move(CurrentSink());
  // The slot must hold a callable again, since calling an empty std::function throws.
  CurrentSink() = sink ? std::move(sink) : Sink(DefaultSink);
  return previous;
}

std::string Log::Excerpt(std::string_view text, std::size_t maxBytes) {
  std::string shown;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t length = Utf8Length(text.substr(at));
    const std::size_t taken = length == 0 ? 1 : length;
    // The dots come on top of the limit: "aé" with maxBytes 2 stops at é (1 + 2 > 2) and gives
    // "a...".
    if (shown.size() + taken > maxBytes) break;
    const auto lead = static_cast<unsigned char>(text[at]);
    // C1 controls are U+0080..U+009F, written C2 80..C2 9F.
    const bool control = lead < 0x20 || lead == 0x7f ||
                         (length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0);
    if (length == 0 || control) {
      shown.push_back('?');
    } else {
      shown.append(text.substr(at, length));
    }
    at += taken;
  }
  if (at < text.size()) shown.append("...");
  return shown;
}

LogCapture::LogCapture() {
  previous_ = Log::SetSink([this](Log::Level, std::string_view line) {
    text_.append(line);
    text_.push_back('\n');
  });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

}  // namespace engine
