#include "settlement/forms/reports/reports_browse.h"

#include "core/activities/activity_data.h"
#include "core/activities/flow.h"
#include "core/text/sql_literals.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/theme.h"
#include "platform/ui/window.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "settlement/forms/browses/positions_grid.h"
#include "settlement/forms/reports/position_colours.h"
#include "settlement/logic/positions/grid_writes.h"

using namespace ui;

namespace {

constexpr int kMarkPositions = 1563;
constexpr int kClose = 1564;
constexpr int kDelete = 1565;
constexpr int kMarkInBulk = 1566;
constexpr int kPositionData = 1538;
constexpr int kRename = call::Tagged(1);
/// The printouts of a report.
constexpr int kPrintouts[] = {1542, 1543, 1544, 1545, 1546, 1548, 1556, 1604, 1605, 1606, 1611};
/// Marking and closing belong to the settlement of the years before the model of 2011.
constexpr int kLastMarkedYear = 2010;

/// The day of the month from which the list starts with the current month rather than the previous one.
constexpr NumberSetting MonthEndsOn{"SYSTEM.SPRAWOZD_KONIEC_MIES", "X", 1};

constexpr auto kLatestCorrection = R"frag(s.nr_korekty = (select max(k.nr_korekty) from ps_sprawozdania k
    where s.umowa_rok = k.umowa_rok and s.miesiac = k.miesiac and s.umowa_nr=k.umowa_nr))frag";

/// The positions of a report, for the settlement model of 2011 read from their versions. The report's own conditions
/// take the place of its mark. The candidates come a day at a time: the month's own positions backwards through the
/// index of their month and day, merged with the few others (/*@OTHERS*/); each day's are put in order with their
/// shares, and only then do the conditions pick the report's, so that no guess of how few rows they leave can make the
/// server sort the whole month before the first packet. The positions meet their visits a packet at a time. The id
/// breaks the ties of a day, so that a packet ends where it should rather than after every position of its last day.
/// The days are sorted with only the columns that the list and the report's conditions read, not the positions' whole
/// rows; the name of the insurance basis comes from its dictionary, not from a lookup for every row, and the cell's
/// from the few cells read once for the days, not by a scan of them for every row of the packet.
constexpr auto kPositionsOfReport = R"sql(
    SELECT pr.id_pokazane AS id_rozliczenia, o.kupon_rum_nr, p.pesel, left(p.nazwisko || ' ' || p.imiona, 120) AS pacjent,
           pr.kod_prod, pr.kod_jedn, pr.data_od, pr.data_do, pr.podst_ubezp, pr.miejsce, pr.status_potw,
           pr.fl_korekta, pr.czy_usuniete, pr.id_opi, pr.idk_jos, o.id_pac, o.dt_od
      FROM (SELECT pr.id_rozliczenia, pr.id_rozl_kor, pr.fl_korekta, pr.nr_korekty, pr.umowa_rok, pr.umowa_nr,
                   pr.miesiac, pr.rok_rozl, pr.miesiac_rozl, pr.status_potw, pr.kod_prod, pr.kod_jedn, pr.data_od,
                   pr.data_do, pr.podst_ubezp, pr.czy_usuniete, pr.id_opi, pr.idk_jos,
                   rr AS udzial, COALESCE(rr.id_rozliczenia, pr.id_rozliczenia) AS id_pokazane, j.nazwa AS miejsce
              FROM ((SELECT * FROM ps_rozliczenia pr
                      WHERE pr.umowa_rok = :rok AND pr.umowa_nr = :umowa AND pr.miesiac_rozl = CAST(:miesiac AS integer)
                      ORDER BY pr.data_do DESC)
                    UNION ALL
                    (SELECT * FROM ps_rozliczenia pr
                      WHERE pr.umowa_rok = :rok AND pr.umowa_nr = :umowa
                        AND pr.miesiac_rozl IS DISTINCT FROM CAST(:miesiac AS integer) /*@OTHERS*/
                      ORDER BY pr.data_do DESC)) pr
              LEFT JOIN ps_rozliczenia_roz rr ON rr.id_rozliczenia = COALESCE(pr.id_rozl_kor, pr.id_rozliczenia)
                                             AND rr.miesiac_rozl = CAST(:miesiac AS integer)
              LEFT JOIN jos j ON j.idk_jos = pr.idk_jos
             ORDER BY pr.data_do DESC, id_pokazane DESC OFFSET 0) pr
      CROSS JOIN LATERAL (SELECT (pr.udzial).*) rr
      JOIN opieka o ON o.id_opi = pr.id_opi
      JOIN pacjent p ON p.id_pac = o.id_pac
     WHERE pr.umowa_rok = :rok /*@REPORT*/ --WHERE_COND
     ORDER BY pr.data_do DESC, pr.id_pokazane DESC)sql";

/// A small window of one line of text.
class TfNazwaSprawozdania : public Window {
public:
    explicit TfNazwaSprawozdania(QString name) : name_(std::move(name)) {}

    QString Name() const { return edit_->Value().AsString(); }

private:
    void Build() override
    {
        SetCaption("Zmień nazwę sprawozdania");
        SetContent(Form{{"Nazwa:", Text{}.Initial(name_).MaxLength(250).Width(60).As(edit_)}});
        SetButtons(OkCancel());
    }

    QString name_;
    TtvCustomEdit* edit_ = nullptr;
};

} // namespace

std::optional<QString> AskReportName(const QString& current)
{
    TfNazwaSprawozdania dialog(current);
    if (dialog.ShowModal() != ModalResult::Ok)
        return std::nullopt;
    return dialog.Name();
}

void TfROZLSprawozdania::Build()
{
    SetCaption("Sprawozdania");
    Query(R"sql(
        SELECT s.umowa_rok, s.miesiac, s.umowa_nr, s.nazwa, s.nr_korekty, s.data_potw, s.status_potw, s.data_exp,
               u.model_rozl
          FROM ps_sprawozdania s JOIN ps_umowy u ON u.umowa_rok = s.umowa_rok AND u.umowa_nr = s.umowa_nr
         WHERE s.umowa_rok = :rok --WHERE_COND
         ORDER BY s.umowa_rok, s.miesiac, s.umowa_nr, s.nr_korekty)sql")
        .Link("rok", Key{0});

    SetFilter(Fields{
        {"Numer umowy:", Combo{"s.umowa_nr__EQ", "QOLT&PS_UMOWY"}.AllowEmpty().Params(GetKeyValue(0).AsString())},
        {"Status sprawozdania:", Choice{"status", {{"", ""}, {"Otwarte", "N"}, {"Zamknięte", "Z"}}}},
        {"Miesiąc rozliczeniowy:",
         Combo{"s.miesiac__EQ", "QOLT&MIESIACE"}.AllowEmpty().SortedBy(DictOrder::Code).OnChange([this] {
             ApplyFilter();
         })},
        Check{"korekty", "Pokaż sprawozdania wraz z korektami"}.OnChange([this] { ApplyFilter(); }),
    });

    SetContent(Grid{
        {"miesiac", 13, "Miesiąc~rozliczeniowy"},
        {"umowa_nr", 20, "Numer umowy"},
        {"nazwa", 50, "Nazwa"},
        {"nr_korekty", 12, "Nr korekty /~Liczba korekt"},
        GridColumn{"data_potw", 16, "Data zamknięcia~sprawozdania"}.Format("yyyy-mm-dd hh:nn"),
        {"status_potw", 12, "Status~sprawozdania", "QOLT&PS_STATUS_SPRAW"},
    }
                   .WhenEmpty("Brak sprawozdań.")
                   .OnActivate([this] {
                       if (HasRow() && Field("model_rozl").AsInt() == 0 && Flow().CanStart(kMarkInBulk))
                           Flow().RunCallable(kMarkInBulk, this);
                   }));
    AddAction("Zmień nazwę", [this] { Rename(); }).Tag(1).EnabledWhen([this] {
        return HasRow() && Field("status_potw") == "N";
    });

    Filter("s.miesiac__EQ") = StartingMonth();
    ApplyFilter();
}

QString TfROZLSprawozdania::StartingMonth() const
{
    const QDate today = Today();
    if (GetKeyValue(0).AsInt() != today.year())
        return "12";
    if (today.day() < MonthEndsOn())
        return today.month() > 1 ? QString::number(today.month() - 1) : QString();
    return QString::number(today.month());
}

void TfROZLSprawozdania::qbldrMainApply()
{
    const QString status = Filter("status").AsString();
    Filter("status_EXPR") = status == u"N"   ? QString("s.status_potw = 'N'")
                            : status == u"Z" ? QString("s.status_potw <> 'N'")
                                             : QString();
    Filter("ostatnie_EXPR") = Filter("korekty").AsBool() ? QString() : QString(kLatestCorrection);
    TfABFDSetsBrw::qbldrMainApply();
}

QString TfROZLSprawozdania::GetFormTitle()
{
    const QString year = GetKeyValue(0).AsString();
    return year.isEmpty() ? QString("Sprawozdania") : Format("Sprawozdania %s", year);
}

QString TfROZLSprawozdania::GetSelectionTitle()
{
    const QString name = HasRow() ? Field("nazwa").AsString() : QString();
    const TBryRunningActivity* activity = HasFlow() ? Flow().CurrentActivity() : nullptr;
    if (activity && activity->id == kMarkInBulk)
        return name.isEmpty() ? QString("Oznaczanie pozycji") : Format("Oznaczanie pozycji: %s", name);
    return name.isEmpty() ? QString("Dane rozliczeniowe") : Format("Dane rozliczeniowe: %s", name);
}

TStructuredData TfROZLSprawozdania::GetSelectionData()
{
    const bool row = HasRow();
    TStructuredData selection = TStructuredData::CreateRecord(kSelection);
    const auto report = [&](const QString& field, const Variant& empty) {
        selection.Put("DANE_PS_SPRAWOZDANIA/" + field, row ? Field(field).Value() : empty);
    };
    report("umowa_rok", GetKeyValue(0));
    report("umowa_nr", "0");
    report("model_rozl", 1);
    report("miesiac", 0);
    report("nr_korekty", 0);
    report("status_potw", "N");
    report("nazwa", "Brak");
    selection.Put("FILTRY_PS_SPRAWOZDANIA/umowa_rok", GetKeyValue(0));
    selection.Put("FILTRY_PS_SPRAWOZDANIA/umowa_nr", Filter("s.umowa_nr__EQ").Value());
    selection.Put("FILTRY_PS_SPRAWOZDANIA/miesiac", Filter("s.miesiac__EQ").Value());
    return selection;
}

bool TfROZLSprawozdania::IsActivityCallEnabled(int code)
{
    const bool row = HasRow();
    const bool open = row && Field("status_potw") == "N";
    const bool marking = GetKeyValue(0).AsInt() <= kLastMarkedYear;
    if (!TfABFDSetsBrw::IsActivityCallEnabled(code))
        return false;
    switch (code) {
    case kMarkPositions: return marking;
    case kClose: return marking && open;
    case kMarkInBulk: return marking && row && Field("model_rozl").AsInt() == 0;
    case kRename:
    case kDelete: return open;
    default: return std::ranges::find(kPrintouts, code) == std::end(kPrintouts) || row;
    }
}

void TfROZLSprawozdania::Rename()
{
    const std::optional<QString> name = AskReportName(Field("nazwa").AsString());
    if (!name)
        return;
    db::Execute(R"sql(
        UPDATE ps_sprawozdania SET nazwa = :0 WHERE miesiac = :1 AND umowa_rok = :2 AND umowa_nr = :3 AND nr_korekty = :4)sql",
                *name, Field("miesiac"), Field("umowa_rok"), Field("umowa_nr"), Field("nr_korekty"));
    RefreshData();
}

void TfROZLSprawozdania_aux::Build()
{
    SetCaption("Rozliczenia na sprawozdaniu");
    Query(kPositionsOfReport).Link("rok", Key{0}).Link("umowa", Key{1}).Link("miesiac", Key{2}).FetchOnDemand();
    FollowsSelection({"DANE_PS_SPRAWOZDANIA/umowa_rok", "DANE_PS_SPRAWOZDANIA/umowa_nr", "DANE_PS_SPRAWOZDANIA/miesiac",
                      "DANE_PS_SPRAWOZDANIA/nr_korekty", "DANE_PS_SPRAWOZDANIA/status_potw"});

    SetFilter(Fields{
        {"Nr świadczenia:", Text{"o.kupon_rum_nr__LIKE"}.Only("0123456789%")},
        {"Nazwisko/PESEL:", Text{"pacjent"}.Where("(upper(p.nazwisko) LIKE '%' || upper('#pacjent#') || '%' "
                                                  "OR p.pesel LIKE '#pacjent#' || '%')")},
        {"Zakres świadczeń:", Lookup{"pr.kod_prod__EQ", "QOLT&PS_PROD_KONTR"}.OnChange(
                                  [this] { Filter("pr.kod_jedn__EQ") = Variant::Null(); })},
        {"Świadczenie:", Lookup{"pr.kod_jedn__EQ", "QOLT&PS_PROD_JEDN"}},
        {"Data końca realizacji:", Row{Date{"pr.data_do__GE"}, "do", Date{"pr.data_do__LE"}}},
        {"Podstawa ubezpieczenia:", Combo{"pr.podst_ubezp__EQ", "QOLT&SL_PODST_UBEZP"}.AllowEmpty().Shows(fsKodNazwa)},
    });

    const auto correcting = [](const DataRow& row) { return row["fl_korekta"] == "T"; };
    const auto deleted = [](const DataRow& row) { return row["czy_usuniete"] == "1"; };
    SetContent(Column{
        Grid{
            {"kupon_rum_nr", 21, "Nr świadczenia"},
            {"pesel", 12, "PESEL"},
            {"pacjent", 28, "Nazwisko i imię pacjenta"},
            {"id_rozliczenia", 10, "Id~rozliczenia"},
            {"kod_prod", 15, "Zakres świadczeń"},
            {"kod_jedn", 15, "Świadczenie"},
            {"data_od", 11, "Data początku~realizacji"},
            {"data_do", 11, "Data końca~realizacji"},
            InsuranceBasisColumn(24),
            {"miejsce", 24, "Miejsce realizacji"},
            {"status_potw", 16, "Status rozliczenia", "QOLT&PS_STATUS_POTW"},
        }
            .Tint(position_colours::kCorrecting, correcting, position_colours::kCorrectingSelected)
            .Tint(position_colours::kDeleted, deleted, position_colours::kDeletedSelected)
            .WhenEmpty("Brak pozycji na sprawozdaniu.")
            .OnActivate([this] {
                if (HasRow())
                    Flow().RunCallable(kPositionData, this);
            }),
        Row{Label{QString("<FONT color=\"%1\">■</FONT> Pozycja usuwająca").arg(position_colours::kCorrecting.name())},
            Label{QString("<FONT color=\"%1\">■</FONT> Pozycja usunięta").arg(position_colours::kDeleted.name())},
            Spacer{}},
    });
    ApplyFilter();
}

void TfROZLSprawozdania_aux::qbldrMainApply()
{
    // A closed report holds what it stamped; an open one the confirmed positions of its month.
    const bool closed = GetKeyValue(4) != "N";
    report_.Setup(GetKeyValue(1).AsString(), GetKeyValue(3).AsInt(), GetKeyValue(2).AsInt(), closed, !closed);
    const QString conditions = GetKeyValue(1).IsBlank()
                                   ? QString(" AND false")
                                   : report_.GetSettledInMonthWhere() + report_.GetCandidatesInMonthWhere() +
                                         " AND pr.umowa_nr = " + QuoteSqlLiteral(GetKeyValue(1).AsString());
    dsetMain.SetCommandText(
        report_.GetPositionsSource(QString(kPositionsOfReport)
                                       .replace("/*@REPORT*/", conditions)
                                       .replace("/*@OTHERS*/", report_.GetCandidatesBesideMonthWhere())));
    qbldrMain.ResetSqlTemplate();
    TfABFDSetsBrw::qbldrMainApply();
}

void TfROZLSprawozdania_aux::datamgrMainOpenData()
{
    // Each report has conditions of its own, which the filter record makes when it is posted.
    qbldrMain.StartEdit();
    TfABFDSetsBrw::datamgrMainOpenData();
}

TStructuredData TfROZLSprawozdania_aux::GetSelectionData()
{
    TStructuredData selection = TStructuredData::CreateRecord(kSelection);
    if (HasRow())
        TPF_RozlNfz_FunDod::PutPosition(selection, {.position = Field("id_rozliczenia").Value(),
                                                    .year = Field("dt_od").AsDate().year(),
                                                    .visit = Field("id_opi").Value(),
                                                    .start = Field("data_od").Value(),
                                                    .patient = Field("id_pac").Value(),
                                                    .cell = Field("idk_jos").Value()});
    return selection;
}

bool TfROZLSprawozdania_aux::IsActivityCallEnabled(int code)
{
    return TfABFDSetsBrw::IsActivityCallEnabled(code) && (code != kPositionData || HasRow());
}
