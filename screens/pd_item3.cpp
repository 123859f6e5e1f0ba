#include "screens/pd_item3.h"

#include <cstdio>

#include "engine/scrollbar.h"
#include "engine/text.h"

namespace Pendra {

void PDItem3::OnValueChanged() {
  if (!quantityText || !scrollbar) return;
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(scrollbar->value()));
  quantityText->text = text;
}

}  // namespace Pendra
