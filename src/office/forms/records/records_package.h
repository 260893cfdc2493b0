// The patient's medical records as the office shows them: measurements, results, stays and consultations.
#pragma once

class Program;

void TPF_Gabinet_DaneMed(Program& program);
