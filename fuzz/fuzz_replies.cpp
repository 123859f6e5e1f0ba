// The reply dispatchers of both request clients, fed whatever a hostile server could send: the
// first byte picks the request id and the failure flag, the rest is the reply text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "content/content.h"
#include "engine/engine.h"
#include "engine/preferences.h"
#include "engine/settings.h"
#include "net/data_service.h"
#include "net/mm_data_service.h"
#include "net/server_config.h"
#include "state/constant.h"
#include "state/storage_local.h"
#include "state/util.h"

namespace {

// What the dispatchers need, made once: the settings, a memory preference store, the server
// configuration and an engine with the game's content on the play scene.
struct Settled {
  Settled() {
    std::optional<engine::Settings> settings = engine::Settings::Parse(
        R"({"cipherPassphrase":"FuzzPassphrase16","cipherSalt":"FuzzSalt","cipherIV":"FuzzInitVector16",)"
        R"("hotLine":"0900000000","guestPassword":"246810","probeURL":"http://127.0.0.1:9/probe"})",
        nullptr);
    Util::LoadCipherSettings(*settings);
    Constant::Init(960, 560, *settings);
    Constant::isDebugMode = false;
    // Whatever the replies make the game send goes nowhere: port 9 refuses at once.
    ServerConfig::SetOverride(
        R"({"domain":"http://127.0.0.1:9","STORE_LOGIN_ID":"STORE_LOGIN_ID","M1":"m1","M2":"m2","M3":"m3",)"
        R"("M4":"m4","M5":"m5","M7":"m7","M8":"m8","M9":"m9","M10":"m10"})");
  }
};

struct World {
  Settled settled;
  engine::Preferences prefs;
  StorageLocal::Binding prefs_binding{prefs};
  engine::Engine engine;
  Util::MainCameraBinding camera_binding{(engine.camera().SetScreenSize(960, 560), engine.camera())};

  World() {
    content::RegisterContent(engine);
    engine.LoadScene("game");
    engine.Step();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World* world = new World();
  if (size == 0) return 0;
  const std::int32_t requestID = 100 + (data[0] & 0x1F) % 18;
  const bool isError = (data[0] & 0x20) != 0;
  const bool menu = (data[0] & 0x40) != 0;
  const std::string reply(reinterpret_cast<const char*>(data + 1), size - 1);
  if (menu) {
    MMDataService::onReceivedResponse(world->engine, requestID, isError, reply);
  } else {
    DataService::onReceivedResponse(world->engine, requestID, isError, reply);
  }
  world->engine.Step();
  return 0;
}
