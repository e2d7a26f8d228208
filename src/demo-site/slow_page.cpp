// /slow.html?ms=N: a page whose reply is held back for N milliseconds, so
// that the client's handling of a page still loading can be exercised.
#include <glib.h>

#include "demo-site/demo_site.h"
#include "demo-site/http_util.h"

namespace kavro::demo_site {
namespace {

constexpr guint64 kMaxDelayMs = 30000;

}  // namespace

void DemoSite::ServeSlowPage(SoupServerMessage* msg, GHashTable* query) {
  guint64 delay = 0;
  const std::string text = Param(query, "ms").value_or("0");
  if (!g_ascii_string_to_unsigned(text.c_str(), 10, 0, kMaxDelayMs, &delay, nullptr)) {
    return SendError(msg, SOUP_STATUS_BAD_REQUEST);
  }
  SendTemplate(msg, SOUP_STATUS_OK, "slow.html", {{"delay", Html::Escape(std::to_string(delay))}});
  if (delay == 0) return;

  HeldReply& held = m_held.emplace_back(HeldReply{this, SOUP_SERVER_MESSAGE(g_object_ref(msg)), 0, 0});
  soup_server_message_pause(msg);
  held.timer = g_timeout_add(static_cast<guint>(delay), &DemoSite::OnHeldReplyDue, &held);
  held.finishedHandler = g_signal_connect(msg, "finished", G_CALLBACK(&DemoSite::OnHeldReplyFinished), &held);
}

gboolean DemoSite::OnHeldReplyDue(gpointer data) {
  auto* held = static_cast<HeldReply*>(data);
  held->timer = 0;  // the source ends with this call
  held->site->ReleaseHeldReply(held, true);
  return G_SOURCE_REMOVE;
}

void DemoSite::OnHeldReplyFinished(SoupServerMessage*, gpointer data) {
  // The connection went away before the delay was over.
  auto* held = static_cast<HeldReply*>(data);
  held->site->ReleaseHeldReply(held, false);
}

void DemoSite::ReleaseHeldReply(HeldReply* held, bool send) {
  if (held->timer) g_source_remove(held->timer);
  g_signal_handler_disconnect(held->msg, held->finishedHandler);
  if (send) soup_server_message_unpause(held->msg);
  g_object_unref(held->msg);
  m_held.remove_if([held](const HeldReply& r) { return &r == held; });
}

}  // namespace kavro::demo_site
