// The framework's root class and its run-time class records: each class that
// declares them can name itself and its base, and answer IsKindOf.
#pragma once

#include "platform/core/types.h"

class CObject;

// Each class has one static record, and a class is identified by the address of its record.
struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  // Every record made here or by the IMPLEMENT macros has 0xFFFF.
  UINT m_wSchema;
  CObject* (*m_pfnCreateObject)();  // null unless the class is dynamically creatable
  // The base is reached through a function that returns its record; a null function ends the
  // chain.
  CRuntimeClass* (*m_pfnGetBaseClass)();

  CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
  BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
 public:
  virtual ~CObject() = default;
  // DECLARE_DYNAMIC overrides this, so IsKindOf starts from the most derived class that declares
  // it. A class without the macro reports its nearest declared base.
  virtual CRuntimeClass* GetRuntimeClass() const;
  BOOL IsKindOf(const CRuntimeClass* cls) const;

  static CRuntimeClass classCObject;
  static CRuntimeClass* GetThisClass();

 protected:
  // The constructor is protected, so a CObject exists only as the base of another object.
  CObject() = default;
};

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

// The macro ends with public:, so members written after it are public until another access
// specifier appears. Its override requires a base that derives from CObject.
#define DECLARE_DYNAMIC(class_name)                \
 public:                                           \
  static CRuntimeClass class##class_name;          \
  static CRuntimeClass* GetThisClass();            \
  CRuntimeClass* GetRuntimeClass() const override; \
                                                   \
 public:

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
 public:                              \
  static CObject* CreateObject();

// The record takes its name from the stringized class name and its size from sizeof. The base is
// given as a function, so the base record is looked up only when the chain is walked, not while
// statics are initialized.
#define KAVRO_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, create)                                           \
  CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), 0xFFFF, create, \
                                                 &base_class_name::GetThisClass};                                   \
  CRuntimeClass* class_name::GetThisClass() { return &class_name::class##class_name; }                              \
  CRuntimeClass* class_name::GetRuntimeClass() const { return &class_name::class##class_name; }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  KAVRO_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

// CreateObject uses the default constructor and new, and the caller owns the object it returns.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name)         \
  CObject* class_name::CreateObject() { return new class_name; } \
  KAVRO_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, &class_name::CreateObject)
