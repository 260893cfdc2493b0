/*
 * Prints planned bookings that fall in a block or have no working window around them. The dialog
 * TfTerm_RapRezerwacje fills its fields from the keys, checks them in Print and passes them as a
 * Choice to the report, which runs one query and lays out its rows.
 */
#include "scheduling/prints/bookings_to_move.h"

#include "core/message_box.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "platform/report/table.h"
#include "platform/ui/leaving.h"

namespace {

constexpr auto kStaff = "QOLT&ZASOB^OSO";

// For each booking the LATERAL part counts the schedule entries of the same staff member that
// cover its start. count(pow_niedost) skips nulls and so counts blocks; the rest are windows. With
// one block and no window, blocks = 1 and windows = 0, so either reason selects the booking, yet
// it is listed once because the count yields a single row.
constexpr auto kBookings = R"sql(
    SELECT p.pac_nii, p.pac_pesel, p.pac_kontakt, p.pac_adres, w.dt_pocz::date AS data, c.nazwa, w.uwagi,
           to_char(w.dt_pocz, 'HH24:MI') AS godzinaod, to_char(w.dt_konc, 'HH24:MI') AS godzinado
      FROM ter_wydarzenie w JOIN v_ter_wydarz_pac p USING (id_wydarzenia) JOIN ter_r_wydarz c USING (id_r_wyd),
           LATERAL (SELECT count(pow_niedost) AS blocks, count(*) - count(pow_niedost) AS windows FROM ter_wpis_grafik g
                     WHERE g.idk_zas = w.idk_zas AND schedule_covers(g.dt_start, g.dt_stop, w.dt_pocz)) around
     WHERE w.status = 'P' AND w.dt_pocz >= :0 AND w.dt_pocz < :1 AND (:2 IS NULL OR w.idk_zas = :2)
       AND (:3 AND around.blocks > 0 OR :4 AND around.windows = 0)
     ORDER BY w.dt_pocz)sql";

void StopIf(bool wrong, const QString& message)
{
    if (!wrong)
        return;
    TMessageBox::Info(message, "Błąd walidacji");
    // Leaves Print at once, so neither the report nor Close is reached after a failed check.
    throw Abort();
}

} // namespace

TfTerm_RapRezerwacjeDoPrzen::TfTerm_RapRezerwacjeDoPrzen(Choice choice)
    : TqrRapBase("Rezerwacje do przeniesienia"), choice_(std::move(choice))
{
}

void TfTerm_RapRezerwacjeDoPrzen::Build(report::Document& page)
{
    using namespace report;
    page.Band(12)
        .Labelled({0, 1}, "Osoba:", Slu().GetItemName(kStaff, choice_.staff))
        .Labelled({0, 5.5, 34}, "Okres od:", choice_.from)
        .Labelled({34, 5.5}, "do:", choice_.to);
    // The third argument of a column is a name from kBookings, so renaming an alias there means
    // changing it here. The query's upper bound is exclusive: to include bookings on the 5th it
    // must get the 6th, while the heading above shows the 5th.
    Table(page,
          {Column("Pacjent", 0, "pac_nii"), Column("PESEL", 20, "pac_pesel"), Column("Telefon", 20, "pac_kontakt"),
           Column("Adres", 0, "pac_adres"), Column("Data\nrezerwacji", 18, "data").Centre(),
           Column("Godz.\nod", 11, "godzinaod").Centre(), Column("Godz.\ndo", 11, "godzinado").Centre(),
           Column("Komórka", 28, "nazwa"), Column("Uwagi", 24, "uwagi")})
        .Rows(db::Rows(kBookings, choice_.from, choice_.to.addDays(1), choice_.staff, choice_.blocked,
                       choice_.outsideSchedule));
}

void TfTerm_RapRezerwacje::Build()
{
    using namespace ui;
    SetCaption("Drukowanie raportu");
    SetContent(Form{
        {"Personel:", Lookup{"idk_zas", kStaff}.Width(45)},
        {"Od:", Row{Date{"od"}.Required(), "Do:", Date{"do"}.Required()}},
        {"Powód:", Check{"blokada", "Blokada"}},
        {"", Check{"spoza_harmonogramu", "Rezerwacje spoza harmonogramu"}},
    }
                   .Source(Inputs()));
    SetButtons(Row{Spacer{}, Button{"Drukuj", [this] { Print(); }}.Icon("document-print").Default(),
                   Button{"Anuluj", ModalResult::Cancel}});

    Input("idk_zas") = GetKeyValue(0);
    Input("od") = GetKeyValue(1);
    Input("do") = GetKeyValue(2);
    // One reason is ticked from the start, as Print refuses to run with neither.
    Input("blokada") = true;
}

void TfTerm_RapRezerwacje::Print()
{
    // Must come before the inputs are read, so that a value still being edited is included.
    FlushFocusedEditor();
    const TfTerm_RapRezerwacjeDoPrzen::Choice choice{.staff = Input("idk_zas").AsString(),
                                                     .from = Input("od").AsDate(),
                                                     .to = Input("do").AsDate(),
                                                     .blocked = Input("blokada").AsBool(),
                                                     .outsideSchedule = Input("spoza_harmonogramu").AsBool()};
    // Both dates are checked before they are compared. An invalid QDate sorts before valid ones,
    // so a missing end date would otherwise be reported as a wrong order.
    StopIf(!choice.from.isValid(), "Wymagana data Od");
    StopIf(!choice.to.isValid(), "Wymagana data Do");
    StopIf(choice.from > choice.to, "Data Od nie może być większa od daty Do");
    StopIf(!choice.blocked && !choice.outsideSchedule, "Wymagany przynajmniej jeden powód przeniesienia");
    TfTerm_RapRezerwacjeDoPrzen(choice).Execute();
    Close(ModalResult::Ok);
}
