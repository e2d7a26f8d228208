/*
 * Defines the run-time class record of CObject, which has no base and no creation function, and
 * the walk up the base chain behind IsKindOf.
 */
#include "platform/afx/object.h"

CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};

CRuntimeClass* CObject::GetThisClass() { return &classCObject; }
CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

// The walk starts at this class and follows each record's base function until it finds `base`.
// Records are compared by address, not by name. A null `base` never matches, and the walk ends at
// a record whose base function is null, as CObject's is.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  for (const CRuntimeClass* c = this; c; c = c->m_pfnGetBaseClass ? c->m_pfnGetBaseClass() : nullptr)
    if (c == base) return TRUE;
  return FALSE;
}

BOOL CObject::IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
