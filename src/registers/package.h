// The clinic's register books.
#pragma once

class Program;

void TPF_Rejestry(Program& program);
