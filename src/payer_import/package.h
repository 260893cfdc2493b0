// The import of the payer's messages: the import window (2801) and the import log (2809).
#pragma once

class Program;

void TPF_Komunikacja_Importy(Program& program);
