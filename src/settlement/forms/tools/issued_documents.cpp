/*
 * Two lists of a year's documents, referrals and prescriptions, come from one shared routine. Each
 * Build hands BuildList a query, the alias-qualified names of its filter columns and its grid
 * columns, and BuildList makes the query, filter, grid and delete handler of them. Activity calls
 * on a row pass through IsActivityCallEnabled and GetSelectionData, which read the same fields
 * whatever the list, so a query has to return id_opi, id_pac and its coupon column. Deletion goes
 * the other way: the data manager's handler calls the DeleteDocument of the concrete list and then
 * posts a refresh.
 */
#include "settlement/forms/tools/issued_documents.h"

#include "core/activities/activity_data.h"
#include "core/activities/flow.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "settlement/logic/visits/visit_writes.h"

using namespace ui;

namespace {

constexpr int kVisitData = 1521;
constexpr int kPatientData = 1203;

} // namespace

void TfROZLKuponyBase::BuildList(const Kind& kind, std::vector<GridColumn> columns)
{
    SetCaption(kind.caption);
    title_ = kind.title;
    // The filter needs the name with its table alias, but a field of the result has none:
    // "s.nr_kuponu" is kept as "nr_kuponu" for GetSelectionData to read.
    couponColumn_ = QString(kind.couponColumn).section('.', 1);
    // A year of a clinic's documents is hundreds of thousands: they come by the packet as the list is scrolled.
    Query(kind.query).Link("rok", Key{0}).FetchOnDemand();
    const QString year = GetKeyValue(0).AsString();
    // Both the document's table and pacjent have an id_pac, so the patient condition must name the
    // table. The alias is taken from idColumn: "s.id_skier" gives "s." and the condition becomes
    // "s.id_pac__EQ".
    const QString prefix = QString(kind.idColumn).section('.', 0, 0) + ".";
    // The coupon field lets the percent sign through besides digits because its condition is a
    // LIKE, so a typed pattern such as 12% can be used.
    SetFilter(Fields{
        {"&Pacjent:", Lookup{prefix + "id_pac__EQ", "QOLT&PACJENCI"}},
        {"&Nr kuponu:", Text{QString("_U_") + kind.couponColumn + "__LIKE"}.UpperCase().Only("0123456789%")},
        {"&Zlecający:", Lookup{QString(kind.personColumn) + "__EQ", kind.personDictionary}},
        {"Mie&jsce zlecenia:", Combo{QString(kind.cellColumn) + "__EQ", "QOLT&JOS"}.Params(year).AllowEmpty()},
        {kind.dateCaption, Row{"od:", Date{QString(kind.dateColumn) + "__GE"}, "do:", Date{QString(kind.dateColumn) + "__LE"}}},
    });
    SetContent(Grid(std::move(columns))
                   .WhenEmpty("Brak dokumentów spełniających kryteria.")
                   .OnActivate([this] {
                       if (HasRow())
                           Flow().RunCallable(kVisitData, this);
                   }));
    // DeleteDocument reads the id and the number from the current row, so the refresh has to
    // follow it.
    datamgrMain.onDeleteData = [this] {
        DeleteDocument();
        PostRefresh();
    };
    ApplyFilter();
}

// These three calls work on the current row and are off when the list is empty; the base class
// decides about the rest.
bool TfROZLKuponyBase::IsActivityCallEnabled(int code)
{
    if (code == kVisitData || code == kPatientData || code == call::kDelete)
        return HasRow();
    return TfABFDSetsBrw::IsActivityCallEnabled(code);
}

// With no current row the selection stays empty, since there are no fields to read. NR_KUPONU
// carries the coupon of whichever list is open, so for a prescription it holds nr_recepty.
TStructuredData TfROZLKuponyBase::GetSelectionData()
{
    TStructuredData selection;
    if (!HasRow())
        return selection;
    AddGroupValue(selection, "PACJENT", "ID_PAC", Field("id_pac").Value());
    AddGroupValue(selection, "OPIEKA", "NR_KUPONU", Field(couponColumn_).Value());
    AddGroupValue(selection, "OPIEKA", "ID_OPI", Field("id_opi").Value());
    AddGroupValue(selection, "OPIEKA", "ID_PAC", Field("id_pac").Value());
    return selection;
}

void TfROZLKuponySkierowania::Build()
{
    BuildList({.caption = "Skierowania wydane podczas wizyt",
               .title = "Skierowania wydane w trakcie wizyt ",
               .query = R"sql(
                   SELECT s.id_skier, s.nr_kuponu, s.id_opi, s.id_pac,
                          CAST(pac.nazwisko || ' ' || pac.imiona AS varchar(120)) AS pacjent, pac.pesel,
                          s.id_lekarza_kier, s.dt_wystawienia, s.idk_jos_kier, s.jos_kier_kod_res8, s.jos_kier_kod_res7,
                          s.kod_ch
                     FROM skierowanie s
                     JOIN pacjent pac ON s.id_pac = pac.id_pac
                    WHERE s.dt_wystawienia >= make_date(CAST(:rok AS integer), 1, 1)
                      AND s.dt_wystawienia < make_date(CAST(:rok AS integer) + 1, 1, 1) --WHERE_COND
                    ORDER BY s.dt_wystawienia DESC)sql",
               .couponColumn = "s.nr_kuponu",
               .personColumn = "s.id_lekarza_kier",
               .personDictionary = "QOLT&PERSONEL",
               .cellColumn = "s.idk_jos_kier",
               .dateColumn = "s.dt_wystawienia",
               .dateCaption = "Data zlecenia:",
               .idColumn = "s.id_skier"},
              {{"nr_kuponu", 22, "Nr kuponu"},
               {"dt_wystawienia", 10, "Data~zlecenia"},
               {"id_lekarza_kier", 24, "Zlecający", "QOLT&PERSONEL"},
               {"pacjent", 28, "Pacjent"},
               {"pesel", 12, "PESEL"},
               {"idk_jos_kier", 24, "Komórka~zlecająca", "QOLT&JOS"},
               {"jos_kier_kod_res8", 8, "Kod res.~cz. VIII"},
               {"jos_kier_kod_res7", 8, "Kod res.~cz. VII"},
               {"kod_ch", 10, "Rozpoznanie"}});
}

// Takes the number along with the id, because the coupon is freed by its number.
void TfROZLKuponySkierowania::DeleteDocument()
{
    VisitCompletion::DeleteReferralOrder(Field("id_skier").Value(), Field("nr_kuponu").AsString());
}

void TfROZLKuponyRecepty::Build()
{
    // The year is a half-open range: for 2024 it runs from 2024-01-01 up to, but without,
    // 2025-01-01, so a prescription written on 31 December at 15:00 is still in it. The join to
    // opieka gives no column but restricts the list: a prescription without an existing visit does
    // not appear.
    BuildList({.caption = "Recepty wydane podczas wizyt",
               .title = "Recepty wydane w trakcie wizyt ",
               .query = R"sql(
                   SELECT r.id_recepty, r.nr_recepty, r.id_opi, r.id_pac,
                          CAST(pac.nazwisko || ' ' || pac.imiona AS varchar(120)) AS pacjent, pac.pesel, r.uzy_wyst,
                          r.dt_wyst, r.idk_jos_wyst, r.kod_ch
                     FROM recepta r
                     JOIN opieka o ON r.id_opi = o.id_opi
                     JOIN pacjent pac ON r.id_pac = pac.id_pac
                    WHERE r.dt_wyst >= make_date(CAST(:rok AS integer), 1, 1)
                      AND r.dt_wyst < make_date(CAST(:rok AS integer) + 1, 1, 1) --WHERE_COND
                    ORDER BY r.dt_wyst DESC)sql",
               .couponColumn = "r.nr_recepty",
               .personColumn = "r.uzy_wyst",
               .personDictionary = "QOLT&UZYTK^PERS",
               .cellColumn = "r.idk_jos_wyst",
               .dateColumn = "r.dt_wyst",
               .dateCaption = "Data wystawienia:",
               .idColumn = "r.id_recepty"},
              {{"nr_recepty", 22, "Nr recepty"},
               GridColumn{"dt_wyst", 16, "Data~wystawienia"}.Format("yyyy-mm-dd hh:nn"),
               {"pacjent", 28, "Pacjent"},
               {"pesel", 12, "PESEL"},
               {"uzy_wyst", 24, "Wystawiający", "QOLT&UZYTK^PERS"},
               {"idk_jos_wyst", 24, "Komórka~zlecająca", "QOLT&JOS"},
               {"kod_ch", 10, "Rozpoznanie"}});
}

void TfROZLKuponyRecepty::DeleteDocument()
{
    VisitCompletion::DeletePrescriptionOrder(Field("id_recepty").Value(), Field("nr_recepty").AsString());
}
