#pragma once

#include <memory>
#include <string_view>
#include <typeindex>

namespace engine {

// The one context of the program's upward calls. A lower layer declares a port: a small interface
// whose virtual methods have explicit default bodies and which names itself in `kPortName`; a higher
// layer installs the object that answers it, once at program start. Get hands back the installed
// object, or, while none is installed, the interface's own default object, and then writes one log
// line naming the port (once per port until the next Reset), so that a missing wire is never silent.
//
//   struct LedgerPort { static constexpr const char* kPortName = "LedgerPort"; virtual ~LedgerPort() = default;
//                       virtual int posShooter() { return 0; } };
//   engine::Ports::Install<LedgerPort>(std::make_shared<PlayerLedgerPort>());
//   engine::Ports::Get<LedgerPort>().posShooter();
//
// Ports live until Reset or the end of the process; installing again replaces the object.
class Ports {
 public:
  template <class Port>
  static void Install(std::shared_ptr<Port> port) {
    Put(typeid(Port), std::shared_ptr<void>(port, static_cast<void*>(port.get())));
  }

  template <class Port>
  static Port& Get() {
    if (void* found = Find(typeid(Port))) return *static_cast<Port*>(found);
    ReportMissing(typeid(Port), Port::kPortName);
    static Port fallback;
    return fallback;
  }

  template <class Port>
  static bool Installed() {
    return Find(typeid(Port)) != nullptr;
  }

  // Removes one port (a test that checks the missing-port report).
  template <class Port>
  static void Uninstall() {
    Put(typeid(Port), nullptr);
  }

  // Removes every port and forgets which missing ports were reported.
  static void Reset();

 private:
  static void* Find(std::type_index type);
  static void Put(std::type_index type, std::shared_ptr<void> port);
  static void ReportMissing(std::type_index type, std::string_view name);
};

}  // namespace engine
