/*
 * Finds the grouper version that applies and reads the exclusion rules stored for it.
 * ChooseVersion serves the callers that need the whole version row, while the exclusion look-ups
 * go through ExclusionVersion, which needs only the id. Both exclusion functions read the SPEC_JOS
 * rows of jgp_pp_ogr_slow, where the NULL or filled columns decide how far a rule reaches.
 */
#include "grouper/logic/versions.h"

#include "data/db.h"

namespace {

// Text that is not entirely a whole number gives 0: " 5 " is 5, but "5a" is 0.
int WholeNumber(const Variant& value)
{
    bool ok = false;
    const int number = value.AsString().trimmed().toInt(&ok);
    return ok ? number : 0;
}

/// The version of the exclusion look-ups: by name in the database's order, or the SZP version of the date.
int ExclusionVersion(const QString& name, QDate date)
{
    // A given name settles the matter: when it is unknown the result is -1 and the date is not
    // tried.
    if (!name.isEmpty()) {
        const auto row = db::FirstRow(R"sql(SELECT id_gruper FROM jgp_gruper_wersja WHERE wersja = :0)sql", name);
        return row ? (*row)[0].AsInt() : -1;
    }
    if (!date.isValid())
        return -1;
    const auto version = TJGPAnalizaXML::ChooseVersion({}, date, "SZP");
    return version ? version->id : -1;
}

} // namespace

// A name takes precedence and makes `type` and `date` irrelevant; with neither a name nor a valid
// date there is no version. By date, a version applies until a newer one of its type starts: with
// starts on 1 January and 1 July, 30 June still gets the January one. Equal start dates are
// settled by the higher id.
std::optional<TJGPAnalizaXML::GrouperVersion> TJGPAnalizaXML::ChooseVersion(const QString& name, QDate date,
                                                                            const QString& type)
{
    std::optional<db::Row> row;
    if (!name.isEmpty())
        row = db::FirstRow(R"sql(
            SELECT id_gruper, wersja, wersja_alg FROM jgp_gruper_wersja WHERE wersja = :0
             ORDER BY data_od DESC NULLS LAST, id_gruper DESC LIMIT 1)sql",
                           name);
    else if (date.isValid())
        row = db::FirstRow(R"sql(
            SELECT id_gruper, wersja, wersja_alg FROM jgp_gruper_wersja WHERE typ_grupera = :0 AND data_od <= :1
             ORDER BY data_od DESC, id_gruper DESC LIMIT 1)sql",
                           type, date);
    if (!row)
        return std::nullopt;
    // The columns are read by position, so both SELECT lists above must keep the order id, name,
    // algorithm.
    return GrouperVersion{.id = (*row)[0].AsInt(), .name = (*row)[1].AsString(), .algorithm = WholeNumber((*row)[2])};
}

bool TJGPAnalizaXML::StayNotExcluded(QDate date, const QString& specialty, const QString& service,
                                     const QString& version)
{
    const int id = ExclusionVersion(version, date);
    // A row with neither a service nor a diagnosis shuts out the whole specialty, so the service
    // need not be looked at.
    if (db::Exists(R"sql(
            SELECT 1 FROM jgp_pp_ogr_slow WHERE id_gruper = :0 AND rodzaj = 'SPEC_JOS' AND kod = :1
               AND kod_ogr IS NULL AND ogr_dod IS NULL)sql",
                   id, specialty))
        return false;
    // Here the rule names the service, so other services of the specialty stay in. Rows with a
    // filled `ogr_dod` concern single diagnoses and are left to ExclusionDiagnoses.
    return service.isEmpty() || !db::Exists(R"sql(
            SELECT 1 FROM jgp_pp_ogr_slow WHERE id_gruper = :0 AND rodzaj = 'SPEC_JOS' AND kod = :1
               AND kod_ogr = :2 AND ogr_dod IS NULL)sql",
                                            id, specialty, service);
}

QString TJGPAnalizaXML::ExclusionDiagnoses(const QString& specialty, const QString& version, QDate date,
                                           const QString& service)
{
    const int id = ExclusionVersion(version, date);
    // The leading mark and the one after each code enclose every code on both sides, so a search
    // for "^A01^" does not hit "^A010^".
    QString text = "^";
    for (const QString& diagnosis : db::Column<QString>(R"sql(
            SELECT ogr_dod FROM jgp_pp_ogr_slow WHERE id_gruper = :0 AND rodzaj = 'SPEC_JOS' AND kod = :1
               AND kod_ogr IS NULL AND ogr_dod IS NOT NULL)sql",
                                                         id, specialty))
        text += diagnosis + "^";
    // The service's own diagnoses are a fallback, read only when the specialty as a whole has
    // none; the two lists are never merged.
    if (text == "^" && !service.isEmpty())
        for (const QString& diagnosis : db::Column<QString>(R"sql(
                SELECT ogr_dod FROM jgp_pp_ogr_slow WHERE id_gruper = :0 AND rodzaj = 'SPEC_JOS' AND kod = :1
                   AND kod_ogr = :2 AND ogr_dod IS NOT NULL)sql",
                                                             id, specialty, service))
            text += diagnosis + "^";
    return text;
}
