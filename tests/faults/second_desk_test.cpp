// A second desk saves the same row of a main record while the first one has it open. Whatever the first one then saves,
// the second one's data survive: the whole row is refused where the writer compares every column, and by the key only a
// change to what the first one writes is refused.
#include "core/rights.h"
#include "platform/dataset/dataset.h"
#include "platform/dataset/provider.h"
#include "settlement/forms/positions/position_dialog.h"
#include "settlement/forms/stay/stay_form.h"
#include "support/database.h"
#include "support/expectations.h"
#include "support/messages.h"
#include "support/screens/form_driver.h"

#include <functional>
#include <memory>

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

namespace {

/// The first desk's screen, open on its record: it is typed into, saved, and shows what it holds.
struct Desk {
    std::function<void(const QString& field, const QString& value)> type;
    std::function<void()> save;
    std::function<QString(const QString& field)> shown;
    std::shared_ptr<void> screen;
};

template <class Form>
Desk ScreenDesk(const Opening& opening)
{
    BeginDriving();
    auto form = std::make_shared<DrivenForm<Form>>(ShowModeless<Form>(opening));
    return {.type =
                [form](const QString& field, const QString& value) {
                    if (!(*form)->Master().Editing())
                        (*form)->Master().Edit();
                    (*form)->Field(field) = value;
                },
            .save =
                [form] {
                    form->Press("F9");
                    Settle();
                },
            .shown = [form](const QString& field) { return (*form)->Field(field).AsString(); },
            .screen = form};
}

/// A record that its screen writes through code of its own. Its columns are named "table.column", in rows of the
/// tables that share the key.
struct ScreenRecord {
    const char* name;
    const char* key;
    const char* mine;
    const char* theirs;
    /// The id of the demo's record.
    const char* first;
    Desk (*open)(int id);
};

const ScreenRecord kScreenRecords[] = {
    {"position", "id_rozliczenia", "ps_rozliczenia.nfz_oc_nr_pisma", "ps_rozliczenia.umiejsc_uslug",
     "SELECT min(id_rozliczenia) FROM ps_rozliczenia",
     [](int id) {
         Rights().Load({{Right::EnterPositions, {"Pozycje rozliczeniowe", true}}});
         const auto row = *db::FirstRow(R"(
             SELECT r.id_opi, r.umowa_rok, o.dt_od, r.idk_jos, o.id_pac
               FROM ps_rozliczenia r JOIN opieka o USING (id_opi) WHERE r.id_rozliczenia = :0)",
                                        id);
         return ScreenDesk<TfROZLRozliczenie_aux>(PositionOpening{.position = id,
                                                                  .visit = row["id_opi"],
                                                                  .year = row["umowa_rok"],
                                                                  .visitStart = row["dt_od"],
                                                                  .patient = row["id_pac"],
                                                                  .cell = row["idk_jos"]}
                                                      .For(Op::Refresh, Op::Refresh | Op::Edit));
     }},
    {"stay", "id_opi", "hospitalizacja.nr_kwitu_depoz", "opieka.kupon_rum_nr",
     "SELECT min(id_opi) FROM hospitalizacja WHERE tryb_wypisu IS NOT NULL",
     [](int id) {
         return ScreenDesk<TfRozlHospitalizacja>(
             {.keys = {db::Scalar<int>("SELECT id_pac FROM opieka WHERE id_opi = :0", id), id},
              .allow = Op::Refresh | Op::Edit});
     }},
};

class SecondDeskOnAScreen : public DemoTest, public testing::WithParamInterface<ScreenRecord> {
protected:
    static QString Column(const char* qualified) { return QString(qualified).section('.', 1); }

    QString Stored(const char* qualified) const
    {
        const QString table = QString(qualified).section('.', 0, 0);
        return db::Scalar<QString>(
            QString("SELECT %1 FROM %2 WHERE %3 = :0").arg(Column(qualified), table, GetParam().key), id);
    }

    void AtTheOtherDesk(const char* qualified, const QString& value) const
    {
        const QString table = QString(qualified).section('.', 0, 0);
        database.AtAnotherStation([&] {
            db::Execute(QString("UPDATE %1 SET %2 = :1 WHERE %3 = :0").arg(table, Column(qualified), GetParam().key),
                        id, value);
        });
    }

    const int id = db::Scalar<int>(GetParam().first);
};

TEST_P(SecondDeskOnAScreen, NeverLosesWhatItSavedAndKeepsWhatWasTyped)
{
    const ScreenRecord& record = GetParam();
    {
        Desk desk = record.open(id);
        desk.type(Column(record.mine), "T2");
        AtTheOtherDesk(record.theirs, "O2");
        desk.save();
        EXPECT_EQ(Stored(record.mine) + " " + Stored(record.theirs), "T2 O2");
        EXPECT_EQ(desk.shown(Column(record.theirs)), "O2");
    }
    Desk desk = record.open(id);
    desk.type(Column(record.mine), "T3");
    AtTheOtherDesk(record.mine, "O3");
    ExpectMessage("Nie można zatwierdzić zmian, gdyż dane zostały już\r\nzmodyfikowane lub usunięte przez innego użytkownika.");
    desk.save();
    EXPECT_EQ(Stored(record.mine) + " " + Stored(record.theirs), "O3 O2");
    EXPECT_EQ(desk.shown(Column(record.mine)), "T3");
}

INSTANTIATE_TEST_SUITE_P(WrittenByTheirScreens, SecondDeskOnAScreen, testing::ValuesIn(kScreenRecords),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
