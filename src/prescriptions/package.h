// Prescriptions, coupons and drugs: the office's pages and windows for them, in the office's activity numbers.
#pragma once

class Program;

void TPF_Recepty(Program& program);
