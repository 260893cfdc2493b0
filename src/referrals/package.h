// Referrals, orders and certificates issued in the office, in the office's activity numbers.
#pragma once

class Program;

void TPF_Skierowania(Program& program);
