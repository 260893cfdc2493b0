/*
 * Lists patients' documents and opens the form that suits each: a correction in the correction
 * form, another document in the bill form. A document can be corrected once, and its correction
 * can be corrected in turn, so corrections form a chain. The same row conditions govern the
 * actions and the activity's calls, which are matched by tag.
 */
#include "commercial/forms/bills/patient_bills.h"

#include "commercial/forms/bills/bill_correction.h"
#include "commercial/forms/cash_desk/patient_bill.h"
#include "core/activities/callable.h"
#include "dictionaries/controls/words.h"
#include "forms/base/opening.h"
#include "platform/ui/grid/grid.h"

using namespace ui;

void TfKomPrzegladRachunkowPac::Build()
{
    SetCaption("Przegląd rachunków pacjentów");
    // The table is joined to itself to find the correction of each document. If 11 corrects 10,
    // row 10 has czy_ma_korekte set and row 11 czy_korekta; 11 stays open to correction until
    // another document points to it. The buyer is the contractor if there is one, otherwise the
    // patient's surname and first names.
    Query(R"sql(
        SELECT r.id_rachunku, r.id_opi, o.id_pac, r.numer, r.data_wystawienia, r.kwota_naleznosci,
               r.id_rachunku_kor IS NOT NULL AS czy_korekta, k.id_rachunku IS NOT NULL AS czy_ma_korekte,
               o.dt_od::date AS data_sprzedazy,
               left(coalesce(kt.nazwa, p.nazwisko || ' ' || p.imiona), 200) AS nabywca
          FROM opieka_rachunki r
          JOIN opieka o ON o.id_opi = r.id_opi
          JOIN pacjent p ON p.id_pac = o.id_pac
          LEFT JOIN kom_kontrahenci kt ON kt.id_kontr = r.id_kontr
          LEFT JOIN opieka_rachunki k ON k.id_rachunku_kor = r.id_rachunku
         WHERE TRUE --WHERE_COND
         ORDER BY r.data_wystawienia DESC, r.nr_w_roku DESC, r.id_rachunku DESC)sql")
        .FetchOnDemand();
    SetFilter(Fields{
        {"Pacjent:", Lookup{"o.id_pac__EQ", "QOLT&PACJENCI"}},
        {"Komórka org.:", Combo{"o.idk_jos__EQ", "QOLT&JOS"}.AllowEmpty()},
        {"Nr rachunku:", Text{"_U_r.numer__LIKE"}},
    });
    // The action is kept in a variable so that activating a row runs the same action as the
    // button.
    Action& data = AddAction("Dane", [this] { ShowDocument(); })
                       .Tag(patient_bills_tag::kData)
                       .EnabledWhen([this] { return HasRow(); });
    AddAction("Korekta", [this] { Correct(); }).Tag(patient_bills_tag::kCorrection).EnabledWhen([this] {
        return HasRow() && !Field("czy_ma_korekte").AsBool();
    });
    SetContent(Grid{{"numer", 16, "Nr rachunku"},
                    {"data_sprzedazy", 11, "Data sprzedaży"},
                    {"data_wystawienia", 11, "Data wystawienia"},
                    {"nabywca", 36, "Nabywca"},
                    Col{"kwota_naleznosci", 12, "Wartość"}.Money(),
                    {"czy_korekta", 8, "Korekta"}}
                   .Proportional()
                   .WhenEmpty("Brak rachunków.")
                   .OnActivate(data));
    ApplyFilter();
}

bool TfKomPrzegladRachunkowPac::IsActivityCallEnabled(int code)
{
    if (code == call::Tagged(patient_bills_tag::kData))
        return HasRow();
    if (code == call::Tagged(patient_bills_tag::kCorrection))
        return HasRow() && !Field("czy_ma_korekte").AsBool();
    return TfABFDSetsBrw::IsActivityCallEnabled(code);
}

void TfKomPrzegladRachunkowPac::ShowDocument()
{
    if (!HasRow())
        return;
    // The two forms take different keys: the correction needs its id alone, the bill also its
    // visit and patient. Op::Refresh as both the opening operation and the allowed set keeps
    // either form to viewing.
    if (Field("czy_korekta").AsBool())
        ShowModalKeys<TfKomKorektaRachunkuPac>({Field("id_rachunku")}, Op::Refresh, Op::Refresh);
    else
        ShowModalKeys<TfKomRachunekPac>({Field("id_rachunku"), Field("id_opi"), Field("id_pac")}, Op::Refresh,
                                        Op::Refresh);
}

void TfKomPrzegladRachunkowPac::Correct()
{
    // The condition is repeated here so that a call which bypasses the action's state cannot start
    // a second correction.
    if (!HasRow() || Field("czy_ma_korekte").AsBool())
        return;
    // The empty first key says that no stored correction is being opened; the second names the
    // document to correct.
    const FormResult saved =
        ShowModalKeys<TfKomKorektaRachunkuPac>({{}, Field("id_rachunku")}, Op::New, Op::Refresh | Op::Edit);
    // A form closed without saving returns no value, and the list stays as it is. After a saving,
    // the reload also marks the corrected document as having a correction, and the cursor moves to
    // the new one.
    if (saved.value.HasValue())
        RefreshAndLocate("id_rachunku", {saved.value});
}
