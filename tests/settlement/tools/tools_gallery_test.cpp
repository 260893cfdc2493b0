/*
 * Registers the dialogs, forms and printouts of the settlement tools as exhibits of the gallery.
 * Most need little more than their opening keys, a start mode and the allowed operations, given in
 * one macro call. Those that need a record take it from the demo clinic's latest visit. Printouts
 * with more preparation are separate tests that store or compose their data and then hand the
 * prepared printout over under its class name.
 */
#include "data/db.h"
#include "data/dictionaries/dictionary.h"
#include "data/dictionaries/registry.h"
#include "settlement/forms/tools/agreement_dialog.h"
#include "settlement/forms/tools/bulk_recalculation.h"
#include "settlement/forms/tools/dental_procedures_dialog.h"
#include "settlement/forms/tools/drug_invoices.h"
#include "settlement/forms/tools/eu_information_card.h"
#include "settlement/forms/tools/opening_balance.h"
#include "settlement/forms/tools/product_dictionaries.h"
#include "settlement/forms/tools/psych_sessions.h"
#include "settlement/forms/tools/stat_card_export_dialog.h"
#include "settlement/forms/tools/visit_pickers.h"
#include "settlement/forms/tools/visit_versions_dialog.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "settlement/prints/annex4_registers.h"
#include "settlement/prints/drug_invoice_register.h"
#include "settlement/prints/eu_information_card.h"
#include "support/screens/printouts.h"
#include "support/screens/shell.h"

namespace {

/// A patient of the demo clinic and the day of his latest visit, with its cell and id.
std::vector<Variant> LatestVisit()
{
    // Takes the newest of the visits marked current, so the exhibits do not depend on a fixed id
    // or date.
    const std::optional<db::Row> visit = db::FirstRow(
        "SELECT id_pac, dt_od, idk_jos, id_opi FROM opieka WHERE czy_aktualna ORDER BY dt_od DESC LIMIT 1");
    // The row is dereferenced unchecked, so the demo database must hold at least one current
    // visit. The order of patient, time, cell and visit matters: the referral picker takes this
    // list as its keys unchanged, and the information card picks the visit id from position 3.
    return {(*visit)[0], (*visit)[1], (*visit)[2], (*visit)[3]};
}

} // namespace

// The visit picker needs its own key order, with the patient and the day in the second and third
// place, so the list cannot be passed on as it is. The final "0" leaves the box for visits without
// a coupon unticked. In the entries that follow, forms working on a set of records get an empty
// list as their key, which is enough to show them.
GALLERY_DIALOG(TfWyborWizytyPacjenta, {
    const std::vector<Variant> visit = LatestVisit();
    ChooseRecord<TfWyborWizytyPacjenta>({Variant::Null(), visit[0], visit[1], Variant::Null(), "0"});
})
GALLERY_DIALOG(TfWyborSkierowaniaPacjenta, ChooseRecord<TfWyborSkierowaniaPacjenta>(LatestVisit()))
GALLERY_DIALOG(TfSluSesjePsych, Slu().GetDict("QOLT&PS_SESJE_PSYCH").ChooseItem({}, {.par3 = "1"}))
GALLERY_FORM(TfROZLSesjaPsych_aux, .keys = {Variant::Null(), Variant::Null(), "2012-03-05 10:00|2012-03-05 11:30"},
             .start = Op::New, .allow = Op::Refresh | Op::New)
GALLERY_FORM(TfPodbijWersjeWizyty, .keys = {Variant::List{}}, .start = Op::Edit, .allow = Op::Edit)
GALLERY_FORM(TfUmowaUgodaZbiorczo, .keys = {Variant::List{}}, .start = Op::Edit, .allow = Op::Edit)
GALLERY_FORM(TfROZLUsunDodajZbiorczoProgress, .keys = {Variant(), Variant::List{1, 2}, "N,Z,B"}, .start = Op::Edit,
             .allow = Op::Edit, .param = 1)
GALLERY_FORM(TfDaneFakturyLek, .start = Op::New, .allow = Op::Refresh | Op::New | Op::Edit)
GALLERY_FORM(TfWydrukFakturLek, .allow = Op::Refresh)

TEST_F(Gallery, TrFakturyLek)
{
    // The conflict clause lets the insert pass when these two drugs are already in the dictionary.
    db::Execute("INSERT INTO ps_sl_prod_handl (kod_leku, nazwa, postac, ean) VALUES"
                " (900001, 'Lekomab 100 mg', 'proszek do sporządzania roztworu', '5909990000017'),"
                " (900002, 'Cytostatin 50 mg/ml', 'koncentrat', '5909990000024') ON CONFLICT DO NOTHING");
    // The returned id ties the positions inserted next to this invoice.
    const int invoice = db::Scalar<int>("INSERT INTO chem_zak_faktura (nr_faktury, nip, data_wyst)"
                                        " VALUES ('FV/2012/03/0001', '5260250274', '2012-03-10') RETURNING id_fakt");
    // Gives the invoice up to three positions, one for each of the lowest drug codes in the
    // dictionary, numbered from 1 in the same order. Those may be drugs stored earlier and not the
    // two added above. Quantities and value are the same on each position.
    db::Execute("INSERT INTO chem_zak_faktura_poz (id_fakt, nr_poz, kod_prod_handl, nazwa_miedzyn, ilosc_opak, lb_sztuk,"
                " ilosc_subst, wartosc) SELECT :0, row_number() OVER (ORDER BY kod_leku), kod_leku, 'Substantia activa',"
                " 3, 30, 50, 900 FROM ps_sl_prod_handl ORDER BY kod_leku LIMIT 3",
                invoice);
    // The invoice is dated 10 March 2012, which fits the 3 and 2012 given here; with another month
    // or year it would not belong to the period.
    ExhibitPrintout(TrFakturyLek::CreateForPeriod(3, 2012, 2)->Prepare(), "TrFakturyLek");
}
// The information card is shown twice from different sources: the form opens on the id of the
// latest visit, while the printout gets a complete set of values written here and needs no record.
GALLERY_FORM(TfUzupelnijICD9, .keys = {Variant::List{}}, .start = Op::Edit, .allow = Op::Edit)
GALLERY_DIALOG(TfRozlKartaInformacyjnaUe,
               ShowModalKeys<TfRozlKartaInformacyjnaUe>({LatestVisit()[3]}, Op::Refresh, Op::Refresh))
GALLERY_PRINTOUT(TrRozlKartaInformacyjnaUe,
                 EuCardPrint{.providerTown = "Gniezno",
                             .providerName = "Przychodnia Specjalistyczna",
                             .contractNumber = "07R-02-1234-12",
                             .surname = "Müller",
                             .givenNames = "Hans Peter",
                             .sex = "M",
                             .birthDate = QDate(1970, 5, 1),
                             .address = "Hauptstrasse 5, 10115 Berlin",
                             .euNumber = "DE-77",
                             .formType = "E111",
                             .formNumber = "123",
                             .serviceKind = 2,
                             .from = QDateTime({2012, 3, 5}, {8, 0}),
                             .to = QDateTime({2012, 3, 5}, {8, 30}),
                             .admissionMode = 2,
                             .diagnosis = "I10 Nadciśnienie samoistne",
                             .procedures = "89.00 89.52",
                             .recommendations = "Kontrola ciśnienia tętniczego.",
                             .drugs = "Amlodipinum"})

TEST_F(Gallery, TrZalacznik4_PL_base)
{
    // The contract number ends in the last two digits of the current year, for example
    // 07R-02-1234-12 in 2012. Number and year come from the same clock, so they agree in whatever
    // year the gallery is run.
    ExhibitPrintout(TrZalacznik4_PL_base({.contract = Format("07R-02-1234-%d", Today().year() % 100),
                                          .year = Today().year(),
                                          .kind = 2,
                                          .month = 1})
                        .Prepare(),
                    "TrZalacznik4_PL_base");
}
// The opening balance position takes the current year as its key. The closing activity needs four
// values that together point to one report: year, contract number built as above, month 1 and
// correction 0, which is the basic report and not a correction.
GALLERY_FORM(TfRozlEksportKartyStat, .allow = Op::Refresh)
GALLERY_FORM(TfROZLGenerujBilansOtwarcia, .allow = Op::Refresh)
GALLERY_FORM(TfROZLPozycjaBilansuOtwarcia, .keys = {Today().year()}, .start = Op::New,
             .allow = Op::Refresh | Op::New | Op::Edit)
GALLERY_ACTIVITY(1548, {"DANE_PS_SPRAWOZDANIA/umowa_rok", Today().year()},
                 {"DANE_PS_SPRAWOZDANIA/umowa_nr", Format("07R-02-1234-%d", Today().year() % 100)},
                 {"DANE_PS_SPRAWOZDANIA/miesiac", 1}, {"DANE_PS_SPRAWOZDANIA/nr_korekty", 0})
