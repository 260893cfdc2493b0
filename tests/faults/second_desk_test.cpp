// A second desk saves the same row of a main record while the first one has it open. Whatever the first one then saves,
// the second one's data survive: the whole row is refused where the writer compares every column, and by the key only a
// change to what the first one writes is refused. A record that its screens write through a writer of their own is
// tried through that writer.
#include "core/rights.h"
#include "dental/logic/chart_writers.h"
#include "platform/dataset/dataset.h"
#include "platform/dataset/provider.h"
#include "settlement/forms/positions/position_dialog.h"
#include "settlement/forms/stay/stay_form.h"
#include "settlement/forms/visit/visit_form.h"
#include "support/database.h"
#include "support/expectations.h"
#include "support/messages.h"
#include "support/screens/form_driver.h"

#include <QRegularExpression>

#include <array>
#include <functional>
#include <memory>

namespace {

struct Record {
    const char* table;
    const char* key;
    /// What the first desk writes, and what the second one does.
    const char* mine;
    const char* theirs;
    /// Makes the row where the demo clinic has none.
    const char* firstRow = nullptr;
    /// Its screens' writer, which writes by the key what changed.
    void (*writer)(RowUpdate&) = nullptr;
    /// The first desk's three values and the second desk's three, the last of them in the first desk's column, where
    /// the column's type takes no "T1".
    std::array<const char*, 6> values = {};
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
    {"zwol_lekar", "id_zwol_lekar", "nip_platnika", "kod_niezd_do_pracy", "INSERT INTO zwol_lekar (id_pac) VALUES (12)"},
    {"plan_przyjecie", "id_plan_przyj", "uwagi", "kontakt_inny"},
    {"kom_kontrahenci", "id_kontr", "ulica", "miejscowosc"},
    {"poz_deklaracja", "lid_dekl", "nr_kol_wyb", "nazwisko_rodowe"},
    {"kom_umowy", "id_umowy", "nazwa", "uwagi"},
    {"ps_rachunek", "id_rachunku", "opis_dodatkowy", "nr_rachunku",
     "INSERT INTO ps_rachunek (nr_rachunku, rok, umowa_nr, miesiac) VALUES ('R/1/2010', 2010, 'U1', 1)"},
    {"wyniki_wizyta", "id_opi", "data_nast_wizyty", "zalecenia"},
    {"diag3_diagram", "id_diagramu", "status", "data_autor",
     "INSERT INTO diag3_diagram (id_pac, id_opi, typ) SELECT id_pac, id_opi, 'R' FROM opieka ORDER BY id_opi LIMIT 1",
     WriteChartHeader, {"1", "1", "0", "2026-01-05", "2026-02-06", "0"}},
};

class SecondDesk : public DemoTest, public testing::WithParamInterface<Record> {
protected:
    /// The `n`th value that a desk writes, as the column's type takes it: "T1" from this desk, "O1" from the other.
    QString Value(const char* column, char desk, int n) const
    {
        if (const auto& values = GetParam().values; values[0])
            return values[(desk == 'T' ? 0 : 3) + n - 1];
        return IsDate(column) ? QString("2031-%1-0%2").arg(desk == 'T' ? "01" : "02").arg(n)
                              : QString("%1%2").arg(desk).arg(n);
    }

    QString Stored(const char* column) const
    {
        const Record& record = GetParam();
        const QString read = IsDate(column) ? QString("CAST(%1 AS date)").arg(column) : QString(column);
        return db::Scalar<QString>(
            QString("SELECT CAST(%1 AS text) FROM %2 WHERE %3 = :0").arg(read, record.table, record.key), id);
    }

    void AtTheOtherDesk(const char* column, int n) const
    {
        const Record& record = GetParam();
        database.AtAnotherStation([&] {
            db::Execute(QString("UPDATE %1 SET %2 = :1 WHERE %3 = :0").arg(record.table, column, record.key), id,
                        Value(column, 'O', n));
        });
    }

    void Write(Dataset& row, const char* column, int n) const { row.Set({{column, Value(column, 'T', n)}}); }

    /// The first desk's row, as a form reads it.
    void Open(Dataset& row) const
    {
        const Record& record = GetParam();
        row.Open(QString("SELECT * FROM %1 WHERE %2 = :0").arg(record.table, record.key), id);
        ASSERT_EQ(row.RowCount(), 1);
    }

    static bool IsDate(const char* column)
    {
        return db::Scalar<QString>(
                   "SELECT data_type FROM information_schema.columns WHERE table_name = :0 AND column_name = :1",
                   GetParam().table, column)
            .contains(QRegularExpression("date|time"));
    }

    /// The demo's first row.
    const int id = [] {
        const Record& record = GetParam();
        if (record.firstRow && !db::Exists(QString("SELECT FROM %1").arg(record.table)))
            db::Execute(record.firstRow);
        return db::Scalar<int>(QString("SELECT min(%1) FROM %2").arg(record.key, record.table));
    }();
};

TEST_P(SecondDesk, NeverLosesWhatItSaved)
{
    const Record& record = GetParam();
    if (!record.writer) {
        Dataset row;
        Open(row);
        Write(row, record.mine, 1);
        AtTheOtherDesk(record.theirs, 1);
        EXPECT_THROW(row.ApplyUpdates(), RecordChangedError);
        EXPECT_EQ(Stored(record.theirs), Value(record.theirs, 'O', 1));
        EXPECT_NE(Stored(record.mine), Value(record.mine, 'T', 1));
    }
    {
        Dataset row;
        row.UpdateByKey(record.key);
        Open(row);
        if (record.writer)
            row.provider.beforeUpdateRecord = [&record](RowUpdate& update) {
                record.writer(update);
                update.applied = true;
            };
        Write(row, record.mine, 2);
        AtTheOtherDesk(record.theirs, 2);
        row.ApplyUpdates();
        EXPECT_EQ(Stored(record.mine) + " " + Stored(record.theirs),
                  Value(record.mine, 'T', 2) + " " + Value(record.theirs, 'O', 2));

        Write(row, record.mine, 3);
        AtTheOtherDesk(record.mine, 3);
        EXPECT_THROW(row.ApplyUpdates(), RecordChangedError);
        EXPECT_EQ(Stored(record.mine), Value(record.mine, 'O', 3));
    }
}

INSTANTIATE_TEST_SUITE_P(MainRecords, SecondDesk, testing::ValuesIn(kRecords),
                         [](const auto& info) { return std::string(info.param.table) + "_" + info.param.mine; });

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
    /// Its save writes back what it read of the columns it holds, so a change to any of them at the other desk is
    /// refused rather than kept.
    bool refusesEveryClash = false;
};

constexpr auto kChanged =
    "Nie można zatwierdzić zmian, gdyż dane zostały już\r\nzmodyfikowane lub usunięte przez innego użytkownika.";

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
    {"visit", "id_opi", "opieka.uprawnienie_po", "opieka.jos_kier_kod_res8",
     "SELECT min(id_opi) FROM opieka WHERE NOT czy_komercyjna AND idk_jos IS NOT NULL AND dt_do IS NOT NULL",
     [](int id) {
         Rights().Load({{Right::EnterPositions, {"Pozycje rozliczeniowe", true}},
                        {Right::ViewVisits, {"Wizyty", true}},
                        {Right::ChangeSettledVisits, {"Usuwanie wizyt", true}}});
         const auto row = *db::FirstRow("SELECT kupon_rum_nr, id_pac FROM opieka WHERE id_opi = :0", id);
         return ScreenDesk<TfRozlUzupelnianieSwiadczen>(
             {.keys = {row["kupon_rum_nr"], id, row["id_pac"], false},
              .start = Op::Refresh,
              .allow = Op::Refresh | Op::Edit | Op::New | Op::Delete,
              .param = TfRozlUzupelnianieSwiadczen::kFromVisit});
     },
     true},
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
    if (record.refusesEveryClash) {
        const QString before = Stored(record.mine);
        Desk desk = record.open(id);
        desk.type(Column(record.mine), "T2");
        AtTheOtherDesk(record.theirs, "O2");
        ExpectMessage(kChanged);
        desk.save();
        EXPECT_EQ(Stored(record.mine) + " " + Stored(record.theirs), before + " O2");
        EXPECT_EQ(desk.shown(Column(record.mine)), "T2");
    } else {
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
    ExpectMessage(kChanged);
    desk.save();
    EXPECT_EQ(Stored(record.mine) + " " + Stored(record.theirs), "O3 O2");
    EXPECT_EQ(desk.shown(Column(record.mine)), "T3");
}

INSTANTIATE_TEST_SUITE_P(WrittenByTheirScreens, SecondDeskOnAScreen, testing::ValuesIn(kScreenRecords),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The check of a visit against the other desks compares its times to the microsecond, as they are stored.
TEST_F(DemoTest, AVisitSavedAtOneDeskAloneIsStoredWhateverTheFractionOfItsTimes)
{
    const ScreenRecord& visit =
        *std::find_if(std::begin(kScreenRecords), std::end(kScreenRecords),
                      [](const ScreenRecord& record) { return record.name == std::string_view("visit"); });
    const int id = db::Scalar<int>(visit.first);
    db::Execute(
        "UPDATE opieka SET dt_od = dt_od + interval '0.123456 second', dt_do = dt_do + interval '0.654321 second' "
        "WHERE id_opi = :0",
        id);
    Desk desk = visit.open(id);
    desk.type("uprawnienie_po", "T1");
    desk.save();
    EXPECT_EQ(db::Scalar<QString>("SELECT uprawnienie_po FROM opieka WHERE id_opi = :0", id), "T1");
}

} // namespace
