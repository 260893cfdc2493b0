// A second desk saves the same row of a main record while the first one has it open. Whatever the first one then saves,
// the second one's data survive: the whole row is refused where the writer compares every column, and by the key only a
// change to what the first one writes is refused. A record that its screens write through a writer of their own is
// tried through that writer.
#include "dental/logic/chart_writers.h"
#include "platform/dataset/dataset.h"
#include "platform/dataset/provider.h"
#include "support/database.h"
#include "support/expectations.h"

#include <array>

namespace {

struct Record {
    const char* table;
    const char* key;
    /// What the first desk writes, and what the second one does.
    const char* mine;
    const char* theirs;
    /// Its screens' writer, which writes by the key what changed.
    void (*writer)(RowUpdate&) = nullptr;
    /// The first desk's three values and the second desk's three, the last of them in the first desk's column.
    std::array<const char*, 6> values = {"T1", "T2", "T3", "O1", "O2", "O3"};
    /// Makes the row that the demo clinic does not have.
    const char* seed = nullptr;
};

/// The dental chart's header, as both its screens write it: marked wrong here, authorised at the other desk.
void WriteChartHeader(RowUpdate& update)
{
    TStom_FunDod::SaveDiagram(update, 0);
}

const Record kRecords[] = {
    {"pacjent", "id_pac", "nazw_pan", "id_dodatkowy"},
    {"ter_wydarzenie", "id_wydarzenia", "uwagi", "pac_kontakt"},
    {"opieka", "id_opi", "skier_uwagi", "jos_kier_kod_res7"},
    {"wyniki_wizyta", "id_opi", "wywiad", "zalecenia"},
    {"recepta", "id_recepty", "ident_umowy_refund", "nr_umowy"},
    {"skierowanie", "id_skier", "adres_inst_do", "dokument"},
    {"zwol_lekar", "id_zwol_lekar", "nip_platnika", "kod_niezd_do_pracy"},
    {"plan_przyjecie", "id_plan_przyj", "uwagi", "kontakt_inny"},
    {"kom_kontrahenci", "id_kontr", "ulica", "miejscowosc"},
    {"diag3_diagram", "id_diagramu", "status", "data_autor", WriteChartHeader,
     {"1", "1", "0", "2026-01-05", "2026-02-06", "0"},
     "INSERT INTO diag3_diagram (id_pac, id_opi, typ) SELECT id_pac, id_opi, 'R' FROM opieka ORDER BY id_opi LIMIT 1"},
};

class SecondDesk : public DemoTest, public testing::WithParamInterface<Record> {
protected:
    QString Stored(const char* column) const
    {
        const Record& record = GetParam();
        return db::Scalar<QString>(QString("SELECT %1 FROM %2 WHERE %3 = :0").arg(column, record.table, record.key), id);
    }

    void AtTheOtherDesk(const char* column, const QString& value) const
    {
        const Record& record = GetParam();
        database.AtAnotherStation([&] {
            db::Execute(QString("UPDATE %1 SET %2 = :1 WHERE %3 = :0").arg(record.table, column, record.key), id, value);
        });
    }

    /// The first desk's row, as a form reads it.
    void Open(Dataset& row) const
    {
        const Record& record = GetParam();
        row.Open(QString("SELECT * FROM %1 WHERE %2 = :0").arg(record.table, record.key), id);
        ASSERT_EQ(row.RowCount(), 1);
    }

    /// The demo's first row; the demo clinic has written no sick note yet.
    const int id = [] {
        const Record& record = GetParam();
        if (QString(record.table) == "zwol_lekar" && !db::Exists("SELECT FROM zwol_lekar"))
            db::Execute("INSERT INTO zwol_lekar (id_pac) VALUES (12)");
        if (record.seed)
            db::Execute(record.seed);
        return db::Scalar<int>(QString("SELECT min(%1) FROM %2").arg(record.key, record.table));
    }();
};

TEST_P(SecondDesk, NeverLosesWhatItSaved)
{
    const Record& record = GetParam();
    const auto& [t1, t2, t3, o1, o2, o3] = record.values;
    if (!record.writer) {
        Dataset row;
        Open(row);
        row.Set({{record.mine, t1}});
        AtTheOtherDesk(record.theirs, o1);
        EXPECT_THROW(row.ApplyUpdates(), RecordChangedError);
        EXPECT_EQ(Stored(record.theirs), o1);
        EXPECT_NE(Stored(record.mine), t1);
    }
    {
        Dataset row;
        row.UpdateByKey(record.key);
        if (record.writer)
            row.provider.beforeUpdateRecord = [&record](RowUpdate& update) {
                record.writer(update);
                update.applied = true;
            };
        Open(row);
        row.Set({{record.mine, t2}});
        AtTheOtherDesk(record.theirs, o2);
        row.ApplyUpdates();
        EXPECT_EQ(Stored(record.mine) + " " + Stored(record.theirs), QString(t2) + " " + o2);

        row.Set({{record.mine, t3}});
        AtTheOtherDesk(record.mine, o3);
        EXPECT_THROW(row.ApplyUpdates(), RecordChangedError);
        EXPECT_EQ(Stored(record.mine), o3);
    }
}

INSTANTIATE_TEST_SUITE_P(MainRecords, SecondDesk, testing::ValuesIn(kRecords),
                         [](const auto& info) { return std::string(info.param.table); });

} // namespace
