// The dentistry module's package.
#pragma once

class Program;

void TPF_Stomatologia(Program& program);
