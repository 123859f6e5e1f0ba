/*
 * Counts down frame by frame and, on dropping below zero, paints the current colour and moves the
 * index on.
 */
#include "screens/auto_blink_text.h"

engine::Color AutoBlinkText::ColorAt(int index) {
  static constexpr engine::Color cycle[] = {{0, 0, 1, 1}, {1, 0, 0, 1}, {0, 1, 0, 1},
                                            {1, 0.92f, 0.016f, 1}, {1, 1, 1, 1}, {0, 1, 1, 1}};
  // The double remainder keeps negative indices in range: -1 becomes 5, cyan.
  return cycle[((index % 6) + 6) % 6];
}

void AutoBlinkText::Start() {
  m_currentColorIndex = 0;
  m_count = m_duration;
}

void AutoBlinkText::Update() {
  m_count -= 0.25f;
  // Exactly 0 still waits, so a duration of 1 changes colour on the fifth frame.
  if (m_count >= 0.0f) return;
  m_count = m_duration;
  if (m_autoBlinkText) m_autoBlinkText->color = ColorAt(m_currentColorIndex);
  m_currentColorIndex = (m_currentColorIndex + 1) % 6;
}
