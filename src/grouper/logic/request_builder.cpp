/*
 * Turns visits and stays from the database into grouper requests, runs the grouping and looks up
 * tariffs for product units. A grouping sets the message context, fills in the visit's export
 * identifiers, builds the request XML, hands it to GroupRequest and translates the set's state
 * flags into a JgpPhase. BuildRequest reads that shared context, so the context has to be filled
 * before a request is built. A visit with a hospitalizacja row gets a stay element; another one
 * carries just its patient and service. The tariff functions stand apart from this path and let
 * errors propagate, whereas a grouping turns exceptions into a failed result.
 */
#include "grouper/logic/request_builder.h"

#include "data/db.h"
#include "data/settings/setting.h"
#include "grouper/logic/context.h"
#include "grouper/logic/grouping_run.h"
#include "platform/xml/xml_reader.h"
#include "platform/values/error.h"

bool TJGPHalvent::IsJgpProduct(const QString& productUnit)
{
    // An empty code answers false without a query. The catalogue name is compared in lower case,
    // so '1A' matches too, while the product code must match exactly.
    return !productUnit.isEmpty() && db::Exists(R"sql(
        SELECT 1 FROM jgp_pp_katalog WHERE kod_produktu = :0 AND lower(katalog) IN ('1a', '1r', '1s') LIMIT 1)sql",
                                                productUnit);
}

// Takes the dates and modes from the database and leaves the tariff itself to HospitalTariff.
// Columns are read by position, so the SELECT list and the indexes in the call must change
// together: 0 and 1 are the dates, 2 and 3 the modes.
JgpTariff TJGPHalvent::ComputeHospitalTariff(int stayId, const QString& productUnit, const QString& version)
{
    const auto stay = db::FirstRow(R"sql(
        SELECT o.dt_od, o.dt_do, h.tryb_hosp, h.tryb_wypisu
          FROM opieka o LEFT JOIN hospitalizacja h ON h.id_opi = o.id_opi WHERE o.id_opi = :0)sql",
                                   stayId);
    // The LEFT JOIN also gives a row for a visit without a hospitalizacja record, with both modes
    // null; the error is raised when the opieka row itself is absent.
    if (!stay)
        throw Error("Nie znaleziono hospitalizacji.");
    return TJGPAnalizaXML::HospitalTariff(productUnit, (*stay)[2].AsString(), (*stay)[3].AsString(),
                                          (*stay)[0].AsDate(), (*stay)[1].AsDate(), 0, version);
}

// The tariff follows from the product, the end date and the version; the cell and the start date
// have no effect on it.
JgpTariff TJGPHalvent::ComputeOutpatientTariff(const QString& cellPayerCode, const QString& productUnit, QDate from,
                                               QDate to, const QString& version)
{
    Q_UNUSED(cellPayerCode);
    Q_UNUSED(from);
    return TJGPAnalizaXML::OutpatientTariff(productUnit, to, version);
}

// Unlike in the outpatient tariff, the start date counts here, as both dates are passed on. The
// cell code has no effect.
JgpTariff TJGPHalvent::ComputeRehabilitationTariff(const QString& cellPayerCode, const QString& productUnit,
                                                   QDate from, QDate to, const QString& version)
{
    Q_UNUSED(cellPayerCode);
    return TJGPAnalizaXML::RehabilitationTariff(productUnit, 0, from, to, version);
}

namespace {

/// The message header that the builder's requests carry: the version of the JGP export and fixed identifiers.
void PrepareContext()
{
    // ReadMessageHeader takes XML text, so the header is built as a tree and then written out.
    // BuildRequest later copies IdOdb, IdNad and IdInstNad from the context.
    const XmlElement header{
        .name = "konfiguracja",
        .children = {{.name = "komunikat",
                      .attributes = {{"wersja-jgp", ReadSetting("SYSTEM.NFZEXPIMP\\WERSJAEKSPJGP")},
                                     {"id-odb", "00"},
                                     {"id-inst-odb", "1"},
                                     {"id-nad", "1"},
                                     {"id-inst-nad", "1"}}}}};
    TJGPAnalizaXML::ReadMessageHeader(WriteXml(header));
}

// A null date gives an empty string, which Present drops, so the attribute is missing rather than
// blank. 5 March 2024, 8:30 becomes 2024-03-05T08:30:00.
QString XmlDate(const Variant& value)
{
    return value.HasValue() ? value.AsDateTime().toString("yyyy-MM-ddTHH:mm:ss") : QString();
}

/// Attributes with a value; the absent ones are left out.
std::vector<std::pair<QString, QString>> Present(std::initializer_list<std::pair<QString, QString>> attributes)
{
    // Absent means empty text, so a value of "0" stays. The given order is kept.
    std::vector<std::pair<QString, QString>> present;
    for (const auto& attribute : attributes)
        if (!attribute.second.isEmpty())
            present.push_back(attribute);
    return present;
}

// Builds the hospitalizacja element, admission first and discharge second. LoadStay and
// GeneratePhase0 look for these same element and attribute names, so a rename here must be made
// there too.
XmlElement Stay(const db::Row& visit, const QString& mainReason, const QStringList& secondary)
{
    XmlElement admission{.name = "przyjecie",
                         .attributes = Present({{"tryb", visit["tryb_przyj_skier"].AsString()},
                                                {"data", XmlDate(visit["dt_od"])}})};
    // One filled field out of the five is enough to write reh-stac. The dysfunkcje rows are read
    // inside this branch, so a stay with none of the five sends no dysfunctions.
    if (visit["reh_uplyw_czas"].HasValue() || visit["reh_barthel_adl"].HasValue() || visit["reh_asia"].HasValue() ||
        visit["reh_gmfcs"].HasValue() || visit["reh_przyj_wypis"].HasValue()) {
        XmlElement rehabilitation{.name = "reh-stac",
                                  .attributes = Present({{"uplyw-czas", visit["reh_uplyw_czas"].AsString()},
                                                         {"przyj-wypis", visit["reh_przyj_wypis"].AsString()}})};
        rehabilitation.children.push_back({.name = "ocena",
                                           .attributes = Present({{"barthel-adl", visit["reh_barthel_adl"].AsString()},
                                                                  {"asia", visit["reh_asia"].AsString()},
                                                                  {"gmfcs", visit["reh_gmfcs"].AsString()}})});
        XmlElement adults{.name = "ocena-pb"}, children{.name = "ocena-dzieci"};
        for (const db::Row& dysfunction : db::Rows(R"sql(
                SELECT rodzaj, typ_oceny, stopien FROM dysfunkcje WHERE id_opi = :0 ORDER BY typ_oceny, rodzaj)sql",
                                                   visit["id_opi"]))
            (dysfunction["typ_oceny"] == "D" ? children : adults)
                .children.push_back({.name = "dysfunkcja",
                                     .attributes = {{"rodzaj", dysfunction["rodzaj"].AsString()},
                                                    {"stopien", dysfunction["stopien"].AsString()}}});
        // An assessment without dysfunctions is left out, while the ocena element above is written
        // even when it has no attributes. push_back copies, so both lists must be complete by now.
        for (XmlElement* assessment : {&adults, &children})
            if (!assessment->children.empty())
                rehabilitation.children.push_back(*assessment);
        admission.children.push_back(rehabilitation);
    }
    XmlElement discharge{.name = "wypis",
                         .attributes = Present({{"tryb", visit["tryb_wypisu"].AsString()},
                                                {"data", XmlDate(visit["dt_do"])},
                                                {"przyczyna-glowna", mainReason}})};
    // All secondary reasons are written in query order, but LoadStay takes no more than the first
    // five children of the discharge.
    for (const QString& reason : secondary)
        discharge.children.push_back({.name = "przyczyny-wsp", .attributes = {{"przyczyna-wsp", reason}}});
    return {.name = "hospitalizacja",
            .attributes = Present({{"tryb", visit["tryb_hosp"].AsString()}}),
            .children = {admission, discharge}};
}

} // namespace

// Reads the visit with its patient and stay in one query, the diagnoses, procedures and passes in
// further ones, and assembles a set with a single service. The set and the service both carry the
// visit's id. The patient is joined with an inner join, so a visit without one is reported as not
// found.
QString TJGPHalvent::BuildRequest(int visitId)
{
    // The subquery takes the newest year of codes that is not later than the year the visit began:
    // with rows for 2021 and 2024, a visit from 2022 gets the 2021 code. The pobyt column decides
    // below whether a stay element is written.
    const auto found = db::FirstRow(R"sql(
        SELECT o.id_opi, o.dt_od, o.dt_do, o.tryb_przyj_skier, o.kod_swiadcz, h.id_opi IS NOT NULL AS pobyt,
               h.tryb_hosp, h.tryb_wypisu, h.reh_uplyw_czas, h.reh_przyj_wypis, h.reh_barthel_adl, h.reh_asia,
               h.reh_gmfcs, p.plec, p.data_ur, p.imiona, p.nazwisko, p.pesel,
               (SELECT k.kod_res_8 FROM jos_kody_nfz k
                 WHERE k.idk_jos = o.idk_jos AND k.rok <= extract(year FROM o.dt_od)
                 ORDER BY k.rok DESC, k.miesiac_od DESC LIMIT 1) AS kod_res_8
          FROM opieka o JOIN pacjent p ON p.id_pac = o.id_pac LEFT JOIN hospitalizacja h ON h.id_opi = o.id_opi
         WHERE o.id_opi = :0)sql",
                                    visitId);
    if (!found)
        throw Error("Nie znaleziono wizyty.");
    const db::Row& visit = *found;
    QString mainReason;
    QStringList secondary;
    for (const db::Row& diagnosis : db::Rows(R"sql(
            SELECT kod_ch, znacz_chor FROM chor_rozp WHERE id_opi = :0 AND id_elecz = 'ROKON' AND klasyf_ch = 'ICD10'
             ORDER BY znacz_chor = 'ZAS' DESC, ctid)sql",
                                             visitId)) {
        // The first ZAS diagnosis becomes the main reason and the rest are secondary, further ZAS
        // rows included. ZAS I10, ZAS E11 and a non-ZAS J45 give I10 as main, then E11 and J45.
        if (diagnosis["znacz_chor"] == "ZAS" && mainReason.isEmpty())
            mainReason = diagnosis["kod_ch"].AsString();
        else
            secondary << diagnosis["kod_ch"].AsString();
    }

    XmlElement service{.name = "swiadczenie",
                       .attributes = Present({{"id-swiad", visit["id_opi"].AsString()},
                                              {"kod-nfz-res8", visit["kod_res_8"].AsString()},
                                              {"kod-swiad", visit["kod_swiadcz"].AsString()},
                                              {"data-od", XmlDate(visit["dt_od"])},
                                              {"data-do", XmlDate(visit["dt_do"])}})};
    // QStringList::value gives an empty string past the end, so with one secondary reason wsp2 and
    // wsp3 are left out. This element holds at most three; the full list goes into the discharge
    // of a stay.
    service.children.push_back({.name = "przyczyna",
                                .attributes = Present({{"glowna", mainReason},
                                                       {"wsp1", secondary.value(0)},
                                                       {"wsp2", secondary.value(1)},
                                                       {"wsp3", secondary.value(2)}})});
    // id_opi_zew takes precedence over id_opi: a procedure recorded under one visit but pointing
    // to another is sent with the other.
    for (const db::Row& procedure : db::Rows(R"sql(
            SELECT kod_proc, krotnosc, dt_wykon FROM procedury
             WHERE coalesce(id_opi_zew, id_opi) = :0 AND klasyf_proc LIKE 'ICD9%' ORDER BY dt_wykon, id_proc)sql",
                                             visitId))
        service.children.push_back({.name = "procedura",
                                    .attributes = Present({{"kod", procedure["kod_proc"].AsString()},
                                                           {"krotnosc", procedure["krotnosc"].AsString()},
                                                           {"typ-kodu", "5"},
                                                           {"data-wyk", XmlDate(procedure["dt_wykon"])}})});
    for (const db::Row& pass : db::Rows(R"sql(
            SELECT nr_przepustki, data_od, data_do FROM przepustka WHERE id_opi = :0 ORDER BY nr_przepustki)sql",
                                        visitId))
        service.children.push_back({.name = "przepustka",
                                    .attributes = Present({{"nr-przepust", pass["nr_przepustki"].AsString()},
                                                           {"data-od", XmlDate(pass["data_od"])},
                                                           {"data-do", XmlDate(pass["data_do"])}})});

    XmlElement data{.name = "dane-zestawu"};
    // The stay must come before the service. LoadSet walks the children in order, and LoadService
    // needs the discharge date that LoadStay has stored.
    if (visit["pobyt"].AsBool())
        data.children.push_back(Stay(visit, mainReason, secondary));
    // The names and pesel are part of this request. GeneratePhase0 removes them from the first
    // child of pacjent, so pacjent-stat has to stay first.
    data.children.push_back(
        {.name = "pacjent",
         .children = {{.name = "pacjent-stat",
                       .attributes = Present({{"plec", visit["plec"].AsString()},
                                              {"data-urodz", visit["data_ur"].AsDate().toString(Qt::ISODate)},
                                              {"imiona", visit["imiona"].AsString()},
                                              {"nazwisko", visit["nazwisko"].AsString()},
                                              {"pesel", visit["pesel"].AsString()}})}}});
    data.children.push_back(service);
    const TJGP_USTAWIENIA& context = TJGPAnalizaXML::Context();
    // The attributes of the message and of the set bypass Present, so they are written even when
    // empty.
    const XmlElement request{
        .name = "komunikat",
        .attributes = {{"id-odb", context.IdOdb}, {"id-nad", context.IdNad}},
        .children = {{.name = "zestaw-swiadczen",
                      .attributes = {{"id-inst", context.IdInstNad},
                                     {"id-zest-swiad", visit["id_opi"].AsString()},
                                     {"nr-wersji", "1"}},
                      .children = {data}}}};
    return WriteXml(request);
}

namespace {

// Does the work of both public groupings. Failure comes back as result 2 with status -1, whether
// GroupRequest refuses the message or a std::exception is thrown on the way.
JgpGrouping Group(int visitId)
{
    try {
        PrepareContext();
        // Taken after PrepareContext and used for both the visit's row and the state lookup. The
        // update keeps an identifier that is already set and skips the row when both are.
        const QString installation = TJGPAnalizaXML::Context().IdInstNad;
        // The export finds the set's visit by these two; the set is known by the visit's id.
        db::Execute(R"sql(
            UPDATE opieka SET id_swiadczenia_ps = coalesce(id_swiadczenia_ps, id_opi::text),
                              nr_inst_rum = coalesce(nr_inst_rum, :1)
             WHERE id_opi = :0 AND (id_swiadczenia_ps IS NULL OR nr_inst_rum IS NULL))sql",
                    visitId, installation);
        const JgpResult grouped = TJGPAnalizaXML::GroupRequest(TJGPHalvent::BuildRequest(visitId));
        if (!grouped.Ok())
            return {2, -1, grouped.error};
        const int state = TJGPAnalizaXML::GetSetState(installation, visitId);
        using enum JgpPhase;
        // Answered wins over the other flags. Otherwise the mask 14 keeps bits 2, 4 and 8, which
        // must match exactly: Sent with HasOutput is WaitingForPhase0, HasOutput alone is
        // ReadyToSend, and other combinations count as Prepared.
        const JgpPhase phase = (state & TJGPAnalizaXML::Answered)                                          ? Answered
                               : (state & 14) == (TJGPAnalizaXML::Sent | TJGPAnalizaXML::HasOutput)        ? WaitingForPhase0
                               : (state & 14) == TJGPAnalizaXML::HasOutput                                 ? ReadyToSend
                                                                                                            : Prepared;
        // The status is the enum's number, so ReadyToSend is returned as 4; renumbering JgpPhase
        // would change what callers receive.
        return {0, static_cast<int>(phase), {}};
    } catch (const std::exception& error) {
        return {2, -1, ErrorText(error)};
    }
}

} // namespace

// Both entry points run the same code. Whether a stay is sent follows from the visit's
// hospitalizacja row, not from the function called.
JgpGrouping TJGPHalvent::GroupHospitalStay(int stayId)
{
    return Group(stayId);
}

JgpGrouping TJGPHalvent::GroupServiceSet(int visitId)
{
    return Group(visitId);
}
