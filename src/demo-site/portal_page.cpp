// The portal pages behind /url.php?url=KEY&spid=CHANNEL: pay, home page,
// forum and customer service, each showing the channel it was opened for.
#include <string>

#include "demo-site/demo_site.h"
#include "demo-site/http_util.h"

namespace kavro::demo_site {
namespace {

// Each page lists exactly three items, rendered as list entries in order.
struct PortalPage {
  const char* key;
  const char* title;
  const char* tagline;
  const char* items[3];
};

// Keys are compared exactly with the url parameter, e.g. url=bbs selects the third entry.
constexpr PortalPage kPortalPages[] = {
    {"pay", "充值中心", "元宝即时到账，首充双倍返利。", {"60 元宝 · ¥6", "300 元宝 · ¥30", "980 元宝 · ¥98"}},
    {"main",
     "官网首页",
     "最新资讯、版本公告与精彩活动。",
     {"新服「四区·玄武」今日开启", "冬季版本更新公告", "登录送好礼活动进行中"}},
    {"bbs", "玩家论坛", "攻略分享、组队招募与玩家交流。", {"新手入门攻略", "跨服战心得", "公会招募专区"}},
    {"kf", "客服中心", "7×24 小时在线，为您解决游戏问题。", {"账号与安全", "充值问题", "提交工单"}},
};

}  // namespace

void DemoSite::ServePortal(SoupServerMessage* msg, GHashTable* query) {
  // A missing url parameter becomes "", which matches no key and gives 404.
  const std::string key = Param(query, "url").value_or("");
  const PortalPage* page = nullptr;
  for (const PortalPage& candidate : kPortalPages) {
    if (key == candidate.key) page = &candidate;
  }
  if (!page) return SendError(msg, SOUP_STATUS_NOT_FOUND);

  // spid is cleaned here and escaped below; an empty value shows the fallback text instead.
  const std::string spid = CleanRequestText(Param(query, "spid").value_or(""));
  std::string items;
  // Each item is escaped on its own, so the whole list can be passed as Trusted with its <li> tags
  // intact.
  for (const char* item : page->items) items += "<li>" + Html::Escape(item).str() + "</li>";
  SendTemplate(msg, SOUP_STATUS_OK, "portal.html",
               {{"key", Html::Escape(page->key)},
                {"title", Html::Escape(page->title)},
                {"tagline", Html::Escape(page->tagline)},
                {"items", Html::Trusted(items)},
                {"spid", Html::Escape(spid.empty() ? "未提供" : spid)}});
}

}  // namespace kavro::demo_site
