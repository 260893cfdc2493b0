/*
 * Selects the care episodes that are due for export and writes them one at a time, keeping the
 * state that the run needs. SelectUnits has to come first: it reads the dictionaries and settings
 * that the writing relies on and chooses between the select of a full export and that of a check.
 * WriteUnit then works out the version numbers, has the episode written and marks it with those
 * numbers. The name composed during the writing is kept per unit, so that error reports can use it
 * afterwards. Rows gives the writing methods the batch rows that belong to their episode.
 */
#include "payer_export/logic/swiad/swiad_exporter.h"

#include "core/app_context.h"
#include "data/db.h"
#include "data/settings/installation.h"
#include "data/settings/setting.h"
#include "data/settings/shared_settings.h"

namespace {

constexpr Switch ExportWithoutPositions{"SYSTEM.NFZExpImp\\EkspBezRozliczen"};
constexpr TextSetting ResendAfterDays{"SYSTEM.WYSLIJ_PONOWNIE_PO_CZASIE"};
constexpr TextSetting ProcedureClassification = TPF_SysAdmin_FunDod::GetProcedureClassification;

/// What every select of the episodes gives, from the visit `o` and its export record `w`.
constexpr auto kEpisodeColumns = R"frag(
    o.id_opi, w.akt_nr_wersji, w.akt_nr_wersji_rozl, o.data_mod, o.data_wprow, w.status_eksp, w.eksp_nr_wersji,
    w.eksp_nr_wersji_rozl, w.nr_generacji, o.nr_inst_rum, o.id_swiadczenia_ps,
    CASE WHEN o.czy_aktualna THEN 0 ELSE 1 END AS czy_usunieta, o.czy_karta_upraw_hist, o.czy_karta_upraw_id,
    o.czy_gmina_teryt)frag";

} // namespace

TEksportSWIAD_base::TEksportSWIAD_base(int exportId, const ExportFormat& format) : TRN_Eksporty(format, exportId) {}

// Allows work years up to 2010 and refuses from 2011 on. The reason is told only if a progress
// callback was given; the result is the same without it.
bool TEksportSWIAD_base::CanExport(const ExportProgress& progress)
{
    if (AppCtxGeneral().GetWorkYear() < 2011)
        return true;
    if (progress)
        progress(ProgressKind::Information, R"(Od 2011 roku eksport można wykonać tylko w wersji "5;2.0" i wyższej)",
                 0);
    return false;
}

// Clears what the previous run left and reads the settings anew, so changes in them take effect
// with the next run. Two parameters with a first one that is not blank mean a check of a chosen
// episode or position; anything else means a full export.
std::optional<db::Statement> TEksportSWIAD_base::SelectUnits(const ExportParameters& parameters)
{
    basisNumbers_.clear();
    for (const db::Row& row : db::Rows(
             R"sql(SELECT kod, dane_dod2 FROM wart_kodowa WHERE slownik = 'SL_PODST_UBEZP' AND dane_dod2 <> '')sql"))
        basisNumbers_[row[0].AsString()] = row[1].AsString().toInt();
    procedureClassification_ = ProcedureClassification();
    authorizationKind_ = GetAuthorizationKind();
    couponForStays_ = IsStayCouponRequired();
    names_.clear();
    const bool check = parameters.size() >= 2 && !parameters[0].IsBlank();
    return check ? SelectForCheck(parameters) : SelectForExport();
}

db::Params TEksportSWIAD_base::ReadParameters() const
{
    return {{"wycofane", Variant(rules.deletedOnceTold)}};
}

void TEksportSWIAD_base::ReportTally(const UnitTally& tally)
{
    if (tally.selected == 0)
        return;
    int notExported = tally.dropped;
    // At the limit the count of episodes not exported is worked out again from the limit: with
    // 5200 selected and a limit of 5000 it is 200.
    if (tally.limitReached) {
        Report(ProgressKind::Information,
               "Maksymalna ilość zestawów (5000) została osiągnięta, eksport został przerwany.");
        Report(ProgressKind::Information, "Aby wysłać pozostałe zestawy wykonaj ponowny eksport.");
        if (repeatUnconfirmed_)
            Report(
                ProgressKind::Information,
                R"(Proszę wyłączyć opcję "Eksportuj ponownie pozycje, do których nie otrzymano jeszcze potwierdzenia".)");
        notExported = tally.selected - kMaxEpisodes;
    }
    // What the limit left for the next run counts as not exported.
    TRN_Eksporty::ReportTally({.selected = tally.selected, .kept = tally.kept, .dropped = notExported});
}

// Joins three selects: visits with exportable positions in the chosen period, visits without any
// such position, chosen by their own dates, and deleted visits that were exported before. The
// first two cannot overlap, since the second excludes every visit with an exportable position, of
// whatever period.
db::Statement TEksportSWIAD_base::SelectForExport()
{
    // A full export is not tied to one position, so the one left by an earlier check has to be
    // cleared.
    positionId_ = 0;
    const int workYear = AppCtxGeneral().GetWorkYear();
    const int chosenMonth = month.toInt();
    const QString contract = contractNumber;
    repeatUnconfirmed_ = GetFilters().GetValue("EKSP_PON").AsBool();
    const bool onlyClosed = GetFilters().GetValue("EKSP_AUT").AsBool();
    const bool blockWithoutCoupon = GetFilters().GetValue("ZABL_BEZKUP").AsBool();
    bool isNumber = false;
    // A setting that is not a number, or is 0, switches off the sending again after a delay.
    const int resendDays = ResendAfterDays().toInt(&isNumber);

    // Each select's period and switches are put in its text, so that the server plans every one for what it asks.
    // Named parameters, since each select uses only some: the year, the month, the contract, the days of a re-send.
    const QString changed = "(w.akt_nr_wersji > w.eksp_nr_wersji OR w.akt_nr_wersji_rozl > w.eksp_nr_wersji_rozl)";
    // Due again when the export was answered long enough ago: with 30 days the message must be
    // dated before today minus 29, that is at least 30 days back.
    const QString resend = isNumber && resendDays != 0 ? R"frag( OR (w.status_eksp = 'E' AND EXISTS (
        SELECT FROM ps_eksporty e WHERE e.nr_eksportu = w.nr_generacji
           AND e.komunikat_data < current_date - :dni::integer + 1)))frag"
                                                       : QString();
    const QString live = "p.czy_eksport = '1' AND p.status_potw <> 'P' AND p.kod_jedn IS NOT NULL";

    QString first = R"frag(SELECT )frag" + QString(kEpisodeColumns) +
                    R"frag( FROM opieka o JOIN opieka_eksport w USING (id_opi)
         WHERE o.id_opi IN (SELECT p.id_opi FROM ps_rozliczenia p WHERE )frag" +
                    live + " AND p.umowa_rok = :rok::integer";
    if (chosenMonth != 0)
        first += " AND p.miesiac = :miesiac::integer";
    if (!contract.isEmpty())
        first += " AND p.umowa_nr = :umowa";
    // The option works in two places: it narrows the positions to status "N" here, and below it
    // also lets in visits that were exported before and have not changed since.
    if (repeatUnconfirmed_)
        first += " AND p.status_potw = 'N'";
    first += ") AND o.czy_eksport AND o.czy_aktualna AND (" + changed + resend +
             (repeatUnconfirmed_ ? " OR w.eksp_nr_wersji > 0" : "") + ")";
    // Stays are let through without a coupon.
    if (blockWithoutCoupon)
        first += " AND (o.kupon_rum_nr IS NOT NULL OR o.r_wizyty = 'H')";
    if (onlyClosed)
        first += " AND o.czy_zamknieta";

    QString second = R"frag(SELECT )frag" + QString(kEpisodeColumns) +
                     R"frag( FROM opieka o JOIN opieka_eksport w USING (id_opi)
         WHERE o.czy_eksport AND o.czy_aktualna AND ()frag" +
                     changed + resend + (repeatUnconfirmed_ ? " OR w.status_eksp = 'E'" : "") + ")" +
                     " AND NOT EXISTS (SELECT FROM ps_rozliczenia p WHERE p.id_opi = o.id_opi AND " + live + ")";
    // With the setting off, a visit without positions is taken only if it was exported before, so
    // that its change can still be told.
    if (!ExportWithoutPositions())
        second += " AND w.eksp_nr_wersji > 0";
    // The end of the visit, else its start, in the period; the changed visits are found by their export records'
    // index of those due.
    const QString from =
        chosenMonth != 0 ? "make_date(:rok::integer, :miesiac::integer, 1)" : "make_date(:rok::integer, 1, 1)";
    // The end is the first day after the period and is itself excluded. For December 2010 the
    // period runs from 2010-12-01 to before 2011-01-01.
    const QString to = chosenMonth != 0 ? from + " + interval '1 month'" : "make_date(:rok::integer + 1, 1, 1)";
    second += QString(" AND (o.dt_do >= %1 AND o.dt_do < %2 OR o.dt_do IS NULL AND o.dt_od >= %1 AND o.dt_od < %2)")
                  .arg(from, to);
    // A visit with no contract of its own passes too, since it cannot be assigned to another one.
    if (!contract.isEmpty())
        second += " AND ((o.umowa_nr_nfz = :umowa AND o.umowa_rok_nfz = :rok::integer)"
                  " OR (o.umowa_nr_nfz IS NULL AND o.umowa_rok_nfz IS NULL))";
    if (onlyClosed)
        second += " AND o.czy_zamknieta";

    // A deletion matters only if the visit was exported before. It is matched by the year of its
    // entry or change; the month, the contract and the filter of closed visits do not narrow it.
    const QString third = R"frag(SELECT )frag" + QString(kEpisodeColumns) +
                          R"frag( FROM opieka o JOIN opieka_eksport w USING (id_opi)
         WHERE o.czy_eksport AND NOT o.czy_aktualna AND w.eksp_nr_wersji > 0 AND ()frag" +
                          changed + resend + (repeatUnconfirmed_ ? " OR w.status_eksp = 'E'" : "") + R"frag()
           AND (o.data_wprow >= make_date(:rok::integer, 1, 1) AND o.data_wprow < make_date(:rok::integer + 1, 1, 1)
                OR o.data_mod >= make_date(:rok::integer, 1, 1) AND o.data_mod < make_date(:rok::integer + 1, 1, 1)))frag";

    db::Statement query(first + "\nUNION\n" + second + "\nUNION\n" + third + "\nORDER BY id_opi");
    query.params = db::Params{{"rok", workYear}, {"miesiac", chosenMonth}, {"umowa", contract}, {"dni", resendDays}};
    return query;
}

// Does not ask whether the episode is due, so one that has not changed can be checked as well. An
// id of 0, which is also what a text that is not a number gives, adds no condition.
db::Statement TEksportSWIAD_base::SelectForCheck(const ExportParameters& parameters)
{
    const int episode = parameters[0].AsString().toInt();
    positionId_ = parameters[1].AsString().toInt();
    QString text = R"frag(SELECT )frag" + QString(kEpisodeColumns) +
                   R"frag( FROM opieka o JOIN opieka_eksport w USING (id_opi) WHERE o.czy_eksport)frag";
    if (episode != 0)
        text += " AND o.id_opi = :opieka::integer";
    if (positionId_ != 0)
        text += " AND EXISTS (SELECT 1 FROM ps_rozliczenia pr WHERE pr.id_opi = o.id_opi"
                " AND pr.id_rozliczenia = :pozycja::integer)";
    db::Statement query(text + " ORDER BY o.id_opi");
    query.params = db::Params{{"opieka", episode}, {"pozycja", positionId_}};
    return query;
}

QString TEksportSWIAD_base::WriteUnit(int unit)
{
    const RowRef selected = UnitRow(unit);
    Episode episode{.unit = unit, .id = UnitKey(unit), .selected = selected};
    // The current version has already been sent, so sending it again needs a higher one. With 3
    // current and 3 exported the episode goes out as 4; with 4 current and 3 exported it stays 4.
    // Status "P" is never raised.
    episode.newVersion =
        selected["status_eksp"] != u"P" && selected.Int("akt_nr_wersji") == selected.Int("eksp_nr_wersji");
    // An episode sent again always carries a new version; the bookkeeping is stored with the export mark.
    const int raised = episode.newVersion && !IsCheckOnly() ? 1 : 0;
    episode.version = selected.Int("akt_nr_wersji") + raised;
    episode.settlementVersion = selected.Int("akt_nr_wersji_rozl") + raised;
    QString errors;
    WriteZestawSwiadczen(episode, errors);
    // Taken after the writing, because the name is composed there.
    names_[unit] = episode.name;
    Mark("opieka", episode.id, {QString::number(episode.version), QString::number(episode.settlementVersion)});
    return errors;
}

// The fallback serves units that have not been written yet and those whose data could not be read.
QString TEksportSWIAD_base::UnitName(int unit) const
{
    if (const QString name = names_.value(unit); !name.isEmpty())
        return name;
    return "Zestaw świadczeń: " + QString::number(UnitKey(unit));
}

QString TEksportSWIAD_base::UnitErrors(int unit, const QString& errors) const
{
    return UnitName(unit) + kCrLf + errors + " ";
}

// Gives the rows of one read that belong to the episode's unit, in the order of RowsOf. A unit
// without rows gives an empty vector, so callers that take front() have to test for that first.
std::vector<RowRef> TEksportSWIAD_base::Rows(const char* read, const Episode& episode) const
{
    std::vector<RowRef> rows;
    for (const int row : RowsOf(read, episode.unit))
        rows.emplace_back(Batch(read), row);
    return rows;
}
