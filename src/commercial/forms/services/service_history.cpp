/*
 * Lists one patient's commercial services and shows below them what was charged and what is still
 * unpaid. Build starts the filter at the current calendar year; qbldrMainApply then turns the
 * chosen last day into the bound that the query uses. The totals are read again whenever the list
 * is opened, and SetPatient gets there by changing key 0 and posting a refresh.
 */
#include "commercial/forms/services/service_history.h"

#include "commercial/logic/amounts.h"
#include "commercial/logic/codes.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/clock.h"

using namespace ui;

void TfTerHistoriaUslug::Build()
{
    SetCaption("Historia realizacji usług");
    // Charges are stored per unit and multiplied here: 50.00 with a krotnosc of 3 is listed as
    // 150.00. The left joins keep services that have no cell, performer or refund.
    Query(R"sql(
        SELECT CAST(o.dt_od AS date) AS data, u.kod, u.nazwa, j.nazwa AS komorka,
               concat_ws(' ', l.nazwisko, l.imiona) AS personel, w.krotnosc, w.krotnosc * w.oplata_pac AS oplata_pac,
               w.krotnosc * w.oplata_kontr AS oplata_kontr, w.status_platnosci_pac, z.przyczyna
          FROM opieka o
          JOIN opieka_wyk_uslugi w USING (id_opi)
          JOIN kom_uslugi u USING (id_uslugi)
          LEFT JOIN jos j ON j.idk_jos = o.idk_jos
          LEFT JOIN dbap_uzytkownicy l ON l.kod = o.id_lek_prow
          LEFT JOIN opieka_zwroty z ON z.id_zwrotu = w.id_zwrotu
         WHERE o.id_pac = :idpac AND o.czy_aktualna --WHERE_COND
         ORDER BY o.dt_od DESC, u.kod)sql")
        .Link("idpac", Key{0});

    filterOnTop = true;
    SetFilter(Filters());
    SetContent(Column{
        Grid{
            {"data", 10, "Data"},
            {"kod", 11, "Kod"},
            {"nazwa", 24, "Nazwa"},
            {"komorka", 16, "Komórka org."},
            {"personel", 16, "Personel"},
            {"krotnosc", 8, "Krotność"},
            Col{"oplata_pac", 9, "Opłata~pac."}.Money(),
            Col{"oplata_kontr", 9, "Opłata~kontr."}.Money(),
            {"status_platnosci_pac", 11, "Status~płatności", PaymentStatus::kDictionary},
            {"przyczyna", 20, "Przyczyna zwrotu"},
        }
            .Proportional(),
        Row{Spacer{}, "Razem opłaty pacjenta:", Label{[this] { return AmountText(charged_); }}.Bold(),
            "w tym niezapłacone:", Label{[this] { return AmountText(unpaid_); }}.Bold()},
    });

    // This bound has no control in the filter; it is declared here so that qbldrMainApply can
    // derive it from data_do.
    qbldrMain.AddField("o.dt_od__LT", FieldType::Date);
    Filter("o.dt_od__GE") = QDate(Today().year(), 1, 1);
    Filter("data_do") = QDate(Today().year(), 12, 31);
    ApplyFilter();
}

Element TfTerHistoriaUslug::Filters()
{
    return Form{
        {"Usługa:", Lookup{"w.id_uslugi__EQ", "QOLT&KOM_USLUGI"}, "Data od:", Date{"o.dt_od__GE"}},
        {"Komórka org.:", Lookup{"o.idk_jos__EQ", "QOLT&JOS"}, "Data do:", Date{"data_do"}},
    };
}

void TfTerHistoriaUslug::SetPatient(int patientId)
{
    SetKeyValue(0, patientId);
    PostRefresh();
}

void TfTerHistoriaUslug::qbldrMainApply()
{
    // A visit's start can carry a time, so the last day becomes an exclusive bound on the next
    // one: 31 December turns into "before 1 January", and a visit at 15:00 on the 31st is still
    // shown. This has to precede the base call, which applies the filter.
    qbldrMain["o.dt_od__LT"] = qbldrMain["data_do"].AsDate().addDays(1);
    TfABFDSetsBrw::qbldrMainApply();
}

/// The totals are the patient's whole account, whatever the filter shows.
void TfTerHistoriaUslug::datamgrMainOpenData()
{
    TfABFDSetsBrw::datamgrMainOpenData();
    // Sums without GROUP BY give one row even for a patient with no services, so index 0 exists. A
    // charge of 100.00 with status 'N' and one of 50.00 with 'Z' make 150.00 charged and 100.00
    // unpaid; other statuses are left out.
    const db::Row totals = db::Rows(R"sql(
        SELECT sum(w.krotnosc * w.oplata_pac), sum(w.krotnosc * w.oplata_pac) FILTER (WHERE status_platnosci_pac = 'N')
          FROM opieka o JOIN opieka_wyk_uslugi w USING (id_opi)
         WHERE o.id_pac = :0 AND o.czy_aktualna AND status_platnosci_pac IN ('N', 'Z'))sql",
                                    GetKeyValue(0))[0];
    charged_ = totals[0].AsDecimal();
    unpaid_ = totals[1].AsDecimal();
}
