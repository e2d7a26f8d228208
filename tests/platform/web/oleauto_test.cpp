// Length-prefixed strings and variants: what the script bridge hands out
// must be freed, copied and counted correctly by its callers.
#include "platform/web/dispatch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(BstrTest, LengthPrefixAndContents) {
  struct Case {
    const char* name;
    std::u16string text;
  };
  const Case cases[] = {
      {"empty", u""}, {"ascii", u"abc"}, {"cjk", u"一区·青龙"}, {"embedded null", std::u16string(u"a\0b", 3)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BSTR text = SysAllocStringLen(c.text.data(), static_cast<UINT>(c.text.size()));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), c.text.size());
    DWORD prefix = 0;
    std::memcpy(&prefix, reinterpret_cast<const BYTE*>(text) - sizeof(DWORD), sizeof prefix);
    EXPECT_EQ(prefix, c.text.size() * sizeof(OLECHAR));
    EXPECT_EQ(std::u16string(text, SysStringLen(text)), c.text);
    EXPECT_EQ(text[c.text.size()], u'\0');
    SysFreeString(text);
  }
}

TEST(BstrTest, NullAndUninitialisedForms) {
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);  // allowed

  BSTR zeros = SysAllocStringLen(nullptr, 3);
  ASSERT_NE(zeros, nullptr);
  EXPECT_EQ(SysStringLen(zeros), 3u);
  EXPECT_EQ(std::u16string(zeros, 3), std::u16string(3, u'\0'));
  SysFreeString(zeros);

  // SysAllocString stops at the first null.
  const char16_t text[] = u"ab\0cd";
  BSTR cut = SysAllocString(text);
  EXPECT_EQ(SysStringLen(cut), 2u);
  SysFreeString(cut);
}

// A dispatch object that only counts its references.
class CountingDispatch final : public IDispatch {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }
  ULONG references = 1;
};

TEST(VariantTest, CopyOwnsItsOwnStringAndReference) {
  VARIANT source;
  VariantInit(&source);
  EXPECT_EQ(source.vt, VT_EMPTY);
  source.vt = VT_BSTR;
  source.bstrVal = SysAllocString(u"portal");

  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
  ASSERT_EQ(copy.vt, VT_BSTR);
  EXPECT_NE(copy.bstrVal, source.bstrVal);
  EXPECT_EQ(std::u16string(copy.bstrVal), u"portal");
  VariantClear(&source);
  EXPECT_EQ(source.vt, VT_EMPTY);
  EXPECT_EQ(std::u16string(copy.bstrVal), u"portal");  // still readable

  // Copying over a value frees what it held; an object gains a reference.
  CountingDispatch object;
  VARIANT holder;
  VariantInit(&holder);
  holder.vt = VT_DISPATCH;
  holder.pdispVal = &object;
  object.AddRef();
  ASSERT_EQ(VariantCopy(&copy, &holder), S_OK);
  EXPECT_EQ(copy.vt, VT_DISPATCH);
  EXPECT_EQ(object.references, 3u);
  VariantClear(&copy);
  VariantClear(&holder);
  EXPECT_EQ(object.references, 1u);

  // Onto itself: nothing changes, nothing is freed.
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_BSTR;
  self.bstrVal = SysAllocString(u"same");
  ASSERT_EQ(VariantCopy(&self, &self), S_OK);
  EXPECT_EQ(std::u16string(self.bstrVal), u"same");
  VariantClear(&self);
}

TEST(VariantTest, ScalarsAndUnknownKinds) {
  VARIANT number;
  VariantInit(&number);
  number.vt = VT_R8;
  number.dblVal = 2.5;
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopy(&copy, &number), S_OK);
  EXPECT_EQ(copy.vt, VT_R8);
  EXPECT_EQ(copy.dblVal, 2.5);

  // A kind this layer does not know is refused and the destination kept.
  VARIANT odd;
  VariantInit(&odd);
  odd.vt = 0x4000 | VT_BSTR;  // by reference
  EXPECT_EQ(VariantCopy(&copy, &odd), DISP_E_BADVARTYPE);
  EXPECT_EQ(copy.vt, VT_R8);
  EXPECT_EQ(VariantClear(&odd), DISP_E_BADVARTYPE);
  EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
}

}  // namespace
