/*
 * Three forms work on ps_real_wyk_zewn: a list of one year, a generator of zero rows and an editor
 * of a single row. Year, contract, month and position code together identify a row in all of them,
 * and the same four columns tie it to the plan in ps_plan_umow. The list opens the generator as a
 * modal dialog and reads itself again afterwards; for activity calls it gives out the four key
 * values of its current row. The generator takes its rows from the plan, and the editor refuses a
 * new row that the plan does not have.
 */
#include "settlement/forms/tools/opening_balance.h"

#include "core/activities/activity_data.h"
#include "core/activities/flow.h"
#include "core/app_context.h"
#include "core/message_box.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/clock.h"

using namespace ui;

namespace {

constexpr const char* kRecord = "PS_REAL_WYK_ZEWN";

} // namespace

// --- The balance of a year

void TfROZLPrzegladBilansuOtwarcia::Build()
{
    const QString year = GetKeyValue(0).AsString();
    SetCaption("Pozycja bilansu otwarcia na rok " + year);
    // The join to the plan is an inner one on all four key columns, so a balance row whose
    // position is no longer in the plan is not listed.
    Query(R"sql(
        SELECT pu.*, rw.umowa_rok AS rok, rw.real_wyk_zewn, rw.real_wart_zewn
          FROM ps_plan_umow pu
          JOIN ps_real_wyk_zewn rw ON pu.umowa_rok = rw.umowa_rok AND pu.umowa_nr = rw.umowa_nr
                                  AND pu.kod_pozycji = rw.kod_pozycji AND pu.miesiac = rw.miesiac
         WHERE pu.umowa_rok = :umowa_rok --WHERE_COND
         ORDER BY pu.umowa_nr, pu.miesiac, pu.kod_pozycji)sql")
        .Link("umowa_rok", Key{0});
    // Choosing a contract narrows the product lookup to it through the third dictionary parameter.
    // The handler reads products_ when it runs, not here, which is why it can stand before the
    // field that fills the pointer.
    SetFilter(Fields{
        {"Umowa:", Combo{"pu.umowa_nr__EQ", "QOLT&PS_UMOWY"}.Params(year).AllowEmpty().OnChange([this] {
             products_->SetDictPar3(Filter("pu.umowa_nr__EQ").AsString());
             RestartAutoFilterTimer();
         })},
        {"Miesiąc:", Combo{"pu.miesiac__EQ", "QOLT&MIESIACE"}.SortedBy(DictOrder::Code).AllowEmpty()},
        {"Zakres świadczeń:", Lookup{"pu.kod_prod__EQ", "QOLT&PS_PROD_KONTR"}.Params(year).As(products_)},
    });
    SetContent(Grid{{"umowa_nr", 20, "Umowa nr"},
                    {"miesiac", 8, "Miesiąc"},
                    {"kod_pozycji", 17, "Kod pozycji~planu umowy"},
                    {"wyroznik", 8, "Wyróżnik"},
                    {"kod_prod", 16, "Zakres świadczeń"},
                    GridColumn{"real_wyk_zewn", 14, "Liczba wykonanych~świadczeń"}.Format("0.####"),
                    GridColumn{"real_wart_zewn", 14, "Wartość wykonanych~świadczeń"}.Money()}
                   .MultiSelect()
                   .WhenEmpty("Bilans otwarcia roku nie ma pozycji.")
                   .OnActivate([this] {
                       if (HasRow())
                           Flow().RunCallable(1507, this);
                   })
                   .As(grid_));
    // The list is read again however the dialog ends, so its result is not looked at.
    AddAction("Generuj bilans", [this] {
        ShowModalKeys<TfROZLGenerujBilansOtwarcia>({}, Op::Refresh, Op::Refresh);
        RefreshData();
    }).Tag(1);
    ApplyFilter();
}

// The year goes out even when the list is empty, because it is all that a new row needs; the other
// three values describe an existing row and are added only when there is one.
TStructuredData TfROZLPrzegladBilansuOtwarcia::GetSelectionData()
{
    TStructuredData selection;
    AddGroupValue(selection, kRecord, "UMOWA_ROK", GetKeyValue(0).AsInt());
    if (HasRow()) {
        AddGroupValue(selection, kRecord, "UMOWA_NR", Field("umowa_nr").AsString());
        AddGroupValue(selection, kRecord, "MIESIAC", Field("miesiac").AsInt());
        AddGroupValue(selection, kRecord, "KOD_POZYCJI", Field("kod_pozycji").AsString());
    }
    return selection;
}

bool TfROZLPrzegladBilansuOtwarcia::IsActivityCallEnabled(int code)
{
    if (code == 1507 || code == call::kDelete)
        return HasRow();
    return TfABFDSetsBrw::IsActivityCallEnabled(code);
}

/// The selected rows, or the current one, in one statement.
void TfROZLPrzegladBilansuOtwarcia::ActDeleteExecute()
{
    if (!HasRow() || !TMessageBox::ConfirmWarning("Czy na pewno usunąć zaznaczone pozycje?"))
        return;
    // The three lists run in parallel: the same index in each belongs to one row, so they must be
    // filled together.
    Variant::List contracts, months, positions;
    for (const DataRow& row : grid_->ChosenRows()) {
        contracts.push_back(row["umowa_nr"]);
        months.push_back(row["miesiac"]);
        positions.push_back(row["kod_pozycji"]);
    }
    // unnest puts the lists back together by position. Rows (A, 1, X) and (B, 2, Y) arrive as
    // {A,B}, {1,2} and {X,Y} and delete just those two; three separate IN conditions would also
    // take (A, 2, X). The year is the same for the whole list and comes from the key.
    db::InTransaction([&] {
        db::Execute(R"sql(
            DELETE FROM ps_real_wyk_zewn rw
             USING unnest(CAST(:1 AS text[]), CAST(:2 AS integer[]), CAST(:3 AS text[])) AS chosen(umowa_nr, miesiac, kod_pozycji)
             WHERE rw.umowa_rok = :0 AND rw.umowa_nr = chosen.umowa_nr AND rw.miesiac = chosen.miesiac
               AND rw.kod_pozycji = chosen.kod_pozycji)sql",
                    GetKeyValue(0).AsInt(), Variant(contracts), Variant(months), Variant(positions));
    });
    // The marks belong to rows that have just been deleted, so they are dropped before the list is
    // read again.
    grid_->ClearSelection();
    RefreshData();
}

// --- Generation

void TfROZLGenerujBilansOtwarcia::Build()
{
    SetCaption("Generacja bilansu otwarcia");
    // The fields are bound to the form's inputs and not to a record; Generate reads them from
    // there.
    SetContent(Form{
        {"Rok:", Number{"rok"}.ReadOnly().Width(6)},
        {"Umowa:", Combo{"umowa_nr", "QOLT&PS_UMOWY"}.AllowEmpty().OnChange([this] {
                       products_->SetDictPar3(Input("umowa_nr").AsString());
                   }).As(contracts_)},
        {"Miesiąc:", Combo{"miesiac", "QOLT&MIESIACE"}.SortedBy(DictOrder::Code)},
        {"Zakres świadczeń:", Lookup{"kod_prod", "QOLT&PS_PROD_KONTR"}.As(products_)},
    }
                   .Source(Inputs()));
    Action& generate = AddAction("Generuj bilans otwarcia", [this] { Generate(); }).Icon("system-run");
    SetButtons(Row{Spacer{}, Button{generate}.Default(), Button{"Wyjście", ModalResult::Cancel}.Cancels()});
}

// Presets the form: the work year, its first contract by number and the current month. Both
// dictionaries get the year as their first parameter, and the product lookup also gets the preset
// contract, the same value that the contract's OnChange passes later.
void TfROZLGenerujBilansOtwarcia::IntActInitiateExecute()
{
    const QString year = QString::number(AppCtxGeneral().GetWorkYear());
    Input("rok") = AppCtxGeneral().GetWorkYear();
    contracts_->SetDictPar1(year);
    products_->SetDictPar1(year);
    const QString first = db::Scalar<QString>(
        R"sql(SELECT umowa_nr FROM ps_umowy WHERE umowa_rok = :0 ORDER BY umowa_nr LIMIT 1)sql", AppCtxGeneral().GetWorkYear());
    // A year without contracts leaves the field null, which Generate takes as no restriction on
    // the contract.
    Input("umowa_nr") = first.isEmpty() ? Variant::Null() : Variant(first);
    products_->SetDictPar3(first);
    Input("miesiac") = Today().month();
}

/// A zero row for every position of the plan up to the month, of the contract and product when chosen; rows that are
/// there stay as they are.
void TfROZLGenerujBilansOtwarcia::Generate()
{
    // An empty choice has to reach the statement as null, because COALESCE then compares the
    // column with itself and lets its values through. An empty string would be compared as it is
    // and would match no contract or product.
    const auto orNull = [this](const char* field) {
        return Input(field).AsString().isEmpty() ? Variant::Null() : Input(field).Value();
    };
    // The month is an upper limit: choosing March makes rows for January, February and March. NOT
    // EXISTS leaves out keys that already have a row, so a second run with the same choices adds
    // nothing and entered amounts are not overwritten with zeros.
    db::InTransaction([&] {
        db::Execute(R"sql(
            INSERT INTO ps_real_wyk_zewn (umowa_rok, umowa_nr, kod_pozycji, miesiac, real_wyk_zewn, real_wart_zewn)
            SELECT pu.umowa_rok, pu.umowa_nr, pu.kod_pozycji, pu.miesiac, 0, 0
              FROM ps_plan_umow pu
             WHERE pu.umowa_rok = :0 AND pu.miesiac <= CAST(:1 AS integer)
               AND pu.umowa_nr = COALESCE(CAST(:2 AS text), pu.umowa_nr)
               AND pu.kod_prod = COALESCE(CAST(:3 AS text), pu.kod_prod)
               AND NOT EXISTS (SELECT 1 FROM ps_real_wyk_zewn rw
                                WHERE rw.umowa_rok = pu.umowa_rok AND rw.umowa_nr = pu.umowa_nr
                                  AND rw.miesiac = pu.miesiac AND rw.kod_pozycji = pu.kod_pozycji))sql",
                    AppCtxGeneral().GetWorkYear(), Input("miesiac").Value(), orNull("umowa_nr"), orNull("kod_prod"));
    });
    // Reached only when the transaction has gone through; an exception leaves the dialog open with
    // its choices.
    Close(ModalResult::Ok);
}

// --- One row

void TfROZLPozycjaBilansuOtwarcia::Build()
{
    SetCaption("Pozycja bilansu otwarcia");
    // Key indexes 0 to 3 stand for year, contract, month and position; Correct relies on the same
    // order. The update finds its row by these four columns too.
    Query(R"sql(
        SELECT * FROM ps_real_wyk_zewn
         WHERE umowa_rok = :umowa_rok AND umowa_nr = :umowa_nr AND miesiac = :miesiac AND kod_pozycji = :kod_pozycji)sql")
        .Link("umowa_rok", Key{0})
        .Link("umowa_nr", Key{1})
        .Link("miesiac", Key{2})
        .Link("kod_pozycji", Key{3})
        .UpdateByKey("umowa_rok;umowa_nr;miesiac;kod_pozycji");
    const auto reload = [this] { LoadPositions(); };
    // The columns of the key can be entered only while inserting, so an existing row keeps its
    // identity and only its two amounts change. Contract and month decide which positions are
    // offered, so a change of either loads the list anew.
    SetContent(Form{
        {"Rok umowy:", Number{"umowa_rok"}.ReadOnly().Width(6)},
        {"Numer umowy:", Combo{"umowa_nr", "QOLT&PS_UMOWY"}.InsertOnly().OnChange(reload).As(contracts_)},
        {"Miesiąc:", Combo{"miesiac", "QOLT&MIESIACE"}.SortedBy(DictOrder::Code).InsertOnly().OnChange(reload)},
        {"Kod pozycji:", Choice{"kod_pozycji"}.InsertOnly().As(positions_)},
        {"Ilość:", Number{"real_wyk_zewn"}.Decimals(4)},
        {"Wartość:", Number{"real_wart_zewn"}.Decimals(2)},
    });
}

// Key 0 when it holds a positive number, otherwise the work year: a key of 2023 gives 2023, a key
// of 0 the year from the application context.
int TfROZLPozycjaBilansuOtwarcia::Year() const
{
    const int year = GetKeyValue(0).AsInt();
    return year > 0 ? year : AppCtxGeneral().GetWorkYear();
}

// LoadPositions reads the contract and the month from the record, so it is called here, after the
// start, and not from Build.
void TfROZLPozycjaBilansuOtwarcia::AfterStart()
{
    contracts_->SetDictPar1(QString::number(Year()));
    LoadPositions();
}

// The year field is read-only, so this is where a new row gets the year that Validate checks
// against the plan.
void TfROZLPozycjaBilansuOtwarcia::InitNewRecord()
{
    Field("umowa_rok") = Year();
}

/// The positions of the plan of the chosen contract and month.
void TfROZLPozycjaBilansuOtwarcia::LoadPositions()
{
    // Code and label are the same text. Without a month the comparison with null matches nothing
    // and the list comes out empty.
    ListItems items;
    for (const QString& code : db::Column<QString>(R"sql(
            SELECT kod_pozycji FROM ps_plan_umow WHERE umowa_rok = :0 AND umowa_nr = :1 AND miesiac = CAST(:2 AS integer)
             ORDER BY kod_pozycji)sql",
                                                   Year(), Field("umowa_nr").AsString(), Field("miesiac").Value()))
        items.push_back({code, code});
    positions_->SetItems(items);
}

// The amounts are required at every save, the key only for a new row, as it cannot be edited
// later. The blank checks come before key() reads the values, and the two queries then need a
// complete key.
void TfROZLPozycjaBilansuOtwarcia::Validate()
{
    Require("real_wyk_zewn", "Pole 'Ilość' nie może być puste!");
    Require("real_wart_zewn", "Pole 'Wartość' nie może być puste!");
    if (!IsInserting())
        return;
    Require("umowa_nr", "Pole 'Numer umowy' nie może być puste!");
    Require("miesiac", "Pole 'Miesiąc' nie może być puste!");
    Require("kod_pozycji", "Pole 'Kod pozycji' nie może być puste!");
    const auto key = [this] {
        return std::tuple{Field("umowa_rok").AsInt(), Field("umowa_nr").AsString(), Field("miesiac").AsInt(),
                          Field("kod_pozycji").AsString()};
    };
    const auto [year, contract, month, position] = key();
    // Looks the whole combination up in the plan, whatever the list of positions offered when the
    // code was picked.
    Refuse(!db::Exists(R"sql(SELECT 1 FROM ps_plan_umow WHERE umowa_rok = :0 AND umowa_nr = :1 AND miesiac = :2
                                AND kod_pozycji = :3)sql",
                       year, contract, month, position),
           "umowa_nr", "Nie istnieje taka pozycja w planie umowy!");
    // The generator may already have made a zero row for this key; such a row is to be edited, not
    // inserted a second time.
    Refuse(db::Exists(R"sql(SELECT 1 FROM ps_real_wyk_zewn WHERE umowa_rok = :0 AND umowa_nr = :1 AND miesiac = :2
                               AND kod_pozycji = :3)sql",
                      year, contract, month, position),
           "umowa_nr", "Istnieje już taka pozycja bilansu!");
}

/// A new row's key becomes the form's, so that it is read again after the save.
void TfROZLPozycjaBilansuOtwarcia::Correct()
{
    // The indexes must match the Link calls in Build, otherwise the form would look for another
    // row.
    for (const auto& [index, field] : {std::pair{0, "umowa_rok"}, {1, "umowa_nr"}, {2, "miesiac"}, {3, "kod_pozycji"}})
        SetKeyValue(index, Field(field).Value());
}
