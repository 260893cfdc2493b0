// The settlement's own choosers of contracted products, of the services of packages and of commercial products.
#pragma once

/// The registry forgets them at logout, so the package attaches them at each logon.
void AttachSettlementDictionaries();
