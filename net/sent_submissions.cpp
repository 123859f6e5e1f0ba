#include "net/sent_submissions.h"

#include <algorithm>
#include <string>

#include "engine/log.h"

std::deque<SentSubmissions::Sent> SentSubmissions::sent_;
bool SentSubmissions::warned_ = false;

void SentSubmissions::Add(const void* request, const Counts& counts) {
  if (!request) return;
  // A request never answered (its scene gone) may leave its address to a new one.
  std::erase_if(sent_, [request](const Sent& s) { return s.request == request; });
  sent_.push_back({request, counts});
  while (sent_.size() > kKept) sent_.pop_front();
}

std::optional<SentSubmissions::Counts> SentSubmissions::Take(const void* request) {
  auto it = std::find_if(sent_.begin(), sent_.end(), [request](const Sent& s) { return s.request == request; });
  if (!request || it == sent_.end()) return std::nullopt;
  const Counts counts = it->counts;
  sent_.erase(it);
  return counts;
}

void SentSubmissions::WarnOnce(const char* key, std::int32_t accepted, std::int32_t sent) {
  if (warned_) return;
  warned_ = true;
  engine::Log::Warning(std::string("a score acknowledgement accepted ") + std::to_string(accepted) + " " + key +
                       " of " + std::to_string(sent) + " sent; the counters it names stay as they are (said once)");
}

void SentSubmissions::ResetForTests() {
  sent_.clear();
  warned_ = false;
}
