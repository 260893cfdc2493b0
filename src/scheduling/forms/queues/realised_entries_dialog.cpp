/*
 * Lets the user pick which of a patient's queue entries count as realised. Execute loads them
 * before showing the window, and Build binds the grid to that same dataset. Once the window closes
 * with Ok, the ticks are read back from it and returned as ids.
 */
#include "scheduling/forms/queues/realised_entries_dialog.h"

#include "platform/ui/grid/grid.h"
#include "platform/ui/layout.h"

using namespace ui;

std::optional<std::vector<int>> TfAktywnePozKolPac::Execute(int patientId, const QString& unit)
{
    TfAktywnePozKolPac dialog;
    // Each row arrives ticked, because wybrany is the constant '1' and not a stored column. Rows
    // with a null status are left out along with status '3', since NULL <> '3' is not true in SQL.
    dialog.entries_.Open(R"sql(
        SELECT '1'::varchar(1) AS wybrany, id_plan_przyj, data_na, nazwa, kod_kol_proc
          FROM plan_przyjecie JOIN kolejka USING (id_kolejki)
         WHERE id_pac = :0 AND status <> '3' AND kod_tech_komor_new IN (SELECT kod_nfz FROM jos_kody_nfz WHERE idk_jos = :1)
         ORDER BY data_na, nazwa, kod_kol_proc)sql",
                         patientId, unit);
    if (dialog.ShowModal(Backdrop::Grayed) != ModalResult::Ok)
        return std::nullopt;
    // Ok with nothing ticked returns an empty vector, which callers must tell apart from the
    // nullopt of a dialog that was left.
    std::vector<int> ticked;
    for (const DataRow entry : dialog.entries_) {
        if (entry["wybrany"].AsBool())
            ticked.push_back(entry["id_plan_przyj"].AsInt());
    }
    return ticked;
}

void TfAktywnePozKolPac::Build()
{
    SetCaption("Realizacja pozycji kolejki");
    SetPreferredSize(640, 340);
    entries_.source.autoEdit = true;
    SetContent(Column{
        Label{
            "Pacjent ma aktywne pozycje w kolejkach oczekujących.\r\nWybierz pozycje, które zostaną oznaczone jako zrealizowane."},
        Grid{
            Col{"wybrany", 3, " ", Tick{}}.Editable(),
            {"data_na", 19, "Planowana data real."},
            {"nazwa", 30, "Nazwa kolejki"},
            {"kod_kol_proc", 14, "Kod procedury"},
        }
            .Source(entries_)
            .PostAtOnce()
            .Stretch(),
    });
    Action& actChoice = AddAction("Wybierz (F5)", [this] { Close(ModalResult::Ok); }).Shortcut("F5");
    SetButtons(Row{Spacer{}, Button{actChoice}.Primary(), Button{"Wyjście", ModalResult::Cancel}});
}
