/*
 * Lists the visits of one settlement year, narrowed by month, contract and the filter fields.
 * Build turns keys 1 and 2 into starting values of the filters, while key 0 stays bound inside the
 * query. Whenever the main filter is applied, qbldrMainApply first translates the chosen month
 * into a range on dt_do and then lets the base class go on. The row's keys, with the visit number
 * added by GetSelectionData, go to the activity that shows the visit's settlement.
 */
#include "declarations/forms/consultations/consultations.h"

#include "core/activities/activity_data.h"
#include "core/activities/flow.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

#include <QDate>

using namespace ui;

namespace {

constexpr int kVisitSettlement = 1521;

} // namespace

void TfDEKLPoradyPOZ::Build()
{
    SetCaption("Porady POZ");
    // The joins sit in a subselect so that the filter conditions outside can use plain column
    // names: idk_jos exists in both opieka and jos and would be ambiguous, and pacjent is a
    // computed column.
    Query(R"sql(
        SELECT * FROM (
            SELECT o.umowa_nr_nfz, o.umowa_rok_nfz, o.id_pac, o.kupon_rum_nr, j.nazwa, o.idk_jos,
                   CAST(pac.nazwisko || ' ' || coalesce(pac.imiona, pac.imie_1) AS varchar(120)) AS pacjent, pac.pesel,
                   o.dt_od, o.dt_do, o.id_opi, o.kod_swiadcz, o.id_lek_prow
              FROM opieka o
              JOIN jos j ON j.idk_jos = o.idk_jos
              JOIN pacjent pac ON pac.id_pac = o.id_pac
             WHERE o.r_wizyty = 'P' AND o.umowa_rok_nfz = :rok) porady
         WHERE 1=1 /*@FILTER_COND_BEG0*//*@FILTER_COND_END0*/ /*@FILTER_COND_BEG1*//*@FILTER_COND_END1*/
         ORDER BY dt_do DESC)sql")
        .Link("rok", Key{0});
    Selects({"PACJENT/ID_PAC", "OPIEKA/DT_OD", "OPIEKA/ID_OPI", "OPIEKA/ID_PAC"});
    const QString year = GetKeyValue(0).AsString();
    // The query has no column miesiac; the value is kept in the filter for qbldrMainApply to read.
    Filter("miesiac") = GetKeyValue(1).IsBlank() ? Variant(Today().month()) : GetKeyValue(1);
    TBrySQLQryBuilder& second = SecondFilter();
    // A blank contract key sets no condition, so visits under any contract are listed.
    if (!GetKeyValue(2).IsBlank())
        second.Set("umowa_nr_nfz__EQ", GetKeyValue(2));
    SetFilter(Fields{
        {"Miesiąc:", Combo{"miesiac", "QOLT&MIESIACE"}.AllowEmpty()},
        {"Miejsce realizacji:", Combo{"idk_jos__EQ", "QOLT&JOS"}.AllowEmpty()},
        {"Pacjent:", Lookup{"id_pac__EQ", "QOLT&PACJENCI"}},
        {"Kod świadczenia:", Lookup{"kod_swiadcz__EQ", "QOLT&FUN_OCH_ZDR_KOD"}},
        {"Realizujący:", Combo{"id_lek_prow__EQ", "QOLT&UZYTK^PERS"}.AllowEmpty()},
        {"Nr świadczenia:", Text{"kupon_rum_nr__LIKE"}.UpperCase().Only("0123456789%")},
    });
    SetContent(Column{
        Form{{"Nr umowy:", Combo{"umowa_nr_nfz__EQ", "QOLT&PS_UMOWY^POZ"}.AllowEmpty().Params(year).Width(24)}}.Source(
            second),
        Grid{
            {"kupon_rum_nr", 14, "Nr świadczenia"},
            {"pacjent", 28, "Pacjent"},
            {"pesel", 12, "PESEL"},
            {"dt_od", 16, "Data~rozpoczęcia"},
            {"dt_do", 16, "Data~ zakończenia"},
            {"kod_swiadcz", 8, "Kod~ świadczenia"},
            {"nazwa", 24, "Miejsce~ realizacji"},
            {"id_lek_prow", 24, "Realizujący", "QOLT&UZYTK^PERS"},
            {"umowa_nr_nfz", 18, "Nr umowy"},
            {"umowa_rok_nfz", 8, "Rok~rozliczeniowy"},
        }
            .WhenEmpty("Brak porad POZ w tym miesiącu.")
            .OnActivate([this] {
                if (HasRow())
                    Flow().RunCallable(kVisitSettlement, this);
            }),
    });
    ApplyFilter();
}

void TfDEKLPoradyPOZ::qbldrMainApply()
{
    // The visits that ended in the month, or in the year without one.
    const int year = GetKeyValue(0).AsInt();
    const int month = Filter("miesiac").AsInt();
    // Year 2024 with month 12 gives 2024-12-01 up to, but not including, 2025-01-01; a month
    // outside 1 to 12 gives the whole of 2024. The open end keeps in a visit that ended at any
    // hour of the last day.
    const QDate start(year, month >= 1 && month <= 12 ? month : 1, 1);
    const QDate next = month >= 1 && month <= 12 ? start.addMonths(1) : start.addYears(1);
    Filter("dt_do__GE") = start;
    Filter("dt_do__LT") = next;
    TfABFDSetsBrw::qbldrMainApply();
}

QString TfDEKLPoradyPOZ::GetFormTitle()
{
    return Format("Porady POZ %s", GetKeyValue(0));
}

bool TfDEKLPoradyPOZ::IsActivityCallEnabled(int code)
{
    return TfABFDSetsBrw::IsActivityCallEnabled(code) && (code != kVisitSettlement || HasRow());
}

TStructuredData TfDEKLPoradyPOZ::GetSelectionData()
{
    TStructuredData selection = TfABFDSetsBrw::GetSelectionData();
    if (HasRow())
        selection.Put("OPIEKA/NR_KUPONU", Field("kupon_rum_nr"));
    return selection;
}

void TfDEKLPoradyPOZ::SearchRow(const QString& text)
{
    if (text.isEmpty())
        return;
    const QString sought = text.toUpper();
    // The columns are tried in this order and the first match ends the search, so a patient's name
    // counts when no visit number, PESEL or place begins with the text.
    for (const char* column : {"kupon_rum_nr", "pesel", "nazwa", "pacjent"})
        if (dsetMain.Locate([&](const DataRow& row) { return row[column].AsString().toUpper().startsWith(sought); }))
            return;
}
