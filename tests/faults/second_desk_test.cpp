// A second desk saves the same row of a main record while the first one has it open. Whatever the first one then saves,
// the second one's data survive: the whole row is refused where the writer compares every column, and by the key only a
// change to what the first one writes is refused.
#include "platform/dataset/dataset.h"
#include "platform/dataset/provider.h"
#include "support/database.h"
#include "support/expectations.h"

namespace {

struct Record {
    const char* table;
    const char* key;
    /// What the first desk writes, and what the second one does.
    const char* mine;
    const char* theirs;
};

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
        return db::Scalar<int>(QString("SELECT min(%1) FROM %2").arg(record.key, record.table));
    }();
};

TEST_P(SecondDesk, NeverLosesWhatItSaved)
{
    const Record& record = GetParam();
    {
        Dataset row;
        Open(row);
        row.Set({{record.mine, "T1"}});
        AtTheOtherDesk(record.theirs, "O1");
        EXPECT_THROW(row.ApplyUpdates(), RecordChangedError);
        EXPECT_EQ(Stored(record.theirs), "O1");
        EXPECT_NE(Stored(record.mine), "T1");
    }
    {
        Dataset row;
        row.UpdateByKey(record.key);
        Open(row);
        row.Set({{record.mine, "T2"}});
        AtTheOtherDesk(record.theirs, "O2");
        row.ApplyUpdates();
        EXPECT_EQ(Stored(record.mine) + " " + Stored(record.theirs), "T2 O2");

        row.Set({{record.mine, "T3"}});
        AtTheOtherDesk(record.mine, "O3");
        EXPECT_THROW(row.ApplyUpdates(), RecordChangedError);
        EXPECT_EQ(Stored(record.mine), "O3");
    }
}

INSTANTIATE_TEST_SUITE_P(MainRecords, SecondDesk, testing::ValuesIn(kRecords),
                         [](const auto& info) { return std::string(info.param.table); });

} // namespace
