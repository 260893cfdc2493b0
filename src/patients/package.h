// The patient register with the documents kept on each patient: activities 1200 to 1299.
#pragma once

class Program;

void TPF_Pacjent(Program& program);
