/*
 * Holds the seven datasets of a patient's dental chart and visit: diagrams, their elements and
 * symbols, performed procedures, settlement positions, procedures and services. The constructor
 * sets the queries and hooks the saving of rows to writer functions, all but the services, which
 * the dataset writes itself. Open then runs the queries for a patient and a visit, and Apply or
 * CancelUpdates settles the edits. The visit may be blank until it is first saved; Apply takes its
 * id, and the save handlers put it into rows that lack one. Each living object is registered by
 * its first dataset, so code that has just the datasets can find it.
 */
#include "dental/logic/visit_chart_rows.h"

#include "data/db.h"
#include "dental/logic/chart_writers.h"
#include "platform/values/decimal.h"
#include "settlement/logic/positions/grid_writes.h"

#include <map>

namespace {

/// Every living set of rows, found by its headers.
std::map<const Dataset*, VisitChartRows*>& Living()
{
    // Created on first use, so the registry exists whenever the first object registers.
    static std::map<const Dataset*, VisitChartRows*> living;
    return living;
}

} // namespace

// Looks up by the first dataset, then compares all seven. An array that mixes datasets of two
// objects, or has them in another order than All gives, yields null.
VisitChartRows* VisitChartRows::Of(const std::array<Dataset*, 7>& datasets)
{
    const auto found = Living().find(datasets[0]);
    if (found == Living().end() || found->second->All() != datasets)
        return nullptr;
    return found->second;
}

VisitChartRows::~VisitChartRows()
{
    // Without this the registry would keep a pointer to a destroyed object, and Of would follow
    // it.
    Living().erase(&headers);
}

VisitChartRows::VisitChartRows()
{
    // The registry and the handlers below keep this object's address, so it has to stay where it
    // was constructed.
    Living()[&headers] = this;
    // Takes the visit's diagrams of status 0 and the patient's newest one, by date and then id,
    // whichever visit that belongs to. If the visit has diagram 7 and the newest is 9, both come,
    // 9 first; if the newest is the visit's own, it comes once. With a null visit the first
    // condition matches nothing and the newest remains.
    headers.SetCommandText(R"sql(
        SELECT id_diagramu, id_pac, id_opi, typ, tt_opis, data_sporz, uzy_autor, data_autor, status FROM diag3_diagram
         WHERE status = 0
           AND (id_opi = :id_opi
                OR id_diagramu = (SELECT d.id_diagramu FROM diag3_diagram d WHERE d.id_pac = :id_pac AND d.status = 0
                                   ORDER BY d.data_sporz DESC, d.id_diagramu DESC LIMIT 1))
         ORDER BY data_sporz DESC, id_diagramu DESC)sql");
    // Repeats the diagram choice of the headers query. The two have to change together, or
    // elements would appear without their header, or headers without their elements.
    elements.SetCommandText(R"sql(
        SELECT e.id_elem, e.id_diagramu, e.rodzaj, e.czy_mleczny, e.umsc_od, e.umsc_do, e.czy_dod, e.lp, e.def_zab_id,
               e.def_korzen_id, e.pow, e.x, e.y, e.brakkorony, e.brakkorzenia
          FROM diag3_elem e
         WHERE e.id_diagramu IN (
               SELECT id_diagramu FROM diag3_diagram
                WHERE status = 0
                  AND (id_opi = :id_opi
                       OR id_diagramu = (SELECT d.id_diagramu FROM diag3_diagram d WHERE d.id_pac = :id_pac
                                            AND d.status = 0 ORDER BY d.data_sporz DESC, d.id_diagramu DESC LIMIT 1)))
         ORDER BY e.id_diagramu, e.id_elem)sql");
    // Wider than the two queries above: symbols of all the patient's diagrams of status 0, so it
    // takes no visit parameter. Surfaces and placements are folded into texts separated by
    // semicolons, with "_" before a placement whose aktywny is 1: 16 active and 17 not may read
    // "_16;17". No order is set within these texts.
    symbols.SetCommandText(R"sql(
        WITH s AS (
            SELECT k.id_skl, k.id_elem, k.id_atrybut, k.x, k.y, k.krotnosc, k.lp, k.dt_wprow, e.id_diagramu,
                   e.umsc_od, e.umsc_do, d.data_sporz, d.id_opi, d.uzy_autor
              FROM diag3_diagram d
              JOIN diag3_elem e ON e.id_diagramu = d.id_diagramu
              JOIN diag3_elem_skl k ON k.id_elem = e.id_elem
             WHERE d.id_pac = :id_pac AND d.status = 0)
        SELECT s.id_skl, s.id_elem, s.id_atrybut, s.x, s.y, s.krotnosc, s.lp, s.dt_wprow, s.id_diagramu, s.umsc_od,
               s.umsc_do, s.data_sporz, s.id_opi, s.uzy_autor, CAST(o.dt_od AS date) AS dt_od,
               CAST(o.dt_do AS date) AS dt_do, CAST(l.nazwisko || ' ' || l.imie AS varchar(80)) AS lek_prow,
               CAST(coalesce(p.elem_spow, '') AS varchar(200)) AS elem_spow,
               CAST(coalesce(u.elem_umsc, '') AS varchar(400)) AS elem_umsc
          FROM s
          LEFT JOIN opieka o ON o.id_opi = s.id_opi
          LEFT JOIN lekarz l ON l.kod_uz_dbap = o.id_lek_prow
          LEFT JOIN (SELECT id_skl, string_agg(pow, ';') AS elem_spow FROM diag3_elem_spow
                      WHERE id_skl IN (SELECT id_skl FROM s) GROUP BY id_skl) p ON p.id_skl = s.id_skl
          LEFT JOIN (SELECT id_skl,
                            string_agg(CASE WHEN aktywny = 1 THEN '_' ELSE '' END || umiejscowienie, ';') AS elem_umsc
                       FROM diag3_elem_umsc WHERE id_skl IN (SELECT id_skl FROM s) GROUP BY id_skl) u
            ON u.id_skl = s.id_skl
         ORDER BY s.data_sporz DESC, s.umsc_od, s.id_skl DESC)sql");
    // The left join keeps a performed procedure whose attribute no longer exists; its attribute
    // columns are then null.
    performed.SetCommandText(R"sql(
        SELECT w.id_wykon, w.id_opi, w.id_atrybut, w.lp, w.umiejscowienie, w.umiejscowienie_do, w.umiejscowienie_rozl,
               w.id_uslugi_wyk, w.id_rozliczenia, w.id_proc_wyk_elecz, w.dt_wyk, a.kod_atrybut, a.nazwa, a.kod_jedn,
               a.kod_proc, a.id_uslugi, CAST('' AS varchar(100)) AS pow
          FROM diag3_wykon w LEFT JOIN diag3_atr a ON a.id_atrybut = w.id_atrybut
         WHERE w.id_opi = :id_opi ORDER BY w.lp, w.id_wykon)sql");
    // Limited to positions that a performed procedure of this visit refers to; other positions of
    // the visit are not loaded.
    positions.SetCommandText(R"sql(
        SELECT r.* FROM ps_rozliczenia r
         WHERE r.id_opi = :id_opi
           AND r.id_rozliczenia IN (SELECT w.id_rozliczenia FROM diag3_wykon w WHERE w.id_opi = :id_opi)
         ORDER BY r.id_rozliczenia)sql");
    procedures.SetCommandText(R"sql(
        SELECT id_proc, id_opi, kod_proc, klasyf_proc, krotnosc, dt_wykon, dt_zakoncz FROM procedury
         WHERE id_opi = :id_opi ORDER BY id_proc)sql");
    services.SetCommandText(R"sql(
        SELECT w.id_wyk_uslugi, w.id_opi, w.id_uslugi, w.rodzaj, w.krotnosc, w.cena, w.cena_jedn_pac, w.oplata_pac,
               w.oplata_kontr, w.stawka_ptu, w.id_umowy, w.id_umowy_podst, w.id_pakietu, w.id_upak,
               w.status_platnosci_pac, u.kod, u.nazwa,
               CAST(slu_nazwa('QOLT', 'ST_PLATNOSCI_PAC', w.status_platnosci_pac) AS varchar(20)) AS nazwa_statusu,
               (w.id_platnosci IS NOT NULL OR w.id_rachunku_pac IS NOT NULL OR w.id_rachunku_kontr IS NOT NULL)
                   AS czy_platnosc
          FROM opieka_wyk_uslugi w JOIN kom_uslugi u ON u.id_uslugi = w.id_uslugi
         WHERE w.id_opi = :id_opi ORDER BY u.kod)sql");
    // Services have no writer function, so the dataset needs the key to update by. The columns
    // named next come from a join or an expression and have no place in the table being written.
    services.UpdateByKey("id_wyk_uslugi");
    services.NeverWrite("kod;nazwa;nazwa_statusu;czy_platnosc");

    // A row made while its visit was still being entered goes into the visit that its save has made.
    const auto adopt = [this](RowUpdate& update) {
        // A row that already names a visit keeps it, such as a diagram of an earlier visit.
        // Deleted rows are left alone, and sets without an id_opi column pass through unchanged.
        if (update.kind != UpdateKind::Delete && !visit_.IsBlank() && update.row.FindField("id_opi") &&
            update["id_opi"].IsBlank())
            update["id_opi"] = visit_;
    };
    // The handlers read visit_ when a row is saved, not when they are made, so they see the id
    // that Apply has just taken over. Setting applied tells the provider that the row has been
    // written.
    headers.provider.beforeUpdateRecord = [this, adopt](RowUpdate& update) {
        adopt(update);
        TStom_FunDod::SaveDiagram(update, visit_.AsInt());
        update.applied = true;
    };
    // No adoption here: an element carries no id_opi and belongs to its diagram.
    elements.provider.beforeUpdateRecord = [](RowUpdate& update) {
        TStom_FunDod::SaveDiagramElement(update.row, update.kind);
        update.applied = true;
    };
    symbols.provider.beforeUpdateRecord = [adopt](RowUpdate& update) {
        adopt(update);
        TStom_FunDod::SaveElementSymbol(update.row, update.kind);
        update.applied = true;
    };
    performed.provider.beforeUpdateRecord = [this, adopt](RowUpdate& update) {
        adopt(update);
        // The id that the writer returns goes back into the row, so the dataset holds the same key
        // as the table.
        update["id_wykon"] = TStom_FunDod::SavePerformedProcedure(update.row, update.kind, visit_.AsInt());
        update.applied = true;
    };
    positions.provider.beforeUpdateRecord = [this, adopt](RowUpdate& update) {
        using namespace TPF_RozlNfz_FunDod;
        adopt(update);
        // A delete goes by the old value of the id, the one the row had when it was loaded.
        if (update.kind == UpdateKind::Insert)
            InsertPositionFromDataset(update.row, patient_);
        else if (update.kind == UpdateKind::Modify)
            UpdatePositionFromDataset(update.row, patient_);
        else
            DeletePositionById(update["id_rozliczenia"].OldValue().AsInt());
        update.applied = true;
    };
    procedures.provider.beforeUpdateRecord = [this, adopt](RowUpdate& update) {
        adopt(update);
        TPF_RozlNfz_FunDod::SaveVisitProcedure(update.row, update.kind, visit_.AsInt());
        update.applied = true;
    };
    // Adopts the visit and leaves applied unset, so the dataset goes on to write the row itself.
    services.provider.beforeUpdateRecord = adopt;

    // Null when either factor is missing, so an unknown sum does not look like zero; 3 times 12.50
    // gives 37.50.
    services.AddCalculated("sum_oplata_pac", FieldType::Decimal, [](const DataRow& row) -> Variant {
        if (row["krotnosc"].IsBlank() || row["oplata_pac"].IsBlank())
            return Variant::Null();
        return row["oplata_pac"].AsDecimal() * Decimal(row["krotnosc"].AsInt());
    });
    services.AddCalculated("sum_oplata_kontr", FieldType::Decimal, [](const DataRow& row) -> Variant {
        if (row["krotnosc"].IsBlank() || row["oplata_kontr"].IsBlank())
            return Variant::Null();
        return row["oplata_kontr"].AsDecimal() * Decimal(row["krotnosc"].AsInt());
    });
    // A blank taryfa counts as 1 and a blank taryfa_dod as 0. With krotnosc 2, waga_efekt 1.5,
    // taryfa blank and taryfa_dod 0.2 the result is 2 * 1.5 * 1.2 = 3.6.
    positions.AddCalculated("liczbawykjedn", FieldType::Decimal, [](const DataRow& row) -> Variant {
        const Decimal tariff = row["taryfa"].IsBlank() ? Decimal(1) : row["taryfa"].AsDecimal();
        const Decimal extra = row["taryfa_dod"].IsBlank() ? Decimal(0) : row["taryfa_dod"].AsDecimal();
        return Decimal(row["krotnosc"].AsInt()) * row["waga_efekt"].AsDecimal() * (tariff + extra);
    });
}

// The order matters twice: headers come first because they are the registry key that Of looks up,
// and Apply saves in this order, so diagrams go before their elements and elements before their
// symbols.
std::array<Dataset*, 7> VisitChartRows::All()
{
    return {&headers, &elements, &symbols, &performed, &positions, &procedures, &services};
}

void VisitChartRows::Open(const Variant& patient, const Variant& visit)
{
    patient_ = patient;
    visit_ = visit;
    for (Dataset* rows : All()) {
        // The queries differ in their parameters: symbols take just the patient, the last four
        // just the visit, headers and elements both.
        if (rows->HasParam("id_pac"))
            rows->SetParam("id_pac", patient);
        if (rows->HasParam("id_opi"))
            rows->SetParam("id_opi", visit);
        rows->Close();
        rows->Open();
    }
}

bool VisitChartRows::IsOpenFor(const Variant& patient, const Variant& visit) const
{
    // Two blanks are equal, a blank and a value are not, and values are compared as text, so a
    // number 5 matches "5". Checking the headers alone is enough because Open opens all seven
    // together.
    const auto same = [](const Variant& mine, const Variant& asked) {
        return mine.IsBlank() ? asked.IsBlank() : !asked.IsBlank() && mine.AsString() == asked.AsString();
    };
    return headers.Active() && same(patient_, patient) && same(visit_, visit);
}

bool VisitChartRows::IsModified()
{
    // A row still being edited counts as a change even before it is posted.
    for (Dataset* rows : All())
        if (rows->Active() && (rows->Editing() || rows->ChangeCount() > 0))
            return true;
    return false;
}

void VisitChartRows::Apply(const Variant& visit)
{
    // Done before the loop, since the save handlers need the id. A visit already known is kept,
    // whatever is passed in.
    if (visit_.IsBlank() && !visit.IsBlank()) {
        visit_ = visit;
        // Rolled back, the visit is new again and so are the rows.
        db::OnRollback([this] { visit_ = Variant(); });
    }
    for (Dataset* rows : All()) {
        // An edit still open is posted first so that it is part of what is applied.
        rows->PostIfEditing();
        rows->ApplyUpdates();
    }
}

void VisitChartRows::CancelUpdates()
{
    for (Dataset* rows : All())
        if (rows->Active()) {
            // The open edit is dropped first, then the changes already posted. Sets that are not
            // open are passed over.
            if (rows->Editing())
                rows->Cancel();
            rows->CancelUpdates();
        }
}
