#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/routine.h"

namespace engine {
class Engine;
class HttpRequest;
}  // namespace engine

// The waiter of the requests that move points or card secrets (a transfer, a top-up, a card
// exchange, the refresh of the balance after a transfer of unknown outcome): it sits on a kept
// object, "KeptRequests", that outlives every scene, so that such a reply is still handled (the
// refund given, the card saved in the history) when the user has left the play scene before it
// came. The reply goes to the play scene's dispatcher with its request.
class KeptRequests : public engine::Component {
 public:
  static constexpr const char* kObjectName = "KeptRequests";

  // Waits for `request` and dispatches it as `requestID` once it has completed; a cancelled request
  // is dropped. Creates the kept object the first time.
  static void Await(engine::Engine& engine, std::shared_ptr<engine::HttpRequest> request, std::int32_t requestID);
  // Dispatches at once every kept request that has completed, without waiting for the next frame
  // (the program's end, where no frame follows); true when one was.
  static bool DispatchCompleted(engine::Engine& engine);

 private:
  struct Waiting {
    std::shared_ptr<engine::HttpRequest> request;
    std::int32_t requestID = 0;
    bool handled = false;
  };
  engine::Routine Wait(std::shared_ptr<Waiting> waiting);
  void Handle(std::shared_ptr<Waiting> waiting);

  std::vector<std::shared_ptr<Waiting>> waiting_;
};
