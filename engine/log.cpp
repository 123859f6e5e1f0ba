/*
 * Sends log lines to one process-wide sink, which SetSink swaps and LogCapture borrows for its
 * lifetime. Diagnostic lines are dropped before the sink unless the flag is on.
 */
#include "engine/log.h"

#include <cstdio>

namespace engine {
namespace {

bool g_diagnostics = false;

void DefaultSink(Log::Level level, std::string_view line) {
  const char* prefix = level == Log::Level::Warning ? "warning: " : level == Log::Level::Error ? "error: " : "";
  // The length is passed along because a string_view need not end in a NUL.
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

// Built on first use, so logging works even during static initialisation.
Log::Sink& CurrentSink() {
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
  // An empty function would throw when called, so the default takes its place.
  CurrentSink() = sink ? std::move(sink) : Sink(DefaultSink);
  return previous;
}

LogCapture::LogCapture() {
  previous_ = Log::SetSink([this](Log::Level, std::string_view line) {
    text_.append(line);
    text_.push_back('\n');
  });
}

// Nested captures must end in reverse order, since each puts back the sink it replaced.
LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

}  // namespace engine
