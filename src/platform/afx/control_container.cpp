/*
 * Keeps the one process-wide control-container manager, which is null until enabled.
 */
#include "platform/afx/control_container.h"

IMPLEMENT_DYNAMIC(COccManager, CObject)

namespace {

COccManager*& Enabled() {
  static COccManager* manager = nullptr;
  return manager;
}

}  // namespace

void AfxEnableControlContainer(COccManager* pOccManager) {
  static COccManager default_manager;
  // Passing null selects a function-local default manager that lives until the process ends.
  Enabled() = pOccManager ? pOccManager : &default_manager;
}

namespace kavro::afx {

COccManager* ControlContainerManager() { return Enabled(); }

void ResetControlContainer() { Enabled() = nullptr; }

}  // namespace kavro::afx
