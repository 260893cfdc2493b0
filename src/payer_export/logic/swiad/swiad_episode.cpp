// The care episode: zestaw-swiadczen with the patient, the entitlements, the order and the stay.
#include "core/identifiers.h"
#include "payer_export/logic/swiad/swiad_exporter.h"
#include "payer_export/logic/swiad/swiad_values.h"
#include "settlement/logic/payer_codes.h"

using namespace swiad;

namespace {

/// The decisions whose commune is named by its code: "15#27#". Ids compare whole, so 5 is not in "15#".
bool NamesCommune(const QString& decisions, const QString& decision)
{
    return decisions.split(u'#', Qt::SkipEmptyParts).contains(decision);
}

} // namespace

// Fills the episode step by step while writing it: the row, the diagnoses, the validation record
// and the name come first, because the methods called below take their data from the episode.
// Errors are collected as text and most of them do not stop the writing, so one run reports as
// many faults of the episode as it can.
void TEksportSWIAD_base::WriteZestawSwiadczen(Episode& episode, QString& errors)
{
    const RowRef& selected = episode.selected;
    const QString id = QString::number(episode.id);
    const QString installation = selected["nr_inst_rum"];
    // Given only when the visit comes from another installation than this one; for the own
    // installation the attribute stays empty and the episode is not marked as foreign.
    const QString idInst = !installation.isEmpty() && installation != InstallationId() ? installation : QString();
    episode.foreignInstallation = !idInst.isEmpty();

    // A deleted episode is told by this one element with its ids, versions and dates. None of its
    // other rows are read, so this branch has to return before the code that needs them.
    if (selected.Int("czy_usunieta") == 1) {
        episode.name = "Zestaw świadczeń: " + id;
        Tags().Write(Element("zestaw-swiadczen"),
                     {idInst, selected["id_swiadczenia_ps"], QString::number(episode.version),
                      QString::number(episode.settlementVersion), "A", "T", Moment(selected["data_wprow"]),
                      Moment(selected["data_mod"])},
                     errors);
        return;
    }

    const std::vector<RowRef> rows = Rows("epizody", episode);
    // No element has been started yet, so returning here leaves the document balanced. The episode
    // has no name at this point, and UnitName then falls back on the id.
    if (rows.empty()) {
        errors = "Błąd odczytu danych opieki o identyfikatorze: " + id + kCrLf;
        return;
    }
    const RowRef row = rows.front();
    episode.row = row;
    // Every kind of visit other than "H" is written as "A". An "H" visit without stay data is
    // reported here, and the rest of it is still written without the hospitalizacja element.
    const QString typ = row["r_wizyty"] == u"H" ? "S" : "A";
    if (typ == u"S" && !row.IsTrue("ma_pobyt"))
        errors += "Dane hospitalizacji nie zostały odnalezione." + kCrLf;

    for (const RowRef& d : Rows("rozpoznania", episode)) {
        episode.diagnoses.Take(d["kod_ch"], d["id_elecz"], d["znacz_chor"]);
    }
    // Closes the collecting of diagnoses; it has to stand after the loop and before RozpSkier is
    // copied into the record below.
    episode.diagnoses.Finish();

    episode.birthDate = DayOf(row["data_ur"]);
    // The birth date as a count of days from 30 December 1899, so 1 January 1900 is 2. A missing
    // or invalid date gives -1.
    const int birthDay = episode.birthDate.isValid() ? int(QDate(1899, 12, 30).daysTo(episode.birthDate)) : -1;
    episode.record = PayerValidationRecord{
        .ageYears = birthDay,
        .ageMonths = birthDay,
        .sex = row["plec"] == u"K"   ? '2'
               : row["plec"] == u"M" ? '1'
                                     : '9',
        .withoutReferral = row.IsTrue("czy_skierowanie") ? 'N' : 'T',
        .referralDiagnosis = episode.diagnoses.RozpSkier,
        .last = 'T',
    };

    // The name heads the episode's error report: WriteUnit stores it and UnitErrors puts it before
    // the messages.
    const QString person = row["imiona"] + " " + row["nazwisko"] + " PESEL:" + row["pesel"] + ", id zest. swiad.:" + id;
    episode.name = typ == u"A" ? "Wizyta: " + person + ", " + row["dt_od"]
                               : "Hospitalizacja: numer KG " + row["ks_glo_rok"] + "/" + row["ks_glo_nr"] + "/" +
                                     row["ks_glo_nr_rozsz"] + kCrLf + person;

    // The result decides whether the closing tag is written at the end. The parts between are
    // written either way, so their errors are still collected.
    const bool started = Tags().Start(Element("zestaw-swiadczen"),
                                      {idInst, selected["id_swiadczenia_ps"], QString::number(episode.version),
                                       QString::number(episode.settlementVersion), typ, "N",
                                       Moment(selected["data_wprow"]), Moment(selected["data_mod"])},
                                      errors);
    // Opens dane-zestawu and leaves it open; the patient, the order, the stay and the services all
    // go inside it until the End below.
    WriteDaneZestawu(episode, errors);
    WritePacjent(episode, errors);
    WriteZlecenie(episode, errors);
    if (typ == u"S" && row.IsTrue("ma_pobyt"))
        WriteHospitalizacja(episode, errors);
    WriteSwiadczenie(episode, errors);
    Tags().End(Element("dane-zestawu"));
    if (started)
        Tags().End(Element("zestaw-swiadczen"));
}

// Starts the element without ending it, which is left to WriteZestawSwiadczen. The character of
// the admission is given for a stay that has its data and is empty for other visits.
void TEksportSWIAD_base::WriteDaneZestawu(Episode& episode, QString& errors)
{
    const RowRef& row = episode.row;
    const bool stay = row["r_wizyty"] == u"H" && row.IsTrue("ma_pobyt");
    Tags().Start(Element("dane-zestawu"),
                 ByName(Element("dane-zestawu"), {{"nfz:charakter", stay ? row["swiadcz_charakter"] : QString()},
                                                  {"swiad-ratuj-zycie", row.IsTrue("czy_rat_zycie") ? "T" : "N"}}),
                 errors);
}

// Picks the kind of person and the number that identifies the patient. The default is the PESEL;
// status "U" takes the EU patient number, "C" the passport and "B" the episode's own id under
// "NN", so that a patient without a number still gets an identifier. Status "D" makes the person
// "O", and then the guardian's data replace whatever was chosen before.
TEksportSWIAD_base::Identity TEksportSWIAD_base::Identify(Episode& episode) const
{
    const RowRef& row = episode.row;
    const QString status = row["status_nr_pesel"];
    const QString typOsoby = status == u"D" ? "O" : "P";
    QString typId = "P";
    QString idOsoby = UnlessZeros(row["pesel"]);
    if (status == u"U") {
        typId = "R";
        idOsoby = row["nr_pac_ue"];
    } else if (status == u"C") {
        typId = "T";
        idOsoby = row["nr_paszport"];
    } else if (status == u"B" || typOsoby == u"O") {
        typId = "NN";
        idOsoby = QString::number(episode.id);
    }
    Identity identity{status, typOsoby, typId, idOsoby};
    // Has to come last, since it overwrites the type and number set above, including the "NN"
    // given to a person "O".
    if (typOsoby == u"O")
        IdentifyByGuardian(row, identity);
    return identity;
}

// Clears the identity and takes the first filled column in the order of the table: the guardian's
// PESEL, then the passport, then the EU number. With an empty PESEL and the passport "AB1" the
// result is "T" and "AB1". When all three are empty, the type and number stay empty.
void TEksportSWIAD_base::IdentifyByGuardian(const RowRef& row, Identity& identity)
{
    // A newborn is known by the guardian.
    const std::pair<const char*, const char*> guardians[] = {
        {"P", "opiekun_pesel"}, {"T", "nr_paszport"}, {"R", "nr_pac_ue"}};
    identity.typOsoby = "O";
    identity.typId.clear();
    identity.idOsoby.clear();
    for (const auto& [kind, column] : guardians)
        if (!row[column].isEmpty()) {
            identity.typId = kind;
            identity.idOsoby = row[column];
            return;
        }
}

// A newborn passes whatever the type, even when no guardian's number was found and the type is
// empty. For others an empty type does not count as a type other than PESEL.
bool TEksportSWIAD_base::WantsPacjentStat(const Episode& episode) const
{
    const Identity& identity = episode.identity;
    return identity.typOsoby == u"O" || (identity.typId != u"P" && !identity.typId.isEmpty());
}

// The same conditions as for pacjent-stat, and also a patient whose insurer gives no branch
// number, even one identified by PESEL.
bool TEksportSWIAD_base::WantsDaneOsob(const Episode& episode) const
{
    const Identity& identity = episode.identity;
    return BranchNumber(episode.row["ubezp_pac"]) == 0 || (identity.typId != u"P" && !identity.typId.isEmpty()) ||
           identity.typOsoby == u"O";
}

void TEksportSWIAD_base::WritePacjent(Episode& episode, QString& errors)
{
    const RowRef& row = episode.row;
    // The identity must be stored before the two Wants methods below are asked, because they read
    // it from the episode.
    episode.identity = Identify(episode);
    const Identity& identity = episode.identity;
    Tags().Start(Element("pacjent"), {}, errors);
    Tags().Write(Element("ident-pacj"), {identity.typOsoby, identity.typId, identity.idOsoby}, errors);
    if (WantsPacjentStat(episode)) {
        // A patient known by no number may have no known birth date.
        const QString born = Date(row["data_ur"]);
        // Kept apart so that the element's errors can be dropped together. That happens only when
        // the birth date is empty and BirthDateOptional allows it; otherwise they join the
        // episode's errors.
        QString statErrors;
        Tags().Write(Element("pacjent-stat"),
                     {row["plec"] == u"K"   ? "2"
                      : row["plec"] == u"M" ? "1"
                                            : "9",
                      born},
                     statErrors);
        if (!(born.isEmpty() && BirthDateOptional(episode)))
            errors += statErrors;
    }
    if (WantsDaneOsob(episode))
        WriteDaneOsob(episode, errors);
    WriteEntitlements(episode, errors);
    WriteUprawDodatkowe(episode, errors);
    // Can be judged only after WriteEntitlements, which sets the flag. The flag is set even when
    // an entitlement had errors of its own, so this message means that none was written at all.
    if (!episode.entitlementWritten)
        errors += "Brak danych dotyczących ubezpieczenia lub sposobu finansowania świadczeń" + kCrLf;
    Tags().End(Element("pacjent"));
}

// These do not set entitlementWritten, so a patient who has nothing but additional entitlements is
// still reported as lacking the basic one.
void TEksportSWIAD_base::WriteUprawDodatkowe(Episode& episode, QString& errors)
{
    if (const QString additional = episode.row["uprawnienia_po"]; !additional.isEmpty())
        Tags().Write(Element("upraw-dodatkowe"), {additional}, errors);
}

void TEksportSWIAD_base::WriteDaneOsob(Episode& episode, QString& errors)
{
    const RowRef& row = episode.row;
    const bool started = Tags().Start(
        Element("dane-osob"),
        ByName(Element("dane-osob"),
               {{"imie", row["imie_1"]}, {"imie2", row["imie_2"]}, {"nazwisko", row["nazwisko"]}}),
        errors);
    // Written inside dane-osob, before its End. It is called even if the element did not start, so
    // that errors in the address are reported too.
    WriteAddress(episode, errors);
    if (started)
        Tags().End(Element("dane-osob"));
}

// The address comes from the first document that carries one, and then the patient's own address
// is not used. Without such a document the own address is written only for a patient whose insurer
// gives no branch number.
void TEksportSWIAD_base::WriteAddress(Episode& episode, QString& errors)
{
    const RowRef& row = episode.row;
    const std::vector<RowRef> documents = Rows("dokumenty_adresu", episode);
    // The postal code is demanded for Poland alone; for another country an empty code gives no
    // refusal. The text goes to Write as a refusal of the element, not as a plain addition to the
    // errors.
    const auto postalCodeRefusal = [&](const QString& country, const QString& code) {
        return country == u"PL" && code.isEmpty() ? MissingValueMsg("adres", "kod-pocztowy") : QString();
    };
    if (!documents.empty()) {
        const RowRef& document = documents.front();
        const auto [house, flat] = SplitHouseNumber(document["os_adrw_nr"], document["os_adrw_nrl"]);
        const QString country = document["inst_ue_kraj"];
        Tags().Write(
            Element("adres-ue"),
            {country, document["os_adrw_kodp"], document["os_adrw_miasto"], document["os_adrw_ulica"], house, flat},
            errors, postalCodeRefusal(country, document["os_adrw_kodp"]));
        // Compared with the house and flat after splitting, since those are the values written
        // above, not the raw columns. A difference in any one part makes the second address worth
        // writing.
        const bool sameAddress = document["os_adrt_kodp"] == document["os_adrw_kodp"] &&
                                 document["os_adrt_miejsc"] == document["os_adrw_miasto"] &&
                                 document["os_adrt_ulica"] == document["os_adrw_ulica"] &&
                                 document["os_adrt_nrd"] == house && document["os_adrt_nrl"] == flat;
        // When the addresses agree, Start is not called at all. Otherwise the element carries
        // attributes only, so it is closed at once.
        if (!sameAddress && Tags().Start(Element("adres-w-polsce"),
                                         {document["os_adrt_kodp"], document["os_adrt_miejsc"],
                                          document["os_adrt_ulica"], document["os_adrt_nrd"], document["os_adrt_nrl"]},
                                         errors))
            Tags().End(Element("adres-w-polsce"));
        return;
    }
    // An insured patient can get this far, for instance when identified by a passport; the names
    // are then given without an address.
    if (BranchNumber(row["ubezp_pac"]) != 0)
        return;
    const auto [house, flat] = SplitHouseNumber(row["nr_domu"], row["nr_lokalu"]);
    const QString country = row["pac_kraj"];
    Tags().Write(Element("adres"), {country, row["kod_poczt"], row["miasto"], row["ulica"], house, flat}, errors,
                 postalCodeRefusal(country, row["kod_poczt"]));
}

bool TEksportSWIAD_base::StartUprawnienie(const QString& entitlement, const QString& country, const QString& title,
                                          QString& errors)
{
    // The title "IN" is turned into a refusal passed to Start. Every other title goes through with
    // an empty refusal, so callers have to check Start's result before writing the End.
    return Tags().Start(Element("uprawnienie"), {entitlement, country, title}, errors,
                        title == u"IN" ? "Błędny kod tytułu uprawnienia = IN" + kCrLf : QString());
}

void TEksportSWIAD_base::WritePodmiotFin(const QString& branch, QString& errors)
{
    Tags().Start(Element("podmiot-fin"), {}, errors);
    Tags().Write(Element("nfz-min"), {branch}, errors);
    Tags().End(Element("podmiot-fin"));
}

void TEksportSWIAD_base::WriteKarta(const Episode& episode, QString& errors)
{
    Tags().Start(Element("dokument"), {}, errors);
    Tags().Write(Element("karta"), {episode.row["nr_karty_ubezp"]}, errors);
    Tags().End(Element("dokument"));
}

// Works through the sources in a fixed order: EU documents, decisions, the bases of the positions
// and finally the visit itself. The first three set entitlementWritten, and the last reads it to
// decide whether the visit has to supply an entitlement, so it must stay last.
void TEksportSWIAD_base::WriteEntitlements(Episode& episode, QString& errors)
{
    const auto startEntitlement = [&](const QString& entitlement, const QString& country, const QString& title,
                                      QString& partErrors) {
        return StartUprawnienie(entitlement, country, title, partErrors);
    };
    const auto writePayer = [&](const QString& branch, QString& partErrors) { WritePodmiotFin(branch, partErrors); };

    // The EU documents of the positions, or those that the version takes.
    for (const RowRef& document : Rows("dokumenty_ue", episode)) {
        // A document turned down here is neither marked nor counted, which leaves the way open for
        // the other sources.
        if (!EntitlesByEuDocument(episode, document))
            continue;
        QString partErrors;
        const bool started = startEntitlement(document["id_dok_ue"], document["inst_ue_kraj"], "UE", partErrors);
        const QString kind = document["dok_rodzaj"];
        // The payer is a branch of the NFZ when the document is of kind "P" on form E109 or E121
        // and names a branch. In all other cases it is the foreign institution that issued the
        // document.
        if (!document["podm_fin_nfz_min"].isEmpty() && kind == u"P" &&
            (document["form_typ"] == u"E109" || document["form_typ"] == u"E121")) {
            writePayer(document["podm_fin_nfz_min"], partErrors);
        } else {
            Tags().Start(Element("podmiot-fin"), {}, partErrors);
            Tags().Write(Element("instytucja"),
                         {document["inst_ue_kod"], document["inst_ue_akr"], document["inst_ue_cwu"]}, partErrors);
            Tags().End(Element("podmiot-fin"));
        }
        Tags().Start(Element("dokument"), {}, partErrors);
        Tags().Start(Element("dokum-ue"), {}, partErrors);
        const QString number = document["form_nr"];
        const QString issued = Date(document["form_data_wyst"]);
        const QString from = Date(document["form_data_od"]);
        const QString to = Date(document["form_data_do"]);
        // The element and its values are chosen by the same kind in two parallel lists, so a new
        // kind has to be added to both. The values go in by position and must follow the
        // attributes of their element: "ekuz" takes a number and an end date, while "druk-e"
        // begins with the form type instead of the number.
        const ElementSpec* form = kind == u"E"   ? &Element("ekuz")
                                  : kind == u"C" ? &Element("certyfikat")
                                  : kind == u"P" ? &Element("poswiadcz")
                                  : kind == u"F" ? &Element("druk-e")
                                                 : nullptr;
        const std::vector<QString> values = kind == u"E"   ? std::vector<QString>{number, to}
                                            : kind == u"C" ? std::vector<QString>{number, issued, from, to}
                                            : kind == u"P"
                                                ? std::vector<QString>{number, issued, from, to}
                                                : std::vector<QString>{document["form_typ"], issued, from, to};
        // An unknown kind leaves dokum-ue without content and is reported. The elements around it
        // are still closed below, so the document stays balanced.
        if (!form)
            partErrors += "Nieznany rodzaj dokumentu: " + kind + kCrLf;
        else
            Tags().Write(*form, ElementValues{{}, values}, partErrors);
        Tags().End(Element("dokum-ue"));
        Tags().End(Element("dokument"));
        if (started)
            Tags().End(Element("uprawnienie"));
        Mark("dokument_ue", document.Int("id_dok_ue"));
        errors += partErrors;
        episode.entitlementWritten = true;
    }

    // A decision counts as an entitlement even if writing it reported errors, so the patient is
    // not also reported as having none.
    for (const RowRef& decision : Rows("decyzje", episode)) {
        WriteUprawnienie(episode, decision, errors);
        episode.entitlementWritten = true;
    }
    WriteBasisEntitlements(episode, errors);
    WriteVisitEntitlement(episode, errors);
}

void TEksportSWIAD_base::WriteBasisEntitlements(Episode& episode, QString& errors)
{
    const RowRef& row = episode.row;
    // The bases of all the episode's positions: "U|07", "N|".
    QString bases = row["podstawy"];
    // Takes off the first and last character, the braces around the list. An empty list "{}"
    // becomes an empty text and the loop does not run.
    bases = bases.mid(1, bases.size() - 2);
    for (QString pair : bases.split(u',', Qt::SkipEmptyParts)) {
        // Quotes may stand around a single entry: "U|07" in quotes becomes U|07, which gives the
        // basis U and the fund 07.
        pair.remove(u'"');
        const QString basis = pair.section(u'|', 0, 0);
        const QString fund = pair.section(u'|', 1);
        if (basis == u"U") {
            const int branch = BranchNumber(fund);
            // Reported and passed over without setting entitlementWritten, so the visit's own
            // entitlement may still be written in its place.
            if (branch == 0) {
                errors += "\n\rBłędny kod ubezpieczyciela dla podstawy ubezpieczenia \"U\"";
                continue;
            }
            // The entitlement's id is the branch number raised by 10, so branch 7 gives 17, while
            // the payer below is written with the fund's text as it was read.
            const bool started = StartUprawnienie(QString::number(branch + 10), "PL", "U", errors);
            WritePodmiotFin(fund, errors);
            // The card needs both the switch of the episode and a card number.
            // WriteVisitEntitlement asks a different switch, czy_karta_upraw_hist.
            if (episode.selected.IsTrue("czy_karta_upraw_id") && !row["nr_karty_ubezp"].isEmpty())
                WriteKarta(episode, errors);
            if (started)
                Tags().End(Element("uprawnienie"));
            // A basis that has no id is passed over without a message. "N" is one of them, because
            // its entitlements are written from the decisions.
            episode.entitlementWritten = true;
        } else if (const QString entitlement = BasisEntitlementId(basis); !entitlement.isEmpty()) {
            const bool started = StartUprawnienie(entitlement, "PL", basis, errors);
            WritePodmiotFin(OwnBranch(), errors);
            if (started)
                Tags().End(Element("uprawnienie"));
            episode.entitlementWritten = true;
        }
    }
}

// For a visit that began before 2009 this holds even if the other sources have already given an
// entitlement, so the visit's own is then added to them.
bool TEksportSWIAD_base::WantsVisitEntitlement(const Episode& episode) const
{
    // Where the positions give none, or before the payer's rules of 2009.
    return (!episode.entitlementWritten && !episode.row.IsTrue("ma_produkty")) ||
           DayOf(episode.row["dt_od"]) < QDate(2009, 1, 1);
}

// An insurer with a branch number gives the title "U" and is itself the payer. Failing that, the
// title of the visit is used with the own branch as payer, provided EntitledByVisitTitle agrees.
// If neither applies, both flags stay as they were, and WritePacjent reports the lack when nothing
// else was written.
void TEksportSWIAD_base::WriteVisitEntitlement(Episode& episode, QString& errors)
{
    const RowRef& row = episode.row;
    if (WantsVisitEntitlement(episode)) {
        const QString insurer = row["ubezp_pac"];
        const QString id = VisitEntitlementId(episode);
        if (BranchNumber(insurer) != 0) {
            const bool started = StartUprawnienie(id, "PL", "U", errors);
            WritePodmiotFin(insurer, errors);
            if (episode.selected.IsTrue("czy_karta_upraw_hist") && !row["nr_karty_ubezp"].isEmpty())
                WriteKarta(episode, errors);
            if (started)
                Tags().End(Element("uprawnienie"));
            episode.visitEntitlementWritten = episode.entitlementWritten = true;
        } else if (const QString title = row["tytul_wizyty"]; !title.isEmpty() && EntitledByVisitTitle(episode)) {
            const bool started = StartUprawnienie(id, "PL", title, errors);
            WritePodmiotFin(OwnBranch(), errors);
            if (started)
                Tags().End(Element("uprawnienie"));
            episode.visitEntitlementWritten = episode.entitlementWritten = true;
        }
    }
}

// The numbers come from the dictionary read in SelectUnits, which therefore has to run first. The
// id is that number plus 10, so 20 gives "30". A basis that is not listed here, or has no number
// in the dictionary, gives an empty text, which the caller takes as a sign to skip it.
QString TEksportSWIAD_base::BasisEntitlementId(const QString& basis) const
{
    static const QStringList listed = {"UM", "AL", "NA", "PS", "CU", "ZA", "RP", "I", "UC", "CH", "EM"};
    if (!listed.contains(basis) || !basisNumbers_.contains(basis))
        return {};
    return QString::number(basisNumbers_.value(basis) + 10);
}

void TEksportSWIAD_base::WriteUprawnienie(Episode& episode, const RowRef& decision, QString& errors)
{
    QString partErrors;
    const QString id = decision["id_dec"];
    const bool started = Tags().Start(Element("uprawnienie"), {id, "PL", "N"}, partErrors);
    Tags().Start(Element("podmiot-fin"), {}, partErrors);
    // The commune's code is written if the version's rules ask for it or the episode lists this
    // decision. Otherwise it is left empty and the commune is known by the issuing body alone.
    const QString commune = rules.communeByCode || NamesCommune(episode.selected["czy_gmina_teryt"], id)
                                ? decision["kod_gminy"]
                                : QString();
    Tags().Write(Element("gmina"), {commune, decision["organ"]}, partErrors);
    Tags().End(Element("podmiot-fin"));
    Tags().Start(Element("dokument"), {}, partErrors);
    Tags().Write(Element("decyzja"),
                 ByName(Element("decyzja"), {{"numer", decision["numer"]},
                                             {"data-od", Date(decision["dt_od"])},
                                             {"data-do", Date(decision["dt_do"])}}),
                 partErrors);
    Tags().End(Element("dokument"));
    if (started)
        Tags().End(Element("uprawnienie"));
    Mark("decyzja", id.toInt());
    errors += partErrors;
}

// Lets WriteZlecenie ask for a column by one name, whichever episode the referral comes from. When
// the rules want the ordering episode, the name is exchanged for its "z_" counterpart; a column
// that is not in the table is read under its own name.
QString TEksportSWIAD_base::Referral(const Episode& episode, const char* column) const
{
    if (!rules.referralOfOrderingEpisode)
        return episode.row[column];
    // The rows find their columns by the address of a literal name.
    static const std::pair<std::string_view, const char*> ordering[] = {{"kupon_rum_nr", "z_kupon_rum_nr"},
                                                                        {"typ_zlec", "z_typ_zlec"},
                                                                        {"dt_skier", "z_dt_skier"},
                                                                        {"inst_nazwa", "z_inst_nazwa"},
                                                                        {"inst_regon", "z_inst_regon"},
                                                                        {"inst_kod_resort1", "z_inst_kod_resort1"},
                                                                        {"jos_kier_kod_res7", "z_jos_kier_kod_res7"},
                                                                        {"jos_kier_kod_res8", "z_jos_kier_kod_res8"},
                                                                        {"kier_r_personelu", "z_kier_r_personelu"},
                                                                        {"kier_pesel", "z_kier_pesel"},
                                                                        {"kier_npwz", "z_kier_npwz"}};
    // The names are compared by content, but the row is read with the pointer from the table,
    // which is a literal as the row requires.
    for (const auto& [own, continued] : ordering)
        if (own == column)
            return episode.row[continued];
    return episode.row[column];
}

// Writes one of three kinds of order: "S" from a provider, "I" from another institution, or "R"
// for an emergency visit without a referral. A referral takes precedence over the emergency, and
// with neither there is no element.
void TEksportSWIAD_base::WriteZlecenie(Episode& episode, QString& errors)
{
    const RowRef& row = episode.row;
    const QString coupon = Referral(episode, "kupon_rum_nr");
    // A coupon with any character other than a digit is left out without a message. An empty
    // coupon passes the test and stays empty.
    const QString couponId =
        std::all_of(coupon.begin(), coupon.end(), [](QChar c) { return c.isDigit(); }) ? coupon : QString();

    if (row.IsTrue("czy_skierowanie")) {
        const bool fromProvider = Referral(episode, "typ_zlec") == u"S";
        const bool started = Tags().Start(
            Element("zlecenie"), {fromProvider ? "S" : "I", couponId, Date(Referral(episode, "dt_skier"))}, errors);
        if (!fromProvider) {
            Tags().Write(Element("instyt-zlec"), {Referral(episode, "inst_nazwa")}, errors);
        } else {
            const QString regon = Referral(episode, "inst_regon");
            // The ordering provider is known by its REGON ("R"), or by the resort code ("K") where
            // there is none. The cut to nine characters turns a 14-digit REGON into the 9-digit
            // number of the whole entity, which is the form checked below.
            const QString typId = regon.isEmpty() ? "K" : "R";
            const QString idSwd = (regon.isEmpty() ? Referral(episode, "inst_kod_resort1") : regon).left(9);
            // A missing unit code becomes "000" and a missing part VIII "0000". Both have a length
            // that the checks below accept, so leaving them out is not an error.
            const QString unit =
                Referral(episode, "jos_kier_kod_res7").isEmpty() ? "000" : Referral(episode, "jos_kier_kod_res7");
            QString refusals;
            const QString partVIII =
                Referral(episode, "jos_kier_kod_res8").isEmpty() ? "0000" : Referral(episode, "jos_kier_kod_res8");
            QString reported;
            if (rules.resortPartVIII) {
                // The unit code may have three or four characters, part VIII exactly four.
                if (unit.size() != 3 && unit.size() != 4)
                    reported += MissingValueMsg("swd-zlec", "id-kom-org");
                if (partVIII.size() != 4)
                    reported += "Niepoprawna część VIII kodu resortowego świadczeniodawcy wystawiającego zlecenie: " +
                                partVIII + "." + kCrLf;
            }
            if (idSwd.isEmpty())
                refusals += typId == u"R" ? MissingValueMsg("swd-zlec", "id-swd")
                                          : "Nie podano numeru księgi rejestrowej RZOZ instytucji zlecającej dla "
                                            "skierowania na wizytę" +
                                                kCrLf;
            else if (const RegonCheck check = ValidateRegon9(idSwd); typId == u"R" && !check.IsValid())
                refusals += "Niepoprawny REGON instytucji kierującej: " + idSwd + ". " + check.message + kCrLf;
            // The checks of part VIII report and still write the element.
            errors += reported;
            const bool swdStarted = Tags().Start(
                Element("swd-zlec"),
                ByName(Element("swd-zlec"),
                       {{"typ-id", typId}, {"id-swd", idSwd}, {"id-kom-org", unit}, {"id-typ-kom-org", partVIII}}),
                errors, refusals);

            // Staff without a kind are taken as "11". The kind also decides which number is read:
            // "22" is identified by PESEL, all others by the licence number.
            const QString typPers =
                Referral(episode, "kier_r_personelu").isEmpty() ? "11" : Referral(episode, "kier_r_personelu");
            const QString npwz = typPers == u"22" ? UnlessZeros(Referral(episode, "kier_pesel"))
                                                  : UnlessZeros(Referral(episode, "kier_npwz"));
            QString staffRefusals;
            // This does not end the checks, so kind "0" can collect a second message about its
            // licence number.
            if (typPers == u"0")
                staffRefusals +=
                    "Niepoprawny rodzaj personelu zlecającego dla skierowania na wizytę: " + typPers + kCrLf;
            if (typPers == u"22") {
                if (npwz.isEmpty())
                    staffRefusals += MissingValueMsg("personel-zlec", "pesel");
                else if (!IsValidPesel(npwz))
                    staffRefusals +=
                        "Niepoprawny numer PESEL personelu zlecającego dla skierowania na wizytę: " + typPers + kCrLf;
            } else if (npwz.isEmpty()) {
                staffRefusals += MissingValueMsg("personel-zlec", "npwz");
            } else if (const QString fault = TRNFun::ValidateLicenceNumber(npwz, typPers); !fault.isEmpty()) {
                staffRefusals += "Niepoprawny numer prawa wykonywania zawodu personelu zlecającego dla skierowania "
                                 "na wizytę: " +
                                 typPers + ". " + fault + kCrLf;
            }
            // Belongs inside swd-zlec, so it has to be written before that element is closed.
            Tags().Write(Element("personel-zlec"), {typPers, npwz}, errors, staffRefusals);
            if (swdStarted)
                Tags().End(Element("swd-zlec"));
        }
        if (started)
            Tags().End(Element("zlecenie"));
    } else if (row.IsTrue("ma_rat")) {
        // There is no referral to date the order by, so the start of the visit is used. The coupon
        // is the one read above.
        const bool started = Tags().Start(Element("zlecenie"), {"R", couponId, Date(row["dt_od"])}, errors);
        Tags().Write(Element("ratow-zlec"), {row["ks_rat_nr"]}, errors);
        if (started)
            Tags().End(Element("zlecenie"));
    }
}

void TEksportSWIAD_base::WriteHospitalizacja(Episode& episode, QString& errors)
{
    const RowRef& row = episode.row;
    Tags().Start(Element("hospitalizacja"), {}, errors);
    Tags().Write(Element("ksiega"), {row["ks_glo_rok"], row["nr_ksiegi"], row["ks_glo_nr"], "0"}, errors);
    // The rehabilitation is written only inside an admission that was started; if it was refused,
    // the rehabilitation is skipped along with its errors.
    if (Tags().Start(Element("przyjecie"), {AdmissionMode(row), Date(row["dt_od"])}, errors)) {
        WriteRehabilitacja(episode, errors);
        Tags().End(Element("przyjecie"));
    }
    // Without a discharge mode there is no wypis element and no error is reported.
    if (!row["tryb_wypisu"].isEmpty())
        WriteWypis(episode, errors);
    Tags().End(Element("hospitalizacja"));
}

// Every mode that begins with 6 or 7 is reported as "1"; the others, such as "3", go out
// unchanged.
QString TEksportSWIAD_base::AdmissionMode(const RowRef& row) const
{
    const QString mode = row["tryb_przyj_skier"];
    return mode.startsWith(u'6') || mode.startsWith(u'7') ? "1" : mode;
}

void TEksportSWIAD_base::WriteWypis(Episode& episode, QString& errors)
{
    const RowRef& row = episode.row;
    const QString discharge = row["tryb_wypisu"];
    QString cause;
    // The cause is looked for with discharge mode "9" only. The first "ROZGO" diagnosis marked
    // "ZAS" or "GLO" is taken, so the order of the rows decides when there are several. If none
    // fits, the cause stays empty.
    if (discharge == u"9")
        for (const RowRef& d : Rows("rozpoznania", episode)) {
            if (d["id_elecz"] == u"ROZGO" && (d["znacz_chor"] == u"ZAS" || d["znacz_chor"] == u"GLO")) {
                cause = d["kod_ch"];
                break;
            }
        }
    Tags().Write(Element("wypis"), {discharge, Date(row["dt_do"]), cause}, errors);
}
