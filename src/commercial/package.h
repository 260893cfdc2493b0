// Paid services, their contracts and the cash desk: activities 4100 to 4399.
#pragma once

class Program;

void TPF_Komercja(Program& program);
