// The fixed rules about the payer's codes.
#pragma once

#include <QDate>
#include <QString>

/// Without a classification or a version, the installation's.
QString GetProcedureDictKey(const QString& classification = {});
QString GetHealthFunctionDictKey(const QString& version = {});

bool RequiresEntitlementDocument(const QString& insuranceBasis);

bool IsPozReportType(const QString& code);
bool IsPozReportTypeValidFor(const QString& code, int year, int month);
/// The kinds of primary-care report that exist in that month, to be bound as `= ANY(:0)`.
QStringList BuildPozReportTypeList(int year, int month);

namespace TPF_RozlNfz_FunDod {

bool IsPlaceOfServiceWithoutDistrict(const QString& place);
bool IsClFamilyBranch(const QString& branch);

} // namespace TPF_RozlNfz_FunDod

namespace TRNFun {

/// The payer's branches run two families of software, "KS" and "CL". This is that of the clinic's own branch.
QString GetBranchSystemFamily();

QString GetProcedureCatalogueCode(const QString& classification);
bool IsEntitlementBasisCode(const QString& insuranceBasis);
/// Raises when the basis has no number.
int GetInsuranceBasisNumber(const QString& insuranceBasis);

// The codes of the admission modes changed on 2010-11-01.
QString MapAdmissionModeForDate(const QString& mode, QDate date);
QString UnmapAdmissionModeForDate(const QString& mode, QDate date);
QString MapAmbulatoryAdmissionMode(const QString& mode);

/// What is wrong, or an empty text. A kind of staff that is no number counts as a doctor.
QString ValidateLicenceNumber(const QString& number, const QString& staffKind);

} // namespace TRNFun
