// Administration: activities 1000 to 1099.
#pragma once

class Program;

void TPF_SysAdmin(Program& program);
