// The installation's settings of the export windows and the steps around an export.
#pragma once

#include "data/settings/setting.h"

constexpr TextSetting kExportFolder{"SYSTEM.NFZExpImp\\SciezkaExp", "SX"};
constexpr TextSetting kReportFolder{"SYSTEM.NFZExpImp\\Sciezkarap", "SX"};
constexpr Switch kAutoSaveReport{"SYSTEM.NFZExpImp\\Autozaprap", "SX"};
constexpr Switch kCompressByDefault{"SYSTEM.NFZExpImp\\Kompresuj"};
constexpr Switch kEncryptByDefault{"SYSTEM.NFZExpImp\\Szyfruj"};
constexpr Switch kSendByDefault{"SYSTEM.NFZExpImp\\Wyslij"};
constexpr TextSetting kBackupFolder{"SYSTEM.KOPIA\\FOLDER", "SX"};
constexpr TextSetting kExtraFilesFolder{"SYSTEM.KOPIA\\FOLDER_DOD", "SX"};
/// "1": a reminder of the VPN before each mail.
constexpr TextSetting kVpnReminder{"SYSTEM.VPN\\MSG", "X", "1"};
