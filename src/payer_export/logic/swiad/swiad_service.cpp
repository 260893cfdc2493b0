// The service of an episode (swiadczenie) and its settlement positions (nfz:pozycja-rozl).
#include "core/identifiers.h"
#include "payer_export/logic/framework/payer_validation.h"
#include "payer_export/logic/swiad/swiad_exporter.h"
#include "payer_export/logic/swiad/swiad_values.h"
#include "platform/values/decimal.h"
#include "settlement/logic/payer_codes.h"

using namespace swiad;

namespace {

QString WholeDays(const QString& from, const QString& to)
{
    const QDate start = DayOf(from);
    const QDate end = DayOf(to);
    if (!start.isValid() || !end.isValid())
        return {};
    return QString::number(std::max<qint64>(start.daysTo(end), 1));
}

std::optional<Decimal> Number(const QString& text)
{
    return text.isEmpty() ? std::nullopt : Decimal::Parse(QString(text).replace(u',', u'.'));
}

} // namespace

void TEksportSWIAD_base::WriteSwiadczenie(Episode& episode, QString& errors)
{
    const RowRef& row = episode.row;
    const QString visitKind = row["r_wizyty"];
    QString serviceErrors;

    const QString mode = visitKind != u"H" ? TRNFun::MapAmbulatoryAdmissionMode(row["tryb_przyj_amb"]) : QString();
    bool isNumber = false;
    const int referralMode = row["tryb_przyj_skier"].toInt(&isNumber);
    episode.record.admissionMode = isNumber ? referralMode : -1;
    const QString days = WholeDays(row["dt_od"], row["dt_do"]);
    episode.record.length = days.isEmpty() ? -1 : days.toInt();
    episode.record.position = 'N';

    const bool withMode = visitKind.startsWith(u'P') || visitKind.startsWith(u'S') || visitKind.startsWith(u'X');
    const QString serviceId = episode.foreignInstallation ? row["id_ps"] : QString::number(episode.id);
    const bool started = Tags().Start(
        Element("swiadczenie"),
        {serviceId, row["kod_swiadcz"], Date(row["dt_od"]), Date(row["dt_do"]), days, withMode ? mode : QString()},
        serviceErrors, withMode && mode.isEmpty() ? MissingValueMsg("swiadczenie", "tryb") : QString());

    if (!row.IsNull("ocz_data")) {
        const QString category = row["kat_medyczna"] == u"S" ? "1" : row["kat_medyczna"] == u"P" ? "2" : "";
        const QString unit = row["kod_kom_ext"].isEmpty() ? "000" : row["kod_kom_ext"];
        Tags().Write(
            Element("z-listy-oczek"),
            {Date(row["ocz_data"]), category, row["rodzaj_kolejki"] == u"P" ? row["kod_kol_proc"] : QString(), unit},
            serviceErrors);
    }

    const QString unit = row["kod_res_7"].isEmpty() ? "000" : row["kod_res_7"];
    Tags().Write(Element("kom-org"), {unit, row["kod_nfz"]}, serviceErrors,
                 unit == u"000" && row["kod_nfz"].isEmpty() ? MissingValueMsg("kom-org", "id-tech-kom-org")
                                                            : QString());

    WritePersonelReal(episode, serviceErrors);

    const QString coupon = row["kupon_rum_nr"];
    if (((authorizationKind_ == u"1" || authorizationKind_ == u"2") && !coupon.isEmpty()) ||
        (couponForStays_ && visitKind == u"H")) {
        if (!(OwnBranch() == u"04" && row["status_pers"] == u"W"))
            Tags().Write(Element("nfz:autoryzacja"), {"R", coupon, Date(row["kupon_data"])}, serviceErrors);
    }

    const TRozpoznania& diagnoses = episode.diagnoses;
    if (visitKind != u"P" || !diagnoses.RozpGlowne.isEmpty())
        Tags().Write(Element("przyczyna"),
                     {diagnoses.RozpGlowne, diagnoses.RozpDod1, diagnoses.RozpDod2, diagnoses.RozpDod3}, serviceErrors);

    WriteSesjaPsych(episode, serviceErrors);
    if (visitKind == u"R")
        WriteRatownictwo(episode, serviceErrors);
    episode.procedureWritten = false;
    LoadProcedury(episode, serviceErrors);
    if (OwnBranch() == u"12")
        WriteWystawioneZlecenia(episode, serviceErrors);

    episode.record.position = 'N';
    WritePozycjeRozl(episode, serviceErrors);
    if (started)
        Tags().End(Element("swiadczenie"));

    if (row.Int("porady") > 1)
        serviceErrors += "Do wizyty przypisanych jest kilka świadczeń z wypełnionym typem porady.";
    if (!serviceErrors.isEmpty())
        serviceErrors = "Informacje dotyczące wizyty w: " + row["jos_nazwa"] + " z okresu od:" + row["dt_od"] +
                        " do:" + row["dt_do"] + kCrLf + serviceErrors;
    errors += serviceErrors;
}

void TEksportSWIAD_base::WritePersonelReal(Episode& episode, QString& errors)
{
    const RowRef& row = episode.row;
    const QString npwz = UnlessZeros(row["nr_prawa_zawodu"]);
    const QString pesel = UnlessZeros(row["lek_pesel"]);
    const QString kind = row["r_personelu"].isEmpty() ? "11" : row["r_personelu"];
    QString refusals;
    if (kind == u"0")
        refusals += "Niepoprawny rodzaj personelu realizującego wizytę: " + kind + kCrLf;
    if (QStringList{"5", "11", "12", "18", "19"}.contains(kind)) {
        if (npwz.isEmpty())
            refusals += MissingValueMsg("personel-real", "npwz");
        else if (const QString fault = TRNFun::ValidateLicenceNumber(npwz, kind); !fault.isEmpty())
            refusals += "Niepoprawny numer prawa wykonywania zawodu personelu realizującego wizytę: " + kind + ". " +
                        fault + kCrLf;
    } else if (pesel.isEmpty()) {
        refusals += MissingValueMsg("personel-real", "pesel");
    } else if (!IsValidPesel(pesel)) {
        refusals += "Niepoprawny numer PESEL personelu realizującego wizytę: " + kind + kCrLf;
    }
    Tags().Write(Element("personel-real"), {kind, npwz, npwz.isEmpty() ? pesel : QString()}, errors, refusals);
}

void TEksportSWIAD_base::WriteSesjaPsych(Episode& episode, QString& errors)
{
    const RowRef& row = episode.row;
    if (row.IsNull("sesja_id"))
        return;
    const QString installation = row["sesja_inst"] != InstallationId() ? row["sesja_inst"] : QString();
    Tags().Write(Element("sesja"), {installation, row["sesja_id"]}, errors);
}

void TEksportSWIAD_base::WriteRatownictwo(Episode& episode, QString& errors)
{
    const RowRef& row = episode.row;
    if (!row.IsTrue("ma_rat"))
        return;
    Tags().Write(Element("ratownictwo"),
                 {row["rat_przycz_wyjazdu"], row["rat_miejsce_zdarz"], row["rat_przewoz"], row["rat_zgon"]}, errors);
}

void TEksportSWIAD_base::LoadProcedury(Episode& episode, QString& errors)
{
    for (const RowRef& procedure : Rows("procedury", episode)) {
        const QString classification = procedure["klasyf_proc"];
        const QString codeKind = !classification.isEmpty() ? TRNFun::GetProcedureCatalogueCode(classification)
                                 : procedureClassification_ == u"ICD94" ? "5"
                                                                        : "9";
        const QString times = procedure["krotnosc"].isEmpty() ? "1" : procedure["krotnosc"];
        const std::optional<Decimal> count = Number(times);
        if (!count || !count->IsInteger() || count->ToInt() < 1 || count->ToInt() > 999)
            errors += kCrLf + "Krotność wykonania procedury musi być wartością z zakresu 1..999";
        Tags().Write(Element("procedura"),
                     {procedure["id_proc"], codeKind, procedure["kod_proc"], times, Date(procedure["data"])}, errors);
        episode.procedureWritten = true;
    }
}

void TEksportSWIAD_base::WriteWystawioneZlecenia(Episode& episode, QString& errors)
{
    for (const RowRef& order : Rows("zlecenia_wystawione", episode)) {
        const QString number = order["numer"];
        const QString kind = order["r_personelu"];
        const QString npwz = order["nr_prawa_zawodu"];
        Tags().Write(
            Element("nfz:wystawione-zlecenia"),
            {order["typ"], number.isEmpty() ? "X" : "R", number.isEmpty() ? QString::number(episode.id) : number,
             episode.diagnoses.RozpGlowne, Date(order["data"]), kind, npwz},
            errors,
            npwz.isEmpty() && kind != u"22" && kind != u"13" ? MissingValueMsg("nfz:wystawione-zlecenia", "npwz")
                                                             : QString());
    }
}

void TEksportSWIAD_base::WritePozycjeRozl(Episode& episode, QString& errors)
{
    for (const RowRef& position : Rows("pozycje", episode)) {
        const QString id = position["id_rozliczenia"];
        if (position["model_rozl"] == u"1") {
            errors +=
                "Świadczenie (" + id + "): " + position["kod_jedn"] + ", ma wybrany nowy model rozliczania" + kCrLf;
            continue;
        }
        episode.record.position = 'T';
        QString positionErrors;
        WritePozycjaRozl(episode, position, positionErrors);
        if (positionErrors.isEmpty())
            continue;
        const QString prefix =
            !position["kod_jedn"].isEmpty()   ? "Świadczenie (" + id + "): " + position["kod_jedn"] + ": "
            : !position["kod_prod"].isEmpty() ? "Produkt (" + id + "): " + position["kod_prod"] + ": "
                                              : "Dane rozliczeniowe (" + id + "):";
        errors += "  " + prefix + positionErrors;
    }
}

void TEksportSWIAD_base::WritePozycjaRozl(Episode& episode, const RowRef& position, QString& errors)
{
    const QString status = position["status_potw"];
    int version = position.Int("nr_wersji");
    if (status == u"N") {
        if (episode.newVersion && !IsCheckOnly())
            ++version;
        Mark("ps_rozliczenia", position.Int("id_rozliczenia"),
             {QString::number(episode.version), QString::number(version)});
    }
    const auto installationOf = [&](const QString& installation) {
        return !installation.isEmpty() && installation != InstallationId() ? installation : QString();
    };
    const bool started = Tags().Start(
        Element("nfz:pozycja-rozl"),
        {installationOf(position["nr_inst_rum"]), position["id_rozliczenia_ps"], QString::number(version)}, errors);

    if (!position["id_rozl_kor"].isEmpty()) {
        if (position["kor_status"] != u"P")
            errors += "Pozycja korygowana (" + position["id_rozl_kor"] + ") nie została jeszcze potwierdzona." + kCrLf;
        else
            Tags().Write(Element("nfz:pozycja-kor"), {installationOf(position["kor_inst"]), position["kor_id_ps"]},
                         errors);
        if (started)
            Tags().End(Element("nfz:pozycja-rozl"));
        return;
    }

    PayerValidationRecord& record = episode.record;
    const QDate from = DayOf(position["data_od"]);
    const QDate to = DayOf(position["data_do"]);
    const bool knownAge = episode.birthDate.isValid() && from.isValid();
    record.ageYears = knownAge ? TRN_WalidOper::YearsBetween(from, episode.birthDate) : -1;
    record.ageMonths = knownAge ? TRN_WalidOper::MonthsBetween(from, episode.birthDate) : -1;
    record.serviceStart = from.isValid() ? TRN_WalidOper::DateTimeToUnix(from.startOfDay()) : 0;
    record.productCode = position["kod_prod"];
    record.unitCode = position["kod_jedn"];
    record.consent = position["sygn_pisma_zgody"].isEmpty() ? 'N' : 'T';

    if (position["icd9"] == u"T" && !episode.procedureWritten)
        errors += "Brak procedury ICD9." + kCrLf;
    const QString times = position["krotnosc"];
    const QString actual = position["krotn_fakt"];
    const std::optional<Decimal> quantity = Number(actual.isEmpty() ? times : actual);
    const QString scheme = position["krotnosc_schemat"];
    if (scheme == u"K1" && quantity != Decimal(1))
        errors += "Dla danego schematu krotność powinna wynosić jeden." + kCrLf;
    if (scheme == u"KC" && quantity && !quantity->IsInteger())
        errors += "Dla danego schematu krotność powinna być całkowita." + kCrLf;
    if (position["data_wykonania"] == u"T" && from != to)
        errors += "Dla danego schematu daty rozpoczęcia i zakończenia powinny być równe." + kCrLf;
    if (from.isValid() && to.isValid() && (scheme == u"OB" || scheme == u"OZ")) {
        const qint64 days = from.daysTo(to);
        const qint64 expected = scheme == u"OB" ? std::max<qint64>(days, 1) : days + 1;
        if (Number(actual).value_or(Decimal(0)) != Decimal(expected))
            errors += "Dla danego schematu i dat krotność powinna być równa " + QString::number(expected) + kCrLf;
    }
    if (episode.birthDate.isValid() && !position["umowa_rok"].isEmpty() && !position["kod_jedn"].isEmpty() &&
        to.isValid()) {
        if (!position.IsTrue("ma_jedn")) {
            errors += "Nie znaleziono świadczenia." + kCrLf;
        } else if (const QString sex = position["jedn_plec"]; !sex.isEmpty()) {
            const QString patientSex = record.sex == '1' ? "M" : record.sex == '2' ? "K" : "";
            if (patientSex != sex)
                errors += "Niezgodna płec pacjenta." + kCrLf;
        }
    }

    QString units;
    if (const auto count = Number(times), weight = Number(position["waga_efekt"]); count && weight)
        units = (*count * weight->Rounded(4)).Rounded(4).ToPlainString();
    static const QStringList specialities = {"UW1", "UW2", "UW3", "UW4", "SZ1", "WD1", "WD2"};
    const QString speciality = specialities.contains(position["spec_rozl"]) ? position["spec_rozl"] : QString();

    const QString basis = position["podst_ubezp"];
    QString entitlement;
    if (basis == u"N")
        entitlement = position["id_dec"];
    else if (basis == u"UE")
        entitlement = position["dok_ue_podst_re"];
    else if (basis == u"U")
        entitlement = BranchNumber(position["kod_kasa_ch"])
                          ? QString::number(BranchNumber(position["kod_kasa_ch"]) + 10)
                          : QString();
    else if (const QString listed = BasisEntitlementId(basis); !listed.isEmpty())
        entitlement = listed;
    else if (episode.visitEntitlementWritten)
        entitlement = "1";

    const QString month = position["miesiac"].isEmpty() ? QString() : position["miesiac"].rightJustified(2, u'0');
    const bool dataStarted = Tags().Start(
        Element("nfz:dane-poz-rozl"),
        {entitlement, position["kod_jedn"], position["kod_prod"], position["wyroznik"], position["umowa_nr"],
         position["umowa_rok"], month, position["czy_rat_zycie"], Date(position["data_od"]), Date(position["data_do"]),
         position["umowa_cena"], position["waga_efekt"], times, actual.isEmpty() ? times : actual, speciality, units,
         position["doplata_pac"], position["koszt"]},
        errors);
    WriteDanePozRozlChildren(episode, position, errors);
    if (dataStarted)
        Tags().End(Element("nfz:dane-poz-rozl"));
    if (started)
        Tags().End(Element("nfz:pozycja-rozl"));

    if (status != u"P") {
        errors += CheckAgainstPlan(position);
        if (const QString judged = TRN_WalidOper::Validate(record); !judged.isEmpty())
            errors += judged + kCrLf;
    } else {
        errors.clear();
    }
    const int birthDay = episode.birthDate.isValid() ? int(QDate(1899, 12, 30).daysTo(episode.birthDate)) : -1;
    record.ageYears = record.ageMonths = birthDay;
}

void TEksportSWIAD_base::WriteDanePozRozlChildren(Episode&, const RowRef& position, QString& errors)
{
    // What the payer's rules leave to its own checks is written when it can be, and refuses nothing.
    QString unchecked;

    if (const QString ocStatus = position["nfz_oc_status"]; !ocStatus.isEmpty())
        Tags().Write(Element("nfz:oc"), {ocStatus, position["nfz_oc_nr_pisma"]}, errors,
                     ocStatus == u"R" && position["nfz_oc_nr_pisma"].isEmpty() ? MissingValueMsg("nfz:oc", "nr-pisma")
                                                                               : QString());

    if (const QString consent = position["sygn_pisma_zgody"]; !consent.isEmpty())
        Tags().Write(Element("nfz:zgoda-plat"), {"4", consent}, unchecked);

    if (const QString scheme = position["id_schematu"]; !scheme.isEmpty()) {
        const QString kind = position["typ_param"];
        const QString parameter = position["wartosc_param"];
        QString mass, surface;
        QString refusals;
        const auto positive = [](const QString& text) { return Number(text).value_or(Decimal(0)) > Decimal(0); };
        if (position.Int("umowa_rok") > 2007) {
            if (!positive(position["chem_masa"]))
                refusals += "Dla wybranego typu krotności dawki masa powinna być większa od 0." + kCrLf;
            if (!positive(position["chem_pow"]))
                refusals += "Dla wybranego typu krotności dawki powierzchnia powinna być większa od 0." + kCrLf;
            mass = position["chem_masa"];
            surface = position["chem_pow"];
        } else {
            if ((kind == u"M" || kind == u"P") && !positive(parameter))
                refusals += "Dla wybranego typu krotności dawki wartość powinna być większa od 0." + kCrLf;
            if (kind == u"M")
                mass = parameter;
            if (kind == u"P")
                surface = parameter;
        }
        const QString home = position["podane_do_domu"];
        if (kind == u"M" && mass.isEmpty())
            refusals += MissingValueMsg("chemioterapia", "masa");
        if (kind == u"P" && surface.isEmpty())
            refusals += MissingValueMsg("chemioterapia", "powierzchnia");
        if (position.Int("umowa_rok") > 2007 && home == u"T" && position["chem_liczba_dni"].isEmpty())
            refusals += MissingValueMsg("chemioterapia", "liczba-dni");
        const std::optional<Decimal> dose = Number(position["dawka"]);
        Tags().Write(Element("nfz:chemioterapia"),
                     {scheme,
                      {},
                      position["dzien_podania"],
                      kind,
                      mass,
                      surface,
                      home,
                      position["chem_liczba_dni"],
                      dose ? dose->Rounded(3).ToPlainString() : QString()},
                     errors, refusals);
    }

    if (const QString operation = position["id_oper_akt_dok"]; !operation.isEmpty())
        Tags().Write(Element("nfz:dod-dok"), {operation}, errors);

    if (const QString place = position["umiejsc_uslug"]; !place.isEmpty()) {
        if (Tags().Start(Element("nfz:umiej-wyk"), {place.size() == 2 ? "1" : "2", place}, errors)) {
            for (const QChar surface : position["umiejsc_pow"].toUpper())
                if (surface >= u'A' && surface <= u'Z' &&
                    Tags().Start(Element("nfz:pow-zeba"), {QString(surface)}, errors))
                    Tags().End(Element("nfz:pow-zeba"));
            Tags().End(Element("nfz:umiej-wyk"));
        }
    }

    if (const QString patientKind = position["dializ_pac_typ"]; !patientKind.isEmpty()) {
        const QString haemoglobin = position["dializ_wart_hem"];
        const bool validHaemoglobin = Number(haemoglobin).value_or(Decimal(0)) > Decimal(0);
        if (Tags().Start(Element("nfz:dializa"), {patientKind, validHaemoglobin ? haemoglobin : QString()}, errors,
                         validHaemoglobin ? QString() : MissingValueMsg("nfz:dializa", "wart-hem"))) {
            if (!position["dializ_id_leku"].isEmpty() &&
                Tags().Start(Element("nfz:lek"),
                             {position["dializ_id_leku"], position["dializ_jed_miary"], position["dializ_ilosc_leku"]},
                             errors))
                Tags().End(Element("nfz:lek"));
            Tags().End(Element("nfz:dializa"));
        }
    }

    const QString barthel = position["opieka_srod_barthel"];
    if (!barthel.isEmpty() || !position["kod_efekt_1"].isEmpty() || !position["kod_efekt_2"].isEmpty()) {
        Tags().Start(Element("nfz:poz"), {}, unchecked);
        // An empty item (two commas, a trailing comma) is no code: it gets neither a start nor an end tag.
        for (const char* column : {"kod_efekt_1", "kod_efekt_2"})
            for (const QString& code : position[column].split(u',', Qt::SkipEmptyParts))
                if (!code.trimmed().isEmpty() &&
                    Tags().Start(Element("nfz:efekty-programu"), {code.trimmed()}, unchecked))
                    Tags().End(Element("nfz:efekty-programu"));
        if (!barthel.isEmpty() && Tags().Start(Element("nfz:opieka-srod"),
                                               {barthel, position.IsTrue("opieka_srod_zakw") ? "T" : "N",
                                                Date(position["opieka_srod_opieka_do"])},
                                               unchecked))
            Tags().End(Element("nfz:opieka-srod"));
        Tags().End(Element("nfz:poz"));
    }
}

QString TEksportSWIAD_base::CheckAgainstPlan(const RowRef& position) const
{
    for (const char* column : {"umowa_rok", "umowa_nr", "kod_pozycji", "miesiac"})
        if (position[column].isEmpty())
            return {};
    if (!position.IsTrue("ma_plan"))
        return "Brak planu umowy" + kCrLf;
    QString errors;
    if (position["kod_prod"].isEmpty() || position["kod_jedn"].isEmpty() || position["wyroznik"].isEmpty())
        return errors;
    if (position["plan_kod_prod"] != position["kod_prod"])
        errors += "Brak produktu kontraktowego dla wybranego planu umowy" + kCrLf;
    if (position["plan_wyroznik"] != position["wyroznik"])
        errors += "Błędny wyrożnik dla wybranego planu umowy" + kCrLf;
    if (!position.IsTrue("w_pakiecie"))
        errors += "Brak świadczenia w pakiecie dla wybranego planu umowy" + kCrLf;
    return errors;
}
