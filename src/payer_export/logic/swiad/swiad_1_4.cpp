// SWIAD 4;1.4: the patient rebuilt on his insurance basis of the visit's first day (newborns and EU patients, the
// country of residence, the entitlements of the positions with their documents, those of the EU documents of a visit
// not settled, one insurance basis a one-day visit), the staff's kind of identifier, the service's dictionary
// version, subtype and days, a referral only for a visit that has one.
#include "data/settings/setting.h"
#include "payer_export/logic/swiad/swiad_values.h"
#include "payer_export/logic/swiad/swiad_versions.h"
#include "settlement/logic/payer_codes.h"

#include <string>

using namespace swiad;

namespace {

constexpr Need R = Need::Required;
constexpr Need O = Need::Optional;

constexpr TextSetting NewbornDataOption{"SYSTEM.NFZEXP\\DANEOSOB_NOWORODEK", "X", "0"};
constexpr TextSetting PersonTypeOption{"SYSTEM.NFZEXP\\TYP_OSOBY", "X", "0"};

const QStringList kLiveWithoutDocument = {"AL", "NA", "PS", "CU", "ZA", "I", "RP"};

/// The items of an array as the server writes it: "{U,AL}".
QStringList ArrayItems(QString text)
{
    // Braces come off first, then the quotes of each item, and NULL is skipped: {U,NULL,"AL"}
    // gives U and AL. An empty text and "{}" both give an empty list, so callers need not test the
    // column beforehand.
    text = text.mid(1, text.size() - 2);
    QStringList items;
    for (QString item : text.split(u',', Qt::SkipEmptyParts))
        if (item.remove(u'"'); item != u"NULL")
            items << item;
    return items;
}

// The subquery k hands the documents query the patient and first day of the batch's episodes, the
// time cut off dt_od. BasisAtStart turns the resulting rows into insurance bases.
const char* BasesRead()
{
    // The statement lives as long as the formats that read it.
    static const std::string text = TRNFun::DocumentsOfPatientsOnDays(R"frag((
            SELECT o.id_opi, o.id_pac, o.dt_od::date AS dzien FROM opieka o
             WHERE o.id_opi = ANY(:0) AND o.dt_od IS NOT NULL) k)frag")
                                        .toStdString();
    return text.c_str();
}

ExportFormat Describe414()
{
    const ElementTable& old = TEksportSWIAD_3_1_3::Description().elements;
    // Both halves of a UNION must keep the same columns in the same order, since the names come
    // from the first half: uprawnienia_po is read as podst_ubezp and ubezp_pac as kod_kasa_ch.
    // UNION also drops equal rows, so two positions alike in the selected columns give one
    // entitlement. For documents valid on the first day, a missing bound is open: from 1 March
    // without an end covers 5 May. With both bounds missing, the document counts from its day of
    // issue.
    ExportFormat format = TEksportSWIAD_3_1_3::Description().Replacing(
        {{"uprawnienia", R"sql(
        SELECT p.id_opi, p.podst_ubezp, CASE WHEN p.podst_ubezp = 'U' THEN p.kod_kasa_ch END AS kod_kasa_ch,
               p.id_upraw, d.id_dok, d.r_upraw, d.nr_dokum, d.dt_wyst, d.podmiot_wyst, d.dt_wazn, d.status, d.nazwa,
               l.nr_prawa_zawodu,
               CASE WHEN (p.fl_korekta = 'T' OR p.status_potw = 'P') AND d.id_dok IS NULL
                         AND p.podst_ubezp IN ('AL', 'NA', 'PS', 'CU', 'ZA', 'I', 'RP') THEN 0 ELSE 1 END AS waliduj
          FROM ps_rozliczenia p
          LEFT JOIN pac_dokum_upraw d ON d.id_dok = p.id_dok
          LEFT JOIN lekarz l ON l.id_lekarza = d.id_lekarza
         WHERE p.id_opi = ANY(:0) AND p.kod_kasa_ch IS NOT NULL AND p.czy_eksport = '1' AND p.kod_jedn IS NOT NULL
           AND NOT (p.czy_usuniete = '1' AND p.status_potw = ANY(CAST(:wycofane AS text[])))
        UNION
        -- A visit without settled positions, of a patient insured nowhere, is entitled by its own basis.
        SELECT o.id_opi, o.uprawnienia_po, o.ubezp_pac, o.id_upraw, d.id_dok, d.r_upraw, d.nr_dokum, d.dt_wyst,
               d.podmiot_wyst, d.dt_wazn, d.status, d.nazwa, l.nr_prawa_zawodu,
               CASE WHEN d.id_dok IS NULL AND o.uprawnienia_po IN ('AL', 'NA', 'PS', 'CU', 'ZA', 'I', 'RP')
                    THEN 0 ELSE 1 END
          FROM opieka o
          LEFT JOIN pac_dokum_upraw d ON d.id_pac = o.id_pac AND d.r_upraw = o.uprawnienia_po
                                     AND d.dt_wyst <= o.dt_od::date
          LEFT JOIN lekarz l ON l.id_lekarza = d.id_lekarza
         WHERE o.id_opi = ANY(:0) AND o.ubezp_pac = '00'
           AND NOT EXISTS (SELECT FROM ps_rozliczenia p WHERE p.id_opi = o.id_opi AND p.czy_eksport = '1'
                              AND p.kod_jedn IS NOT NULL
                              AND NOT (p.czy_usuniete = '1' AND p.status_potw = ANY(CAST(:wycofane AS text[]))))
         ORDER BY 1, 2, 5)sql",
          "id_opi"},
         // What decides the patient's basis on the episode's first day, read with the batch.
         {"podstawy", BasesRead(), "id_opi"},
         // The documents of the positions (P), and those of the patient valid on the episode's first day (W).
         {"dokumenty_ue", R"sql(
        SELECT DISTINCT p.id_opi, 'P' AS zrodlo, d.id_dok_ue, d.dok_rodzaj, d.status, d.form_typ, d.form_nr,
               d.form_data_wyst, d.form_data_od, d.form_data_do, d.podm_fin_nfz_min, d.inst_ue_kraj, d.inst_ue_kod,
               d.inst_ue_akr, d.inst_ue_cwu, d.os_adrw_panstwo, d.os_adrw_teryt, d.os_adrw_kodp, d.os_adrw_miasto,
               d.os_adrw_ulica, d.os_adrw_nr, d.os_adrw_nrl, d.os_adrt_teryt, d.os_adrt_kodp, d.os_adrt_miejsc,
               d.os_adrt_ulica, d.os_adrt_nrd, d.os_adrt_nrl
          FROM ps_rozliczenia p JOIN dokument_ue d ON d.id_dok_ue = p.dok_ue_podst_re
         WHERE p.id_opi = ANY(:0) AND NOT (p.status_potw IN ('Z', 'P') AND p.czy_usuniete = '1')
        UNION
        SELECT o.id_opi, 'W', d.id_dok_ue, d.dok_rodzaj, d.status, d.form_typ, d.form_nr, d.form_data_wyst,
               d.form_data_od, d.form_data_do, d.podm_fin_nfz_min, d.inst_ue_kraj, d.inst_ue_kod, d.inst_ue_akr,
               d.inst_ue_cwu, d.os_adrw_panstwo, d.os_adrw_teryt, d.os_adrw_kodp, d.os_adrw_miasto, d.os_adrw_ulica,
               d.os_adrw_nr, d.os_adrw_nrl, d.os_adrt_teryt, d.os_adrt_kodp, d.os_adrt_miejsc, d.os_adrt_ulica,
               d.os_adrt_nrd, d.os_adrt_nrl
          FROM opieka o
          JOIN pac_dok_ue pu ON pu.id_pac = o.id_pac
          JOIN dokument_ue d ON d.id_dok_ue = pu.id_dok_ue
         WHERE o.id_opi = ANY(:0) AND d.status IN ('A', 'E')
           AND CASE WHEN d.form_data_od IS NULL AND d.form_data_do IS NULL THEN o.dt_od::date >= d.form_data_wyst
                    ELSE o.dt_od::date BETWEEN coalesce(d.form_data_od, '-infinity')
                                           AND coalesce(d.form_data_do, 'infinity') END
         ORDER BY 1, 2, 3)sql",
          "id_opi"}},
        {{"adres",
          {{"panstwo", 2},
           {"kod-pocztowy", 10, O, "", "kodu pocztowego w adresie zamieszkania pacjenta"},
           {"miejscowosc", 56, R, "",
            "miejscowości w adresie zamieszkania w danych pacjenta lub na jednym z dokumentów UE"},
           {"ulica", 65},
           {"nr-domu", 9, R, "", "numeru domu w adresie zamieszkania w danych pacjenta lub na jednym z dokumentów UE"},
           {"nr-lok", 10}}},
         Reshaped(old["personel-real"],
                  {{"typ-pers", {"typ", 0, R, "", "typu kodu personelu realizującego wizytę"}},
                   {"typ", {"wartosc", 0, O, "", "kodu personelu realizującego wizytę"}}},
                  {"npwz", "pesel"}),
         {"swiadczenie",
          {{"id-swiad", 12, R, "", "identyfikatora wizyty"},
           {"nfz:nr-wersji-slow-swiad", 0, R, "", "nr wersji słownika kodów świadczeń"},
           {"kod-swiad", 5, R, "", "kodu świadczenia dla wizyty"},
           {"podtyp-swiadcz", 3},
           {"data-od", 0, R, "", "daty początku realizacji wizyty"},
           {"data-do"},
           {"tryb", 0, O, "", "trybu przyjęcia pacjenta dla zestawu świadczeń ambulatoryjnych"},
           {"dni-lecz", 3},
           {"nfz:usun"}}},
         Reshaped(old["decyzja"], {}, {"data-do"}),
         Reshaped(old["adres-ue"],
                  {{"panstwo",
                    {"kod-pocztowy", 10, O, "",
                     "kodu pocztowego w adresie właściwym na jednym z dokumentów UE podpiętym pod wizytę"}}},
                  {"kod-pocztowy"}),
         {"ratownictwo",
          {{"przyczyna-wyjazdu", 0, R, "", "przyczyny wyjazdu zespołu ratownictwa medycznego"},
           {"oddzial-ratunkowy"},
           {"zgon-osoby"},
           {"nr-powiadomienia", 0, R, "", "numery powiadomienia w księdze zespołu ratownictwa medycznego"},
           {"kod-zespolu", 0, R, "", "kodu zespołu ratownictwa medycznego"},
           {"powiadomienie-zdarzenie", 0, R, "", "czasu powiadomienia zespołu ratownictwa medycznego"},
           {"przekazania-dyspozycji", 0, R, "", "czasu przekazania dyspozycji wyjazdu zespołu ratownictwa medycznego"},
           {"wyjazd", 0, R, "", "czasu wyjazdu zespołu ratownictwa medycznego"},
           {"przybycie", 0, R, "", "czasu przybycia zespołu ratownictwa medycznego"},
           {"zakonczenie-czynnosci"}},
          nullptr,
          {{"rejon-zdarz", "miejsca zdarzenia (zespołu ratownictwa medycznego)"},
           {"przewoz", "informacji o przewozie pacjenta (zespołu ratownictwa medycznego)"}}},
         {"nfz:sesja", old["sesja"].attributes, "sesja"},
         {"dokum-inne-upraw",
          {{"nr-dok", 10, R, "", "numeru dokumentu potwierdzającego uprawnienie"},
           {"data-wyst", 0, R, "", "daty wystawienia dokumentu potwierdzającego uprawnienie"},
           {"podm-wyst", 0, R, "", "podmiotu wystawiającego dokument potwierdzający uprawnienie"},
           {"npwz"}}},
         {"karta-polaka",
          {{"numer", 10, R, "", "numeru Karty Polaka"}, {"data-waznosci", 0, R, "", "daty ważności Karty Polaka"}}}});
    // The descriptions of the staff's numbers stay for the checks that name them.
    ElementSpec staff = format.elements["personel-real"];
    staff.ruleFields = {{"npwz", "numeru prawa wykonywania zawodu lekarza realizującego wizytę"},
                        {"pesel", "numeru PESEL personelu realizującego wizytę"}};
    // The element was taken out as a copy, so the table learns of the rule fields only through
    // this assignment. It has to follow Replacing, which built the reshaped element.
    format.elements = format.elements.With({staff});
    // The address's document is one of those of "dokumenty_ue".
    std::erase_if(format.reads,
                  [](const BatchRead& read) { return std::string_view(read.name) == "dokumenty_adresu"; });
    format.version = "4";
    format.subVersion = "1.4";
    // Works with the Mark call in WriteBasisEntitlements, which names the same table. The first
    // condition moves a document from 'A' to 'E'; the second recognises one already at 'E', as
    // when two visits rest on the same document.
    format.marks.push_back(
        {"pac_dokum_upraw", "pac_dokum_upraw", "id_dok", {}, {{"status", "'E'"}}, "t.status = 'A'", "t.status = 'E'"});
    return format;
}

} // namespace

const ExportFormat& TEksportSWIAD_4_1_4::Description()
{
    static const ExportFormat format = Describe414();
    return format;
}

// Both settings are read once, at construction, so changing one later does not alter how an
// existing exporter identifies patients.
TEksportSWIAD_4_1_4::TEksportSWIAD_4_1_4(int exportId, const ExportFormat& format)
    : TEksportSWIAD_3_1_3(exportId, format),
      newbornData_(NewbornDataOption() == u"1"),
      personType_(PersonTypeOption() == u"1")
{
    // The 3;1.3 constructor has run by now, so these rules add to or replace what it set; its
    // specialities and the scheme rule for chemotherapy stay in force.
    rules.rescueAfterProcedures = true;
    rules.haemoglobinRequired = false;
    rules.deletedOnceTold = {"P"};
}

// Drops the bases kept from an earlier selection. An episode can be selected again after its
// patient's documents have changed, and BasisAtStart would otherwise answer from the old ones.
std::optional<db::Statement> TEksportSWIAD_4_1_4::SelectUnits(const ExportParameters& parameters)
{
    bases_.clear();
    return TEksportSWIAD_3_1_3::SelectUnits(parameters);
}

// Keeps the bases of one batch at a time and works them out when an episode not yet in the map is
// asked for. The returned reference points into that map or to a static empty basis, so it must
// not be kept beyond the next refill, which clears the map.
const TPodstUbezpRozl& TEksportSWIAD_4_1_4::BasisAtStart(const Episode& episode) const
{
    if (!bases_.contains(episode.id)) {
        bases_.clear();
        // An episode without a first day has no basis to find, and no row of documents.
        const RowSet& episodes = Batch("epizody");
        // Gives the batch's episodes an empty basis first. Without this, an episode lacking a row
        // in "podstawy" would never be found by the test above, and each question about it would
        // rebuild the whole map.
        for (int row = 0; row < episodes.Count(); ++row)
            bases_.insert(episodes.Int(row, "id_opi"), {});
        const RowSet& documents = Batch("podstawy");
        // Must follow the loop above, because insert replaces the value already stored under the
        // same id.
        for (int row = 0; row < documents.Count(); ++row)
            bases_.insert(documents.Int(row, "id_opi"), TRNFun::BasisOfDocuments(documents.Row(row)));
    }
    static const TPodstUbezpRozl none;
    const auto basis = bases_.constFind(episode.id);
    return basis != bases_.cend() ? *basis : none;
}

void TEksportSWIAD_4_1_4::WritePacjent(Episode& episode, QString& errors)
{
    const RowRef& row = episode.row;
    // A visit of one day with live bases "{U,AL}" is refused, since a single patient element can't
    // stand for both; a visit ending on a later day passes with the same list. After the refusal
    // nothing of the patient is written.
    if (DayOf(row["dt_od"]) == DayOf(row["dt_do"]) && ArrayItems(row["podstawy_zywe"]).size() > 1) {
        errors += "Istnieją nieskorygowane pozycje rozliczeniowe na różnych podstawach ubezpieczenia";
        return;
    }
    TEksportSWIAD_3_1_3::WritePacjent(episode, errors);
}

// Settles the status first and derives from it the kind of person, the kind of identifier and the
// number. WantsDaneOsob later decides from this result whether personal data are written.
TEksportSWIAD_base::Identity TEksportSWIAD_4_1_4::Identify(Episode& episode) const
{
    const RowRef& row = episode.row;
    const TPodstUbezpRozl& basis = BasisAtStart(episode);
    // A one-day visit settled on an EU document alone is of an EU patient.
    const QStringList bases = ArrayItems(row["podstawy_zywe"]);
    const bool oneDayOnEuDocument =
        DayOf(row["dt_od"]) == DayOf(row["dt_do"]) && !bases.isEmpty() && bases.front() == u"UE";
    // The number found with the basis of the first day goes before the one stored for the patient.
    const QString holder = basis.os_nr_ewid.isEmpty() ? row["nr_pac_ue"] : basis.os_nr_ewid;
    Identity identity{.typOsoby = "P", .typId = "P"};
    // The order of the tests matters: a filled eksp_nn gives "D" even for a patient with an EU
    // document, and the stored status is used only if neither case applies.
    identity.status = !row["eksp_nn"].isEmpty()                          ? "D"
                      : oneDayOnEuDocument || basis.podst_ubezp == u"UE" ? "U"
                                                                         : row["status_nr_pesel"];
    // Refers to the field inside identity. The assignments below put the same status back, so the
    // later tests still see the value chosen above.
    const QString& status = identity.status;
    // Leaves the identifier to IdentifyByGuardian further down. If the option is off or the
    // confirmation is not 'N', a "D" patient is named by the id of the service instead.
    if (status == u"D" && personType_ && row["status_potw_ub"] == u"N") {
        identity.typOsoby = "O";
    } else if (status == u"D") {
        identity = {status, "P", "NN", episode.selected["id_swiadczenia_ps"]};
    } else if (status == u"U") {
        identity = {status, "P", "R", holder};
    } else if (status == u"C") {
        identity = {status, "P", "T", row["nr_paszport"]};
    } else if (status == u"B") {
        // Without a number of his own the patient is named by the episode's id.
        identity = {status, "P", "NN", QString::number(episode.id)};
    } else {
        identity.idOsoby = UnlessZeros(row["pesel"]);
    }
    if (identity.typOsoby == u"O") {
        IdentifyByGuardian(row, identity);
        // A guardian identified by "R" gets the same holder number as a "U" patient, so this must
        // come after IdentifyByGuardian has set the kind of identifier.
        if (identity.typId == u"R")
            identity.idOsoby = holder;
    }
    return identity;
}

bool TEksportSWIAD_4_1_4::WantsPacjentStat(const Episode& episode) const
{
    return BasisAtStart(episode).podst_ubezp == u"UE" || TEksportSWIAD_3_1_3::WantsPacjentStat(episode);
}

bool TEksportSWIAD_4_1_4::BirthDateOptional(const Episode& episode) const
{
    return episode.row["nn"] == u"NN";
}

// With settled positions the flag read with the episode decides; without them the address is
// needed for a basis other than "U" on the first day.
bool TEksportSWIAD_4_1_4::AddressNeeded(const Episode& episode) const
{
    return episode.row.IsTrue("ma_rozliczone") ? episode.row.IsTrue("adres_potrzebny")
                                               : BasisAtStart(episode).podst_ubezp != u"U";
}

// A document of the settled positions goes before the one behind the basis. The result is an
// invalid row if neither is named or the named one is not among those read, and WriteAddress then
// falls back on the patient's own address.
RowRef TEksportSWIAD_4_1_4::AddressDocument(const Episode& episode) const
{
    const QString settled = episode.row["dok_ue_adresu"];
    const std::optional<int> ofBasis = BasisAtStart(episode).id_dok_ue;
    const QString chosen = !settled.isEmpty() ? settled : ofBasis ? QString::number(*ofBasis) : QString();
    if (chosen.isEmpty())
        return {};
    // A document can be listed both as P and as W. The first match is enough, since its address
    // columns are the same in both rows.
    for (const RowRef& document : Rows("dokumenty_ue", episode))
        if (document["id_dok_ue"] == chosen)
            return document;
    return {};
}

// A document tied to a position and also valid on the first day stands in the read twice. Choosing
// by zrodlo lets one of the two rows through.
bool TEksportSWIAD_4_1_4::EntitlesByEuDocument(const Episode& episode, const RowRef& document) const
{
    // A visit not settled is entitled by the documents valid on its first day, and only for a patient insured in the
    // EU.
    if (episode.row.IsTrue("ma_rozliczone"))
        return document["zrodlo"] == u"P";
    return episode.row["ubezp_pac"] == u"099" && document["zrodlo"] == u"W";
}

// Applies to visits begun on 31 December 2008 or earlier, the same boundary that
// WantsVisitEntitlement uses.
bool TEksportSWIAD_4_1_4::EntitledByVisitTitle(const Episode& episode) const
{
    return DayOf(episode.row["dt_od"]) < QDate(2009, 1, 1) && episode.row.IsTrue("tytul_z_pozycji");
}

// An identifier such as "R" or "T" asks for personal data by itself, while "P" does so only if an
// address is needed. With "NN", status "D" depends on the newborn option and status "B" always
// asks for them.
bool TEksportSWIAD_4_1_4::WantsDaneOsob(const Episode& episode) const
{
    const Identity& identity = episode.identity;
    return (identity.typId != u"NN" && (AddressNeeded(episode) || identity.typId != u"P")) ||
           (identity.status == u"D" && identity.typId == u"NN" && newbornData_) || identity.status == u"B";
}

// Writes up to two sibling elements: the residence, if the caller wants it written, and an address
// in Poland for a patient living abroad. The first is closed before the second is opened.
void TEksportSWIAD_4_1_4::WriteAdres(const QHash<QString, QString>& residence, const QHash<QString, QString>& temporary,
                                     QString& errors, Residence written)
{
    const ElementSpec& adres = Element("adres");
    const bool polish = residence.value("panstwo") == u"PL";
    if (written == Residence::Written) {
        QString refusals;
        // The postal code is optional in the element table because a foreign address may lack one,
        // so the demand for Polish addresses is made here. An attribute that the element does not
        // describe is passed over, as teryt is with the table of this version.
        for (const char* attribute : {"kod-pocztowy", "teryt"})
            if (polish && adres.Describe(QString(attribute)) && residence.value(attribute).isEmpty())
                refusals += MissingValueMsg("adres", attribute);
        QHash<QString, QString> values = residence;
        if (!polish)
            values.remove("teryt");
        if (Tags().Start(adres, ByName(adres, values), errors, refusals))
            Tags().End(adres);
    }
    // Country and teryt are left out of the comparison. A caller that passes one address twice, as
    // WriteAddress does for the patient's own, therefore gets no second element.
    bool same = true;
    for (const char* part : {"kod-pocztowy", "miejscowosc", "ulica", "nr-domu", "nr-lok"})
        same = same && temporary.value(part) == residence.value(part);
    if (!polish && !same &&
        Tags().Start(Element("adres-w-polsce"), ByName(Element("adres-w-polsce"), temporary), errors))
        Tags().End(Element("adres-w-polsce"));
}

void TEksportSWIAD_4_1_4::WriteAddress(Episode& episode, QString& errors)
{
    if (!AddressNeeded(episode))
        return;
    const RowRef& row = episode.row;
    if (const RowRef d = AddressDocument(episode); d.IsValid()) {
        // The residence has its house and flat numbers split from the stored texts, whereas the
        // temporary address below is taken as stored. A document without a country counts as "PL",
        // which makes the postal code compulsory in WriteAdres.
        const auto [house, flat] = SplitHouseNumber(d["os_adrw_nr"], d["os_adrw_nrl"]);
        WriteAdres({{"panstwo", d["os_adrw_panstwo"].isEmpty() ? "PL" : d["os_adrw_panstwo"]},
                    {"kod-pocztowy", d["os_adrw_kodp"]},
                    {"miejscowosc", d["os_adrw_miasto"]},
                    {"ulica", d["os_adrw_ulica"]},
                    {"nr-domu", house},
                    {"nr-lok", flat}},
                   {{"kod-pocztowy", d["os_adrt_kodp"]},
                    {"miejscowosc", d["os_adrt_miejsc"]},
                    {"ulica", d["os_adrt_ulica"]},
                    {"nr-domu", d["os_adrt_nrd"]},
                    {"nr-lok", d["os_adrt_nrl"]}},
                   errors);
        return;
    }
    const auto [house, flat] = SplitHouseNumber(row["nr_domu"], row["nr_lokalu"]);
    const QHash<QString, QString> own = {{"panstwo", row["pac_kraj"].isEmpty() ? "PL" : row["pac_kraj"]},
                                         {"kod-pocztowy", row["kod_poczt"]},
                                         {"miejscowosc", row["miasto"]},
                                         {"ulica", row["ulica"]},
                                         {"nr-domu", house},
                                         {"nr-lok", flat}};
    // Passing the same values as residence and temporary address suppresses adres-w-polsce, even
    // for a patient living abroad.
    WriteAdres(own, own, errors);
}

// The first matching rule wins: "U" with branch "07" gives 7 + 10 = "17", and "UM" gives "41" even
// if the row has a document. Other bases take the document's id, and the fixed id of the basis
// serves only without one.
QString TEksportSWIAD_4_1_4::BasisRowEntitlementId(const RowRef& entitlement, const QString& basis) const
{
    if (basis == u"U")
        return QString::number(BranchNumber(entitlement["kod_kasa_ch"]) + 10);
    if (basis == u"UM")
        return "41";
    if (!entitlement["id_dok"].isEmpty())
        return entitlement["id_dok"];
    return BasisEntitlementId(basis);
}

// Goes through the rows of "uprawnienia" for the episode, writing for each accepted one the
// entitlement, its payer, the insurance card where it applies and the document. A row that is
// refused or has no usable id is skipped, and the others are still tried.
void TEksportSWIAD_4_1_4::WriteBasisEntitlements(Episode& episode, QString& errors)
{
    const RowRef& row = episode.row;
    for (const RowRef& entitlement : Rows("uprawnienia", episode)) {
        const QString basis = entitlement["podst_ubezp"];
        const bool insured = basis == u"U";
        // Branch number 0 has to be caught before the id is formed, as 0 + 10 would look like an
        // ordinary "10".
        if (insured && BranchNumber(entitlement["kod_kasa_ch"]) == 0) {
            errors += "\n\rBłędny kod ubezpieczyciela dla podstawy ubezpieczenia \"U\"";
            continue;
        }
        const QString id = BasisRowEntitlementId(entitlement, basis);
        // "U" and "UM" are let through by name; another basis needs both an id and a place among
        // the entitlement codes.
        if (id.isEmpty() || (!insured && basis != u"UM" && !TRNFun::IsEntitlementBasisCode(basis)))
            continue;
        const bool started = StartUprawnienie(id, "PL", basis, errors);
        WritePodmiotFin(insured ? entitlement["kod_kasa_ch"] : OwnBranch(), errors);
        if (insured && episode.selected.IsTrue("czy_karta_upraw_id") && !row["nr_karty_ubezp"].isEmpty())
            WriteKarta(episode, errors);
        if (RequiresEntitlementDocument(basis)) {
            if (entitlement["id_dok"].isEmpty()) {
                // The read sets waliduj to 0 for certain bases without a document: on positions
                // that are corrections or at status 'P', and on visits without settled positions.
                // There the gap is accepted silently; elsewhere it is an error.
                if (entitlement.Int("waliduj") == 1)
                    errors += "Brak dokumentu uprawniającego dla podstawy ubezpieczenia: " + basis + "." + kCrLf;
            } else if (entitlement["r_upraw"] != basis) {
                errors += "Nieprawidłowy dokument skojarzony z kodem uprawnienia." + kCrLf;
            } else {
                Tags().Start(Element("dokument"), {}, errors);
                WriteDokumInneUpraw(episode, entitlement, errors);
                Tags().End(Element("dokument"));
                // errors gathers the whole episode's messages, so an earlier failure also keeps
                // the document from being marked. A document no longer at 'A' is written again but
                // not marked.
                if (errors.isEmpty() && entitlement["status"] == u"A")
                    Mark("pac_dokum_upraw", entitlement.Int("id_dok"));
            }
        }
        if (started)
            Tags().End(Element("uprawnienie"));
        // Read by WantsVisitEntitlement, which from 2009 on leaves out the visit's own entitlement
        // once a row has come this far.
        episode.entitlementWritten = true;
    }
}

void TEksportSWIAD_4_1_4::WriteDokumInneUpraw(Episode&, const RowRef& entitlement, QString& errors)
{
    // "RP" has an element of its own, with the number and the date of validity instead of issuer
    // and date of issue. Its two values are given by position, so they must keep the order of the
    // karta-polaka table.
    if (entitlement["r_upraw"] == u"RP") {
        Tags().Write(Element("karta-polaka"), {entitlement["nr_dokum"], Date(entitlement["dt_wazn"])}, errors);
        return;
    }
    const ElementSpec& document = Element("dokum-inne-upraw");
    Tags().Write(document,
                 ByName(document, {{"nr-dok", entitlement["nr_dokum"]},
                                   {"nazwa", entitlement["nazwa"]},
                                   {"data-wyst", Date(entitlement["dt_wyst"])},
                                   {"podm-wyst", entitlement["podmiot_wyst"]},
                                   {"npwz", entitlement["nr_prawa_zawodu"]}}),
                 errors);
}

// A visit begun before 2009 wants its own entitlement in any case. A later one wants it only if it
// has no settled positions and no entitlement has been written, so the basis rows must be handled
// before this is asked.
bool TEksportSWIAD_4_1_4::WantsVisitEntitlement(const Episode& episode) const
{
    return !((episode.row.IsTrue("ma_rozliczone") || episode.entitlementWritten) &&
             DayOf(episode.row["dt_od"]) >= QDate(2009, 1, 1));
}

// Differs from 3;1.3 in what goes first: a document in id_dok counts among the things carried, and
// a stored id_upraw is used before the branch rule. A position on "U" with id_upraw 52 and no
// listed id thus gives "52"; with id_upraw empty and branch "07" it gives "17".
QString TEksportSWIAD_4_1_4::GetTytulUprawnienia(const Episode& episode, const RowRef& position) const
{
    for (const char* carried : {"dok_ue_podst_re", "id_dec", "id_dok"})
        if (!position[carried].isEmpty())
            return position[carried];
    const QString basis = position["podst_ubezp"];
    if (const QString listed = BasisEntitlementId(basis); !listed.isEmpty())
        return listed;
    if (!position["id_upraw"].isEmpty())
        return position["id_upraw"];
    if (basis == u"U")
        return QString::number(position["kod_kasa_ch"].toInt() + 10);
    return episode.visitEntitlementWritten ? "1" : QString();
}

void TEksportSWIAD_4_1_4::WriteZlecenie(Episode& episode, QString& errors)
{
    if (episode.row.IsTrue("czy_skierowanie"))
        TEksportSWIAD_3_1_3::WriteZlecenie(episode, errors);
}

// Keys are attribute names that WriteRatownictwo matches through ByName, so their order here is
// free. tryb-zakonczenia is supplied although this version's ratownictwo does not list it.
QHash<QString, QString> TEksportSWIAD_4_1_4::RescueValues(const RowRef& row) const
{
    return {{"przyczyna-wyjazdu", row["rat_przycz_wyjazdu"]},
            {"oddzial-ratunkowy", row["rat_przyjecie"]},
            {"zgon-osoby", row["rat_zgon"]},
            {"nr-powiadomienia", row["rat_nr_powiadomienia"]},
            {"kod-zespolu", row["rat_kod_zespolu"]},
            {"powiadomienie-zdarzenie", Moment(row["rat_dt_powiadomienia"])},
            {"przekazania-dyspozycji", Moment(row["rat_dt_przekaz_dysp"])},
            {"wyjazd", Moment(row["rat_dt_wyjazdu"])},
            {"przybycie", Moment(row["rat_dt_przybycia"])},
            {"zakonczenie-czynnosci", Moment(row["rat_dt_zakoncz"])},
            {"tryb-zakonczenia", row["rat_tryb_zakoncz"]}};
}

void TEksportSWIAD_4_1_4::WriteRatownictwo(Episode& episode, QString& errors)
{
    // The rescue book's entries of before 2009 lack the team's times.
    const RowRef& row = episode.row;
    // The times are required attributes, so writing an entry of 2008 without them would raise
    // errors; it is left out instead. The first year written is 2009.
    if (row.IsTrue("ma_rat") && row.Int("ks_rat_rok") > 2008)
        Tags().Write(Element("ratownictwo"), ByName(Element("ratownictwo"), RescueValues(row)), errors);
}

// The replacement applies to the mapped mode, not to the stored one: whatever maps to "4" is sent
// as "2". An empty result is passed on for the caller to treat as missing.
QString TEksportSWIAD_4_1_4::AmbulatoryMode(const QString& stored) const
{
    const QString mode = TRNFun::MapAmbulatoryAdmissionMode(stored);
    return mode == u"4" ? "2" : mode;
}

// Leaves the element open and returns it, so the caller can write the contents and knows what is
// still to be closed. An empty list means that nothing was opened.
std::vector<const ElementSpec*> TEksportSWIAD_4_1_4::WriteSwiadczenieElementV4(Episode& episode, QString& errors)
{
    const RowRef& row = episode.row;
    const QString visitKind = row["r_wizyty"];
    // Only these kinds of visit carry an admission mode. The table has tryb as optional for the
    // sake of the others, so a missing mode is refused in the call below just for these.
    const bool withMode = visitKind.startsWith(u'P') || visitKind.startsWith(u'S') || visitKind.startsWith(u'X');
    const QString mode = withMode ? AmbulatoryMode(row["tryb_przyj_amb"]) : QString();
    const ElementSpec& service = Element("swiadczenie");
    const bool started =
        Tags().Start(service,
                     ByName(service, {{"id-swiad", row["id_ps"]},
                                      {"nfz:nr-wersji-slow-swiad", row["kod_swiadcz_wersja"]},
                                      {"kod-swiad", row["kod_swiadcz"]},
                                      {"podtyp-swiadcz", row["kod_swiadcz_podtyp"]},
                                      {"data-od", Date(row["dt_od"])},
                                      {"data-do", Date(row["dt_do"])},
                                      {"tryb", mode},
                                      {"dni-lecz", row["liczba_dni"]},
                                      {"nfz:usun", "N"},
                                      {"usun", "N"}}),
                     errors, withMode && mode.isEmpty() ? MissingValueMsg("swiadczenie", "tryb") : QString());
    return started ? std::vector<const ElementSpec*>{&service} : std::vector<const ElementSpec*>{};
}
