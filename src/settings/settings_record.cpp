/*
 * Defines the one process-wide settings record the header declares.
 */
#include "settings/settings_record.h"

LauncherSettingsRecord LauncherSettings;
