// The care episode: zestaw-swiadczen with the patient, the entitlements, the order and the stay.
#include "core/identifiers.h"
#include "payer_export/logic/swiad/swiad_exporter.h"
#include "payer_export/logic/swiad/swiad_values.h"
#include "settlement/logic/payer_codes.h"

using namespace swiad;

namespace {

/// "12 5" and "12/5" hold the flat's number; else it is in a column of its own.
std::pair<QString, QString> SplitHouseNumber(const QString& number, const QString& flat)
{
    for (const QChar separator : {QChar(u' '), QChar(u'/')})
        if (const qsizetype at = number.indexOf(separator); at >= 0)
            return {number.left(at), number.mid(at + 1)};
    return {number, flat};
}

/// The decisions whose commune is named by its code: "15#27#". Ids compare whole, so 5 is not in "15#".
bool NamesCommune(const QString& decisions, const QString& decision)
{
    return decisions.split(u'#', Qt::SkipEmptyParts).contains(decision);
}

} // namespace

void TEksportSWIAD_base::WriteZestawSwiadczen(Episode& episode, QString& errors)
{
    const SwiadElements& e = Elements();
    const TOpiekaWersja& version = *episode.version;
    const QString id = QString::number(version.id_opi);
    const QString idInst =
        !version.nr_inst_rum.isEmpty() && version.nr_inst_rum != InstallationId() ? version.nr_inst_rum : QString();
    episode.foreignInstallation = !idInst.isEmpty();

    if (version.czy_usunieta == 1) {
        episode.name = "Zestaw świadczeń: " + id;
        if (Tags().Start(e.zestawSwiadczen,
                         {idInst, version.id_swiadczenia_ps, QString::number(version.akt_nr_wersji),
                          QString::number(version.akt_nr_wersji_rozl), "A", "T", Moment(version.data_wprow),
                          Moment(version.data_mod)},
                         errors))
            Tags().End(e.zestawSwiadczen);
        ValidateAgainstXsd(errors);
        if (!errors.isEmpty())
            errors = episode.name + kCrLf + errors + " ";
        return;
    }

    const std::vector<int>& rows = episodeRows_.Of(version.id_opi);
    if (rows.empty()) {
        errors = "Błąd odczytu danych opieki o identyfikatorze: " + id + kCrLf;
        return;
    }
    const RowRef row(episodeRows_, rows.front());
    episode.row = row;
    const QString typ = row["r_wizyty"] == u"H" ? "S" : "A";
    if (typ == u"S" && !row.IsTrue("ma_pobyt"))
        errors += "Dane hospitalizacji nie zostały odnalezione." + kCrLf;

    for (const int diagnosis : diagnosisRows_.Of(version.id_opi)) {
        const RowRef d(diagnosisRows_, diagnosis);
        episode.diagnoses.Take(d["kod_ch"], d["id_elecz"], d["znacz_chor"]);
    }
    episode.diagnoses.Finish();

    episode.birthDate = DayOf(row["data_ur"]);
    const int birthDay = episode.birthDate.isValid() ? int(QDate(1899, 12, 30).daysTo(episode.birthDate)) : -1;
    episode.record = PayerValidationRecord{
        .ageYears = birthDay,
        .ageMonths = birthDay,
        .sex = row["plec"] == u"K" ? '2' : row["plec"] == u"M" ? '1' : '9',
        .withoutReferral = row.IsTrue("czy_skierowanie") ? 'N' : 'T',
        .referralDiagnosis = episode.diagnoses.RozpSkier,
        .last = 'T',
    };

    const QString person = row["imiona"] + " " + row["nazwisko"] + " PESEL:" + row["pesel"] + ", id zest. swiad.:" + id;
    episode.name = typ == u"A" ? "Wizyta: " + person + ", " + row["dt_od"]
                               : "Hospitalizacja: numer KG " + row["ks_glo_rok"] + "/" + row["ks_glo_nr"] + "/" +
                                     row["ks_glo_nr_rozsz"] + kCrLf + person;

    const bool started = Tags().Start(e.zestawSwiadczen,
                                      {idInst, version.id_swiadczenia_ps, QString::number(version.akt_nr_wersji),
                                       QString::number(version.akt_nr_wersji_rozl), typ, "N",
                                       Moment(version.data_wprow), Moment(version.data_mod)},
                                      errors);
    Tags().Start(e.daneZestawu, {}, errors);
    WritePacjent(episode, errors);
    WriteZlecenie(episode, errors);
    if (typ == u"S" && row.IsTrue("ma_pobyt"))
        WriteHospitalizacja(episode, errors);
    WriteSwiadczenie(episode, errors);
    Tags().End(e.daneZestawu);
    if (started)
        Tags().End(e.zestawSwiadczen);

    ValidateAgainstXsd(errors);
    if (!errors.isEmpty())
        errors = episode.name + kCrLf + errors + " ";
}

void TEksportSWIAD_base::WritePacjent(Episode& episode, QString& errors)
{
    const SwiadElements& e = Elements();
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
        idOsoby = QString::number(episode.version->id_opi);
    }
    if (typOsoby == u"O") {
        // A newborn is known by the guardian.
        const std::pair<const char*, const char*> guardians[] = {
            {"P", "opiekun_pesel"}, {"T", "nr_paszport"}, {"R", "nr_pac_ue"}};
        typId.clear();
        idOsoby.clear();
        for (const auto& [kind, column] : guardians)
            if (!row[column].isEmpty()) {
                typId = kind;
                idOsoby = row[column];
                break;
            }
    }

    Tags().Start(e.pacjent, {}, errors);
    if (Tags().Start(e.identPacj, {typOsoby, typId, idOsoby}, errors))
        Tags().End(e.identPacj);
    if (typOsoby == u"O" || (typId != u"P" && !typId.isEmpty()))
        if (Tags().Start(e.pacjentStat,
                         {row["plec"] == u"K" ? "2" : row["plec"] == u"M" ? "1" : "9", Date(row["data_ur"])}, errors))
            Tags().End(e.pacjentStat);
    const bool insured = BranchNumber(row["ubezp_pac"]) != 0;
    if (!insured || (typId != u"P" && !typId.isEmpty()) || typOsoby == u"O")
        WriteDaneOsob(episode, typId, typOsoby, errors);
    WriteEntitlements(episode, errors);
    if (!row["uprawnienia_po"].isEmpty())
        if (Tags().Start(e.uprawDodatkowe, {row["uprawnienia_po"]}, errors))
            Tags().End(e.uprawDodatkowe);
    if (!episode.entitlementWritten)
        errors += "Brak danych dotyczących ubezpieczenia lub sposobu finansowania świadczeń" + kCrLf;
    Tags().End(e.pacjent);
}

void TEksportSWIAD_base::WriteDaneOsob(Episode& episode, const QString&, const QString&, QString& errors)
{
    const SwiadElements& e = Elements();
    const RowRef& row = episode.row;
    if (!Tags().Start(e.daneOsob, {row["imie_1"], row["imie_2"], row["nazwisko"], {}}, errors))
        return WriteAddress(episode, errors);
    WriteAddress(episode, errors);
    Tags().End(e.daneOsob);
}

void TEksportSWIAD_base::WriteAddress(Episode& episode, QString& errors)
{
    const SwiadElements& e = Elements();
    const RowRef& row = episode.row;
    const std::vector<int>& documents = euDocumentRows_.Of(episode.version->id_opi);
    const auto postalCodeRefusal = [&](const QString& country, const QString& code) {
        return country == u"PL" && code.isEmpty() ? MissingValueMsg("adres", "kod-pocztowy") : QString();
    };
    if (!documents.empty()) {
        const RowRef document(euDocumentRows_, documents.front());
        const auto [house, flat] = SplitHouseNumber(document["os_adrw_nr"], document["os_adrw_nrl"]);
        const QString country = document["inst_ue_kraj"];
        if (Tags().Start(e.adresUe,
                         {country, document["os_adrw_kodp"], document["os_adrw_miasto"], document["os_adrw_ulica"],
                          house, flat},
                         errors, postalCodeRefusal(country, document["os_adrw_kodp"])))
            Tags().End(e.adresUe);
        const bool sameAddress = document["os_adrt_kodp"] == document["os_adrw_kodp"] &&
                                 document["os_adrt_miejsc"] == document["os_adrw_miasto"] &&
                                 document["os_adrt_ulica"] == document["os_adrw_ulica"] &&
                                 document["os_adrt_nrd"] == house && document["os_adrt_nrl"] == flat;
        if (!sameAddress && Tags().Start(e.adresWPolsce,
                                         {document["os_adrt_kodp"], document["os_adrt_miejsc"],
                                          document["os_adrt_ulica"], document["os_adrt_nrd"], document["os_adrt_nrl"]},
                                         errors))
            Tags().End(e.adresWPolsce);
        return;
    }
    if (BranchNumber(row["ubezp_pac"]) != 0)
        return;
    const auto [house, flat] = SplitHouseNumber(row["nr_domu"], row["nr_lokalu"]);
    const QString country = row["pac_kraj"];
    if (Tags().Start(e.adres, {country, row["kod_poczt"], row["miasto"], row["ulica"], house, flat}, errors,
                     postalCodeRefusal(country, row["kod_poczt"])))
        Tags().End(e.adres);
}

void TEksportSWIAD_base::WriteEntitlements(Episode& episode, QString& errors)
{
    const SwiadElements& e = Elements();
    const RowRef& row = episode.row;
    const int id = episode.version->id_opi;
    const auto startEntitlement = [&](const QString& entitlement, const QString& country, const QString& title,
                                      QString& partErrors) {
        return Tags().Start(e.uprawnienie, {entitlement, country, title}, partErrors,
                            title == u"IN" ? "Błędny kod tytułu uprawnienia = IN" + kCrLf : QString());
    };
    const auto writePayer = [&](const QString& branch, QString& partErrors) {
        Tags().Start(e.podmiotFin, {}, partErrors);
        if (Tags().Start(e.nfzMin, {branch}, partErrors))
            Tags().End(e.nfzMin);
        Tags().End(e.podmiotFin);
    };
    const auto writeCard = [&](QString& partErrors) {
        Tags().Start(e.dokument, {}, partErrors);
        if (Tags().Start(e.karta, {row["nr_karty_ubezp"]}, partErrors))
            Tags().End(e.karta);
        Tags().End(e.dokument);
    };

    // The EU documents of the positions.
    for (const int documentRow : euDocumentRows_.Of(id)) {
        const RowRef document(euDocumentRows_, documentRow);
        QString partErrors;
        const bool started = startEntitlement(document["id_dok_ue"], document["inst_ue_kraj"], "UE", partErrors);
        const QString kind = document["dok_rodzaj"];
        if (!document["podm_fin_nfz_min"].isEmpty() && kind == u"P" &&
            (document["form_typ"] == u"E109" || document["form_typ"] == u"E121")) {
            writePayer(document["podm_fin_nfz_min"], partErrors);
        } else {
            Tags().Start(e.podmiotFin, {}, partErrors);
            if (Tags().Start(e.instytucja, {document["inst_ue_kod"], document["inst_ue_akr"], document["inst_ue_cwu"]},
                             partErrors))
                Tags().End(e.instytucja);
            Tags().End(e.podmiotFin);
        }
        Tags().Start(e.dokument, {}, partErrors);
        Tags().Start(e.dokumUe, {}, partErrors);
        const QString number = document["form_nr"];
        const QString issued = Date(document["form_data_wyst"]);
        const QString from = Date(document["form_data_od"]);
        const QString to = Date(document["form_data_do"]);
        const ElementSpec* form = kind == u"E"   ? &e.ekuz
                                  : kind == u"C" ? &e.certyfikat
                                  : kind == u"P" ? &e.poswiadcz
                                  : kind == u"F" ? &e.drukE
                                                 : nullptr;
        const std::vector<QString> values = kind == u"E"   ? std::vector<QString>{number, to}
                                            : kind == u"C" ? std::vector<QString>{number, issued, from, to}
                                            : kind == u"P" ? std::vector<QString>{number, issued, from, to}
                                                           : std::vector<QString>{document["form_typ"], issued, from, to};
        if (!form)
            partErrors += "Nieznany rodzaj dokumentu: " + kind + kCrLf;
        else if (Tags().Start(*form, values, partErrors))
            Tags().End(*form);
        Tags().End(e.dokumUe);
        Tags().End(e.dokument);
        if (started)
            Tags().End(e.uprawnienie);
        if (partErrors.isEmpty() && document["status"] == u"A")
            episode.euDocuments.push_back(document.Int("id_dok_ue"));
        errors += partErrors;
        episode.entitlementWritten = true;
    }

    for (const int decision : decisionRows_.Of(id)) {
        WriteUprawnienie(episode, RowRef(decisionRows_, decision), errors);
        episode.entitlementWritten = true;
        episode.decisionWritten = true;
    }

    // The bases of all the episode's positions: "U|07", "N|".
    QString bases = row["podstawy"];
    bases = bases.mid(1, bases.size() - 2);
    for (QString pair : bases.split(u',', Qt::SkipEmptyParts)) {
        pair.remove(u'"');
        const QString basis = pair.section(u'|', 0, 0);
        const QString fund = pair.section(u'|', 1);
        if (basis == u"U") {
            const int branch = BranchNumber(fund);
            if (branch == 0) {
                errors += "\n\rBłędny kod ubezpieczyciela dla podstawy ubezpieczenia \"U\"";
                continue;
            }
            const bool started = startEntitlement(QString::number(branch + 10), "PL", "U", errors);
            writePayer(fund, errors);
            if (episode.version->czy_karta_upraw_id && !row["nr_karty_ubezp"].isEmpty())
                writeCard(errors);
            if (started)
                Tags().End(e.uprawnienie);
            episode.entitlementWritten = true;
        } else if (const QString entitlement = BasisEntitlementId(basis); !entitlement.isEmpty()) {
            const bool started = startEntitlement(entitlement, "PL", basis, errors);
            writePayer(OwnBranch(), errors);
            if (started)
                Tags().End(e.uprawnienie);
            episode.entitlementWritten = true;
        }
    }

    // The visit's own entitlement, where the positions give none, or before the payer's rules of 2009.
    if ((!episode.entitlementWritten && !row.IsTrue("ma_produkty")) || DayOf(row["dt_od"]) < QDate(2009, 1, 1)) {
        const QString insurer = row["ubezp_pac"];
        if (BranchNumber(insurer) != 0) {
            const bool started = startEntitlement("1", "PL", "U", errors);
            writePayer(insurer, errors);
            if (episode.version->czy_karta_upraw_hist && !row["nr_karty_ubezp"].isEmpty())
                writeCard(errors);
            if (started)
                Tags().End(e.uprawnienie);
            episode.visitEntitlementWritten = episode.entitlementWritten = true;
        } else if (const QString title = row["tytul_wizyty"]; !title.isEmpty()) {
            const bool started = startEntitlement("1", "PL", title, errors);
            writePayer(OwnBranch(), errors);
            if (started)
                Tags().End(e.uprawnienie);
            episode.visitEntitlementWritten = episode.entitlementWritten = true;
        }
    }
}

QString TEksportSWIAD_base::BasisEntitlementId(const QString& basis) const
{
    static const QStringList listed = {"UM", "AL", "NA", "PS", "CU", "ZA", "RP", "I", "UC", "CH", "EM"};
    if (!listed.contains(basis) || !basisNumbers_.contains(basis))
        return {};
    return QString::number(basisNumbers_.value(basis) + 10);
}

void TEksportSWIAD_base::WriteUprawnienie(Episode& episode, const RowRef& decision, QString& errors)
{
    const SwiadElements& e = Elements();
    QString partErrors;
    const QString id = decision["id_dec"];
    const bool started = Tags().Start(e.uprawnienie, {id, "PL", "N"}, partErrors);
    Tags().Start(e.podmiotFin, {}, partErrors);
    const QString commune = NamesCommune(episode.version->czy_gmina_teryt, id) ? decision["kod_gminy"] : QString();
    if (Tags().Start(e.gmina, {commune, decision["organ"]}, partErrors))
        Tags().End(e.gmina);
    Tags().End(e.podmiotFin);
    Tags().Start(e.dokument, {}, partErrors);
    if (Tags().Start(e.decyzja, {decision["numer"], Date(decision["dt_od"]), Date(decision["dt_do"])}, partErrors))
        Tags().End(e.decyzja);
    Tags().End(e.dokument);
    if (started)
        Tags().End(e.uprawnienie);
    if (partErrors.isEmpty() && decision["status"] == u"A")
        episode.decisions.push_back(id.toInt());
    errors += partErrors;
}

void TEksportSWIAD_base::WriteZlecenie(Episode& episode, QString& errors)
{
    const SwiadElements& e = Elements();
    const RowRef& row = episode.row;
    const QString coupon = row["kupon_rum_nr"];
    const QString couponId =
        std::all_of(coupon.begin(), coupon.end(), [](QChar c) { return c.isDigit(); }) ? coupon : QString();

    if (row.IsTrue("czy_skierowanie")) {
        const bool fromProvider = row["typ_zlec"] == u"S";
        const bool started =
            Tags().Start(e.zlecenie, {fromProvider ? "S" : "I", couponId, Date(row["dt_skier"])}, errors);
        if (!fromProvider) {
            if (Tags().Start(e.instytZlec, {row["inst_nazwa"]}, errors))
                Tags().End(e.instytZlec);
        } else {
            const QString regon = row["inst_regon"];
            const QString typId = regon.isEmpty() ? "K" : "R";
            const QString idSwd = (regon.isEmpty() ? row["inst_kod_resort1"] : regon).left(9);
            const QString unit = row["jos_kier_kod_res7"].isEmpty() ? "000" : row["jos_kier_kod_res7"];
            QString refusals;
            if (idSwd.isEmpty())
                refusals += typId == u"R" ? MissingValueMsg("swd-zlec", "id-swd")
                                          : "Nie podano numeru księgi rejestrowej RZOZ instytucji zlecającej dla "
                                            "skierowania na wizytę" + kCrLf;
            else if (const RegonCheck check = ValidateRegon9(idSwd); typId == u"R" && !check.IsValid())
                refusals += "Niepoprawny REGON instytucji kierującej: " + idSwd + ". " + check.message + kCrLf;
            const bool swdStarted = Tags().Start(e.swdZlec, {typId, idSwd, unit}, errors, refusals);

            const QString typPers = row["kier_r_personelu"].isEmpty() ? "11" : row["kier_r_personelu"];
            const QString npwz = typPers == u"22" ? UnlessZeros(row["kier_pesel"]) : UnlessZeros(row["kier_npwz"]);
            QString staffRefusals;
            if (typPers == u"0")
                staffRefusals += "Niepoprawny rodzaj personelu zlecającego dla skierowania na wizytę: " + typPers + kCrLf;
            if (typPers == u"22") {
                if (npwz.isEmpty())
                    staffRefusals += MissingValueMsg("personel-zlec", "pesel");
                else if (!IsValidPesel(npwz))
                    staffRefusals += "Niepoprawny numer PESEL personelu zlecającego dla skierowania na wizytę: " +
                                     typPers + kCrLf;
            } else if (npwz.isEmpty()) {
                staffRefusals += MissingValueMsg("personel-zlec", "npwz");
            } else if (const QString fault = TRNFun::ValidateLicenceNumber(npwz, typPers); !fault.isEmpty()) {
                staffRefusals += "Niepoprawny numer prawa wykonywania zawodu personelu zlecającego dla skierowania "
                                 "na wizytę: " + typPers + ". " + fault + kCrLf;
            }
            if (Tags().Start(e.personelZlec, {typPers, npwz}, errors, staffRefusals))
                Tags().End(e.personelZlec);
            if (swdStarted)
                Tags().End(e.swdZlec);
        }
        if (started)
            Tags().End(e.zlecenie);
    } else if (row.IsTrue("ma_rat")) {
        const bool started = Tags().Start(e.zlecenie, {"R", couponId, Date(row["dt_od"])}, errors);
        if (Tags().Start(e.ratowZlec, {row["ks_rat_nr"]}, errors))
            Tags().End(e.ratowZlec);
        if (started)
            Tags().End(e.zlecenie);
    }
}

void TEksportSWIAD_base::WriteHospitalizacja(Episode& episode, QString& errors)
{
    const SwiadElements& e = Elements();
    const RowRef& row = episode.row;
    Tags().Start(e.hospitalizacja, {}, errors);
    if (Tags().Start(e.ksiega, {row["ks_glo_rok"], row["nr_ksiegi"], row["ks_glo_nr"], "0"}, errors))
        Tags().End(e.ksiega);
    QString mode = row["tryb_przyj_skier"];
    if (mode.startsWith(u'6') || mode.startsWith(u'7'))
        mode = "1";
    if (Tags().Start(e.przyjecie, {mode, Date(row["dt_od"])}, errors))
        Tags().End(e.przyjecie);
    if (const QString discharge = row["tryb_wypisu"]; !discharge.isEmpty()) {
        QString cause;
        if (discharge == u"9")
            for (const int diagnosis : diagnosisRows_.Of(episode.version->id_opi)) {
                const RowRef d(diagnosisRows_, diagnosis);
                if (d["id_elecz"] == u"ROZGO" && (d["znacz_chor"] == u"ZAS" || d["znacz_chor"] == u"GLO")) {
                    cause = d["kod_ch"];
                    break;
                }
            }
        if (Tags().Start(e.wypis, {discharge, Date(row["dt_do"]), cause}, errors))
            Tags().End(e.wypis);
    }
    Tags().End(e.hospitalizacja);
}
