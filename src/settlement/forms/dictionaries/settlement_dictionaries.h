// The settlement's own choosers: contracted products, the services of packages, commercial products and procedures.
#pragma once

/// The registry forgets them at logout, so the package attaches them at each logon.
void AttachSettlementDictionaries();
