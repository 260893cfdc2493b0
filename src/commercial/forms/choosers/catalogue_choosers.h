// Choosing a package, a service or a range of services of the commercial catalogue.
#pragma once

/// After each logon.
void AttachCatalogueChoosers();
