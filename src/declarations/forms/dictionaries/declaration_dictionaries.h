// The choosers of schools, school types and primary-care staff, put into their dictionaries at each logon.
#pragma once

void AttachDeclarationDictionaries();
