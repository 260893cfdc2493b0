#include "payer_export/logic/swiad/swiad_exporter.h"

#include "core/app_context.h"
#include "data/db.h"
#include "data/settings/installation.h"
#include "data/settings/setting.h"
#include "data/settings/shared_settings.h"
#include "platform/values/clock.h"

namespace {

constexpr Switch RepeatUnconfirmedByDefault{"SYSTEM.NFZExpImp\\PonowBezPotw"};
constexpr Switch OnlyClosedByDefault{"SYSTEM.NFZExpImp\\TylkoZamknWiz"};
constexpr Switch BlockWithoutCouponByDefault{"SYSTEM.NFZExpImp\\BlokujBezKuponu"};
constexpr Switch ExportWithoutPositions{"SYSTEM.NFZExpImp\\EkspBezRozliczen"};
constexpr TextSetting ResendAfterDays{"SYSTEM.WYSLIJ_PONOWNIE_PO_CZASIE"};
constexpr TextSetting MessageSchema{"SYSTEM.NFZxsd\\SWX", "SX"};
constexpr TextSetting NfzSchema{"SYSTEM.NFZxsd\\SWX_NFZ", "SX"};
constexpr TextSetting ProcedureClassification = TPF_SysAdmin_FunDod::GetProcedureClassification;

const QString kCrLf = "\r\n";

/// What every select of the episodes gives.
constexpr auto kEpisodeColumns = R"frag(
    o.id_opi, o.akt_nr_wersji, o.akt_nr_wersji_rozl, o.data_mod, o.data_wprow, o.status_eksp, o.eksp_nr_wersji,
    o.eksp_nr_wersji_rozl, o.nr_generacji, o.nr_inst_rum, o.id_swiadczenia_ps,
    CASE WHEN o.czy_aktualna THEN 0 ELSE 1 END AS czy_usunieta, o.czy_karta_upraw_hist, o.czy_karta_upraw_id,
    o.czy_gmina_teryt)frag";

} // namespace

TEksportSWIAD_base::TEksportSWIAD_base(int exportId) : TRN_Eksporty(exportId)
{
    CreateFilterArray();
}

void TEksportSWIAD_base::CreateFilterArray()
{
    TRN_Eksporty::CreateFilterArray();
    TExpFilters& filters = GetFilters();
    filters.AddWithDefault("MIESIAC", "Miesiąc", Today().month());
    filters.Add("NR_UMOWY", "Nr umowy");
    filters.AddWithDefault("EKSP_PON",
                           "Eksportuj ponownie pozycje, do których nie otrzymano jeszcze potwierdzenia",
                           RepeatUnconfirmedByDefault() ? 1 : 0);
    filters.AddWithDefault("EKSP_AUT", "Eksportuj tylko autoryzowane hospitalizacje i zamknięte wizyty",
                           OnlyClosedByDefault() ? 1 : 0);
    filters.AddWithDefault("ZABL_BEZKUP", "Zablokuj eksport zestawów świadczeń bez numeru kuponu",
                           BlockWithoutCouponByDefault() ? 1 : 0);
}

bool TEksportSWIAD_base::Execute(QString& fileName, ExportProgress progress)
{
    month = GetFilters().GetValue("MIESIAC").AsString();
    contractNumber = GetFilters().GetValue("NR_UMOWY").AsString();
    year = QString::number(AppCtxGeneral().GetWorkYear());
    firstXsdPath = NfzSchema();
    secondXsdPath = MessageSchema();
    return RunExport(fileName, std::move(progress));
}

bool TEksportSWIAD_base::CanExport(const ExportProgress& progress)
{
    if (AppCtxGeneral().GetWorkYear() < 2011)
        return true;
    if (progress)
        progress(ProgressKind::Information, R"(Od 2011 roku eksport można wykonać tylko w wersji "5;2.0" i wyższej)", 0);
    return false;
}

QString TEksportSWIAD_base::WriteBody(const ExportParameters& parameters, int)
{
    basisNumbers_.clear();
    for (const db::Row& row : db::Rows(
             R"sql(SELECT kod, dane_dod2 FROM wart_kodowa WHERE slownik = 'SL_PODST_UBEZP' AND dane_dod2 <> '')sql"))
        basisNumbers_[row[0].AsString()] = row[1].AsString().toInt();
    procedureClassification_ = ProcedureClassification();
    authorizationKind_ = GetAuthorizationKind();
    couponForStays_ = IsStayCouponRequired();
    written_.clear();
    markedUnits_.clear();

    const bool check = parameters.size() >= 2 && !parameters[0].IsBlank();
    if (check)
        SelectForCheck(parameters);
    else
        SelectForExport();

    QString errors;
    if (episodes_.empty()) {
        Report(ProgressKind::Information, "Brak zestawów świadczeń do eksportu");
        return errors;
    }
    const int count = int(episodes_.size());
    Report(ProgressKind::Information, "Liczba zestawów świadczeń do wyeksportowania: " + QString::number(count));
    const UnitTally tally = RunUnits(count, kMaxEpisodes, errors);
    int notExported = tally.dropped;
    if (tally.limitReached) {
        Report(ProgressKind::Information,
               "Maksymalna ilość zestawów (5000) została osiągnięta, eksport został przerwany.");
        Report(ProgressKind::Information, "Aby wysłać pozostałe zestawy wykonaj ponowny eksport.");
        if (repeatUnconfirmed_)
            Report(ProgressKind::Information,
                   R"(Proszę wyłączyć opcję "Eksportuj ponownie pozycje, do których nie otrzymano jeszcze potwierdzenia".)");
        notExported = count - kMaxEpisodes;
    }
    Report(ProgressKind::Information,
           "Liczba zestawów świadczeń wyeksportowanych poprawnie: " + QString::number(tally.kept));
    Report(ProgressKind::Information,
           "Liczba zestawów świadczeń, które nie zostały wyeksportowane: " + QString::number(notExported));
    return errors;
}

void TEksportSWIAD_base::SelectForExport()
{
    positionId_ = 0;
    const int workYear = AppCtxGeneral().GetWorkYear();
    const int chosenMonth = month.toInt();
    const QString contract = contractNumber;
    repeatUnconfirmed_ = GetFilters().GetValue("EKSP_PON").AsBool();
    const bool onlyClosed = GetFilters().GetValue("EKSP_AUT").AsBool();
    const bool blockWithoutCoupon = GetFilters().GetValue("ZABL_BEZKUP").AsBool();
    bool isNumber = false;
    const int resendDays = ResendAfterDays().toInt(&isNumber);

    // Each select's period and switches are put in its text, so that the server plans every one for what it asks.
    // Named parameters, since each select uses only some: the year, the month, the contract, the days of a re-send.
    const QString changed = "(o.akt_nr_wersji > o.eksp_nr_wersji OR o.akt_nr_wersji_rozl > o.eksp_nr_wersji_rozl)";
    const QString resend = isNumber && resendDays != 0 ? R"frag( OR (o.status_eksp = 'E' AND EXISTS (
        SELECT FROM ps_eksporty e WHERE e.nr_eksportu = o.nr_generacji
           AND e.komunikat_data < current_date - :dni::integer + 1)))frag"
                                                       : QString();
    const QString live = "p.czy_eksport = '1' AND p.status_potw <> 'P' AND p.kod_jedn IS NOT NULL";

    QString first = R"frag(SELECT )frag" + QString(kEpisodeColumns) + R"frag( FROM opieka o
         WHERE o.id_opi IN (SELECT p.id_opi FROM ps_rozliczenia p WHERE )frag" + live + " AND p.umowa_rok = :rok::integer";
    if (chosenMonth != 0)
        first += " AND p.miesiac = :miesiac::integer";
    if (!contract.isEmpty())
        first += " AND p.umowa_nr = :umowa";
    if (repeatUnconfirmed_)
        first += " AND p.status_potw = 'N'";
    first += ") AND o.czy_eksport AND o.czy_aktualna AND (" + changed + resend +
             (repeatUnconfirmed_ ? " OR o.eksp_nr_wersji > 0" : "") + ")";
    if (blockWithoutCoupon)
        first += " AND (o.kupon_rum_nr IS NOT NULL OR o.r_wizyty = 'H')";
    if (onlyClosed)
        first += " AND o.czy_zamknieta";

    QString second = R"frag(SELECT )frag" + QString(kEpisodeColumns) + R"frag( FROM opieka o
         WHERE o.czy_eksport AND o.czy_aktualna AND ()frag" + changed + resend +
                     (repeatUnconfirmed_ ? " OR o.status_eksp = 'E'" : "") + ")" +
                     " AND NOT EXISTS (SELECT FROM ps_rozliczenia p WHERE p.id_opi = o.id_opi AND " + live + ")";
    if (!ExportWithoutPositions())
        second += " AND o.eksp_nr_wersji > 0";
    second += chosenMonth != 0 ? " AND coalesce(o.dt_do, o.dt_od) >= make_date(:rok::integer, :miesiac::integer, 1)"
                                 " AND coalesce(o.dt_do, o.dt_od) < make_date(:rok::integer, :miesiac::integer, 1) + interval '1 month'"
                               : " AND coalesce(o.dt_do, o.dt_od) >= make_date(:rok::integer, 1, 1)"
                                 " AND coalesce(o.dt_do, o.dt_od) < make_date(:rok::integer + 1, 1, 1)";
    if (!contract.isEmpty())
        second += " AND ((o.umowa_nr_nfz = :umowa AND o.umowa_rok_nfz = :rok::integer)"
                  " OR (o.umowa_nr_nfz IS NULL AND o.umowa_rok_nfz IS NULL))";
    if (onlyClosed)
        second += " AND o.czy_zamknieta";

    const QString third = R"frag(SELECT )frag" + QString(kEpisodeColumns) + R"frag( FROM opieka o
         WHERE o.czy_eksport AND NOT o.czy_aktualna AND o.eksp_nr_wersji > 0 AND ()frag" + changed + resend +
                          (repeatUnconfirmed_ ? " OR o.status_eksp = 'E'" : "") + R"frag()
           AND (o.data_wprow >= make_date(:rok::integer, 1, 1) AND o.data_wprow < make_date(:rok::integer + 1, 1, 1)
                OR o.data_mod >= make_date(:rok::integer, 1, 1) AND o.data_mod < make_date(:rok::integer + 1, 1, 1)))frag";

    db::Statement query(first + "\nUNION\n" + second + "\nUNION\n" + third + "\nORDER BY id_opi");
    query.params = db::Params{{"rok", workYear}, {"miesiac", chosenMonth}, {"umowa", contract}, {"dni", resendDays}};
    TakeSelection(db::Run(query));
}

void TEksportSWIAD_base::SelectForCheck(const ExportParameters& parameters)
{
    const int episode = parameters[0].AsString().toInt();
    positionId_ = parameters[1].AsString().toInt();
    QString text = R"frag(SELECT )frag" + QString(kEpisodeColumns) + R"frag( FROM opieka o WHERE o.czy_eksport)frag";
    if (episode != 0)
        text += " AND o.id_opi = :opieka::integer";
    if (positionId_ != 0)
        text += " AND EXISTS (SELECT 1 FROM ps_rozliczenia pr WHERE pr.id_opi = o.id_opi"
                " AND pr.id_rozliczenia = :pozycja::integer)";
    db::Statement query(text + " ORDER BY o.id_opi");
    query.params = db::Params{{"opieka", episode}, {"pozycja", positionId_}};
    TakeSelection(db::Run(query));
}

void TEksportSWIAD_base::TakeSelection(const db::Result& rows)
{
    const RowSet set(rows, "id_opi");
    episodes_.clear();
    episodes_.reserve(set.Count());
    for (int row = 0; row < set.Count(); ++row) {
        TOpiekaWersja episode{
            .id_opi = set.Int(row, "id_opi"),
            .akt_nr_wersji = set.Int(row, "akt_nr_wersji"),
            .akt_nr_wersji_rozl = set.Int(row, "akt_nr_wersji_rozl"),
            .data_mod = set.Text(row, "data_mod"),
            .data_wprow = set.Text(row, "data_wprow"),
            .czy_usunieta = set.Int(row, "czy_usunieta"),
            .nr_inst_rum = set.Text(row, "nr_inst_rum"),
            .id_swiadczenia_ps = set.Text(row, "id_swiadczenia_ps"),
            .czy_karta_upraw_hist = set.IsTrue(row, "czy_karta_upraw_hist"),
            .czy_karta_upraw_id = set.IsTrue(row, "czy_karta_upraw_id"),
            .czy_gmina_teryt = set.Text(row, "czy_gmina_teryt"),
            .eksp_nr_wersji = set.Int(row, "eksp_nr_wersji"),
            .eksp_nr_wersji_rozl = set.Int(row, "eksp_nr_wersji_rozl"),
            .nr_generacji = set.Text(row, "nr_generacji"),
            .status_eksp = set.Text(row, "status_eksp"),
        };
        episode.czy_nowa_wersja =
            episode.status_eksp != u"P" && episode.akt_nr_wersji == episode.eksp_nr_wersji;
        // An episode sent again always carries a new version; the bookkeeping is stored with the export mark.
        if (episode.czy_nowa_wersja && !IsNoOutput()) {
            ++episode.akt_nr_wersji;
            ++episode.akt_nr_wersji_rozl;
        }
        episodes_.push_back(std::move(episode));
    }
}

QString TEksportSWIAD_base::WriteUnit(int unit)
{
    Episode& episode = written_[unit];
    episode = Episode{.version = &episodes_[unit]};
    QString errors;
    WriteZestawSwiadczen(episode, errors);
    return errors;
}

QString TEksportSWIAD_base::UnitName(int unit) const
{
    const auto found = written_.constFind(unit);
    if (found != written_.constEnd() && !found->name.isEmpty())
        return found->name;
    return "Zestaw świadczeń: " + QString::number(episodes_[unit].id_opi);
}

void TEksportSWIAD_base::MarkUnits(const std::vector<int>& units)
{
    std::vector<int> ids, versions, settlementVersions, positions, positionGenerations, positionVersions, decisions,
        documents;
    for (const int unit : units) {
        const TOpiekaWersja& episode = episodes_[unit];
        ids.push_back(episode.id_opi);
        versions.push_back(episode.akt_nr_wersji);
        settlementVersions.push_back(episode.akt_nr_wersji_rozl);
        const Episode& written = written_[unit];
        for (const Episode::Stamp& stamp : written.stamps) {
            positions.push_back(stamp.position);
            positionGenerations.push_back(episode.akt_nr_wersji);
            positionVersions.push_back(stamp.version);
        }
        decisions.insert(decisions.end(), written.decisions.begin(), written.decisions.end());
        documents.insert(documents.end(), written.euDocuments.begin(), written.euDocuments.end());
    }
    // The version that was sent is exported; an edit made while the file was written keeps its own higher one.
    db::Execute(R"sql(
        UPDATE opieka o SET akt_nr_wersji = greatest(o.akt_nr_wersji, m.akt), eksp_nr_wersji = m.akt,
               akt_nr_wersji_rozl = greatest(o.akt_nr_wersji_rozl, m.akt_rozl), eksp_nr_wersji_rozl = m.akt_rozl,
               nr_generacji = :3, status_eksp = 'E'
          FROM unnest(:0::integer[], :1::integer[], :2::integer[]) AS m(id, akt, akt_rozl)
         WHERE o.id_opi = m.id)sql",
                ids, versions, settlementVersions, GetExportNo());
    if (!positions.empty())
        db::Execute(R"sql(
            UPDATE ps_rozliczenia r SET nr_generacji = s.generacja, status_rozl = '0', rok_rozl = NULL,
                   miesiac_rozl = NULL, nr_wersji = s.wersja
              FROM unnest(:0::integer[], :1::integer[], :2::integer[]) AS s(id, generacja, wersja)
             WHERE r.id_rozliczenia = s.id)sql",
                    positions, positionGenerations, positionVersions);
    if (!decisions.empty())
        db::Execute(R"sql(UPDATE decyzja SET status = 'E' WHERE id_dec = ANY(:0) AND status = 'A')sql", decisions);
    if (!documents.empty())
        db::Execute(R"sql(UPDATE dokument_ue SET status = 'E' WHERE id_dok_ue = ANY(:0) AND status = 'A')sql",
                    documents);
    markedUnits_.insert(markedUnits_.end(), units.begin(), units.end());
    // The marks of a batch whose transaction fails must not be undone later.
    db::OnRollback([this, count = units.size()] { markedUnits_.resize(markedUnits_.size() - count); });
}

void TEksportSWIAD_base::UndoMarks()
{
    std::vector<int> ids, versions, exported, settlementVersions, settlementExported, positions, positionVersions,
        statusesBack;
    QStringList generations, statuses, positionGenerations, settled, years, months;
    for (const int unit : markedUnits_) {
        const TOpiekaWersja& episode = episodes_[unit];
        ids.push_back(episode.id_opi);
        versions.push_back(episode.akt_nr_wersji - (episode.czy_nowa_wersja ? 1 : 0));
        settlementVersions.push_back(episode.akt_nr_wersji_rozl - (episode.czy_nowa_wersja ? 1 : 0));
        exported.push_back(episode.eksp_nr_wersji);
        settlementExported.push_back(episode.eksp_nr_wersji_rozl);
        generations << episode.nr_generacji;
        statuses << episode.status_eksp;
        const Episode& written = written_[unit];
        for (const Episode::Stamp& stamp : written.stamps) {
            positions.push_back(stamp.position);
            positionVersions.push_back(stamp.oldVersion);
            positionGenerations << stamp.generation;
            settled << stamp.settled;
            years << stamp.year;
            months << stamp.month;
        }
        statusesBack.insert(statusesBack.end(), written.decisions.begin(), written.decisions.end());
    }
    std::vector<int> documents;
    for (const int unit : markedUnits_)
        documents.insert(documents.end(), written_[unit].euDocuments.begin(), written_[unit].euDocuments.end());
    db::InTransaction([&] {
        db::Execute(R"sql(
            UPDATE opieka o SET akt_nr_wersji = m.akt, eksp_nr_wersji = m.eksp, akt_nr_wersji_rozl = m.akt_rozl,
                   eksp_nr_wersji_rozl = m.eksp_rozl, nr_generacji = nullif(m.generacja, '')::integer,
                   status_eksp = nullif(m.status, '')
              FROM unnest(:0::integer[], :1::integer[], :2::integer[], :3::integer[], :4::integer[], :5::text[],
                          :6::text[]) AS m(id, akt, eksp, akt_rozl, eksp_rozl, generacja, status)
             WHERE o.id_opi = m.id AND o.nr_generacji = :7)sql",
                    ids, versions, exported, settlementVersions, settlementExported, generations, statuses,
                    GetExportNo());
        db::Execute(R"sql(
            UPDATE ps_rozliczenia r SET nr_generacji = nullif(s.generacja, '')::integer, status_rozl = s.status,
                   rok_rozl = nullif(s.rok, '')::integer, miesiac_rozl = nullif(s.miesiac, '')::integer,
                   nr_wersji = s.wersja
              FROM unnest(:0::integer[], :1::integer[], :2::text[], :3::text[], :4::text[], :5::text[])
                   AS s(id, wersja, generacja, status, rok, miesiac)
             WHERE r.id_rozliczenia = s.id)sql",
                    positions, positionVersions, positionGenerations, settled, years, months);
        db::Execute(R"sql(UPDATE decyzja SET status = 'A' WHERE id_dec = ANY(:0) AND status = 'E')sql", statusesBack);
        db::Execute(R"sql(UPDATE dokument_ue SET status = 'A' WHERE id_dok_ue = ANY(:0) AND status = 'E')sql",
                    documents);
    });
    markedUnits_.clear();
}
