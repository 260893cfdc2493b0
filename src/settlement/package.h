// Settlement with the payer: contracts, plans, reports, bills and the visits' settlement positions; activities 1500
// to 1699.
#pragma once

class Program;

void TPF_RozlNFZ(Program& program);
