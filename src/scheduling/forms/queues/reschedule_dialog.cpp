/*
 * Moves one queue entry to a new date, optionally switching its medical category, and lists the
 * entry's earlier changes. AfterStart presets the category, Validate checks the input, and on
 * saving Reschedule hands the values to RescheduleEntry. The history window is opened from the
 * dialog with the same entry key.
 */
#include "scheduling/forms/queues/reschedule_dialog.h"

#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/clock.h"
#include "scheduling/forms/queues/shared_rules.h"
#include "scheduling/logic/queues/entries.h"

using namespace ui;

namespace {

// Takes over the saving of the row. The new date and reason exist only as aliases in the dialog's
// query, so they are passed on as arguments here.
void Reschedule(RowUpdate& update)
{
    TPF_Kolejki_FunDod::RescheduleEntry(update["id_plan_przyj"].AsInt(),
                                        {.plannedDate = update["nowa_data"].AsDateTime(),
                                         .reason = update["nowy_powod"].AsString(),
                                         .accuracy = update["doklad_plan"].AsString(),
                                         .category = update["kat_medyczna"].AsString()});
    // Tells the provider that the record has been dealt with. It comes after the call, so an
    // exception from RescheduleEntry leaves the mark unset.
    update.applied = true;
}

} // namespace

void TfKol_PrzesunPozycje::Build()
{
    SetCaption(Param() == kSwitchCategory ? "Zmiana kategorii medycznej" : "Zmiana terminu realizacji świadczenia");
    // nowa_data and nowy_powod start as NULL, so the current date and reason stay visible beside
    // them and the user has to enter both afresh. The accuracy and the category start from their
    // stored values.
    Query(R"sql(
        SELECT id_plan_przyj, id_kolejki, dt_przes, powod_zmiany, data_na, doklad_plan, kat_medyczna,
               NULL::timestamp AS nowa_data, NULL::varchar(200) AS nowy_powod
          FROM plan_przyjecie WHERE id_plan_przyj = :id)sql")
        .Link("id", Key{0})
        .Id("id_plan_przyj");
    dsetMain.provider.beforeUpdateRecord = Reschedule;

    SetPreferredSize(700, 0);
    SetContent(Column{
        Label{EntryPatientHeader(GetKeyValue(0).AsInt())}.Title(),
        Group{"Obecny termin",
              Form{
                  {"Planowana data i godz. realizacji świadczenia:", DateTime{"data_na"}.ReadOnly()},
                  {"Data ostatniej zmiany:", DateTime{"dt_przes"}.ReadOnly()},
                  {"Przyczyna ostatniej zmiany:", Text{"powod_zmiany"}.ReadOnly()},
              }},
        Group{"Zmiana",
              Form{
                  {"Nowa data i godzina realizacji świadczenia:", DateTime{"nowa_data"}.Required()},
                  {"Dokładność planowania:", Combo{"doklad_plan", queue_dict::kAccuracies}.Required()},
                  {"Kategoria medyczna:", Combo{"kat_medyczna", queue_dict::kCategories}.ReadOnly()},
                  {"Przyczyna zmiany:", Text{"nowy_powod"}.Required()},
              }},
    });
    Action& actHistoriaZmian = AddAction(
        "Historia zmian", [this] { ShowModalKeys<TfKol_HistoriaZmian>({GetKeyValue(0)}, Op::Refresh, Op::Refresh); });
    SetButtons(Row{actHistoriaZmian.Icon("view-history"), Column{StandardButtons()}.Stretch()});
}

void TfKol_PrzesunPozycje::AfterStart()
{
    if (Param() == kSwitchCategory) {
        // Only a stable entry turns urgent; another value, a blank one included, turns stable. The
        // combo is read-only, so the category changes here and not by hand.
        const bool stable = Field("kat_medyczna") == MedicalCategory::kStable;
        Field("kat_medyczna").SetIfChanged(stable ? MedicalCategory::kUrgent : MedicalCategory::kStable);
    }
    Focus("nowa_data");
}

void TfKol_PrzesunPozycje::Validate()
{
    Require("doklad_plan", "Wymagane podanie dokładności planowania.");
    Require("nowa_data", "Wymagana nowa data i czas planowanej daty realizacji.");
    // Only the day counts: at 15:00, today at 08:00 is accepted, while yesterday at 23:59 is
    // refused.
    Refuse(Field("nowa_data").AsDate() < Today(), "nowa_data",
           "Nowa data realizacji świadczenia nie może być datą w przeszłości.");
    Refuse(Field("kat_medyczna").IsBlank(), "Wymagana kategoria medyczna przypadku.");
    Require("nowy_powod", "Wymagane podanie przyczyny zmiany.");
    // Uses the category as AfterStart left it, so switching a stable entry to urgent can raise
    // this question even for a modest change of date.
    const QString doubt =
        UrgentCaseDoubt(Field("id_kolejki").AsInt(), Field("kat_medyczna").AsString(), Field("nowa_data").AsDateTime());
    AskIf(!doubt.isEmpty(), "nowa_data", doubt);
}

void TfKol_HistoriaZmian::Build()
{
    SetCaption("Kolejka oczekujących - historia zmian");
    Query(R"sql(
        SELECT dt_przes, doklad_plan, data_na, kat_medyczna, uzy_modyf, powod_zmiany
          FROM plan_przyj_hist WHERE id_plan_przyj = :id ORDER BY dt_przes DESC)sql")
        .Link("id", Key{0});
    SetPreferredSize(860, 480);
    SetContent(Column{
        Label{EntryPatientHeader(GetKeyValue(0).AsInt())}.Title(),
        Grid{
            {"dt_przes", 16, "Data zmiany"},
            {"doklad_plan", 11, "Dokładność~planowania", queue_dict::kAccuracies},
            {"data_na", 19, "Planowana data~realizacji świadczenia"},
            {"uzy_modyf", 20, "Użytkownik~modyfikujący", queue_dict::kUsers},
            {"powod_zmiany", 26, "Powód zmiany"},
            {"kat_medyczna", 6, "Czy~pilny", Tick{MedicalCategory::kUrgent, MedicalCategory::kStable}},
        }
            .Stretch(),
        Fields{{"Powód zmiany:", Memo{"powod_zmiany"}.Height(3).ReadOnly()}},
    });
}
