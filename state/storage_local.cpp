/*
 * Passes each preference call on to one engine::Preferences, picked anew at every call: that of
 * the newest binding, or a memory-only store when none lives. The list of bindings holds plain
 * pointers, owns no store and has no lock.
 */
#include "state/storage_local.h"

#include <vector>

#include "engine/preferences.h"

namespace {

// The stores of the living bindings, oldest first; the last is bound.
std::vector<engine::Preferences*>& Bindings() {
  // Created on first use, so a call from another file's static initialiser also finds a
  // constructed list.
  static std::vector<engine::Preferences*> bindings;
  return bindings;
}

engine::Preferences& MemoryOnly() {
  static engine::Preferences memory_only;
  return memory_only;
}

engine::Preferences& Store() {
  // Used while nothing is bound, so an early read or write never meets a null store.
  return Bindings().empty() ? MemoryOnly() : *Bindings().back();
}

}  // namespace

StorageLocal::Binding::Binding(engine::Preferences& store) : store_(&store) { Bindings().push_back(store_); }

StorageLocal::Binding::~Binding() {
  std::vector<engine::Preferences*>& bindings = Bindings();
  // Searches from the newest entry, as nested bindings usually end in reverse order. If A and then
  // B are bound and A ends first, B remains the bound store.
  for (auto it = bindings.end(); it != bindings.begin();) {
    --it;
    if (*it == store_) {
      bindings.erase(it);
      return;
    }
  }
}

bool StorageLocal::bound() { return !Bindings().empty(); }

void StorageLocal::ResetForTests() { MemoryOnly() = engine::Preferences(); }

void StorageLocal::setString(std::string_view key, std::string_view value) { Store().SetString(key, value); }

void StorageLocal::setInt(std::string_view key, std::int32_t value) { Store().SetInt(key, value); }

void StorageLocal::setFloat(std::string_view key, float value) { Store().SetFloat(key, value); }

std::string StorageLocal::getString(std::string_view key) { return Store().GetString(key); }

std::int32_t StorageLocal::getInt(std::string_view key) { return Store().GetInt(key); }

float StorageLocal::getFloat(std::string_view key) { return Store().GetFloat(key); }

bool StorageLocal::exist(std::string_view key) { return Store().HasKey(key); }
