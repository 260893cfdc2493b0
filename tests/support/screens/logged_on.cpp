/*
 * Builds the program with its packages, then the user's session, then installs the dictionary
 * windows.
 */
#include "support/screens/logged_on.h"

#include "dictionaries/windows.h"
#include "support/database.h"

LoggedOnUser::LoggedOnUser(const std::vector<Package>& packages, const QString& user)
    : program(packages), session(TestDatabase::Current().Settings(user))
{
    InstallDictionaryWindows();
}
