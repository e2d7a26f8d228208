// Hosting of controls in the framework's windows. The framework hosts a
// control (the browser view is one) only once the program has enabled control
// containment, normally in its InitInstance; the manager given then stays the
// process's control-container manager until the process ends.
#pragma once

#include "platform/afx/object.h"

// The manager that creates and keeps hosted controls for their containers.
// The framework's own is the default; a program may enable a derived one.
class COccManager : public CObject {
  DECLARE_DYNAMIC(COccManager)

 public:
  COccManager() = default;
  COccManager(const COccManager&) = delete;
  COccManager& operator=(const COccManager&) = delete;
};

// Enables hosting of controls with `pOccManager`, or with the framework's
// default manager when null. The manager is not owned and must outlive every
// hosted control. Enabling again replaces the manager.
void AfxEnableControlContainer(COccManager* pOccManager = nullptr);

namespace kavro::afx {

// The enabled control-container manager; null until containment is enabled.
COccManager* ControlContainerManager();

// Tests: containment is off again, as at process start.
void ResetControlContainer();

}  // namespace kavro::afx
