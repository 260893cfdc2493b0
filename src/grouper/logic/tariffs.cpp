/*
 * Prices a JGP product in the same steps for hospital, rehabilitation and outpatient care: choose
 * the grouper version, read the product's row of jgp_pp_katalog for that version, then work the
 * tariff out from the row's columns. The row goes to the TJGP_Zestaw tariff methods, which run no
 * queries themselves and write their results through reference parameters. A missing version, row
 * or required amount stops the calculation with an Error that carries a message for the user.
 */
#include "grouper/logic/tariffs.h"

#include "data/db.h"
#include "grouper/logic/versions.h"
#include "platform/values/error.h"

namespace {

/// The amount of a catalogue column, or nothing when it is NULL.
std::optional<Decimal> Amount(const db::Row& catalogue, const char* column)
{
    const Variant value = catalogue[column];
    return value.HasValue() ? std::optional(value.AsDecimal()) : std::nullopt;
}

// For columns without which no price can be given: NULL raises `message`, while a stored 0 is
// accepted and gives a zero tariff.
Decimal Required(const db::Row& catalogue, const char* column, const QString& message)
{
    const auto amount = Amount(catalogue, column);
    if (!amount)
        throw Error(message);
    return *amount;
}

const QString kNoCatalogue = "Nie można wyznaczyć katalogu dla świadczenia";

// An empty `catalogue` drops the condition on `katalog`, as the outpatient routine needs; the stay
// routines pass "1a" or "1r". No matching row raises, so the caller can use the result without a
// test.
db::Row Catalogue(int version, const QString& product, const QString& catalogue)
{
    const auto row = catalogue.isEmpty() ? db::FirstRow(R"sql(
            SELECT * FROM jgp_pp_katalog WHERE id_gruper = :0 AND kod_produktu = :1 LIMIT 1)sql",
                                                        version, product)
                                         : db::FirstRow(R"sql(
            SELECT * FROM jgp_pp_katalog WHERE id_gruper = :0 AND kod_produktu = :1 AND katalog = :2 LIMIT 1)sql",
                                                        version, product, catalogue);
    if (!row)
        throw Error(kNoCatalogue);
    return *row;
}

// Turns the "nothing" of ChooseVersion into an Error; `missing` is worded by the caller, because
// each kind of care names its own end date.
TJGPAnalizaXML::GrouperVersion Version(const QString& name, QDate date, const QString& type, const QString& missing)
{
    const auto version = TJGPAnalizaXML::ChooseVersion(name, date, type);
    if (!version)
        throw Error(missing);
    return *version;
}

} // namespace

int TJGP_Zestaw::GetAlgorithmVersion(const QString& versionName)
{
    // With no date given only the name can find a row, so an empty or unknown name gives 0, the
    // same value as a version whose algorithm is not a whole number.
    const auto version = TJGPAnalizaXML::ChooseVersion(versionName, {}, {});
    return version ? version->algorithm : 0;
}

int TJGP_Zestaw::TariffDays(const QString& admissionMode, const QString& dischargeMode, int algorithmVersion,
                            int excludedDays, qint64 endDay, qint64 startDay)
{
    Q_UNUSED(admissionMode);
    // The difference of day numbers counts nights: admission on the 1st and discharge on the 4th
    // give 3.
    qint64 days = endDay - startDay;
    // Excluded days are taken off under algorithm 4 and from 6 upwards; algorithm 5 and those
    // below 4 leave them in.
    if (algorithmVersion == 4 || algorithmVersion >= 6)
        days -= excludedDays;
    days = std::max<qint64>(days, 0);
    // At most one day is added, even when both conditions hold. With 3 nights and discharge mode
    // "9" algorithm 5 gives 4 days and algorithm 6 gives 3; a stay that comes to 0 days counts as
    // 1 under either.
    if ((dischargeMode == "9" && algorithmVersion < 6) || days == 0)
        ++days;
    return static_cast<int>(days);
}

void TJGP_Zestaw::HospitalStayTariff(int days, const QString& admissionMode, Decimal& additional, Decimal& tariff,
                                     const db::Row& catalogue, const QString& dischargeMode)
{
    const QString prefix = "Nie można wyznaczyć taryfy dla hospitalizacji w trybie hospitalizacji ";
    // A one-day stay leaves here, so neither the extra days nor the short-stay tariff below can
    // touch it.
    if (admissionMode == "3") {
        tariff = Required(catalogue, "taryfa_hosp_1d", prefix + "jednego dnia");
        return;
    }
    if (admissionMode == "1")
        tariff = Required(catalogue, "taryfa_hosp", prefix + "zwykłej");
    else if (admissionMode == "2")
        tariff = Required(catalogue, "taryfa_hosp_plan", prefix + "planowej");
    else
        throw Error(prefix + "o kodzie " + admissionMode);

    // Discharge mode "9" leads into this branch whatever the length, which keeps such a stay from
    // the short-stay tariff.
    if (days > 1 || dischargeMode == "9") {
        const Decimal paidDays = Amount(catalogue, "dni_do_jgp").value_or(0);
        const Decimal perDay = Amount(catalogue, "taryfa_osobodzien").value_or(0);
        // Only an ordinary stay longer than the days covered earns the extra amount: with
        // dni_do_jgp 10, taryfa_osobodzien 50 and 13 days it is (13 - 10) * 50 = 150. A NULL or 0
        // in either column switches it off, and `additional` then keeps the value the caller gave
        // it.
        if (paidDays > 0 && admissionMode == "1" && paidDays < days && perDay > 0)
            additional = (Decimal(days) - paidDays) * perDay;
    } else if (const Decimal shortStay = Amount(catalogue, "taryfa_mniej_2d").value_or(0); shortStay > 0) {
        // Replaces the base tariff read above, which must still be present: a NULL there has
        // already raised, even for a short stay.
        tariff = shortStay;
    }
}

void TJGP_Zestaw::RehabilitationStayTariff(int days, int excludedDays, Decimal& tariff, const db::Row& catalogue)
{
    // At least one day is paid, even when the excluded days outnumber the stay.
    Decimal paid = std::max(days - excludedDays, 1);
    // A NULL limit means no cap. For example, 30 days less 4 excluded are 26, and a limit of 20
    // brings them down to 20 times the daily points.
    if (const auto limit = Amount(catalogue, "reh_limit_dni"); limit && paid > *limit)
        paid = *limit;
    tariff = Required(catalogue, "reh_pkt_osbdn", "Nie można wyznaczyć taryfy dla hospitalizacji") * paid;
}

void TJGP_Zestaw::OutpatientVisitTariff(const db::Row& catalogue, Decimal& tariff)
{
    tariff = Required(catalogue, "aos_taryfa", "Nie można wyznaczyć taryfy dla wizyty");
}

JgpTariff TJGPAnalizaXML::HospitalTariff(const QString& product, const QString& admissionMode,
                                         const QString& dischargeMode, QDate admission, QDate discharge,
                                         int excludedDays, const QString& version)
{
    const GrouperVersion chosen = Version(version, discharge, "SZP",
        "Nie można wyznaczyć identyfikatora grupera lokalnego dla daty zakończenia hospitalizacji");
    // The algorithm comes from the same version row as the catalogue id below, so the day count
    // and the prices follow one version.
    const int days = TJGP_Zestaw::TariffDays(admissionMode, dischargeMode, chosen.algorithm, excludedDays,
                                             discharge.toJulianDay(), admission.toJulianDay());
    const db::Row catalogue = Catalogue(chosen.id, product, "1a");
    JgpTariff result{.version = chosen.name};
    TJGP_Zestaw::HospitalStayTariff(days, admissionMode, result.additional, result.tariff, catalogue, dischargeMode);
    return result;
}

JgpTariff TJGPAnalizaXML::RehabilitationTariff(const QString& product, int excludedDays, QDate start, QDate end,
                                               const QString& version)
{
    const GrouperVersion chosen = Version(version, end, "REH",
        "Nie można wyznaczyć identyfikatora grupera lokalnego dla daty zakończenia pobytu");
    const db::Row catalogue = Catalogue(chosen.id, product, "1r");
    // A same-day stay counts as one day. The excluded days are not taken off here but in
    // RehabilitationStayTariff, so they must not be subtracted twice.
    const int days = std::max<qint64>(end.toJulianDay() - start.toJulianDay(), 1);
    JgpTariff result{.version = chosen.name};
    TJGP_Zestaw::RehabilitationStayTariff(days, excludedDays, result.tariff, catalogue);
    return result;
}

JgpTariff TJGPAnalizaXML::OutpatientTariff(const QString& product, QDate visitEnd, const QString& version)
{
    const GrouperVersion chosen = Version(version, visitEnd, "AOS",
        "Nie można wyznaczyć identyfikatora grupera lokalnego dla daty zakończenia wizyty");
    const db::Row catalogue = Catalogue(chosen.id, product, {});
    JgpTariff result{.version = chosen.name};
    TJGP_Zestaw::OutpatientVisitTariff(catalogue, result.tariff);
    return result;
}
