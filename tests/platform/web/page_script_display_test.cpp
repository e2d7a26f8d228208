// The shown document and its script object as COM objects, calling members
// of the real page synchronously.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/core/utf.h"
#include "platform/web/page_document.h"
#include "platform/web/web_fixture.h"

namespace kavro::web::test {
namespace {

// A script object of the shown document, released at the end of the scope.
struct ScriptRef {
  // Owns one reference to the script object, usually the one ScriptOf hands out; null is allowed
  // and skips the release.
  IDispatch* script = nullptr;
  ~ScriptRef() {
    if (script) script->Release();
  }
};

// Looks the member up and calls it as a method with the arguments in their
// natural order; `result` receives the answer.
HRESULT Call(IDispatch* script, const std::u16string& name, const std::vector<std::u16string>& args, VARIANT& result) {
  // Initialised before anything can fail, so `result.vt` is VT_EMPTY even when the name lookup
  // returns early; FailedCallsFail checks this for an unknown member.
  VariantInit(&result);
  // GetIDsOfNames takes non-const name pointers, so the name is copied into a buffer the callee
  // may point into.
  std::u16string copy = name;
  LPOLESTR names[] = {copy.data()};
  DISPID id = 0;
  const HRESULT found = script->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, &id);
  if (FAILED(found)) return found;
  std::vector<VARIANT> variants(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    // IDispatch takes positional arguments last-first. For {"A", "B"}, "A" goes to variants[1] and
    // "B" to variants[0], and tJoin then answers "A|B|2".
    VARIANT& v = variants[args.size() - 1 - i];
    VariantInit(&v);
    v.vt = VT_BSTR;
    // The explicit length keeps any embedded null in the argument, where SysAllocString would stop
    // at it.
    v.bstrVal = SysAllocStringLen(args[i].data(), static_cast<UINT>(args[i].size()));
  }
  // No named arguments, so the named-argument array is null and its count zero.
  DISPPARAMS params = {variants.data(), nullptr, static_cast<UINT>(variants.size()), 0};
  EXCEPINFO exception{};
  UINT arg_error = static_cast<UINT>(-1);
  const HRESULT invoked = script->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result, &exception, &arg_error);
  // These strings were allocated here and are freed whatever Invoke returned; `result` stays with
  // the caller, who must VariantClear it.
  for (VARIANT& v : variants) VariantClear(&v);
  // `exception` starts zeroed and SysFreeString accepts null, so both fields can be freed whether
  // or not the call filled them.
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  return invoked;
}

// Reaches the script object through the IHTMLDocument interface and returns it with the reference
// get_Script gave, or null when the document lacks that interface. get_Script's result is not
// checked, so callers test the pointer.
IDispatch* ScriptOf(IDispatch* document) {
  IHTMLDocument* html = nullptr;
  if (FAILED(document->QueryInterface(IID_IHTMLDocument, reinterpret_cast<void**>(&html)))) return nullptr;
  IDispatch* script = nullptr;
  html->get_Script(&script);
  // Drops only the reference QueryInterface added; the caller's reference to `document` is
  // unchanged.
  html->Release();
  return script;
}

class PageScriptTest : public ::testing::Test {
 protected:
  PageScriptTest() : m_shown(640, 400) {}

  // Loads the login page and gives it the members the cases call.
  void LoadPageWithMembers() {
    ASSERT_TRUE(m_shown.Load(SiteAddress(u"/login.html")));
    // The block only defines members on `window`; its last expression, 'ready', comes back only if
    // every line before it ran without throwing.
    ASSERT_EQ(m_shown.Eval(R"(
      window.tText = () => '一区·青龙';
      window.tEmpty = () => '';
      window.tInt = () => 42;
      window.tNegative = () => -7;
      window.tFraction = () => 2.5;
      window.tLarge = () => 3000000000;
      window.tTrue = () => true;
      window.tFalse = () => false;
      window.tNull = () => null;
      window.tUndefined = () => undefined;
      window.tJoin = function(a, b) { return a + '|' + b + '|' + arguments.length; };
      window.tCount = function() { return arguments.length; };
      window.tThrow = () => { throw new Error('broken'); };
      window.tNumber = 5;
      window.tObject = () => ({a: 1});
      window.tLater = () => new Promise(resolve => setTimeout(() => resolve('late'), 300));
      window.tNever = () => new Promise(() => {});
      'ready')"),
              "ready");
  }

  ShownEngine m_shown;
};

TEST_F(PageScriptTest, NoDocumentBeforeTheFirstPage) {
  // Before the first Load there is no document, and SetBodyStyle, which needs one, answers E_FAIL.
  EXPECT_EQ(m_shown.Engine().Document(), nullptr);
  EXPECT_EQ(m_shown.Engine().SetBodyStyle(u"overflow", u"hidden"), E_FAIL);
}

TEST_F(PageScriptTest, ResultsKeepTheirKind) {
  LoadPageWithMembers();
  IDispatch* document = m_shown.Engine().Document();
  ASSERT_NE(document, nullptr);
  ScriptRef script{ScriptOf(document)};
  // Document() returns a reference the caller owns; it can go at once because the script object
  // holds its own.
  document->Release();
  ASSERT_NE(script.script, nullptr);

  struct Case {
    std::u16string member;
    VARTYPE type;
    std::u16string text;  // VT_BSTR
    // Compared against lVal, dblVal or boolVal as `type` selects; VT_NULL and VT_EMPTY cases check
    // only the kind.
    double number;        // VT_I4, VT_R8, VT_BOOL
  };
  // 3000000000 does not fit a 32-bit integer, so it comes back as VT_R8; tLater's promise is
  // awaited and yields "late" after about 300 ms; null and undefined map to VT_NULL and VT_EMPTY.
  const std::vector<Case> cases = {
      {u"tText", VT_BSTR, u"一区·青龙", 0},
      {u"tEmpty", VT_BSTR, u"", 0},
      {u"tInt", VT_I4, u"", 42},
      {u"tNegative", VT_I4, u"", -7},
      {u"tFraction", VT_R8, u"", 2.5},
      {u"tLarge", VT_R8, u"", 3000000000.0},
      {u"tTrue", VT_BOOL, u"", VARIANT_TRUE},
      {u"tFalse", VT_BOOL, u"", VARIANT_FALSE},
      {u"tNull", VT_NULL, u"", 0},
      {u"tUndefined", VT_EMPTY, u"", 0},
      {u"tLater", VT_BSTR, u"late", 0},
      // The demo login page's own member.
      {u"loginPayUrl", VT_BSTR, kavro::platform::FromUtf8(SiteOrigin()) + u"/url.php?url=pay&spid=demo", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kavro::platform::ToUtf8(c.member));
    VARIANT result;
    ASSERT_EQ(Call(script.script, c.member, {}, result), S_OK);
    EXPECT_EQ(result.vt, c.type);
    switch (c.type) {
      case VT_BSTR:
        ASSERT_NE(result.bstrVal, nullptr);
        EXPECT_EQ(std::u16string(result.bstrVal, SysStringLen(result.bstrVal)), c.text);
        break;
      case VT_I4:
        EXPECT_EQ(result.lVal, c.number);
        break;
      case VT_R8:
        EXPECT_EQ(result.dblVal, c.number);
        break;
      case VT_BOOL:
        EXPECT_EQ(result.boolVal, c.number);
        break;
    }
    // Frees the string of VT_BSTR results; the other kinds here hold nothing to free.
    VariantClear(&result);
  }
}

TEST_F(PageScriptTest, ArgumentsArriveInTheirOrder) {
  LoadPageWithMembers();
  IDispatch* document = m_shown.Engine().Document();
  ScriptRef script{ScriptOf(document)};
  document->Release();

  VARIANT result;
  ASSERT_EQ(Call(script.script, u"tJoin", {u"A", u"B"}, result), S_OK);
  ASSERT_EQ(result.vt, VT_BSTR);
  EXPECT_EQ(std::u16string(result.bstrVal), u"A|B|2");
  VariantClear(&result);

  // Text that would break a script built by pasting it in arrives intact.
  const std::u16string tricky = u"'\"\\</script>\n\u2028${x}";
  // The text travels as a BSTR argument, never as script source, so quotes, the closing tag, the
  // line separator and `${x}` reach the page unchanged.
  ASSERT_EQ(Call(script.script, u"tJoin", {tricky, u""}, result), S_OK);
  EXPECT_EQ(std::u16string(result.bstrVal), tricky + u"||2");
  VariantClear(&result);

  ASSERT_EQ(Call(script.script, u"tCount", {}, result), S_OK);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, 0);
}

TEST_F(PageScriptTest, FailedCallsFail) {
  LoadPageWithMembers();
  IDispatch* document = m_shown.Engine().Document();
  ScriptRef script{ScriptOf(document)};
  document->Release();

  struct Case {
    std::u16string member;
    HRESULT expected;
  };
  // tNumber exists but is no function, so calling it as a method fails; tObject returns an object
  // that has no variant form.
  const std::vector<Case> cases = {
      {u"noSuchMember", DISP_E_UNKNOWNNAME},
      {u"tThrow", DISP_E_EXCEPTION},
      {u"tNumber", DISP_E_MEMBERNOTFOUND},
      {u"tObject", DISP_E_TYPEMISMATCH},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kavro::platform::ToUtf8(c.member));
    VARIANT result;
    EXPECT_EQ(Call(script.script, c.member, {}, result), c.expected);
    // A failed call leaves `result` empty, from Call's own initialisation or from Invoke.
    EXPECT_EQ(result.vt, VT_EMPTY);
  }

  // The script's error reaches the exception record.
  std::u16string name = u"tThrow";
  LPOLESTR names[] = {name.data()};
  DISPID id = 0;
  ASSERT_EQ(script.script->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, &id), S_OK);
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  EXCEPINFO exception{};
  // Called directly so the description can be read; a null result pointer and a null
  // argument-error pointer are accepted.
  EXPECT_EQ(script.script->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, &exception, nullptr),
            DISP_E_EXCEPTION);
  ASSERT_NE(exception.bstrDescription, nullptr);
  EXPECT_NE(std::u16string(exception.bstrDescription).find(u"broken"), std::u16string::npos);
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
}

TEST_F(PageScriptTest, APageThatNeverAnswersFailsWithinTheBound) {
  LoadPageWithMembers();
  IDispatch* document = m_shown.Engine().Document();
  ScriptRef script{ScriptOf(document)};
  document->Release();

  VARIANT result;
  // The promise never settles, so Invoke gives up with RPC_E_TIMEOUT instead of blocking the test.
  EXPECT_EQ(Call(script.script, u"tNever", {}, result), RPC_E_TIMEOUT);
  EXPECT_EQ(result.vt, VT_EMPTY);
  // The page and the bridge still work afterwards.
  ASSERT_EQ(Call(script.script, u"tInt", {}, result), S_OK);
  EXPECT_EQ(result.lVal, 42);
}

TEST_F(PageScriptTest, EachDocumentHasItsOwnObject) {
  ASSERT_TRUE(m_shown.Load(SiteAddress(u"/login.html")));
  IDispatch* first = m_shown.Engine().Document();
  IDispatch* again = m_shown.Engine().Document();
  ASSERT_NE(first, nullptr);
  // Each Document() call returns the same object with one more reference, so the extra one is
  // released.
  EXPECT_EQ(first, again);
  again->Release();
  ScriptRef old_script{ScriptOf(first)};
  ASSERT_NE(old_script.script, nullptr);

  ASSERT_TRUE(m_shown.Load(SiteAddress(u"/game.html?server_name=s1&client=1")));
  IDispatch* second = m_shown.Engine().Document();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);

  // The new document's script answers; the old one's is disconnected.
  ScriptRef script{ScriptOf(second)};
  VARIANT result;
  ASSERT_EQ(Call(script.script, u"loginRefUrl", {}, result), S_OK);
  ASSERT_EQ(result.vt, VT_BSTR);
  EXPECT_NE(std::u16string(result.bstrVal).find(u"reload=1"), std::u16string::npos);
  VariantClear(&result);
  // `old_script` still holds its reference, but the object is cut off from any page; get_Script on
  // the old document fails the same way and leaves its out pointer null.
  EXPECT_EQ(Call(old_script.script, u"loginPayUrl", {}, result), RPC_E_DISCONNECTED);
  IDispatch* stale = nullptr;
  IHTMLDocument* old_html = nullptr;
  ASSERT_EQ(first->QueryInterface(IID_IHTMLDocument, reinterpret_cast<void**>(&old_html)), S_OK);
  EXPECT_EQ(old_html->get_Script(&stale), RPC_E_DISCONNECTED);
  EXPECT_EQ(stale, nullptr);
  old_html->Release();

  // Reference counts: the engine keeps one of its own on the current one.
  EXPECT_EQ(first->Release(), 0u);
  EXPECT_EQ(second->Release(), 1u);
}

TEST_F(PageScriptTest, DocumentCompleteMayCallThePage) {
  // The owner reads page values from inside document complete.
  std::u16string pay;
  // Runs during Load, inside document completion, so this checks that the bridge can call into the
  // page from there.
  m_shown.OnDocument([&] {
    IDispatch* document = m_shown.Engine().Document();
    ScriptRef script{ScriptOf(document)};
    document->Release();
    VARIANT result;
    // Building the string from `bstrVal` reads up to the first null, which is enough for an
    // address.
    if (Call(script.script, u"loginPayUrl", {}, result) == S_OK && result.vt == VT_BSTR) pay = result.bstrVal;
    VariantClear(&result);
  });
  ASSERT_TRUE(m_shown.Load(SiteAddress(u"/login.html")));
  EXPECT_EQ(pay, kavro::platform::FromUtf8(SiteOrigin()) + u"/url.php?url=pay&spid=demo");
}

TEST_F(PageScriptTest, ObjectsOutliveTheirBrowser) {
  IDispatch* document = nullptr;
  IDispatch* script = nullptr;
  {
    // The engine is destroyed at the closing brace while the test still holds both references.
    ShownEngine shown(320, 200);
    ASSERT_TRUE(shown.Load(SiteAddress(u"/login.html")));
    document = shown.Engine().Document();
    script = ScriptOf(document);
  }
  VARIANT result;
  // The objects stay valid to call and release after their browser is gone, but every call reports
  // RPC_E_DISCONNECTED.
  EXPECT_EQ(Call(script, u"loginPayUrl", {}, result), RPC_E_DISCONNECTED);
  script->Release();
  document->Release();
}

}  // namespace
}  // namespace kavro::web::test
