#pragma once

#include <cstdint>
#include <memory>

#include "engine/component.h"
#include "engine/routine.h"

namespace engine {
class Engine;
class HttpRequest;
}  // namespace engine

// The waiter of the requests that move points or card secrets (a transfer, a top-up, a card
// exchange): it sits on a kept object, "KeptRequests", that outlives every scene, so that such a
// reply is still handled (the refund given, the card saved in the history) when the user has left
// the play scene before it came. The reply goes to the play scene's dispatcher with its request.
class KeptRequests : public engine::Component {
 public:
  static constexpr const char* kObjectName = "KeptRequests";

  // Waits for `request` and dispatches it as `requestID` once it has completed; a cancelled request
  // is dropped. Creates the kept object the first time.
  static void Await(engine::Engine& engine, std::shared_ptr<engine::HttpRequest> request, std::int32_t requestID);

 private:
  engine::Routine Wait(std::shared_ptr<engine::HttpRequest> request, std::int32_t requestID);
};
