/*
 * Strikes an entry off a waiting queue and, when the reason is that it was realised, links it to
 * the visit that did so. The query proposes today's date and an empty reason, change handlers keep
 * the dependent fields in step with the reason and the day, Validate checks the outcome and
 * StrikeOff passes the row on to StrikeOffEntry. The visit picker returns a visit id with its
 * date, and the first dialog takes them over as the visit and the strike-off date.
 */
#include "scheduling/forms/queues/strike_off_dialog.h"

#include "core/dates.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/clock.h"
#include "scheduling/forms/queues/shared_rules.h"
#include "scheduling/logic/queues/entries.h"
#include "scheduling/logic/queues/queues.h"

using namespace ui;
using namespace TPF_Kolejki_FunDod;

namespace {

// Takes the place of a plain row update. data_skreslenia is a computed column of the query, so the
// values go to StrikeOffEntry and the row is then marked as applied.
void StrikeOff(RowUpdate& update)
{
    StrikeOffEntry(update["id_plan_przyj"].AsInt(), {.reason = update["powod_dezakt"].AsString(),
                                                     .date = update["data_skreslenia"].AsDateTime(),
                                                     .description = update["powod_dezakt_opis"].AsString(),
                                                     .otherReasonCode = update["powod_dezakt_inny_kod"].AsString(),
                                                     .visitId = update["id_opi_realiz"].AsInt()});
    update.applied = true;
}

} // namespace

void TfKol_WykreslPozycje::Build()
{
    SetCaption("Wykreślenie pozycji z kolejki oczekujących");
    // NULLIF turns a stored reason of '0' into null, so the user has to pick one before Require is
    // satisfied. The date is not read from the entry but comes from the today parameter.
    Query(R"sql(
        SELECT id_plan_przyj, id_kolejki, id_pac, dt_rozp, NULLIF(powod_dezakt, '0') AS powod_dezakt,
               powod_dezakt_opis, powod_dezakt_inny_kod,
               id_opi_realiz, CAST(:today AS date) AS data_skreslenia
          FROM plan_przyjecie WHERE id_plan_przyj = :id)sql")
        .Link("id", Key{0})
        .Id("id_plan_przyj");
    dsetMain.SetParam("today", Today());
    dsetMain.provider.beforeUpdateRecord = StrikeOff;
    Field("powod_dezakt").onChange = [this] { ReasonChosen(); };
    // The list of reasons depends on the strike-off day, so a new day has to reach the combo.
    // Layout starts it with today, which matches the initial value of the field.
    Field("data_skreslenia").onChange = [this](::Field& day) { reasons_->SetDictPar1(FormatDateIso(day)); };
    SetContent(Layout());
}

Element TfKol_WykreslPozycje::Layout()
{
    const auto isOther = [this] { return Field("powod_dezakt") == RemovalReason::kOther; };
    // Picking a visit is tied to the reason kRealised, whereas clearing depends just on a visit
    // being present.
    Action& actWybierzWizyte =
        AddAction("...", [this] { ChooseVisit(); }).Hint("Wybierz wizytę...").EnabledWhen([this] {
            return Field("powod_dezakt") == RemovalReason::kRealised;
        });
    Action& actWyczyscWizyte = AddAction("X", [this] { Field("id_opi_realiz").SetIfChanged(Variant::Null()); })
                                   .Hint("Wyczyść wizytę")
                                   .EnabledWhen([this] { return !Field("id_opi_realiz").IsNull(); });
    return Column{
        Label{EntryPatientHeader(GetKeyValue(0).AsInt())}.Title(),
        Form{
            {"Data skreślenia:", Date{"data_skreslenia"}.Required()},
            {"Przyczyna skreślenia:", Combo{"powod_dezakt", queue_dict::kRemovalReasons}
                                          .Params(FormatDateIso(Today()))
                                          .SortedBy(DictOrder::Code)
                                          .Required()
                                          .As(reasons_)},
            {"Id. wizyty:", Row{Number{"id_opi_realiz"}.ReadOnly(), actWybierzWizyte, actWyczyscWizyte}},
            {"Powód skreślenia:", Combo{"powod_dezakt_inny_kod", "QOLT&PLP_POWOD_DEZ_INNY"}
                                      .SortedBy(DictOrder::Code)
                                      .AllowEmpty()
                                      .EnabledWhen(isOther)},
            {"Opis:", Memo{"powod_dezakt_opis"}.EnabledWhen(isOther)},
        },
    };
}

// Empties what the newly chosen reason does not use, so that values entered under an earlier
// reason are not saved with it. Moving from kOther to kRealised clears the description and the
// other code; moving back clears the visit.
void TfKol_WykreslPozycje::ReasonChosen()
{
    if (Field("powod_dezakt") != RemovalReason::kOther) {
        Field("powod_dezakt_opis").Clear();
        Field("powod_dezakt_inny_kod").Clear();
    }
    if (Field("powod_dezakt") != RemovalReason::kRealised)
        Field("id_opi_realiz").Clear();
}

void TfKol_WykreslPozycje::ChooseVisit()
{
    // An empty list means that no visit was chosen and changes nothing. Otherwise the visit's date
    // replaces the strike-off date too, and that field's handler passes the new day to the list of
    // reasons.
    if (const Variant::List visit = ChooseRecord<TfKolWizytyPac>({GetKeyValue(0)}).AsList(); !visit.empty())
        dsetMain.Set({{"id_opi_realiz", visit[0]}, {"data_skreslenia", visit[1]}});
}

void TfKol_WykreslPozycje::Validate()
{
    const QDate day = Field("data_skreslenia").AsDate();
    const ::Field& reason = Field("powod_dezakt");
    Refuse(day > Today(), "data_skreslenia", "Data skreślenia nie może byc datą w przyszłości");
    // Tomorrow is refused above, today passes silently and yesterday needs a confirmation. An
    // invalid date skips the question because the next check refuses it; a day equal to dt_rozp is
    // accepted there.
    if (day.isValid() && day < Today())
        ConfirmOrAbort("Data wykreślenia leży w przeszłości\r\nCzy na pewno zatwierdzić dane?");
    Refuse(!day.isValid() || day < Field("dt_rozp").AsDate(), "data_skreslenia",
           "Data skreślenia nie może być wcześniejsza od daty wpisu");
    Require("powod_dezakt", "Wymagane podanie przyczyny skreślenia.");
    Refuse(reason == RemovalReason::kStillActive, "powod_dezakt", "Nie można wykreślić pozycji z przyczyną 'Aktywny'.");
    // The queue lookup stands last, so it runs just when the reason is kOther and both the code
    // and the description are blank. Either of the two satisfies the rule.
    Refuse(
        reason == RemovalReason::kOther && Field("powod_dezakt_inny_kod").IsBlank() &&
            Field("powod_dezakt_opis").IsBlank() &&
            IsProcedureQueue(Field("id_kolejki").AsInt(), ProcedureScope::K, Today()),
        "powod_dezakt_inny_kod",
        "W przypadku kolejki do procedur wysokospecjalistycznych\n\rdla powodu skreślenia \"Inny\" należy podać przyczynę skreślenia.");
    ValidateVisit();
}

// Without a visit, the reason kRealised is refused and the others pass. A visit that is given must
// exist in opieka and belong to the entry's patient; it is checked even though the picker filters
// by patient, since the id may have been stored with the entry earlier.
void TfKol_WykreslPozycje::ValidateVisit()
{
    if (Field("id_opi_realiz").IsNull())
        return Refuse(Field("powod_dezakt") == RemovalReason::kRealised, "id_opi_realiz",
                      "Nie podano identyfikatora wizyty");
    const Variant patient = db::Scalar(R"sql(SELECT id_pac FROM opieka WHERE id_opi = :0)sql", Field("id_opi_realiz"));
    Refuse(patient.IsUnassigned(), "id_opi_realiz", "Wizyta o podanym identyfikatorze nie istnieje w systemie.");
    Refuse(Field("id_pac") != patient, "id_opi_realiz", "Podana wizyta nie jest wizytą wybranego pacjenta");
}

void TfKolWizytyPac::Build()
{
    SetCaption("Wizyty pacjenta");
    // Offers visits later than the entry's dt_rozp, in a unit whose code for the visit's year and
    // month matches the queue's. A code row with miesiac_od 1 and miesiac_do 6 admits a visit in
    // March but not one in July. A visit already linked to an entry is left out, so it cannot be
    // picked twice. The user is left-joined, so a visit without one still appears.
    Query(R"sql(
        SELECT o.id_opi, o.dt_od::date AS data, j.nazwa, u.nazwisko || ' ' || u.imiona AS realizujacy
          FROM plan_przyjecie pp
          JOIN kolejka k ON k.id_kolejki = pp.id_kolejki
          JOIN opieka o ON o.id_pac = pp.id_pac AND o.dt_od > pp.dt_rozp AND o.czy_aktualna
          JOIN jos j ON j.idk_jos = o.idk_jos
          LEFT JOIN dbap_uzytkownicy u ON u.kod = o.id_lek_prow
         WHERE pp.id_plan_przyj = :id
           AND EXISTS (SELECT FROM jos_kody_nfz c
                        WHERE c.idk_jos = o.idk_jos AND c.kod_nfz = k.kod_tech_komor_new AND c.rok = extract(YEAR FROM o.dt_od)
                          AND extract(MONTH FROM o.dt_od) BETWEEN c.miesiac_od AND c.miesiac_do)
           AND NOT EXISTS (SELECT FROM plan_przyjecie realised WHERE realised.id_opi_realiz = o.id_opi)
         ORDER BY o.dt_od DESC)sql")
        .Link("id", Key{0});
    ActChoice.Shortcut({});
    SetPreferredSize(700, 380);
    SetContent(Grid{{"data", 11, "Data"},
                    {"nazwa", 28, "Komórka org."},
                    {"realizujacy", 24, "Realizujący"},
                    {"id_opi", 10, "ID wizyty"}}
                   .OnActivate(ActChoice));
    SetButtons(Row{Spacer{}, Button{ActChoice}.Default(), Button{ActExit}.Cancels()});
}

void TfKolWizytyPac::ActChoiceExecute()
{
    // The result is in place before the base class carries out the choice. ChooseVisit reads it by
    // position, so the order of the two values matters.
    resultValue = Variant::List{Field("id_opi"), Field("data")};
    TfABFDSetsDlg::ActChoiceExecute();
}
