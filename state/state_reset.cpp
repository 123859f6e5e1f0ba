/*
 * Runs the resets of Constant, StorageLocal and Util one after another.
 */
#include "state/state_reset.h"

#include "state/constant.h"
#include "state/storage_local.h"
#include "state/util.h"

void ResetStateForTests() {
  Constant::ForgetInitForTests();
  StorageLocal::ResetForTests();
  Util::ResetForTests();
}
