#pragma once

// Told when the user's cannon has taken its seat and set its score, at the end of every cannon
// start (the program installs it to give a starting balance). The default does nothing.
class SeatListenerPort {
 public:
  static constexpr const char* kPortName = "SeatListenerPort";
  virtual ~SeatListenerPort() = default;

  virtual void onSeatTaken() {}
};
