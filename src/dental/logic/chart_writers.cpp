/*
 * Turns one changed row of a client dataset into statements on the diag3 tables. Each writer reads
 * its values through Delta and branches on the kind of update. A changed header goes through
 * SaveChangedFields, whereas a changed element or symbol is rewritten with its whole set of
 * columns. Lists packed into one field are unpacked into child tables, whose rows are inserted
 * after their parent and deleted before it. One call may run several statements that belong
 * together, so a failure midway has to be undone by the caller's rollback.
 */
#include "dental/logic/chart_writers.h"

#include "data/datasets/dataset_routines.h"
#include "data/db.h"
#include "data/table_row.h"
#include "platform/dataset/dataset.h"
#include "platform/values/clock.h"

namespace TStom_FunDod {

namespace {

// Holds a reference to the row, so it must not outlive the dataset it was made from. Deletes read
// their keys through it too.
class Delta {
public:
    explicit Delta(Dataset& delta) : delta_(delta) {}
    Variant operator()(const char* field) const { return GetFieldNewOrOldValue(delta_[field]); }
    /// The items of a ";" list, without empty ones.
    QStringList Items(const char* field) const
    {
        // "M;;O" gives M and O. Blanks around an item are kept, so "M; O" would give " O".
        return (*this)(field).AsString().split(u';', Qt::SkipEmptyParts);
    }

private:
    Dataset& delta_;
};

// Only adds rows. A caller that changes an existing symbol must clear both child tables first, or
// the old surfaces and places stay beside the new ones.
void InsertSymbolParts(const Delta& value, const Variant& symbol)
{
    const QStringList surfaces = value.Items("elem_spow");
    if (!surfaces.isEmpty())
        db::Execute(R"sql(INSERT INTO diag3_elem_spow (id_skl, pow) SELECT :0, unnest(CAST(:1 AS text[])))sql", symbol,
                    surfaces);
    QStringList places;
    std::vector<int> active;
    // Builds two lists side by side: "_36;37" gives the places 36, 37 and the flags 1, 0. The
    // unnest below pairs them by position, so each item has to add one entry to both.
    for (const QString& item : value.Items("elem_umsc")) {
        const bool isActive = item.startsWith(u'_');
        places << (isActive ? item.mid(1) : item);
        active.push_back(isActive ? 1 : 0);
    }
    if (!places.isEmpty())
        db::Execute(R"sql(
            INSERT INTO diag3_elem_umsc (id_skl, umiejscowienie, aktywny)
            SELECT :0, u.umiejscowienie, u.aktywny
              FROM unnest(CAST(:1 AS text[]), CAST(:2 AS integer[])) AS u (umiejscowienie, aktywny))sql",
                    symbol, places, active);
}

/// A whole-mouth symbol keeps the multiplicity it was given, -1 for one placed on this chart: it counts once.
Variant Multiplicity(const Delta& value)
{
    // Blank is tested first, so AsInt is asked only of a real value. A blank passes through as
    // blank, 3 stays 3 and -1 becomes 1.
    const Variant multiplicity = value("krotnosc");
    return !multiplicity.IsBlank() && multiplicity.AsInt() == -1 ? Variant(1) : multiplicity;
}

} // namespace

bool PatientHasDiagram(int patient)
{
    // Selects the constant 1, not a column, and stops at the first chart found, however many the
    // patient has.
    return db::Scalar<int>(R"sql(SELECT 1 FROM diag3_diagram WHERE id_pac = :0 LIMIT 1)sql", patient) == 1;
}

void SaveDiagram(RowUpdate& update, int visit)
{
    const Delta value(update.row);
    switch (update.kind) {
    case UpdateKind::Modify:
        // A header marked wrong from a later visit stays with the visit that made it. Only what this desk changed is
        // written, and only while the row still holds what this desk read.
        if (value("id_opi").IsBlank() && visit > 0)
            update["id_opi"] = visit;
        // Must come after the visit is put into the update, since the changes are taken from that
        // same update.
        SaveChangedFields(update, "diag3_diagram", "id_diagramu",
                          {"id_pac", "id_opi", "typ", "tt_opis", "uzy_autor", "data_autor", "data_sporz", "status"});
        break;
    case UpdateKind::Insert:
        // The time of making is taken from Now() and not from the row, and a blank status is
        // stored as 0.
        db::Execute(R"sql(
            INSERT INTO diag3_diagram (id_diagramu, id_pac, id_opi, typ, tt_opis, uzy_autor, data_autor, data_sporz,
                                       status)
            VALUES (:0, :1, :2, :3, :4, :5, :6, :7, coalesce(CAST(:8 AS integer), 0)))sql",
                    value("id_diagramu"), value("id_pac"), visit, value("typ"), value("tt_opis"), value("uzy_autor"),
                    value("data_autor"), Now(), value("status"));
        break;
    case UpdateKind::Delete:
        db::Execute(R"sql(DELETE FROM diag3_diagram WHERE id_diagramu = :0)sql", value("id_diagramu"));
        break;
    }
}

void SaveDiagramElement(Dataset& delta, UpdateKind kind)
{
    const Delta value(delta);
    // One parameter list serves both the UPDATE and the INSERT, so the two statements must number
    // their columns alike. The key id_elem comes last, as :14, where the UPDATE uses it in its
    // WHERE. A new column has to be placed alike here and in both statements.
    const auto columns = [&] {
        return db::Params::Of(value("id_diagramu"), value("rodzaj"), value("czy_mleczny"), value("umsc_od"),
                              value("umsc_do"), value("czy_dod"), value("lp"), value("def_zab_id"),
                              value("def_korzen_id"), value("pow"), value("x"), value("y"), value("brakkorony"),
                              value("brakkorzenia"), value("id_elem"));
    };
    switch (kind) {
    case UpdateKind::Modify:
        // Matches on the key alone and writes every listed column, changed or not, without the
        // header's comparison with what was read.
        db::Execute(R"sql(
            UPDATE diag3_elem SET id_diagramu = :0, rodzaj = :1, czy_mleczny = :2, umsc_od = :3, umsc_do = :4,
                   czy_dod = :5, lp = :6, def_zab_id = :7, def_korzen_id = :8, pow = :9, x = :10, y = :11,
                   brakkorony = :12, brakkorzenia = :13
             WHERE id_elem = :14)sql",
                    columns());
        break;
    case UpdateKind::Insert:
        db::Execute(R"sql(
            INSERT INTO diag3_elem (id_diagramu, rodzaj, czy_mleczny, umsc_od, umsc_do, czy_dod, lp, def_zab_id,
                                    def_korzen_id, pow, x, y, brakkorony, brakkorzenia, id_elem)
            VALUES (:0, :1, :2, :3, :4, :5, :6, :7, :8, :9, :10, :11, :12, :13, :14))sql",
                    columns());
        break;
    case UpdateKind::Delete: {
        // Also the symbols that the client sent no deletes for.
        const Variant element = value("id_elem");
        // Surfaces and places are found through diag3_elem_skl, so they must go while its rows
        // still exist. With the order turned round the subqueries would find nothing and the child
        // rows would stay behind.
        db::Execute(R"sql(
            DELETE FROM diag3_elem_spow WHERE id_skl IN (SELECT id_skl FROM diag3_elem_skl WHERE id_elem = :0))sql",
                    element);
        db::Execute(R"sql(
            DELETE FROM diag3_elem_umsc WHERE id_skl IN (SELECT id_skl FROM diag3_elem_skl WHERE id_elem = :0))sql",
                    element);
        db::Execute(R"sql(DELETE FROM diag3_elem_skl WHERE id_elem = :0)sql", element);
        db::Execute(R"sql(DELETE FROM diag3_elem WHERE id_elem = :0)sql", element);
        break;
    }
    }
}

void SaveElementSymbol(Dataset& delta, UpdateKind kind)
{
    const Delta value(delta);
    const Variant symbol = value("id_skl");
    switch (kind) {
    case UpdateKind::Modify:
        db::Execute(R"sql(
            UPDATE diag3_elem_skl SET id_elem = :0, id_atrybut = :1, x = :2, y = :3, krotnosc = :4, lp = :5,
                   dt_wprow = :6
             WHERE id_skl = :7)sql",
                    value("id_elem"), value("id_atrybut"), value("x"), value("y"), Multiplicity(value), value("lp"),
                    value("dt_wprow"), symbol);
        // Surfaces and places are replaced as a whole, not compared, so the row must carry the
        // complete lists: a place left out of ELEM_UMSC is gone after the save.
        db::Execute(R"sql(DELETE FROM diag3_elem_spow WHERE id_skl = :0)sql", symbol);
        db::Execute(R"sql(DELETE FROM diag3_elem_umsc WHERE id_skl = :0)sql", symbol);
        InsertSymbolParts(value, symbol);
        break;
    case UpdateKind::Insert:
        db::Execute(R"sql(
            INSERT INTO diag3_elem_skl (id_skl, id_elem, id_atrybut, x, y, krotnosc, lp, dt_wprow)
            VALUES (:0, :1, :2, :3, :4, :5, :6, :7))sql",
                    symbol, value("id_elem"), value("id_atrybut"), value("x"), value("y"), Multiplicity(value),
                    value("lp"), value("dt_wprow"));
        // The parts carry the symbol's id, so they follow the row they belong to.
        InsertSymbolParts(value, symbol);
        break;
    case UpdateKind::Delete:
        db::Execute(R"sql(DELETE FROM diag3_elem_spow WHERE id_skl = :0)sql", symbol);
        db::Execute(R"sql(DELETE FROM diag3_elem_umsc WHERE id_skl = :0)sql", symbol);
        db::Execute(R"sql(DELETE FROM diag3_elem_skl WHERE id_skl = :0)sql", symbol);
        break;
    }
}

int SavePerformedProcedure(Dataset& delta, UpdateKind kind, int visit)
{
    const Delta value(delta);
    switch (kind) {
    case UpdateKind::Modify:
        // Writes nothing, but still answers with the row's own id, so the caller gets a usable id
        // for a modified row as well.
        return value("id_wykon").AsInt();
    case UpdateKind::Insert: {
        // The id comes from the sequence, and any id_wykon in the row is passed over. The caller
        // learns the new id only from the return value.
        const int work = db::NextId("stomatologia_seq");
        db::Execute(R"sql(
            INSERT INTO diag3_wykon (id_wykon, id_opi, id_rozliczenia, id_proc_wyk_elecz, id_uslugi_wyk, dt_wyk,
                                     id_atrybut, umiejscowienie, umiejscowienie_do, umiejscowienie_rozl, lp)
            VALUES (:0, :1, :2, :3, :4, :5, :6, :7, :8, :9, :10))sql",
                    work, visit, value("id_rozliczenia"), value("id_proc_wyk_elecz"), value("id_uslugi_wyk"), Now(),
                    value("id_atrybut"), value("umiejscowienie"), value("umiejscowienie_do"),
                    value("umiejscowienie_rozl"), value("lp"));
        const QStringList surfaces = value.Items("pow");
        // Each surface becomes a row with the starting placement: "M;O" at 36 gives (id, 36, M)
        // and (id, 36, O). Without surfaces diag3_wykon_pow gets no row.
        if (!surfaces.isEmpty())
            db::Execute(R"sql(
                INSERT INTO diag3_wykon_pow (id_wykon, umiejscowienie, pow)
                SELECT :0, :1, unnest(CAST(:2 AS text[])))sql",
                        work, value("umiejscowienie"), surfaces);
        return work;
    }
    case UpdateKind::Delete:
        db::Execute(R"sql(DELETE FROM diag3_wykon_pow WHERE id_wykon = :0)sql", value("id_wykon"));
        db::Execute(R"sql(DELETE FROM diag3_wykon WHERE id_wykon = :0)sql", value("id_wykon"));
        return value("id_wykon").AsInt();
    }
    // Reached only by a kind outside the three cases, each of which returns by itself; 0 then
    // means that no procedure was written.
    return 0;
}

} // namespace TStom_FunDod
