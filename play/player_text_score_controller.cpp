/*
 * Shows a score and runs a small pulse as a state machine: setScore writes the digits and may
 * start the effect, and Update moves the scale one step a frame through growing, shrinking and
 * rest. The digits go to the component's own object, while colour and scale go to m_txtScore,
 * which may be another one.
 */
#include "play/player_text_score_controller.h"

#include <algorithm>
#include <string>

#include "engine/color.h"
#include "engine/game_object.h"
#include "engine/text.h"
#include "engine/text_mesh.h"

void PlayerTextScoreController::Awake() {
  // A target that was assigned beforehand is kept.
  if (!m_txtScore) m_txtScore = gameObject().ref();
}

void PlayerTextScoreController::SetColour(float r, float g, float b) {
  if (!m_txtScore) return;
  const engine::Color colour{r, g, b, 1.0f};
  // The label may carry either kind of text component, so both are tried.
  if (auto* mesh = m_txtScore->GetComponent<engine::TextMesh>()) mesh->color = colour;
  if (auto* text = m_txtScore->GetComponent<engine::Text>()) text->color = colour;
}

void PlayerTextScoreController::setScore(std::int32_t score) {
  // Compared with the previous score, so this must precede the assignment below. From 100, 150
  // starts the effect and 149 doesn't. The 64-bit sum can't overflow near the top of the range.
  if (static_cast<std::int64_t>(score) >= static_cast<std::int64_t>(curr_score) + 50) {
    m_scoreEffect = 1;
    SetColour(1.0f, 1.0f, 0.0f);
  }
  curr_score = score;
  const std::string shown = std::to_string(score);
  if (auto* mesh = gameObject().GetComponent<engine::TextMesh>()) mesh->text = shown;
  if (auto* text = gameObject().GetComponent<engine::Text>()) text->text = shown;
}

void PlayerTextScoreController::Update() {
  if (!m_txtScore || m_scoreEffect == 0) return;
  const engine::Vector3 scale = m_txtScore->localScale();
  // Each step stops at its target scale, so a scale that is not a whole number of steps away
  // still ends the effect.
  if (m_scoreEffect == 1) {
    // The small tolerance absorbs rounding from repeated 0.02 steps. From rest, growing takes
    // about 30 frames (0.6 / 0.02).
    if (scale.x < 1.0f - 1e-5f) {
      const float s = std::min(1.0f, scale.x + kStep);
      m_txtScore->SetLocalScale({s, s, scale.z});
    } else {
      m_txtScore->SetLocalScale({1.0f, 1.0f, 1.0f});
      m_scoreEffect = 2;
    }
  } else if (m_scoreEffect == 2) {
    if (scale.x > kRestScale + 1e-5f) {
      const float s = std::max(kRestScale, scale.x - kStep);
      m_txtScore->SetLocalScale({s, s, scale.z});
    } else {
      m_txtScore->SetLocalScale({kRestScale, kRestScale, 1.0f});
      SetColour(1.0f, 1.0f, 1.0f);
      m_scoreEffect = 0;
    }
  }
}
