/*
 * Shows the bill templates of both kinds as one list, and one template in detail. The list joins
 * each template with its bill, lets a bill be made only where there is none, and hands the
 * template over through GetSelectionData, which the activities read as PARAMS. For a correcting
 * template NewBill first finds the bill to correct and keeps it in billToCorrect_ just for the
 * length of the call. The detail form is a chain: the summary row decides which rows are opened
 * below it and, for POZ templates, the current line decides the list beside it.
 */
#include "settlement/forms/bills/bill_templates.h"

#include "core/activities/activity_data.h"
#include "core/activities/flow.h"
#include "core/app_context.h"
#include "core/message_box.h"
#include "core/rights.h"
#include "data/db.h"
#include "data/settings/installation.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/format.h"
#include "settlement/logic/positions/grid_writes.h"

using namespace ui;

namespace {

// These numbers are activity ids. The first two must equal the ids registered in activities.cpp,
// since the forms are started by number alone.
constexpr int kNewBill = 1596;
constexpr int kTemplate = 1586;
constexpr int kPositionData = 1538;

// The values must match the call::Tagged numbers of the list's commands in activities.cpp;
// IsActivityCallEnabled tests the same codes.
enum Tag { kBill = 1, kData = 2 };

// Only Ok counts as consent; Cancel, or whatever else the message box returns, is a no.
bool Confirmed(const QString& text, const QString& caption)
{
    return ShowMessage({.text = text,
                        .caption = caption,
                        .icon = Message::Icon::Question,
                        .buttons = {Answer::Ok, Answer::Cancel},
                        .defaultButton = 1}) == Answer::Ok;
}

} // namespace

void TfROZLSzablony::Build()
{
    SetCaption("Szablony");
    // The POZ half fills the columns that its table lacks: the period type is always 'M' and the
    // document subtype null. The left join keeps templates without a bill, and "jest" is 0 for
    // exactly those, which is what the command for a new bill depends on.
    Query(R"sql(
        SELECT ss.id_szablonu, ss.okres_rok, ss.okres_nr, ss.okres_typ, ss.id_szablonu_kor, ss.typ_rach, ss.typ_dok,
               ss.podtyp_dok, ss.umowa_nr, ss.rodzaj, r.nr_rachunku, r.status,
               CASE WHEN r.id_rachunku IS NULL THEN 0 ELSE 1 END AS jest
          FROM (SELECT id_szablonu, okres_rok, okres_nr, okres_typ, id_szablonu_kor, typ_rach, typ_dok, podtyp_dok,
                       umowa_nr, 'S' AS rodzaj
                  FROM ps_szablon_rach
                 UNION ALL
                SELECT id_szablonu, umowa_rok, miesiac, 'M', id_szablonu_kor, typ_rach, typ_dok, NULL, umowa_nr, 'SP'
                  FROM poz_szablon_rach) ss
          LEFT JOIN ps_rachunek r ON r.id_szablonu = ss.id_szablonu
         WHERE ss.okres_rok = :rok --WHERE_COND
         ORDER BY ss.id_szablonu)sql");
    // The filter by installation asks for at least one position from that installation, so a
    // template with positions from several is found under each of them.
    SetFilter(Fields{
        {"Miesiąc:", Combo{"ss.okres_nr__EQ", "QOLT&MIESIACE"}.AllowEmpty().SortedBy(DictOrder::Code)},
        {"Umowa:",
         Combo{"ss.umowa_nr__EQ", "QOLT&PS_UMOWY"}.AllowEmpty().Params(QString::number(AppCtxGeneral().GetWorkYear()))},
        {"ID szablonu:", Number{"ss.id_szablonu__EQ"}.Width(10)},
        {"ID instalacji:", Text{"nr_inst_rum"}.MaxLength(38).Where(
                               "EXISTS (SELECT 1 FROM ps_szablon_rach_poz prp WHERE prp.id_szablonu = ss.id_szablonu "
                               "AND prp.nr_inst_rum = :nr_inst_rum)")},
    });
    SetContent(Grid{
        {"id_szablonu", 10, "Identyfikator"},
        {"umowa_nr", 50, "Umowa"},
        {"okres_rok", 10, "Rok"},
        {"okres_typ", 8, "Typ~okresu", "QOLT&PS_OKRES_ROZL"},
        {"okres_nr", 12, "Okres", "QOLT&MIESIACE"},
        {"typ_dok", 9, "Typ~dokumentu"},
        {"podtyp_dok", 9, "Podtyp~dokumentu"},
        {"typ_rach", 8, "Typ~rachunku"},
        {"nr_rachunku", 20, "Numer~rachunku"},
        {"status", 12, "Status~rachunku", "QOLT&PS_STATUS_RACH"},
    }
                   .WhenEmpty("Brak szablonów.")
                   .OnActivate([this] {
                       // A grid can be activated while it is empty, and then there is no template
                       // to open.
                       if (HasRow())
                           Flow().StartFromForm(kTemplate, *this);
                   }));
    AddAction("Nowy rachunek", [this] { NewBill(); }).Tag(kBill);
    AddAction("Dane", [this] { Flow().StartFromForm(kTemplate, *this); }).Tag(kData);

    // The month has to stand in the filter before ApplyFilter, or the first load would not be
    // narrowed by it.
    Filter("ss.okres_nr__EQ") = GetKeyValue(1);
    ApplyFilter();
}

void TfROZLSzablony::qbldrMainApply()
{
    // Whatever year the list was opened with, it shows the templates of the settlement year.
    dsetMain.SetParam("rok", AppCtxGeneral().GetWorkYear());
    // The year is set first, so that the query the base class goes on to apply already has its
    // parameter.
    TfABFDSetsBrw::qbldrMainApply();
}

QString TfROZLSzablony::GetFormTitle()
{
    // The year is read at each call, from the same place as the query's parameter, so the title
    // and the rows speak of the same year.
    return Caption() + " " + QString::number(AppCtxGeneral().GetWorkYear());
}

bool TfROZLSzablony::IsActivityCallEnabled(int code)
{
    // A refusal by the base class is final; the cases below can only narrow what it allows.
    if (!TfABFDSetsBrw::IsActivityCallEnabled(code))
        return false;
    switch (code) {
    // A bill needs a contract number and a template not billed yet. "jest" dates from the last
    // load of the list, so a bill made at another desk since then shows only after a refresh.
    case call::Tagged(kBill): return HasRow() && !Field("umowa_nr").IsBlank() && Field("jest").AsInt() == 0;
    case call::Tagged(kData): return HasRow();
    default: return true;
    }
}

TStructuredData TfROZLSzablony::GetSelectionData()
{
    TStructuredData selection = TfABFDSetsBrw::GetSelectionData();
    const bool row = HasRow();
    // Null except while NewBill is calling the dialog. A value here makes the dialog open as a
    // correction.
    selection.Put("PARAMS/ID_RACHUNKU", billToCorrect_);
    selection.Put("PARAMS/ID_SZABLONU", row ? Field("id_szablonu").Value() : Variant::Null());
    selection.Put("PARAMS/RODZAJ", row ? Field("rodzaj").Value() : Variant::Null());
    // This flag sends the activity for a new bill down its template branch, where the keys are
    // taken from the values put here.
    selection.Put("PARAMS/SZABLON", true);
    selection.Put("PARAMS/OKRES_ROK", row ? Field("okres_rok").Value() : Variant::Null());
    selection.Put("PARAMS/ID_SZABLONU_KOR", row ? Field("id_szablonu_kor").Value() : Variant::Null());
    return selection;
}

// Corrections of one template form a chain, and the bill to correct is that of the link just
// before the current one. Say templates 14 and 20 both correct 10. For 20 the query gives 14, so
// the bill of 14 is corrected; for 14 there is no earlier one, max() gives null, and the bill of
// 10 is taken.
Variant TfROZLSzablony::BillToCorrect()
{
    const Variant corrected = Field("id_szablonu_kor").Value();
    const Variant previous = db::Scalar(
        R"sql(SELECT max(id_szablonu) FROM ps_szablon_rach t WHERE id_szablonu < :0 AND id_szablonu_kor = :1)sql",
        Field("id_szablonu"), corrected);
    const Variant bill = db::Scalar(R"sql(SELECT id_rachunku FROM ps_rachunek WHERE id_szablonu = :0)sql",
                                    previous.HasValue() ? previous : corrected);
    // The search does not go further back when the previous link has no bill: the user has to
    // issue that one first.
    if (!bill.HasValue())
        throw Error("Brak rachunku do skorygowania!");
    // Only a bill with status Z may be corrected. The error leaves NewBill before the dialog is
    // opened.
    if (db::Scalar<QString>(R"sql(SELECT status FROM ps_rachunek WHERE id_rachunku = :0)sql", bill) != u"Z")
        throw Error("Korygowany rachunek nie jest zatwierdzony. Proszę go zatwierdzić z poziomu przeglądu rachunków");
    return bill;
}

void TfROZLSzablony::NewBill()
{
    // A template that corrects nothing gives null, and the dialog then starts an ordinary bill.
    billToCorrect_ = Field("id_szablonu_kor").IsNull() ? Variant::Null() : BillToCorrect();
    // Taken before the call, because the refresh afterwards needs the id of the row it started
    // from.
    const int current = Field("id_szablonu").AsInt();
    {
        // The guard clears the field when the block is left, also by an exception. Otherwise a
        // later selection from this form would still carry the old bill and turn an ordinary bill
        // into a correction.
        const auto reset = qScopeGuard([this] { billToCorrect_ = Variant::Null(); });
        Flow().CallFromForm(kNewBill, *this);
    }
    // The reload brings in the new bill's number and status and sets "jest" to 1, which disables a
    // second bill for this template.
    RefreshAndLocate("id_szablonu", {current});
}

void TfROZLSzablony::ActDeleteExecute()
{
    // The right is tested before the question, so that nobody confirms a deletion that is then
    // refused.
    if (!Rights().HasRight(Right::DeleteBillTemplates, Refusal::Shown))
        return;
    if (!Confirmed("Usunięcie szablonu jest operacją nieodwracalną i powinno wiązać się z identyczną operacją po "
                   "stronie OW NFZ. Czy na pewno skasować szablon?",
                   "Kasowanie"))
        return;
    // The routine knows only the payer's templates: a POZ template would lose its bill and keep its lines billed.
    if (Field("rodzaj") == "SP") {
        TMessageBox::Error("Szablonu rachunku za deklaracje POZ nie można usunąć.", "Błąd");
        return;
    }
    try {
        // A BillTemplateRefusal carries a reason fit for the user and is shown as it is, while a
        // database error gets a general text. Other exceptions are not caught here.
        TPF_RozlNfz_FunDod::DeleteBillTemplate(Field("id_szablonu").AsInt());
    } catch (const BillTemplateRefusal& refusal) {
        TMessageBox::Error(refusal.reason, "Błąd");
        return;
    } catch (const db::DatabaseError&) {
        TMessageBox::Error("Nie można usunąć szablonu.", "Błąd");
        return;
    }
    // Reached only after a successful deletion; each refusal returns earlier and leaves the list
    // as it stands.
    PostRefresh();
}

void TfROZLSzablon::Build()
{
    SetCaption("Szablon faktury");
    SetPreferredSize(1200, 720);
    // The id is looked up together with the kind, because the two kinds live in separate tables
    // and the id alone does not say which table is meant.
    Query(R"sql(
        SELECT ss.* FROM (SELECT id_szablonu, okres_rok, okres_nr, okres_typ, id_szablonu_kor, typ_rach, typ_dok,
                                 podtyp_dok, 'S' AS rodzaj
                            FROM ps_szablon_rach
                           UNION ALL
                          SELECT id_szablonu, umowa_rok, miesiac, 'M', id_szablonu_kor, typ_rach, typ_dok, NULL, 'SP'
                            FROM poz_szablon_rach) ss
         WHERE ss.id_szablonu = :id_szablonu AND ss.rodzaj = :rodzaj)sql")
        .Link("id_szablonu", Key{0})
        .Link("rodzaj", Key{1});
    // One row per position code. The :rodzaj conditions switch off the half that does not apply.
    // The payer's own total, where ps_szablon_rach_wart has one, wins over the sum of the
    // positions: with 120 there and positions adding up to 118, the row shows 120; without it,
    // 118.
    Query(summary_, R"sql(
        SELECT t.kod_pozycji, t.kod_prod, t.wyroznik, COALESCE(w.lb_jedn_rozlicz, t.suma) AS suma, k.nazwa AS prodnazwa
          FROM (SELECT p.kod_pozycji, CAST(p.kod_prod AS varchar(16)) AS kod_prod, p.wyroznik,
                       sum(p.lb_jedn_rozlicz) AS suma
                  FROM ps_szablon_rach_poz p
                 WHERE p.id_szablonu = :id_szablonu AND :rodzaj = 'S'
                 GROUP BY p.kod_pozycji, p.kod_prod, p.wyroznik
                 UNION ALL
                SELECT left(l.prod_kontr || l.wyroznik, 17), l.prod_kontr, l.wyroznik, sum(l.lb_dekl)
                  FROM poz_szablon_rach_poz l
                 WHERE l.id_szablonu = :id_szablonu AND :rodzaj = 'SP'
                 GROUP BY l.prod_kontr, l.wyroznik) t
          LEFT JOIN ps_szablon_rach_wart w ON w.id_szablonu = :id_szablonu AND w.prod_kontr = t.kod_prod
                                          AND w.wyroznik = t.wyroznik
          LEFT JOIN ps_sl_prod_kontr k ON k.rok = :rok AND k.kod_prod = t.kod_prod
         ORDER BY t.kod_pozycji)sql")
        .Link("id_szablonu", Key{0})
        .Link("rodzaj", Key{1})
        .Link("rok", "okres_rok");
    // The archive and the tables behind it are left-joined, since a position may come from another
    // installation and have no settlement here. Such a row keeps its id and units, and the place
    // shows the installation number instead of a name.
    rows_.SetCommandText(R"sql(
        SELECT p.id_rozliczenia, p.nr_inst_rum, a.kod_jedn, a.krotnosc, p.lb_jedn_rozlicz, a.data_od, a.data_do,
               COALESCE(j.nazwa, 'Nr instalacji: ' || p.nr_inst_rum) AS nazwa,
               pc.nazwisko || ' ' || pc.imiona AS pacjent, l.nazwisko || ' ' || l.imie AS realizujacy,
               sj.nazwa AS nazwaswiadcz, p.przyczyna_korekty, a.umowa_rok, a.id_opi, o.id_pac, a.idk_jos,
               o.dt_do AS dt_opi_do, p.nr_wersji
          FROM ps_szablon_rach_poz p
          LEFT JOIN ps_rozliczenia_arch a ON a.id_rozliczenia = p.id_rozliczenia AND a.nr_wersji = p.nr_wersji
          LEFT JOIN opieka o ON o.id_opi = a.id_opi
          LEFT JOIN jos j ON j.idk_jos = a.idk_jos
          LEFT JOIN pacjent pc ON pc.id_pac = o.id_pac
          LEFT JOIN lekarz l ON l.kod_uz_dbap = o.id_lek_prow
          LEFT JOIN ps_sl_prod_jedn sj ON sj.rok = a.umowa_rok AND sj.kod_jedn = a.kod_jedn
         WHERE p.id_szablonu = :0 AND p.kod_pozycji = :1
         ORDER BY a.data_od)sql");
    // A template can hold a month of a contract's positions: they are fetched as the list is scrolled.
    rows_.SetFetchOnDemand();
    // The position code is built by the same expression as in the summary query, product and
    // distinguisher cut to 17 characters. If one of them changes, the lines no longer match the
    // summary row.
    lines_.SetCommandText(R"sql(
        SELECT l.lid_pozycji, l.prod_jedn, l.wyroznik, l.waga_efekt, l.umowa_cena, l.lb_dekl, j.nazwa AS nazwaswiadcz
          FROM poz_szablon_rach_poz l
          JOIN poz_szablon_rach z ON z.id_szablonu = l.id_szablonu
          LEFT JOIN ps_sl_prod_jedn j ON j.rok = z.umowa_rok AND j.kod_jedn = l.prod_jedn
         WHERE l.id_szablonu = :0 AND left(l.prod_kontr || l.wyroznik, 17) = :1
         ORDER BY l.lid_pozycji)sql");
    lists_.SetCommandText(R"sql(SELECT * FROM poz_szablon_rach_lst WHERE lid_pozycji = :0)sql");
    // Both events are needed: one follows the user through the summary, the other fills the rows
    // for the first position. For lines_ only the scroll is hooked, because OpenRows calls OpenRow
    // itself after opening them.
    summary_.afterScroll = [this](Dataset&) { OpenRows(); };
    summary_.afterOpen = [this](Dataset&) { OpenRows(); };
    lines_.afterScroll = [this](Dataset&) { OpenRow(); };

    // Used for columns that stay empty when the position has no archived settlement.
    const auto dash = [](const char* field) {
        return [field](const DataRow& row) { return row[field].IsBlank() ? QString("-") : row[field].AsString(); };
    };
    const Element payerRows =
        Grid{
            {"id_rozliczenia", 10, "ID rozliczenia"},
            GridColumn{"kod_jedn", 16, "Świadczenie"}.Text(dash("kod_jedn")),
            GridColumn{"krotnosc", 10, "Krotność"}.Text(dash("krotnosc")),
            {"lb_jedn_rozlicz", 10, "Jednostki~rozliczane"},
            GridColumn{"data_od", 18, "Data od"}.Text(dash("data_od")),
            GridColumn{"data_do", 18, "Data do"}.Text(dash("data_do")),
            {"nazwa", 30, "Miejsce realizacji"},
            GridColumn{"pacjent", 30, "Pacjent"}.Text(dash("pacjent")),
            {"realizujacy", 30, "Realizujący"},
            GridColumn{"nazwaswiadcz", 30, "Nazwa świadczenia"}.Text(dash("nazwaswiadcz")),
            {"przyczyna_korekty", 30, "Przyczyna korekty", "QOLT&SZAB_PRZYCZ_KOR"},
        }
            .Source(rows_.source)
            .WhenEmpty("Brak pozycji szablonu.")
            .OnActivate([this] {
                if (rows_.IsEmpty() || summary_.IsEmpty())
                    return;
                const QString installation = rows_["nr_inst_rum"].AsString();
                // The details of a position can be opened only in the installation it comes from;
                // for others the message names that installation.
                if (installation != GetInstallationNumber()) {
                    TMessageBox::Info("Pozycja szablonu pochodzi z instalacji: " + installation + ".");
                    return;
                }
                // The position's keys travel in the PS_ROZLICZENIA values of GetSelectionData.
                Flow().StartFromForm(kPositionData, *this);
            });
    const Element pozLines = Split{
        Grid{
            {"lid_pozycji", 8, "Id pozycji"},
            {"prod_jedn", 14, "Świadczenie"},
            {"wyroznik", 8, "Wyróżnik"},
            {"waga_efekt", 6, "Waga"},
            GridColumn{"umowa_cena", 10, "Cena"}.Money(),
            {"lb_dekl", 10, "Jednostki~rozliczane"},
            {"nazwaswiadcz", 30, "Nazwa świadczenia"},
        }
            .Source(lines_.source),
        Grid{
            {"kod_ow_nfz", 6, "OW NFZ"},
            {"id_swd", 16, "Świadczeniodawca"},
            {"lb_zal_dekl", 10, "Liczba~deklaracji"},
        }
            .Source(lists_.source),
    };
    // The kind is a key of the form, so the lower half is chosen once, while the form is built:
    // declaration lines with their lists, or settled positions.
    SetContent(Column{
        Group{"Szablon",
              Form{
                  {"Identyfikator szablonu:", Row{Number{"id_szablonu"}.ReadOnly().Width(10), "Typ dokumentu:",
                                                  Text{"typ_dok"}.ReadOnly().Width(4), "Podtyp dokumentu:",
                                                  Text{"podtyp_dok"}.ReadOnly().Width(4), Spacer{}}},
                  {"Rok:", Row{Number{"okres_rok"}.ReadOnly().Width(6),
                               "Okres rozliczeniowy:", Combo{"okres_typ", "QOLT&PS_OKRES_ROZL"}.ReadOnly(),
                               "Miesiąc:", Combo{"okres_nr", "QOLT&MIESIACE"}.ReadOnly(), Spacer{}}},
                  {"Szablon korygowany:", Row{Number{"id_szablonu_kor"}.ReadOnly().Width(10),
                                              "Typ rachunku:", Text{"typ_rach"}.ReadOnly().Width(4), Spacer{}}},
              }},
        Split{Grid{
                  {"kod_pozycji", 14, "Kod pozycji"},
                  {"kod_prod", 14, "Produkt"},
                  {"suma", 13, "Suma jednostek"},
                  {"wyroznik", 7, "Wyróżnik"},
                  {"prodnazwa", 55, "Nazwa produktu"},
              }
                  .Source(summary_.source)
                  .WhenEmpty("Szablon nie ma pozycji."),
              IsPoz() ? pozLines : payerRows}
            .Vertical()
            .Stretch(),
    });
}

void TfROZLSzablon::OpenRows()
{
    Dataset& rows = IsPoz() ? static_cast<Dataset&>(lines_) : static_cast<Dataset&>(rows_);
    // With an empty summary the code is null. In SQL no code equals null, so the list opens empty
    // instead of keeping the rows of an earlier position.
    rows.Open(rows.CommandText(), GetKeyValue(0),
              summary_.IsEmpty() ? Variant::Null() : summary_["kod_pozycji"].Value());
    if (IsPoz())
        OpenRow();
}

void TfROZLSzablon::OpenRow()
{
    // The same holds here: without a line the list is reopened empty.
    lists_.Open(lists_.CommandText(), lines_.IsEmpty() ? Variant::Null() : lines_["lid_pozycji"].Value());
}

TStructuredData TfROZLSzablon::GetSelectionData()
{
    TStructuredData selection = TfABFDSetsDlg::GetSelectionData();
    // For a POZ template OpenRows never opens rows_, so Active() is false and all the values below
    // are null.
    const bool row = rows_.Active() && !rows_.IsEmpty();
    const auto value = [&](const char* field) { return row ? rows_[field].Value() : Variant::Null(); };
    selection.Put("PS_ROZLICZENIA/ID_ROZLICZENIA", value("id_rozliczenia"));
    selection.Put("PS_ROZLICZENIA/ROK", value("umowa_rok"));
    selection.Put("PS_ROZLICZENIA/ID_OPI", value("id_opi"));
    selection.Put("PS_ROZLICZENIA/DT_OD", value("data_od"));
    selection.Put("PS_ROZLICZENIA/ID_PAC", value("id_pac"));
    selection.Put("PS_ROZLICZENIA/IDK_JOS", value("idk_jos"));
    selection.Put("PS_ROZLICZENIA/DT_OPI_DO", value("dt_opi_do"));
    selection.Put("PS_ROZLICZENIA/NR_WERSJI", value("nr_wersji"));
    return selection;
}
