#include "state/storage_local.h"

#include "engine/preferences.h"

namespace {

engine::Preferences* g_bound = nullptr;

engine::Preferences& Store() {
  // Used until something is bound, so an early read or write never meets a null store.
  static engine::Preferences memory_only;
  return g_bound ? *g_bound : memory_only;
}

}  // namespace

void StorageLocal::Bind(engine::Preferences* store) { g_bound = store; }

void StorageLocal::setString(std::string_view key, std::string_view value) { Store().SetString(key, value); }

void StorageLocal::setInt(std::string_view key, std::int32_t value) { Store().SetInt(key, value); }

void StorageLocal::setFloat(std::string_view key, float value) { Store().SetFloat(key, value); }

std::string StorageLocal::getString(std::string_view key) { return Store().GetString(key); }

std::int32_t StorageLocal::getInt(std::string_view key) { return Store().GetInt(key); }

float StorageLocal::getFloat(std::string_view key) { return Store().GetFloat(key); }

bool StorageLocal::exist(std::string_view key) { return Store().HasKey(key); }
