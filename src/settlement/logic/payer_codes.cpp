/*
 * Holds fixed code lists and small mappings for the payer's codes, as pure functions except where
 * an installation setting, the clinic's branch or a dictionary table is needed. Most lists are
 * space-separated texts searched by IsOneOf. The report types come from one table with a span of
 * months for each, which serves both the checks and the list bound into queries.
 */
#include "settlement/logic/payer_codes.h"

#include "core/identifiers.h"
#include "data/db.h"
#include "data/settings/installation.h"
#include "data/settings/setting.h"
#include "data/settings/shared_settings.h"
#include "platform/values/format.h"

namespace {

constexpr TextSetting ProcedureClassification = TPF_SysAdmin_FunDod::GetProcedureClassification;
constexpr TextSetting HealthFunctionVersion = TPF_SysAdmin_FunDod::GetHealthFunctionVersion;

/// Months are written as yyyymm.
struct PozReportType {
    const char* code;
    int firstMonth;
    int lastMonth;
};

// December of the year 9999 in the yyyymm form, later than any real period.
constexpr int kOpenEnd = 999912;
// Both months are included, and a first month of 0 means no lower limit. The order here is the
// order of the list that BuildPozReportTypeList returns.
constexpr PozReportType kPozReportTypes[] = {
    {"3", 201001, 201002},      {"5", 0, 201012},           {"6", 0, 201012},          {"7", 0, 201012},
    {"3A", 201101, kOpenEnd},   {"3B", 201101, kOpenEnd},   {"3A_NS", 201101, 201102}, {"3B_TS", 201101, 201102},
    {"3B_T", 201103, kOpenEnd}, {"4_NS", 201103, kOpenEnd},
};

// Compares whole codes, case included: "1" is not found in "10 11". An empty code matches nothing
// as long as the list has no doubled spaces.
bool IsOneOf(const QString& code, const QString& codes)
{
    return codes.split(' ').contains(code);
}

// In Qt an invalid date sorts before every valid one, so a missing date counts as old.
bool HasOldAdmissionModes(QDate date)
{
    return date < QDate(2010, 11, 1);
}

} // namespace

QString GetProcedureDictKey(const QString& classification)
{
    const QString used = classification.isEmpty() ? ProcedureClassification() : classification;
    // Only "ICD9" selects the first dictionary; any other classification, known or not, falls to
    // the second.
    return used == u"ICD9" ? "QOLT&KOD_PROC^ICD9" : "QOLT&KOD_PROC^ICD94";
}

QString GetHealthFunctionDictKey(const QString& version)
{
    const QString used = version.isEmpty() ? HealthFunctionVersion() : version;
    return used == u"1" ? "QOLT&FUN_OCH_ZDR_KOD" : "QOLT&FUN_OCH_ZDR_KOD_2";
}

bool RequiresEntitlementDocument(const QString& insuranceBasis)
{
    return IsOneOf(insuranceBasis, "AL NA PS CU I ZA RP UC CH EM");
}

bool IsPozReportType(const QString& code)
{
    // Ignores the period: a type that has expired is still a known type.
    return std::any_of(std::begin(kPozReportTypes), std::end(kPozReportTypes),
                       [&](const PozReportType& type) { return code == type.code; });
}

bool IsPozReportTypeValidFor(const QString& code, int year, int month)
{
    return BuildPozReportTypeList(year, month).contains(code);
}

QStringList BuildPozReportTypeList(int year, int month)
{
    QStringList codes;
    // February 2011 becomes 201102 and gives 3A, 3B, 3A_NS and 3B_TS; 201103 gives 3A, 3B, 3B_T
    // and 4_NS.
    for (const PozReportType& type : kPozReportTypes)
        if (const int period = year * 100 + month; period >= type.firstMonth && period <= type.lastMonth)
            codes << type.code;
    return codes;
}

bool TPF_RozlNfz_FunDod::IsPlaceOfServiceWithoutDistrict(const QString& place)
{
    return place.isEmpty() || IsOneOf(place, "L P O 00 01 02 03 04 05 06 07 08 10 20 30 40");
}

bool TPF_RozlNfz_FunDod::IsClFamilyBranch(const QString& branch)
{
    // Needs the two-digit form, as "1" would not match "01". The list complements the "KS" numbers
    // in GetBranchSystemFamily, so a change to one calls for a change to the other.
    return IsOneOf(branch, "01 04 05 06 08 09 11 12");
}

namespace TRNFun {

QString GetBranchSystemFamily()
{
    // Going through a number drops a leading zero: "07" becomes "7" and is found. A code that is
    // no number becomes 0 and so gives "CL".
    const int branch = GetDepartmentCode().toInt();
    return IsOneOf(QString::number(branch), "2 3 7 10 13 14 15 16") ? "KS" : "CL";
}

QString GetProcedureCatalogueCode(const QString& classification)
{
    return classification == u"ICD94" || classification.startsWith("ICX5") ? "5" : "9";
}

bool IsEntitlementBasisCode(const QString& insuranceBasis)
{
    return insuranceBasis == u"UM" || RequiresEntitlementDocument(insuranceBasis);
}

int GetInsuranceBasisNumber(const QString& insuranceBasis)
{
    const Variant number = db::Scalar(
        R"sql(SELECT dane_dod2 FROM wart_kodowa WHERE slownik = 'SL_PODST_UBEZP' AND kod = :0)sql", insuranceBasis);
    if (number.IsBlank())
        throw ConversionError(Format("Podstawa ubezpieczenia '%s' nie ma numeru w słowniku.", insuranceBasis));
    return number.AsInt();
}

QString MapAdmissionModeForDate(const QString& mode, QDate date)
{
    // Before the change "1" becomes "6" and "4" becomes "3"; the other modes pass unchanged.
    return !HasOldAdmissionModes(date) ? mode : mode == u"1" ? "6" : mode == u"4" ? "3" : mode;
}

QString UnmapAdmissionModeForDate(const QString& mode, QDate date)
{
    // Only "6" is turned back. A "3" may have been either "3" or "4" before the mapping, so it is
    // left alone.
    return HasOldAdmissionModes(date) && mode == u"6" ? "1" : mode;
}

QString MapAmbulatoryAdmissionMode(const QString& mode)
{
    return IsOneOf(mode, "4 5") ? "1" : mode;
}

QString ValidateLicenceNumber(const QString& number, const QString& staffKind)
{
    constexpr int kDoctor = 11;
    bool isNumber = false;
    const int kind = staffKind.toInt(&isNumber);
    // The leading `::` is needed: without it the name would find this function, which hides the
    // global one.
    return ::ValidateLicenceNumber(number, isNumber ? kind : kDoctor);
}

} // namespace TRNFun
