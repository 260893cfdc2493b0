/*
 * Checks how contractors are entered, chosen and deleted, and how a patient is insured under a
 * contractor's contract. The forms are opened directly rather than through the shell, so the
 * fixture logs a user on itself. What a form refuses is checked twice, by the message it shows and
 * by the rows left in the database.
 */
#include "billing.h"
#include "commercial/forms/contractors/contractor_dialog.h"
#include "commercial/forms/contractors/contractor_dictionary.h"
#include "commercial/forms/insurance/patient_insurance.h"
#include "commercial/logic/contractors.h"
#include "commercial/logic/contracts.h"
#include "commercial/package.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "support/screens/logged_on.h"

namespace {

class Contractors : public DemoTest {
protected:
    LoggedOnUser user{{TPF_Komercja}};
};

} // namespace

TEST_F(Contractors, ANewContractorIsSavedWithItsPersonsAfterTheQuestionAboutItsNip)
{
    auto form = OpenForm<TfKomRejestrKontrahentow_aux>({.start = Op::New, .allow = Op::Refresh | Op::New});
    EXPECT_EQ(form->GetFormTitle(), "Nowy kontrahent");
    form.Fill("Nazwa:", "Biuro Rachunkowe Saldo").Fill("NIP:", "526-000-12-47").Fill("Kod pocztowy:", "00950");
    EXPECT_EQ(form.Read("Kod pocztowy:"), "00-950");
    form.GoToTab("&2. Osoby kontaktowe").Click("Dodaj osobę");
    // The row just added is still empty, and it alone stops the saving, before the question about
    // the NIP is asked.
    ExpectMessage("Brak nazwiska i imienia osoby kontaktowej.");
    form.Press("F9");
    form.Grid().Fill("Nazwisko i imię", "Kowalska Anna").Fill("Kontakt", "22 555 01 01");
    form.Click("Dodaj osobę").Grid().Fill("Nazwisko i imię", "Nowak Jan");

    // The last digit of a NIP is a checksum: for 526-000-12 the weighted sum is 127, and 127 mod
    // 11 = 6, so a final 7 is wrong and 6 is right. Answering No saves nothing and returns the
    // focus to the field.
    ExpectMessage("Nieprawidłowy NIP.\r\nKontynuować?", Answer::No);
    form.Press("F9");
    EXPECT_TRUE(form.HasFocus("NIP:"));
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM kom_kontrahenci WHERE nazwa LIKE 'Biuro%'"), 0);

    form.Fill("NIP:", "526-000-12-46").Press("F9");
    // The comparison prints as "t" when a person's id is greater than the contractor's.
    EXPECT_EQ(db::Scalar<QString>("SELECT string_agg(concat_ws(' ', o.nazwisko, o.id_osoby > k.id_kontr), ', ' "
                                  "ORDER BY o.nazwisko) FROM kom_kontrahenci k JOIN kom_kontrahent_osoby o "
                                  "USING (id_kontr) WHERE k.nazwa = 'Biuro Rachunkowe Saldo'"),
              "Kowalska Anna t, Nowak Jan t");
}

TEST_F(Contractors, AContractorInUseIsNotDeletedAndAFormerOneIsNotOffered)
{
    EXPECT_FALSE(TKontrahent::Delete(Contractor()));
    const int unused = db::Scalar<int>(
        "INSERT INTO kom_kontrahenci (id_kontr, nazwa, czy_aktualny) VALUES (nextval('komercja_seq'), "
        "'Hurtownia Dawna', false) RETURNING id_kontr");
    // Set up before ChooseItem, because the chooser runs inside that call. Leaving it by "Wyjście"
    // makes the choice come back false.
    ExpectDialog([](FormDriver& chooser) {
        EXPECT_EQ(chooser.Grid().Column("Nazwa"), QStringList({"Fabryka Mebli Sosna sp. z o.o."}));
        chooser.Tick("Tylko aktualne", false).Press("F3");
        EXPECT_EQ(chooser.Grid().RowCount(), 2);
        chooser.Click("Wyjście");
    });
    EXPECT_FALSE(Slu().ChooseItem(kContractors));
    EXPECT_TRUE(TKontrahent::Delete(unused));
}

TEST_F(Contractors, APatientIsInsuredOnceInAPackage)
{
    const int patient = 1;
    auto form = OpenForm<TfPacUbezpieczenieKom>({.keys = {patient}, .start = Op::Edit, .allow = Op::Refresh | Op::Edit});
    form.Click("Dodaj ubezpieczenie").Fill("Umowa:", "SOSNA/1");
    EXPECT_EQ(form.Read("Pakiet:"), "Pakiet pracowniczy");
    EXPECT_EQ(form.Read("Kontrahent:"), "Fabryka Mebli Sosna sp. z o.o.");
    form.Fill("Nr karty:", "SOS-1").Press("F9");
    const int package = db::Scalar<int>("SELECT min(id_pakietu) FROM kom_umowa_pakiety");
    EXPECT_TRUE(TPakietUmowy::IsBeneficiary(package, patient));

    // The same contract brings the same package, so the second saving is refused and one
    // beneficiary row remains.
    form.Click("Dodaj ubezpieczenie").Fill("Umowa:", "SOSNA/1");
    ExpectMessage("Ubezpieczenie o podanych parametrach już istnieje.");
    form.Press("F9");
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM kom_umowa_beneficjenci WHERE id_pac = :0", patient), 1);
}
