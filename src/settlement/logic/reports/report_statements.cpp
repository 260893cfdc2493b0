/*
 * Builds the SQL and bound parameters of the settlement printouts and carries their request
 * through a parameter record. WriteParams and ReadParams share one set of keys between them. The
 * 710 and 720 statements take their month, patient and template conditions from Selection, while
 * the 740 statement adds two sums and takes no request. Quantities in 710 and 740 come from the
 * one expression kQuantity, so both count a split position alike. The three statements are only
 * built here, whereas EntitlementSuffix runs a query itself.
 */
#include "settlement/logic/reports/report_statements.h"

#include "core/app_context.h"
#include "core/structured_data.h"
#include "data/db.h"

namespace report_statements {

namespace {

/// The realised quantity of a position pr in the report month, its share rr when it is split.
constexpr auto kQuantity = R"frag(CASE WHEN rr.id_rozliczenia IS NOT NULL THEN rr.lb_jedn_rozlicz * pr.krotnosc / abs(pr.krotnosc)
         ELSE pr.krotnosc * pr.waga_efekt * (COALESCE(pr.taryfa, 1) + COALESCE(pr.taryfa_dod, 0)) END)frag";

// A null form_typ is let through on purpose: NULL NOT IN (...) yields null, so without the
// COALESCE arm the row would drop out. A query that takes this text must join dokument_ue as du.
constexpr auto kWithoutE109E121 =
    R"frag( AND (COALESCE(du.form_typ, '') = '' OR du.form_typ NOT IN ('E109', 'E121')))frag";

/// The positions of the printed report, of one patient and one template when they are chosen.
QString Selection(const TRozlRapFun& functions, const Request& request, db::Statement& statement,
                  bool templateVersion)
{
    // The conditions name the aliases pr and p, so a query using them needs ps_rozliczenia as pr
    // and pacjent as p. The pieces added below start with AND, which is why the callers write
    // WHERE true before them.
    QString where = functions.GetContractUpToMonthWhere() + functions.GetSettledInMonthWhere();
    if (request.patient > 0) {
        where += " AND p.id_pac = CAST(:id_pac AS integer)";
        statement.params.Set("id_pac", request.patient);
    }
    // EXISTS keeps a position to one row even if the template lists it repeatedly, where a join
    // would multiply it. With templateVersion the version must agree too, and IS NOT DISTINCT FROM
    // lets two null versions match.
    if (request.templateId > 0) {
        where += templateVersion ? R"frag( AND EXISTS (SELECT 1 FROM ps_szablon_rach_poz sp
                 WHERE sp.id_szablonu = CAST(:id_szablonu AS integer) AND sp.id_rozliczenia = pr.id_rozliczenia
                   AND sp.nr_wersji IS NOT DISTINCT FROM pr.nr_wersji))frag"
                                 : R"frag( AND EXISTS (SELECT 1 FROM ps_szablon_rach_poz sp
                 WHERE sp.id_szablonu = CAST(:id_szablonu AS integer) AND sp.id_rozliczenia = pr.id_rozliczenia))frag";
        statement.params.Set("id_szablonu", request.templateId);
    }
    return where;
}

} // namespace

// ReadParams looks up these same keys, so a key has to be renamed on both sides at once.
void WriteParams(TStructuredData& record, const Request& request)
{
    record.Put("ReportCode", request.code);
    record.Put("UmowaNr", request.contract);
    record.Put("Miesiac", request.month);
    record.Put("IdSzablonu", request.templateId);
    record.Put("NrKorekty", request.correction);
    record.Put("IDPac", request.patient);
    record.Put("FlZamkniete", request.closed);
    record.Put("FlPotw", request.confirmedOnly);
    record.Put("E109E121", request.withE109E121);
    record.Put("GrupWgKraju", request.groupByCountry);
}

Request ReadParams(const TStructuredData& record)
{
    // A negative template id becomes 0, so -1 also reads as any template, while correction and
    // patient keep -1 because it has a meaning there. Designated initialisers must follow the
    // field order of Request.
    return {.code = TRozlRapFun::GetParamStr(record, "ReportCode"),
            .contract = TRozlRapFun::GetParamStr(record, "UmowaNr"),
            .month = TRozlRapFun::GetParamInt(record, "Miesiac"),
            .correction = TRozlRapFun::GetParamInt(record, "NrKorekty"),
            .patient = TRozlRapFun::GetParamInt(record, "IDPac"),
            .templateId = std::max(0, TRozlRapFun::GetParamInt(record, "IdSzablonu")),
            .closed = TRozlRapFun::GetParamBool(record, "FlZamkniete"),
            .confirmedOnly = TRozlRapFun::GetParamBool(record, "FlPotw"),
            .withE109E121 = TRozlRapFun::GetParamBool(record, "E109E121"),
            .groupByCountry = TRozlRapFun::GetParamBool(record, "GrupWgKraju")};
}

QStringList TemplateKinds(const QString& code)
{
    if (code == u"p710a")
        return {"2"};
    if (code == u"p710b")
        return {"3"};
    // Kinds 4 to 9 are the ones for which EntitlementSuffix has an article, so a new kind concerns
    // both functions.
    if (code == u"p710c")
        return {"4", "5", "6", "7", "8", "9"};
    return {};
}

db::Statement Positions710(Basis basis, const TRozlRapFun& functions, const Request& request)
{
    QString document;
    QString join;
    // Each basis yields typ_dok, numer, data_1 and data_2, with typed nulls where it has no value;
    // the EU basis adds the holder's data and country. The joins are inner, so positions without a
    // document of the chosen basis drop out.
    switch (basis) {
    case Basis::EuDocument:
        document = R"frag(CASE WHEN du.dok_rodzaj = 'E' THEN 'EKUZ' ELSE du.form_typ END AS typ_dok, du.form_nr AS numer,
               du.form_data_wyst AS data_1, CAST(NULL AS date) AS data_2, du.os_nr_ewid, du.os_nazwisko, du.os_imiona,
               du.os_urodz_dt, du.inst_ue_kraj)frag";
        join = " JOIN dokument_ue du ON du.id_dok_ue = pr.dok_ue_podst_re";
        break;
    case Basis::Decision:
        document = R"frag(CAST(NULL AS text) AS typ_dok, d.numer, d.dt_od AS data_1, d.dt_do AS data_2)frag";
        join = " JOIN decyzja d ON d.id_dec = pr.id_dec";
        break;
    case Basis::Entitlement:
        document = R"frag(CAST(NULL AS text) AS typ_dok, d.nr_dokum AS numer, d.dt_wyst AS data_1, d.dt_wazn AS data_2)frag";
        join = " JOIN pac_dokum_upraw d ON d.id_dok = pr.id_dok";
        break;
    }
    db::Statement statement;
    const QString where = Selection(functions, request, statement, true);
    // A share takes only the sign of krotnosc: share 12 with krotnosc -2 gives 12 * -2 / 2 = -12.
    // An unsplit position with krotnosc 2, waga_efekt 1.5, taryfa 1.2 and taryfa_dod 0.3 gives 2 *
    // 1.5 * 1.5 = 4.5, worth 45 at a price of 10. The E109 and E121 filter goes in for the EU
    // basis alone, because du is joined only there.
    statement.text = functions.GetPositionsSource(
        QString("SELECT p.id_pac, p.nazwisko, p.imiona, p.data_ur, p.nr_pac_ue, p.pesel, o.dt_od AS opieka_od,"
                " o.dt_do AS opieka_do, pr.data_od, pr.data_do, %1, pr.kod_prod, pr.wyroznik, sl.nazwa AS nazwa_prod,"
                " pr.kod_jedn, pr.umowa_cena, %2 AS liczba, (%2) * pr.umowa_cena AS wartosc"
                " FROM ps_rozliczenia pr %3%4"
                " JOIN ps_sl_prod_kontr sl ON sl.kod_prod = pr.kod_prod AND sl.rok = pr.umowa_rok"
                " JOIN opieka o ON o.id_opi = pr.id_opi JOIN pacjent p ON p.id_pac = o.id_pac"
                " WHERE true %5%6 ORDER BY p.id_pac, pr.data_od, pr.id_rozliczenia")
            .arg(document, kQuantity, functions.GetSplitJoinForMonth(), join, where,
                 basis == Basis::EuDocument && !request.withE109E121 ? QString(kWithoutE109E121) : QString()));
    return statement;
}

db::Statement Costs720(const TRozlRapFun& functions, const Request& request)
{
    db::Statement statement;
    // Each position once, however many templates hold it.
    const QString where = Selection(functions, request, statement, false);
    // ORDER BY 1 means the first output column, so grouping by country only brings a country's
    // rows together and sums nothing. The dictionaries are joined by year as well as code, and
    // only products whose unit has kalk_koszt 'T' pass.
    statement.text = functions.GetPositionsSource(
        QString("SELECT %1 AS kod_kraju, p.id_pac, du.os_nazwisko, du.os_imiona, du.os_urodz_dt, o.dt_od AS opieka_od,"
                " o.dt_do AS opieka_do, pr.data_od, pr.data_do, du.form_typ, du.form_nr, du.form_data_wyst,"
                " du.os_nr_ewid, pr.kod_jedn,"
                " CASE WHEN pr.fl_korekta = 'N' THEN pr.koszt ELSE -pr.koszt END AS koszt"
                " FROM ps_rozliczenia pr %2"
                " JOIN dokument_ue du ON du.id_dok_ue = pr.dok_ue_podst_re"
                " JOIN opieka o ON o.id_opi = pr.id_opi JOIN pacjent p ON p.id_pac = o.id_pac"
                " JOIN ps_sl_prod_kontr sp ON sp.kod_prod = pr.kod_prod AND sp.rok = pr.umowa_rok"
                " JOIN ps_sl_jedn_rozlicz sj ON sj.kod_jedn_rozlicz = sp.kod_jedn_rozlicz AND sj.rok = sp.rok"
                " WHERE sj.kalk_koszt = 'T' %3%4 ORDER BY %5")
            .arg(request.groupByCountry ? QString("du.inst_ue_kraj") : QString("'UE'"), functions.GetSplitJoinForMonth(),
                 where, request.withE109E121 ? QString() : QString(kWithoutE109E121),
                 request.groupByCountry ? QString("1, p.id_pac, pr.data_od") : QString("p.id_pac, pr.data_od")));
    return statement;
}

db::Statement Products740(const TRozlRapFun& functions)
{
    // The quantity up to the month counts each settled position once: the months before and the month itself.
    const QString month = functions.GetPositionsSource(
        QString("SELECT pr.kod_prod, pr.wyroznik, sum(%1) AS liczba FROM ps_rozliczenia pr %2 WHERE true %3%4"
                " GROUP BY pr.kod_prod, pr.wyroznik")
            .arg(kQuantity, functions.GetSplitJoinForMonth(), functions.GetContractUpToMonthWhere(),
                 functions.GetSettledInMonthWhere()));
    // Takes strictly earlier months. With 5 in March and 12 in January and February, the first
    // query gives 5, this one 12, and narastajaco becomes 17. The month is written in as digits
    // because the final statement is built without parameters.
    const QString toMonth = functions.GetPositionsSource(
        QString("SELECT pr.kod_prod, pr.wyroznik, sum(%1) AS liczba FROM ps_rozliczenia pr %2 WHERE true %3%4"
                " AND COALESCE(rr.miesiac_rozl, pr.miesiac_rozl) < %5 GROUP BY pr.kod_prod, pr.wyroznik")
            .arg(kQuantity, functions.GetSplitJoinUpToMonth(), functions.GetContractUpToMonthWhere(),
                 functions.GetSettledUpToMonthWhere(), QString::number(functions.Month())));
    // The month's products lead, so one settled only earlier gets no row, and one new this month
    // adds 0. GROUP BY gathers null distinguishers into one group, and a plain = would fail to
    // join those groups and lose their earlier quantity.
    return db::Statement(QString("SELECT m.kod_prod, m.wyroznik, sl.nazwa, m.liczba,"
                                 " m.liczba + COALESCE(b.liczba, 0) AS narastajaco"
                                 " FROM (%1) m LEFT JOIN (%2) b ON b.kod_prod = m.kod_prod"
                                 " AND b.wyroznik IS NOT DISTINCT FROM m.wyroznik"
                                 " JOIN ps_sl_prod_kontr sl ON sl.kod_prod = m.kod_prod AND sl.rok = %3"
                                 " ORDER BY m.kod_prod, m.wyroznik")
                             .arg(month, toMonth, QString::number(AppCtxGeneral().GetWorkYear())));
}

QString EntitlementSuffix(int templateId)
{
    // Without a template the query is skipped and -1 falls to the default. So does a typ_rach that
    // is not a number, since toInt then gives 0. Each answer begins with a space, ready to be
    // appended to other text.
    const int kind = templateId > 0 ? db::Scalar<Variant>(R"sql(
        SELECT typ_rach FROM ps_szablon_rach WHERE id_szablonu = :0)sql", templateId).AsString().toInt() : -1;
    switch (kind) {
    case 4:
        return " art. 2 ust. 1 pkt 3 ustawy";
    case 5:
        return " art. 12 pkt 2 ustawy";
    case 6:
        return " art. 12 pkt 3 ustawy";
    case 7:
        return " art. 12 pkt 4 ustawy";
    case 8:
        return " art. 12 pkt 6 ustawy";
    case 9:
        return " art. 12 pkt 9 ustawy";
    default:
        return " uprawnienia dodatkowego";
    }
}

} // namespace report_statements
