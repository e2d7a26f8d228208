// The page script bridge against real pages: answers of each kind, the
// arguments' order, failures as boolean false, and the document cached per
// page.
#include "browser/browser_display_fixture.h"

#include <string>

namespace kavro::browser::test {
namespace {

// Copies the BSTR by its stored length rather than up to a terminator. A null bstrVal, which COM
// allows for an empty string, reads as u"".
std::u16string Text(const VARIANT& v) { return v.bstrVal ? std::u16string(v.bstrVal, SysStringLen(v.bstrVal)) : u""; }

// Only a VT_BOOL holding VARIANT_FALSE counts as the failure answer; an empty BSTR or an empty
// VARIANT does not.
bool IsFalse(const VARIANT& v) { return v.vt == VT_BOOL && v.boolVal == VARIANT_FALSE; }

using PageScriptTest = BrowserDisplayTest;

TEST_F(PageScriptTest, BeforeAnyPageTheAnswerIsFalseAndNoDocumentIsKept) {
  CreateBrowser();
  CStringArray none;
  // No page has loaded yet, so the call answers false and caches no document.
  VARIANT answer = Browser().CallPageScript(u"loginPayUrl", none);
  EXPECT_TRUE(IsFalse(answer));
  EXPECT_EQ(Browser().m_pDocument, nullptr);
}

TEST_F(PageScriptTest, AnswersKeepTheirKindAndArgumentsTheirOrder) {
  CreateBrowser();
  ASSERT_TRUE(Load(u"/login.html"));
  // Members a page could publish, beside the login page's own.
  ASSERT_EQ(Eval(Browser(),
                 "window.answerNumber = () => 42; window.answerEmpty = () => '';"
                 "window.join = function () { return Array.from(arguments).join('|'); }; true"),
            "true");

  // Each case names the member, its arguments and the VARIANT kind expected; text is read only for
  // VT_BSTR and number only for VT_I4.
  struct Case {
    const char16_t* member;
    std::vector<CString> arguments;
    VARTYPE type;
    std::u16string text;  // for VT_BSTR
    LONG number;          // for VT_I4
  };
  // The expected portal addresses are this origin followed by the path, e.g. origin +
  // "/url.php?url=pay&spid=demo" for loginPayUrl.
  const std::u16string origin = Site(u"");
  const Case cases[] = {
      {u"loginPayUrl", {}, VT_BSTR, origin + u"/url.php?url=pay&spid=demo", 0},
      {u"loginOfficalUrl", {}, VT_BSTR, origin + u"/url.php?url=main&spid=demo", 0},
      {u"answerNumber", {}, VT_I4, u"", 42},
      {u"answerEmpty", {}, VT_BSTR, u"", 0},
      {u"join", {u"A", u"B"}, VT_BSTR, u"A|B", 0},
      {u"join", {u"一", u"", u"\"q\""}, VT_BSTR, u"一||\"q\"", 0},
      {u"join", {}, VT_BSTR, u"", 0},
      {u"noSuchMember", {}, VT_BOOL, u"", 0},
      {u"", {}, VT_BOOL, u"", 0},
  };
  for (const Case& c : cases) {
    CStringArray arguments;
    // Arguments are added in the case's order. join's '|' makes both that order and any empty
    // argument visible: {"一", "", "\"q\""} gives 一||"q".
    for (const CString& a : c.arguments) arguments.Add(a);
    VARIANT answer = Browser().CallPageScript(c.member, arguments);
    // A narrow copy of the member name, made unit by unit, labels each assertion.
    const std::string name(c.member, c.member + std::char_traits<char16_t>::length(c.member));
    ASSERT_EQ(answer.vt, c.type) << name;
    if (c.type == VT_BSTR) {
      // Even '' must come back as a non-null BSTR, so a returned empty string stays distinct from
      // no answer.
      EXPECT_NE(answer.bstrVal, nullptr) << name << ": an empty string is still a string";
      EXPECT_EQ(Text(answer), c.text) << name;
    }
    if (c.type == VT_I4) {
      EXPECT_EQ(answer.lVal, c.number) << name;
    }
    if (c.type == VT_BOOL) {
      EXPECT_TRUE(IsFalse(answer)) << name;
    }
    // Frees the BSTR each answer owns before the next call reuses the variable.
    VariantClear(&answer);
  }
}

TEST_F(PageScriptTest, ThrowingOrNonFunctionMembersGiveFalse) {
  CreateBrowser();
  ASSERT_TRUE(Load(u"/login.html"));
  // One member throws and one is a string rather than a function; both must come back as VT_BOOL
  // false.
  Eval(Browser(), "window.fails = () => { throw new Error('no'); }; window.plainValue = 'text'; true");
  CStringArray none;
  for (const char16_t* member : {u"fails", u"plainValue"}) {
    VARIANT answer = Browser().CallPageScript(member, none);
    EXPECT_TRUE(IsFalse(answer));
  }
}

TEST_F(PageScriptTest, NewDocumentIsPickedUpAndTheOldOneReleased) {
  CreateBrowser();
  ASSERT_TRUE(Load(u"/login.html"));
  CStringArray none;
  VARIANT answer = Browser().CallPageScript(u"loginPayUrl", none);
  VariantClear(&answer);
  IDispatch* first = Browser().m_pDocument;
  ASSERT_NE(first, nullptr);
  // The extra reference lets Release's count show later whether the browser has dropped its own
  // references to this document.
  first->AddRef();  // watch it

  answer = Browser().CallPageScript(u"loginForumUrl", none);
  VariantClear(&answer);
  EXPECT_EQ(Browser().m_pDocument, first) << "the same document while the page stays";

  ASSERT_TRUE(Load(u"/game.html?server_name=s1&client=1"));
  // This call must refresh the cached document, because loginRefUrl exists only on the game page.
  answer = Browser().CallPageScript(u"loginRefUrl", none);
  ASSERT_EQ(answer.vt, VT_BSTR);
  EXPECT_NE(Text(answer).find(u"reload=1"), std::u16string::npos);
  VariantClear(&answer);
  EXPECT_NE(Browser().m_pDocument, first);
  // With the test's reference the only one left, Release returns 0. Any hold the browser still
  // kept would leave a higher count.
  EXPECT_EQ(first->Release(), 0u) << "the control and the view let go of the old document";

  answer = Browser().CallPageScript(u"loginPayUrl", none);
  // The login page's members went away with the old document.
  EXPECT_TRUE(IsFalse(answer)) << "the game page publishes no portal address";
}

}  // namespace
}  // namespace kavro::browser::test
