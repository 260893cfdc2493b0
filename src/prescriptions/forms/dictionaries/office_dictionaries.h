// The office's dictionaries get their own choosers and editors: the drug windows for the three drug dictionaries, and
// the item editors for disease codes, coded values, tests, procedures, clinics and wards. Attached after each logon.
#pragma once

void AttachOfficeDictionaries();
