// The browser control without a display: the host's answer, creation that
// fails cleanly, and the script bridge's call sequence against stand-in
// script objects (kinds of answer, argument order, every failure as a
// boolean false, references given back).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/html_ctrl.h"
#include "browser/page_script.h"
#include "platform/afx/control_container.h"
#include "platform/core/window_manager.h"
#include "platform/res/templates.h"
#include "platform/shell/shell_folders.h"

namespace {

using namespace kavro;

// A null OLE string becomes "(null)", so a missing string fails an equality check visibly instead
// of crashing the test.
std::u16string Text(const OLECHAR* s) { return s ? std::u16string(s) : u"(null)"; }

// The host fills a struct the caller owns, and it allocates both strings for the caller; they are
// freed with CoTaskMemFree at the end.
TEST(HostInfoTest, AsksForBlackPagesWithoutBorderOrScrollBars) {
  CHtmlCtrl control;
  DOCHOSTUIINFO info{};
  ASSERT_EQ(control.OnGetHostInfo(&info), S_OK);
  EXPECT_EQ(info.cbSize, 20u);
  EXPECT_EQ(info.dwFlags, 12u);
  EXPECT_EQ(info.dwDoubleClick, DOCHOSTUIDBLCLK_DEFAULT);
  EXPECT_EQ(Text(info.pchHostCss), u"BODY {background-color:#000000}");
  // The sheet has 31 characters; with its terminator that is 32 OLECHARs of 2 bytes each, 64
  // bytes.
  EXPECT_EQ((Text(info.pchHostCss).size() + 1) * sizeof(OLECHAR), 64u) << "the sheet's size with its terminator";
  EXPECT_EQ(Text(info.pchHostNS), u"IE;MyTags;MyTags2='kavro.client'");
  CoTaskMemFree(info.pchHostCss);
  CoTaskMemFree(info.pchHostNS);
}

// ---- Creation without a display ---------------------------------------------

constexpr UINT kDialogWithPlaceholder = 9311;
// Two distinct ids, so both templates can be registered side by side.
constexpr UINT kDialogWithout = 9312;

class HeadlessControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset both before and after each test, so every test starts from the same window manager
    // state.
    platform::ResetWindowManager();
    // Containment is on, as in the client: what fails here is the display.
    AfxEnableControlContainer();
    // kDialogWithout is registered before the placeholder is pushed. The test without a
    // placeholder relies on that template having no controls.
    res::DialogTemplate dialog;
    dialog.style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
    dialog.cx = 400;
    dialog.cy = 250;
    dialog.font_face = u"MS Shell Dlg";
    dialog.point_size = 9;
    res::RegisterDialogTemplate(kDialogWithout, dialog);
    res::DialogControl placeholder;
    placeholder.id = -1;
    placeholder.class_name = u"STATIC";
    placeholder.style = WS_CHILD | WS_VISIBLE | WS_GROUP;
    placeholder.cx = 17;
    placeholder.cy = 15;
    dialog.controls.push_back(placeholder);
    res::RegisterDialogTemplate(kDialogWithPlaceholder, dialog);
  }
  void TearDown() override { platform::ResetWindowManager(); }

  // Named callbacks, so the tests can compare their addresses with the pointers the control
  // stores.
  static bool Cancel(LPCWSTR, void*) { return true; }
  static void Complete(CHtmlCtrl*) {}
};

// Creation fails both without a control of id -1 and with a null parent. The preset one-shot
// survives here, unlike the display failure below, where the attempt clears it.
TEST_F(HeadlessControlTest, WithoutAPlaceholderNothingChanges) {
  CDialog dialog(kDialogWithout);
  ASSERT_TRUE(dialog.Create(kDialogWithout));
  CHtmlCtrl control;
  control.m_pfnDocumentComplete = &Complete;
  EXPECT_FALSE(control.CreateFromPlaceholder(&dialog, 75, 680, 375));
  EXPECT_EQ(control.m_hWnd, nullptr);
  EXPECT_EQ(control.m_pfnDocumentComplete, &Complete) << "left as it was";
  EXPECT_FALSE(control.CreateFromPlaceholder(nullptr, 75, 680, 375));
}

// The placeholder exists and only the display is missing. The attempt still removes the
// placeholder and clears the one-shot. Afterwards NavigateWithCallbacks still stores the address
// and callbacks, and CallPageScript answers boolean false.
TEST_F(HeadlessControlTest, WithoutADisplayCreationFailsAndTheControlStaysSafe) {
  CDialog dialog(kDialogWithPlaceholder);
  ASSERT_TRUE(dialog.Create(kDialogWithPlaceholder));
  ASSERT_NE(dialog.GetDlgItem(-1), nullptr);
  CHtmlCtrl control;
  control.m_pfnDocumentComplete = &Complete;
  EXPECT_FALSE(control.CreateFromPlaceholder(&dialog, 75, 680, 375));
  EXPECT_EQ(control.m_hWnd, nullptr);
  EXPECT_FALSE(control.HasBrowser());
  EXPECT_EQ(dialog.GetDlgItem(-1), nullptr) << "the placeholder is gone";
  EXPECT_EQ(control.m_pfnDocumentComplete, nullptr) << "disarmed by the attempt";

  // The owner goes on as usual: nothing is navigated, nothing breaks.
  control.NavigateWithCallbacks(u"http://127.0.0.1:1/login.html", &Cancel, &dialog, &Complete);
  EXPECT_EQ(control.m_strAddress, CString(u"http://127.0.0.1:1/login.html"));
  EXPECT_EQ(control.m_pfnBeforeNavigate, &Cancel);
  EXPECT_EQ(control.m_pContext, &dialog);
  EXPECT_EQ(control.m_pfnDocumentComplete, &Complete);
  CStringArray none;
  VARIANT answer = control.CallPageScript(u"loginPayUrl", none);
  EXPECT_EQ(answer.vt, VT_BOOL);
  EXPECT_EQ(answer.boolVal, VARIANT_FALSE);
  EXPECT_EQ(control.m_pDocument, nullptr);
}

// ---- The call sequence --------------------------------------------------------

// A page's script object as the bridge sees it.
class FakeScript final : public IDispatch {
 public:
  // Offers only IUnknown and IDispatch, and counts each reference it hands out. The tests check
  // that the bridge releases every reference it takes.
  HRESULT QueryInterface(REFIID riid, void** object) override {
    *object = (riid == IID_IUnknown || riid == IID_IDispatch) ? this : nullptr;
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  // The count starts at 1 for the test's own hold, so a bridge that balances its calls leaves it
  // at 1.
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }  // lives on the test's stack

  // Records the name and whether the lookup had the expected form: IID_NULL, one name, and the
  // system default locale. Only member resolves; it gets DISPID 7, which Invoke then requires.
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override {
    looked_up = Text(names[0]);
    lookup_ok = riid == IID_NULL && count == 1 && locale == LOCALE_SYSTEM_DEFAULT;
    if (looked_up != member) return DISP_E_UNKNOWNNAME;
    ids[0] = 7;
    return S_OK;
  }
  HRESULT Invoke(DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* arg_error) override {
    // Passes only for a plain method call with no named arguments, a zeroed EXCEPINFO, an
    // argument-error index preset to -1 and an empty result.
    invoke_ok = id == 7 && riid == IID_NULL && locale == 0 && flags == DISPATCH_METHOD && params &&
                params->cNamedArgs == 0 && exception && exception->scode == 0 && arg_error &&
                *arg_error == static_cast<UINT>(-1) && result && result->vt == VT_EMPTY;
    arguments.clear();
    // Records the arguments in array order. IDispatch holds them in reverse, so the first argument
    // given comes last.
    for (UINT i = 0; i < params->cArgs; ++i) arguments.push_back(Text(params->rgvarg[i].bstrVal));
    // A failing result, such as DISP_E_EXCEPTION, returns before the result is touched.
    if (FAILED(invoke_result)) {
      exception->bstrDescription = SysAllocString(u"thrown");  // the bridge must free it
      return invoke_result;
    }
    *result = answer;
    // A BSTR answer gets its own allocation, so the caller's copy is separate from the one the
    // test frees.
    if (answer.vt == VT_BSTR) result->bstrVal = SysAllocString(answer.bstrVal);
    return S_OK;
  }

  ULONG references = 1;
  std::u16string member = u"member";
  // What Invoke returns; any failure code skips the answer.
  HRESULT invoke_result = S_OK;
  VARIANT answer{};
  std::u16string looked_up;
  bool lookup_ok = false;
  bool invoke_ok = false;
  std::vector<std::u16string> arguments;  // as they lie in the parameter array
};

class FakeDocument final : public IHTMLDocument {
 public:
  explicit FakeDocument(FakeScript* script) : m_script(script) {}
  HRESULT QueryInterface(REFIID riid, void** object) override {
    // IHTMLDocument is offered only while html is true, which drives the case of a document that
    // is not a page.
    const bool offered = riid == IID_IUnknown || riid == IID_IDispatch || (riid == IID_IHTMLDocument && html);
    *object = offered ? this : nullptr;
    if (!offered) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }
  // Hands out an added reference to the script. With no script it returns E_FAIL and leaves the
  // out pointer null.
  HRESULT get_Script(IDispatch** script) override {
    *script = nullptr;
    if (!m_script) return E_FAIL;
    m_script->AddRef();
    *script = m_script;
    return S_OK;
  }

  ULONG references = 1;
  bool html = true;

 private:
  FakeScript* m_script;
};

bool IsFalse(const VARIANT& v) { return v.vt == VT_BOOL && v.boolVal == VARIANT_FALSE; }

// The arguments A, B and "" arrive as "", B, A. Text would show a null BSTR as "(null)", so the
// empty argument must reach the script as a real empty string.
TEST(ScriptCallTest, CallsTheMemberAsAMethodWithTheArgumentsLastFirst) {
  FakeScript script;
  script.answer.vt = VT_BSTR;
  script.answer.bstrVal = SysAllocString(u"http://pay");
  FakeDocument document(&script);
  CStringArray arguments;
  arguments.Add(u"A");
  arguments.Add(u"B");
  arguments.Add(u"");
  VARIANT answer = CallScriptMember(&document, u"member", arguments);
  ASSERT_EQ(answer.vt, VT_BSTR);
  EXPECT_EQ(Text(answer.bstrVal), u"http://pay");
  // The bridge must hand back its own BSTR, not the script's pointer.
  EXPECT_NE(answer.bstrVal, script.answer.bstrVal) << "a copy of its own";
  EXPECT_TRUE(script.lookup_ok);
  EXPECT_TRUE(script.invoke_ok);
  EXPECT_EQ(script.arguments, (std::vector<std::u16string>{u"", u"B", u"A"}));
  EXPECT_EQ(script.references, 1u) << "the script object is given back";
  EXPECT_EQ(document.references, 1u);
  // Both strings are owned by the test, so both are cleared.
  VariantClear(&answer);
  VariantClear(&script.answer);
}

// Each case breaks one step of the bridge. Whatever step fails, the answer is boolean false and
// both objects are back at one reference.
TEST(ScriptCallTest, EveryFailureIsABooleanFalseAndGivesEverythingBack) {
  struct Case {
    const char* what;
    bool document;         // a document at all
    bool html;             // it offers IHTMLDocument
    bool script;           // it has a script object
    const char16_t* name;  // the member asked for (the script has "member")
    HRESULT invoke;
    VARTYPE answer_type;  // an answer that cannot be copied fails too
  };
  const Case cases[] = {
      {"no document", false, true, true, u"member", S_OK, VT_I4},
      {"not a page document", true, false, true, u"member", S_OK, VT_I4},
      {"no script object", true, true, false, u"member", S_OK, VT_I4},
      {"missing member", true, true, true, u"other", S_OK, VT_I4},
      {"script threw", true, true, true, u"member", DISP_E_EXCEPTION, VT_I4},
      {"answer not copyable", true, true, true, u"member", S_OK, 0x4000 | VT_I4},
  };
  for (const Case& c : cases) {
    FakeScript script;
    script.invoke_result = c.invoke;
    script.answer.vt = c.answer_type;
    // Gives the answer a value, so the case that cannot be copied fails only because of its type.
    script.answer.lVal = 5;
    // A null script makes get_Script fail, for the case with no script object.
    FakeDocument document(c.script ? &script : nullptr);
    document.html = c.html;
    CStringArray arguments;
    arguments.Add(u"x");
    // In the missing-member case the name other gets DISP_E_UNKNOWNNAME from GetIDsOfNames; in the
    // no-document case neither object is touched.
    VARIANT answer = CallScriptMember(c.document ? &document : nullptr, c.name, arguments);
    EXPECT_TRUE(IsFalse(answer)) << c.what;
    EXPECT_EQ(script.references, 1u) << c.what;
    EXPECT_EQ(document.references, 1u) << c.what;
  }
}

TEST(ScriptCallTest, NumbersComeBackAsNumbers) {
  FakeScript script;
  script.answer.vt = VT_I4;
  script.answer.lVal = 42;
  FakeDocument document(&script);
  // An empty argument array gives cArgs 0, so Invoke records no arguments.
  VARIANT answer = CallScriptMember(&document, u"member", CStringArray());
  EXPECT_EQ(answer.vt, VT_I4);
  // A VT_I4 answer comes back with its type and value, not turned into text.
  EXPECT_EQ(answer.lVal, 42);
  EXPECT_TRUE(script.arguments.empty());
}

}  // namespace
