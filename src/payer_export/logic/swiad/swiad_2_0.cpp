// SWIAD 5;2.0, the first version for contracts of the new settlement model: it sends only their new positions, never
// a correction, a deleted position that the payer had received as an empty correction, and the procedures recorded
// for the visit at another one too. The archive keeps each position in the version that was sent.
#include "core/app_context.h"
#include "payer_export/logic/swiad/swiad_versions.h"

namespace {

ExportFormat Describe520()
{
    ExportFormat format = TEksportSWIAD_5_1_5::Description().Replacing(
        {TEksportSWIAD_base::PositionsRead(R"frag(
           AND (pr.czy_eksport = '1' OR pr.czy_usuniete = '1') AND (pr.kod_prod IS NOT NULL OR pr.kod_proc IS NULL)
           AND pr.miesiac IS NOT NULL AND pr.status_potw = 'N' AND (pr.czy_usuniete = '0' OR pr.data_odb IS NOT NULL))frag"),
         // A procedure dated outside its visit counts on the visit's first day.
         {"procedury", R"sql(
        SELECT coalesce(p.id_opi_zew, p.id_opi) AS id_opi, p.klasyf_proc, p.id_proc, p.kod_proc, p.krotnosc,
               CASE WHEN coalesce(p.dt_zakoncz, p.dt_wykon) BETWEEN o.dt_od AND o.dt_do
                    THEN coalesce(p.dt_zakoncz, p.dt_wykon) ELSE o.dt_od END::date AS data
          FROM procedury p JOIN opieka o ON o.id_opi = coalesce(p.id_opi_zew, p.id_opi)
         WHERE coalesce(p.id_opi_zew, p.id_opi) = ANY(:0)
         ORDER BY 1, p.id_proc)sql",
          "id_opi"}},
        {{"nfz:pozycja-kor", {}, "nfz:pozycja-kor-pusta"}});
    format.version = "5";
    format.subVersion = "2.0";
    // Each version of a position that the payer was sent is kept as it was sent.
    format.marks.push_back({.name = "ps_rozliczenia_arch",
                            .table = "ps_rozliczenia_arch",
                            .key = "id_rozliczenia",
                            .columns = {{"nr_wersji", ""}},
                            .copyOf = "ps_rozliczenia"});
    return format;
}

} // namespace

const ExportFormat& TEksportSWIAD_5_2_0::Description()
{
    static const ExportFormat format = Describe520();
    return format;
}

TEksportSWIAD_5_2_0::TEksportSWIAD_5_2_0(int exportId, const ExportFormat& format)
    : TEksportSWIAD_5_1_5(exportId, format)
{
}

bool TEksportSWIAD_5_2_0::CanExport(const ExportProgress& progress)
{
    if (AppCtxGeneral().GetWorkYear() < 2011 && progress)
        progress(ProgressKind::Information,
                 "Eksport w wersji " + GetVersion() + ";" + GetSubVersion() +
                     " spowoduje wysyłkę TYLKO świadczeń dla umów z nowym modelem rozliczeń.",
                 0);
    return true;
}

bool TEksportSWIAD_5_2_0::SkipPosition(const RowRef& position, QString&) const
{
    return position["model_rozl"] != u"1" || position["status_potw"] != u"N" || !position["id_rozl_kor"].isEmpty();
}

void TEksportSWIAD_5_2_0::WritePozycjaRozl(Episode& episode, const RowRef& position, QString& errors)
{
    Mark("ps_rozliczenia_arch", position.Int("id_rozliczenia"));
    if (position["czy_usuniete"] != u"1") {
        TEksportSWIAD_5_1_5::WritePozycjaRozl(episode, position, errors);
        return;
    }
    // What the payer has of a deleted position is taken back by an empty correction, without checks.
    if (!IsCheckOnly())
        Mark("ps_rozliczenia_usuniete", position.Int("id_rozliczenia"), {QString::number(episode.version)});
    const QString installation = position["nr_inst_rum"] != InstallationId() ? position["nr_inst_rum"] : QString();
    if (Tags().Start(Element("nfz:pozycja-rozl"), {installation, position["id_rozliczenia_ps"], position["nr_wersji"]},
                     errors)) {
        Tags().Write(Element("nfz:pozycja-kor-pusta"), {}, errors);
        Tags().End(Element("nfz:pozycja-rozl"));
    }
}
