// The module's activities, topic by topic. Each list stands in an activities.cpp beside its screens.
#pragma once

#include "declarations/logic/bulk.h"
#include "shell/activity.h"

inline constexpr int kPatientData = 1203;
inline constexpr int kDeclarationRegister = 1701;
inline constexpr int kDeclarationData = 1702;
inline constexpr int kDeleteDeclaration = 1703;
inline constexpr int kBulkCopy = 1704;
inline constexpr int kBulkWithdrawal = 1705;
inline constexpr int kSchoolYearChange = 1706;
inline constexpr int kNewDeclarationOfPatient = 1707;
inline constexpr int kBulkCompletion = 1708;
inline constexpr int kNewDeclaration = 1710;
inline constexpr int kDeclarationSummary = 1720;
inline constexpr int kSchoolImport = 1730;
inline constexpr int kSchools = 1741;
inline constexpr int kWithdrawalPrint = 1751;
inline constexpr int kOldFormSubmission = 1752;
inline constexpr int kNewFormSubmission = 1753;
inline constexpr int kBoxedSubmission = 1755;

Activities DeclarationRegisterActivities();
Activities BulkDeclarationActivities();
Activities DeclarationSummaryActivities();
Activities SchoolActivities();
Activities DeclarationDialogActivities();
Activities DeclarationPrintActivities();
Activities ConfirmationActivities();
Activities VerificationActivities();
Activities DeclarationBillActivities();
Activities ConsultationActivities();
Activities PozReportActivities();

/// The entries of the module's menu that the activity `current` offers.
std::vector<TBryCallableActivity> DeclarationModuleMenu(int current);

/// The printouts of one declaration, as the declaration dialog offers them.
std::vector<TBryCallableActivity> DeclarationPrintMenu();

/// What the register handed to the activity.
TPF_Dekl_FunDod::DeclarationChoice ChoiceOf(const TBryRunningActivity& activity);
