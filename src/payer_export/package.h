// The export of the payer's messages: the export window (2802, 2811-2816, 2818-2822), the export log (2804), the
// verification results of an episode (2808) and the export manager (2890).
#pragma once

class Program;

void TPF_Komunikacja(Program& program);
