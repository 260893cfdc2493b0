// The settings that several modules read. Each is called like a function: `TPF_SysAdmin_FunDod::IsRxPrintNip()`.
#pragma once

#include "data/settings/setting.h"

namespace TPF_SysAdmin_FunDod {

// The office
inline constexpr TextSetting GetDefaultVisitKind{"ORGANIZACJA.DOM\\TYP_WIZYTY", "X", "P"};
// The constant holds only the key, scopes and default. The value is looked up at each call, so a
// change shows at the next one.
inline constexpr TextSetting GetProcedureClassification{"SYSTEM.KLASYF_PROC_MED", "X", "ICD9"};
// Kept as text, so whatever is stored reaches the caller unchecked.
inline constexpr TextSetting GetHealthFunctionVersion{"SYSTEM.FUN_OCH_ZDR_WERSJA", "X", "2"};
// Drug sources
inline constexpr Switch IsBazylOn{"SYSTEM.BAZYL_WLACZ", "SX"};
// The station's folder goes before the installation's, and Save writes the station's. Without
// either the text is empty.
inline constexpr TextSetting GetBazylFolder{"SYSTEM.BAZYL", "SX"};
// Only "1" turns it on; any other stored text is off.
inline constexpr Switch IsPharmindexOn{"SYSTEM.PHARMINDEX_WLACZ", "SX"};
// The default 0 lies below the least value 1, so 0 can only mean that no scheme is chosen, and
// saving 0 deletes the choice.
inline constexpr NumberSetting GetDefaultVisitSchemeId{"ORGANIZACJA.DOM\\SCHEMAT_WIZYTY", "U", 0, 1};
/// Visits of this installation end on the day they start.
inline constexpr Switch IsOneDayVisitsOnly{"SYSTEM.WIZYTY_TYLKO_JEDNODN"};
/// The multiplicity of a procedure is counted from its dates.
inline constexpr Switch IsMultiplicityComputed{"SYSTEM.WYLICZ_KROTNOSC"};
// The station has no say here: a user without a filter of their own gets the installation's.
inline constexpr TextSetting GetVisitHistoryFilter{"ORGANIZACJA.HISTORIA_WIZYT\\FILTR", "UX"};
// A user's stored "0" hides a "1" of the station or the installation, since the search ends at the
// first scope that has a value.
inline constexpr Switch IsVisitHistoryOrderSet{"ORGANIZACJA.HISTORIA_WIZYT\\KOLEJNOSC", "USX"};
// No limits are given, so a negative number is returned as stored; only text that is not a whole
// number falls back to 0.
inline constexpr NumberSetting GetVisitHistoryPeriod{"ORGANIZACJA.HISTORIA_WIZYT\\OKRES", "USX", 0};

// Registration and patients
inline constexpr Switch IsQueueManyPositionsPerPatient{"ORGANIZACJA.KOLEJKA_WIELE_POZ_PAC", "UX"};
inline constexpr Switch IsRegInfoMissingEntitlement{"ORGANIZACJA.REJESTRACJA\\INFO_BRAK_PRZ_UST", "UX"};
inline constexpr Switch IsRegInfoMissingAuthorisation{"ORGANIZACJA.REJESTRACJA\\INFO_BRAK_UPOW_PAC", "UX"};
inline constexpr Switch IsPatientRepresentativeRequired{"ORGANIZACJA.WALID\\PAC\\WYM_PRZEDST_USTAW", "UX"};
// Empty until the installation sets it, so a reader must be ready for no format.
inline constexpr TextSetting GetEuCertificateFormat{"ORGANIZACJA.WALID\\UE\\FORMAT_POSW_E", "X"};

// Prescriptions
inline constexpr Switch IsRxSubstanceQuantityPart{"ORGANIZACJA.RECEPTA\\CZY_ILOSC_SUBST_CZ", "UX"};
inline constexpr Switch IsRxPrintOnCoupon{"ORGANIZACJA.RECEPTA\\DRUKUJ_NA_KUPONIE", "USX"};
inline constexpr Switch IsRxPrintCode157{"ORGANIZACJA.RECEPTA\\DRUKUJ_KOD_RES_157", "USX"};
// On by default, unlike its neighbours: it stays on until some scope stores a value other than
// "1".
inline constexpr Switch IsRxPrintCode8{"ORGANIZACJA.RECEPTA\\DRUKUJ_KOD_RES_8", "USX", true};
inline constexpr Switch IsRxPrintProviderCode{"ORGANIZACJA.RECEPTA\\DRUKUJ_KOD_SWIAD", "USX"};
inline constexpr Switch IsRxPrintNip{"ORGANIZACJA.RECEPTA\\DRUKUJ_NIP", "USX"};
inline constexpr Switch IsRxPrintContractNo{"ORGANIZACJA.RECEPTA\\DRUKUJ_NR_UMOWY", "USX"};
inline constexpr Switch IsRxPrintGuardian{"ORGANIZACJA.RECEPTA\\DRUKUJ_OPIEKUNA_PAC", "USX"};
inline constexpr Switch IsRxPrintBirthAndSex{"ORGANIZACJA.RECEPTA\\DRUKUJ_UR_I_PLEC_PAC", "USX"};
inline constexpr Switch IsRxPrintRecommendations{"ORGANIZACJA.RECEPTA\\DRUKUJ_ZALECENIA", "USX"};
// A switch, while GetCouponTemplate, whose key also ends in NOWY_WZOR, is read as text.
inline constexpr Switch IsRxNewTemplate{"ORGANIZACJA.RECEPTA\\NOWY_WZOR", "USX"};
inline constexpr Switch IsRxLandscape{"ORGANIZACJA.RECEPTA\\DRUK_W_POZIOMIE", "USX"};
/// Each reader gives its own default.
inline constexpr TextSetting GetCouponTemplate{"ORGANIZACJA.KUPON\\NOWY_WZOR", "USX"};
inline constexpr Switch IsRxRefundRule2012{"ORGANIZACJA.RECEPTA\\ODPL_ROZP_08032012", "USX"};
inline constexpr Switch IsRxWithoutNumber{"ORGANIZACJA.RECEPTA\\RECEPTA_BEZ_NUMERU", "USX"};
// Without limits, a stored 0 or negative size is returned as it is; a missing one or one that is
// no number gives 9.
inline constexpr NumberSetting GetRxDrugTextSize{"ORGANIZACJA.RECEPTA\\ROZMIAR_TEKSTU_LEKOW", "USX", 9};
inline constexpr NumberSetting GetRxHeaderTextSize{"ORGANIZACJA.RECEPTA\\ROZMIAR_TEKSTU_NAGL", "USX", 8};
inline constexpr NumberSetting GetRxPatientTextSize{"ORGANIZACJA.RECEPTA\\ROZMIAR_TEKSTU_PAC", "USX", 8};
inline constexpr Switch IsRxPrintFooter{"ORGANIZACJA.RECEPTA\\DRUKUJ_STOPKE_NADRUK", "USX"};
inline constexpr Switch IsRxWithoutLines{"ORGANIZACJA.RECEPTA\\BEZ_LINII", "USX"};
inline constexpr Switch IsRxLatinDescriptions{"ORGANIZACJA.RECEPTA\\OPISY_LACINA", "USX"};

// Referrals
inline constexpr Switch IsReferralPrintDoctor{"ORGANIZACJA.SKIER\\DRUKUJ_DANE_LEKARZA", "USX"};
// Separate from IsRxPrintCode8 although both keys end alike, and off by default where that one is
// on.
inline constexpr Switch IsReferralPrintCode8{"ORGANIZACJA.SKIER\\DRUKUJ_KOD_RES_8", "USX"};
inline constexpr Switch IsReferralPrintRegon{"ORGANIZACJA.SKIER\\DRUKUJ_REGON", "USX"};

// Cash documents and bills
inline constexpr TextSetting GetCorrectionNumberFormat{"ORGANIZACJA.KOM\\FORMAT_NUMERU_KOREKTY", "X", "{N}/{R}"};
inline constexpr TextSetting GetBillNumberFormat{"ORGANIZACJA.KOM\\FORMAT_NUMERU_RACHUNKU", "X", "{N}/{R}"};
// The prefixes KP and KW keep payments and payouts apart when the rest of their numbers is the
// same.
inline constexpr TextSetting GetPaymentNumberFormat{"ORGANIZACJA.KOM\\FORMAT_NUMERU_WPLATY", "X", "KP/{N}/{R}"};
inline constexpr TextSetting GetPayoutNumberFormat{"ORGANIZACJA.KOM\\FORMAT_NUMERU_WYPLATY", "X", "KW/{N}/{R}"};
// The choices run from 0 to 3. A stored 4 reads as 0, and saving 4 deletes the user's choice.
inline constexpr NumberSetting GetDefaultPrintKP{"ORGANIZACJA.ROZL\\DOM_DRUK_KP", "U", 0, 0, 3};
inline constexpr NumberSetting GetDefaultPrintRefund{"ORGANIZACJA.ROZL\\DOM_DRUK_ZWR", "U", 0, 0, 3};
// From 1 to 99 days. A term of 0 cannot be kept: saving it deletes the setting, and the next read
// gives 7.
inline constexpr NumberSetting GetDefaultPaymentTerm{"ORGANIZACJA.ROZL\\DOM_TERMIN_ZAPLATY", "U", 7, 1, 99};

// Settlement with the payer
inline constexpr Switch IsSettlementInvoice{"SYSTEM.ROZL\\CZY_FAKTURA", "X"};
inline constexpr Switch IsPrintCorrespondenceAddress{"SYSTEM.ROZL\\DRUKUJ_ADRES_KORESP", "X"};
// The parts of this bill are switched one by one, each off until the installation turns it on.
inline constexpr Switch IsEuBillPrintBirthDate{"ORGANIZACJA.ROZL\\RACH_UE_DRUKUJ_DATE_UR", "X"};
inline constexpr Switch IsEuBillPrintCountry{"ORGANIZACJA.ROZL\\RACH_UE_DRUKUJ_KRAJ", "X"};
inline constexpr Switch IsEuBillPrintName{"ORGANIZACJA.ROZL\\RACH_UE_DRUKUJ_NAZWISKO", "X"};
inline constexpr Switch IsEuBillPrintRecordNo{"ORGANIZACJA.ROZL\\RACH_UE_DRUKUJ_NR_EWID", "X"};
inline constexpr Switch IsEuBillPrintCertificateNo{"ORGANIZACJA.ROZL\\RACH_UE_DRUKUJ_NR_POSW", "X"};
inline constexpr Switch IsEuBillPrintDocumentKind{"ORGANIZACJA.ROZL\\RACH_UE_DRUKUJ_RODZAJ_DOK", "X"};
inline constexpr Switch IsEuBillPrintAdmissionMode{"ORGANIZACJA.ROZL\\RACH_UE_DRUKUJ_TRYB_PRZYJ", "X"};
inline constexpr Switch IsCompactReportTemplate{"ORGANIZACJA.ROZL\\WZOR_SPRAW_KOMP", "X"};

// What the user chose last time
void SetDefaultVisitSchemeId(int id);
// Kept for each user, so colleagues at the same station do not change each other's default.
void SetDefaultPrintKP(int choice);
void SetDefaultPrintRefund(int choice);
void SetDefaultPaymentTerm(int days);

} // namespace TPF_SysAdmin_FunDod
