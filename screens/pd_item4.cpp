#include "screens/pd_item4.h"

#include "engine/engine.h"
#include "engine/random.h"
#include "engine/text.h"

namespace Pendra {

void PDItem4::onEditComplete() {
  const int draw = engine().random().Range(1, 3);
  if (statusText) statusText->text = draw == 1 ? "Available" : "Not Avaiable";
}

}  // namespace Pendra
