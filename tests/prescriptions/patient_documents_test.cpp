/*
 * Runs GuardianLines over a table of cases, each turned into a row by PatientRow through a query
 * on literals, so that no patient has to be stored. The mother's line depends on the infant flag,
 * the representative's does not.
 */
#include "prescriptions/prints/patient_documents.h"
#include "support/database.h"

namespace {

db::Row PatientRow(const char* motherPesel, const char* motherDocument, const char* representative,
                   const char* representativeAddress)
{
    // A SELECT without FROM yields exactly one row, so the result can be dereferenced at once. The
    // casts give the bare placeholders a type.
    return *db::FirstRow("SELECT CAST(:0 AS text) AS matka_pesel, CAST(:1 AS text) AS matka_nr_dok_ident, "
                         "CAST(:2 AS text) AS przedst_ustaw_nii, CAST(:3 AS text) AS przedst_ustaw_adres",
                         motherPesel, motherDocument, representative, representativeAddress);
}

} // namespace

TEST_F(DatabaseTest, AGuardiansLinesNameTheMotherOfAnInfantAndTheRepresentative)
{
    struct Case {
        const char *motherPesel, *motherDocument, *representative, *address;
        bool infant;
        // Every line opens with its own break, so with both people named the mother comes first
        // and neither needs a separator.
        const char* lines;
    } const cases[] = {
        {"85010112345", "ABC123", "", "", true, "\r\nPESEL matki: 85010112345"},
        {"00000000000", "ABC123", "", "", true, "\r\nDok. tożs. matki: ABC123"},
        {"", "", "", "", true, ""},
        {"85010112345", "ABC123", "", "", false, ""},
        {"", "", "Jan Kowalski", "Polna 3", false, "\r\nPrzedst. ust.: Jan Kowalski, Polna 3"},
        {"", "", "", "Polna 3", false, "\r\nPrzedst. ust.: Polna 3"},
        {"85010112345", "", "Jan Kowalski", "", true, "\r\nPESEL matki: 85010112345\r\nPrzedst. ust.: Jan Kowalski"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GuardianLines(PatientRow(c.motherPesel, c.motherDocument, c.representative, c.address), c.infant),
                  c.lines)
            << c.motherPesel << " " << c.representative << " " << c.infant;
}
