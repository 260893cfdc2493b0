// Which fiscal device a workstation has, and how it is connected.
#pragma once

#include "data/settings/setting.h"

namespace fiscal {

inline constexpr Switch IsDeviceActive{"SYSTEM.FISCAL\\ACTIVE", "SX"};

inline constexpr TextSetting DeviceType{"SYSTEM.FISCAL\\TYPE", "SX"};
inline constexpr auto kPrinter = "D";
inline constexpr auto kCashRegister = "K";

inline constexpr TextSetting DeviceModel{"SYSTEM.FISCAL\\MODEL", "SX"};
inline constexpr auto kElzab = "E";
inline constexpr auto kPosnet = "PN";

inline constexpr TextSetting RegisterCode{"SYSTEM.FISCAL\\KOD_KASY", "SX"};
inline constexpr NumberSetting PortNumber{"SYSTEM.FISCAL\\PORT_NR", "SX", 1};
/// Which device each port number is: "1=/dev/ttyUSB0;2=/dev/ttyS1".
inline constexpr TextSetting PortDevices{"SYSTEM.FISCAL\\PORTY", "SX"};
inline constexpr TextSetting BaudRate{"SYSTEM.FISCAL\\BAUDRATE", "SX", "9600"};
inline constexpr NumberSetting TimeoutMs{"SYSTEM.FISCAL\\TIMEOUT", "SX", 3000};
inline constexpr NumberSetting PortParity{"SYSTEM.FISCAL\\PARZYSTOSC", "SX", 2, 0, 4};

} // namespace fiscal
