#include "app/settings_load.h"

#include <vector>

#include "app/channel_tag.h"
#include "app/launcher_settings.h"
#include "desktop/shortcuts.h"
#include "platform/afx/app_message_box.h"
#include "platform/afx/file.h"
#include "platform/shell/module.h"

namespace {

constexpr char16_t kNoTagMessage[] = u"当前没有配置内嵌页路径";
constexpr char16_t kOpenFailFormat[] = u"openFileFail: %s  m_cause:%d";

// The message box of a load runs a modal loop in which the timer keeps
// ticking; those ticks must not start a second load.
bool g_loadInProgress = false;

class InProgress {
 public:
  InProgress() { g_loadInProgress = true; }
  ~InProgress() { g_loadInProgress = false; }
  InProgress(const InProgress&) = delete;
  InProgress& operator=(const InProgress&) = delete;
};

// The executable's path however long it is: Linux allows paths far deeper
// than a path buffer of MAX_PATH units, and a path cut to fit one names a
// file that is not there.
CString WholeModuleFileName() {
  // Beyond the longest path the system can give, nothing more will come.
  constexpr DWORD kLongestPath = 32768;
  std::vector<WCHAR> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length < buffer.size() || buffer.size() >= kLongestPath) return CString(buffer.data());
    buffer.resize(buffer.size() * 2);
  }
}

void ShowOpenFailure(const CFileException& error) {
  WCHAR cause_text[MAX_PATH] = {};
  error.GetErrorMessage(cause_text, MAX_PATH);
  CString message;
  message.Format(kOpenFailFormat, cause_text, error.m_cause);
  AfxMessageBox(message);
}

}  // namespace

bool LoadLauncherSettings() {
  if (g_loadInProgress) return false;
  InProgress guard;

  const CString module_path = WholeModuleFileName();

  CFile file;
  CFileException open_error;
  if (!file.Open(module_path, CFile::modeRead | CFile::shareDenyNone, &open_error)) {
    ShowOpenFailure(open_error);
    return false;
  }

  try {
    CString text = ReadChannelTag(file);
    if (text.IsEmpty()) AfxMessageBox(kNoTagMessage);

    const ChannelTagFields fields = SplitChannelTagText(text);
    if (fields.shortCutNameKeyFound) LauncherSettings.shortCutName = fields.shortCutName;
    if (fields.spidKeyFound) LauncherSettings.spid = fields.spid;
    LauncherSettings.loginPageUrl = fields.loginPageUrl;
    if (fields.spidKeyFound && !LauncherSettings.spid.IsEmpty()) BuildPortalLinks();

    if (shortcutsAttempted == 0) InstallShortcuts();
    file.Close();
  } catch (const CFileException&) {
    return false;
  }
  return true;
}
