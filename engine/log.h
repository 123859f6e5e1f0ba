#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The debug log. Lines of level Info and Warning are always written; Diagnostic lines only while
// diagnostics are enabled (the game turns them on with its own switch). The default sink writes
// to stderr; tests install their own sink to capture what was written.
class Log {
 public:
  enum class Level { Info, Warning, Diagnostic, Error };
  using Sink = std::function<void(Level, std::string_view)>;

  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  // A fault that stops what was running (written as "error: ...").
  static void Error(std::string_view line);
  static void Diagnostic(std::string_view line);

  static void SetDiagnosticsEnabled(bool enabled);
  static bool DiagnosticsEnabled();

  // Replaces the sink; an empty sink restores the default. Returns the previous sink.
  static Sink SetSink(Sink sink);

  // Text from outside (a file's line, an address) as a log line quotes it: at most `maxBytes`
  // bytes of it, cut before a character that would not fit and followed by "..." when cut, with
  // each control character (C0, DEL, C1) and each byte that is not part of UTF-8 written as '?'.
  static std::string Excerpt(std::string_view text, std::size_t maxBytes = kExcerptBytes);
  static constexpr std::size_t kExcerptBytes = 80;
};

// Captures every line written while it lives (tests); restores the previous sink on destruction.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::string& text() const { return text_; }
  bool contains(std::string_view part) const { return text_.find(part) != std::string::npos; }

 private:
  std::string text_;
  Log::Sink previous_;
};

}  // namespace engine
