/*
 * Fills a row's name and toggle, and strips quotes from raw text.
 */
#include "screens/pd_item.h"

#include "engine/text.h"
#include "engine/toggle.h"

namespace Pendra {

void PDItem::SetValues(bool isChecked, const std::string& nameString) {
  if (nameTxt) nameTxt->text = nameString;
  // Set without notifying, so filling a row does not reach the toggle's listeners as a click
  // would.
  if (tglBtn) tglBtn->SetIsOnWithoutNotify(isChecked);
}

// Strips whole runs, not one pair: ""ab" gives ab, and quotes alone give an empty string.
std::string PDItem::TrimQuotes(std::string_view text) {
  while (!text.empty() && text.front() == '"') text.remove_prefix(1);
  while (!text.empty() && text.back() == '"') text.remove_suffix(1);
  return std::string(text);
}

}  // namespace Pendra
