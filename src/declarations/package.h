// Primary-care declarations, their schools and their summaries: activities 1700 to 1799.
#pragma once

class Program;

void TPF_Dekl(Program& program);
