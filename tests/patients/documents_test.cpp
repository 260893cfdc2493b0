/*
 * Drives the list of a patient's documents through a running shell on activity 1243: adding,
 * editing, deleting and the tab order of the dialogs. The handler of a dialog or message is
 * registered first and runs when a later click or key opens it, so each expectation stands before
 * the action that triggers it.
 */
#include "patients/logic/patient_facts.h"
#include "patients/package.h"
#include "platform/values/clock.h"
#include "support/screens/shell.h"

namespace {

/// Has no documents and no visits.
constexpr int kPatient = 190;

class Documents : public DemoTest {
protected:
    Documents() { shell.Start(1243, {{"pacjent/id_pac", kPatient}}); }

    // A label is a caption with its colon or, as with inst_ue_kraj, a field's name. After F9 the
    // grid has to stand on the new row, which DeleteCurrent relies on when it follows directly.
    void Add(const QString& kind, const std::vector<std::pair<QString, QString>>& values)
    {
        ExpectDialog([&](FormDriver& dialog) {
            for (const auto& [label, text] : values)
                dialog.Fill(label, text);
            dialog.Press("F9");
        });
        shell.Click(kind);
        EXPECT_EQ(shell.Grid().Cell("Rodzaj"), kind);
    }

    void DeleteCurrent()
    {
        ExpectMessage("Na pewno skasować?");
        shell.Press("F8");
    }

    RunningShell shell{{TPF_Pacjent}, "rejestracja"};
};

TEST_F(Documents, EveryKindIsAddedCountsAndIsDeleted)
{
    Add("Uprawnienie", {{"Uprawnienie:", "Inwalida wojenny"}, {"Nr dokumentu:", "IB/1"}});
    Add("Upoważnienie", {{"Zakres:", "Informacje o stanie zdrowia"}, {"Nazwisko i imię:", "Nowak Anna"}});
    Add("Upoważnienie", {{"Zakres:", "Dokumentacja medyczna"}});
    Add("Dokument UE", {{"Rodzaj:", "EKUZ"}, {"Numer:", "80276"}, {"inst_ue_kraj", "Niemcy"}});
    Add("Decyzja", {{"Numer:", "D/1"}, {"Gmina:", "1412011"}, {"Ważna od:", "2020-01-01"}, {"do:", "2020-03-30"}});
    Add("Dokument uprawniający", {{"Podstawa:", "Uprawniony bez oddziału"}, {"Numer:", "U/1"}});
    Add("Inne ubezpieczenie", {{"Nr umowy:", "P/1"}});
    ASSERT_EQ(shell.Grid().RowCount(), 7);
    // IB is looked up for the first document added, "Inwalida wojenny"; once all rows are deleted,
    // the same call must return false.
    EXPECT_TRUE(TUprawnieniePac::IsValidAtDate(kPatient, "IB", Today()));
    EXPECT_TRUE(TPF_Pacjent_FunDod::HasCurrentAuthorisations(kPatient));

    for (int left = 6; left >= 0; --left) {
        DeleteCurrent();
        EXPECT_EQ(shell.Grid().RowCount(), left);
    }
    EXPECT_FALSE(TUprawnieniePac::IsValidAtDate(kPatient, "IB", Today()));
}

TEST_F(Documents, OneThatAVisitCitesStaysAndItsPeriodCannotBeReversed)
{
    Add("Decyzja", {{"Numer:", "D/1"}, {"Gmina:", "1412011"}, {"Ważna od:", "2020-01-01"}, {"do:", "2020-03-30"}});
    // Makes a visit cite the decision, so after the usual question the deletion is refused with a
    // second message.
    db::Execute("INSERT INTO opieka (id_pac, dt_od, id_dec) SELECT id_pac, dt_od, id_dec FROM decyzja");
    ExpectMessage("Na pewno skasować?");
    ExpectMessage("Nie można usunąć dokumentu");
    shell.Press("F8");

    ExpectDialog([](FormDriver& dialog) {
        ExpectMessage("nie może poprzedzać");
        // The period starts on 2020-01-01: an end one day earlier is refused and the focus goes
        // back to the field, while the same day is accepted, so a period may last one day.
        EXPECT_TRUE(dialog.Fill("do:", "2019-12-31").Press("F9").HasFocus("do:"));
        dialog.Fill("do:", "2020-01-01").Press("F9");
    });
    EXPECT_EQ(shell.Press("F6").Grid().Cell("Ważny do"), "2020-01-01");
}

TEST_F(Documents, AnEuDocumentStaysWithTheRelativesThatItCovers)
{
    Add("Dokument UE", {{"Rodzaj:", "EKUZ"}, {"Numer:", "80276"}, {"inst_ue_kraj", "Niemcy"}});
    db::Execute("INSERT INTO pac_dok_ue SELECT 191, id_dok_ue FROM dokument_ue WHERE form_nr = '80276'");
    DeleteCurrent();
    // Patient 191 was given a share in the same document. The join proves two things: the document
    // itself still exists, and the link of patient 190 is gone.
    EXPECT_EQ(
        db::Column<int>("SELECT p.id_pac FROM pac_dok_ue p JOIN dokument_ue USING (id_dok_ue) WHERE form_nr = '80276'"),
        std::vector{191});
}

} // namespace

TEST_F(Documents, EachDialogStartsInItsFirstFieldAndTabsInReadingOrder)
{
    const std::vector<std::pair<QString, QStringList>> dialogs{
        {"Uprawnienie", {"Uprawnienie:", "Nr dokumentu:", "Wystawiony:", "Ważny do:"}},
        {"Upoważnienie", {"Zakres:", "Ważne od:", "do:", "Nazwisko i imię:", "PESEL:", "Telefon:", "Adres:"}},
        {"Decyzja", {"Numer:", "Organ wydający:", "Gmina:", "Ważna od:", "do:"}},
        {"Dokument uprawniający",
         {"Podstawa:", "Nazwa dokumentu:", "Numer:", "Wystawca:", "Lekarz:", "Wystawiony:", "Ważny do:"}},
        {"Inne ubezpieczenie", {"Nazwa:", "Nr umowy:", "Wystawca:", "Ważne od:", "do:"}},
    };
    for (const auto& [kind, captions] : dialogs) {
        SCOPED_TRACE(kind.toStdString());
        ExpectDialog([&](FormDriver& dialog) {
            EXPECT_TRUE(dialog.HasFocus(captions.front())) << "the focus starts in " << captions.front().toStdString();
            // Starts at 1 because the first caption was checked above; each Tab must move exactly
            // one caption further.
            for (qsizetype i = 1; i < captions.size(); ++i)
                EXPECT_TRUE(dialog.Press("Tab").HasFocus(captions[i]))
                    << captions[i - 1].toStdString() << " -> " << captions[i].toStdString();
            dialog.Press("Esc");
        });
        shell.Click(kind);
    }
}
