// How much memory the benchmark's own process holds, as the kernel counts it.
#pragma once

/// In MB: "VmRSS" is what is resident now, "VmHWM" the most that has been resident since the process started.
double ResidentMegabytes(const char* figure = "VmRSS");
