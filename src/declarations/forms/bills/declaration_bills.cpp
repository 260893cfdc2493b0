#include "declarations/forms/bills/declaration_bills.h"

#include "core/activities/activity_data.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/format.h"

#include <QDate>

using namespace ui;

namespace {

constexpr int kPopulationReport = 1579;
constexpr int kPersonnelReport = 1589;

} // namespace

void TfDEKLRachunkiDeklPOZ::Build()
{
    SetCaption("Rachunki z deklaracjami POZ");
    Query(R"sql(
        SELECT CAST(umowa_cena * 1.0 AS float) AS umowa_cena_f, * FROM poz_rachunek_dekl
         WHERE wlasne IS NULL AND umowa_rok = :rok AND status = 'A' --WHERE_COND
         ORDER BY umowa_nr, miesiac, prod_kontr, wyroznik, prod_jedn, wersja)sql")
        .Link("rok", Key{0});
    const QString year = GetKeyValue(0).AsString();
    Filter("miesiac__EQ") = GetKeyValue(1).HasValue() ? GetKeyValue(1) : Variant(QDate::currentDate().month());
    ListItems versions{{"", ""}};
    for (const int version : db::Column<int>(
             "SELECT DISTINCT wersja FROM poz_rachunek_dekl WHERE umowa_rok = :0 AND wersja IS NOT NULL ORDER BY 1",
             GetKeyValue(0)))
        versions.push_back({QString::number(version), QString::number(version)});
    SetFilter(Fields{
        {"Nr umowy:", Combo{"umowa_nr__EQ", "QOLT&PS_UMOWY^POZAOS"}.AllowEmpty().Params(year)},
        {"Miesiąc:", Combo{"miesiac__EQ", "QOLT&MIESIACE"}.AllowEmpty()},
        {"Wersja:", Choice{"wersja__EQ", versions}},
    });
    SetContent(Grid{
        {"umowa_nr", 20, "Nr umowy"},
        {"umowa_rok", 6, "Rok"},
        {"miesiac", 12, "Miesiąc", "QOLT&MIESIACE"},
        {"prod_kontr", 16, "Zakres świadczeń"},
        {"wyroznik", 5, "Wyr."},
        {"prod_jedn", 16, "Świadczenie"},
        {"aneks_nr", 12, "Nr aneksu"},
        {"lb_dekl", 10, "Liczba deklaracji"},
        {"wersja", 7, "Wersja"},
    }
                   .As(grid_)
                   .WhenEmpty("Brak pozycji rachunków z deklaracjami."));
    ApplyFilter();
}

void TfDEKLRachunkiDeklPOZ::qbldrMainApply()
{
    TfABFDSetsBrw::qbldrMainApply();
    // A column that the filter fixes says nothing.
    grid_->SetColumnVisible("miesiac", Filter("miesiac__EQ").Value().IsBlank());
    grid_->SetColumnVisible("umowa_nr", Filter("umowa_nr__EQ").Value().IsBlank());
}

QString TfDEKLRachunkiDeklPOZ::GetFormTitle()
{
    return Format("Rachunki z deklaracjami POZ %s", GetKeyValue(0));
}

bool TfDEKLRachunkiDeklPOZ::IsActivityCallEnabled(int code)
{
    if (code == kPopulationReport || code == kPersonnelReport)
        return HasRow();
    return TfABFDSetsBrw::IsActivityCallEnabled(code);
}

TStructuredData TfDEKLRachunkiDeklPOZ::GetSelectionData()
{
    TStructuredData selection = TStructuredData::CreateRecord(kSelection);
    const Variant month = Filter("miesiac__EQ").Value();
    selection.Put("POZ_RACHUNEK_DEKL/LID_POZYCJI", HasRow() ? Field("lid_pozycji") : Variant());
    selection.Put("POZ_RACHUNEK_DEKL/UMOWA_ROK", GetKeyValue(0));
    selection.Put("POZ_RACHUNEK_DEKL/MIESIAC", month.IsBlank() ? Variant(QDate::currentDate().month()) : month);
    selection.Put("POZ_RACHUNEK_DEKL/UMOWA_NR", Filter("umowa_nr__EQ").Value());
    return selection;
}

TStructuredData TfDEKLRachunkiDeklPOZ::RetrieveAFData(TBryAFDataKind kind, int activityId)
{
    if (kind == TBryAFDataKind::LowerForms)
        return GetSelectionData();
    Q_UNUSED(activityId);
    TStructuredData selection = TStructuredData::CreateRecord(kSelection);
    const bool rows = HasRow();
    const auto field = [&](const char* name, const Variant& none) { return rows ? Field(name) : none; };
    selection.Put("DRUKUJ_RAPORT_P30X/UMOWA_NR", field("umowa_nr", QString()));
    selection.Put("DRUKUJ_RAPORT_P30X/PROD_KONTR", field("prod_kontr", QString()));
    selection.Put("DRUKUJ_RAPORT_P30X/WYROZNIK", field("wyroznik", -1));
    selection.Put("DRUKUJ_RAPORT_P30X/UMOWA_ROK", field("umowa_rok", -1));
    selection.Put("DRUKUJ_RAPORT_P30X/MIESIAC", field("miesiac", -1));
    return selection;
}

void TfDEKLRachStatDeklPOZ::Build()
{
    SetCaption("Statystyczne rozbicie pozycji rachunku na grupy analityczne");
    Query("SELECT * FROM poz_rach_stat_dekl WHERE lid_pozycji = :lid --WHERE_COND\n ORDER BY kryterium, kategoria")
        .Link("lid", Key{0});
    FollowsSelection({"POZ_RACHUNEK_DEKL/LID_POZYCJI"});
    SetContent(Grid{{"kryterium", 24, "Kryterium", "QOLT&POZ_RACH_KRYTERIUM"},
                    {"kategoria", 30, "Kategoria"},
                    {"lb_dekl", 10, "Liczba~deklaracji"}}
                   .WhenEmpty("Brak rozbicia pozycji."));
    ApplyFilter();
}
