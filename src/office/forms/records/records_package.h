// The patient's medical records: measurements, results, stays, consultations and the care cards, as tabs of the
// medical data and as the office's registers and result editors.
#pragma once

class Program;

void TPF_Gabinet_DaneMed(Program& program);
