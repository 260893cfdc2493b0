// The dictionaries, checks and questions that several screens of the waiting queues share.
#pragma once

#include <QDateTime>

#include <functional>

class Field;

namespace queue_dict {
inline constexpr auto kQueues = "QOLT&KOLEJKA";
inline constexpr auto kKinds = "QOLT&KS_OCZEK_R_KOLEJKI";
inline constexpr auto kStates = "QOLT&KOL_CZY_USUNIETE";
inline constexpr auto kCells = "QOLT&PS_KOD_JEDN_NFZ";
inline constexpr auto kProcedures = "QOLT&PS_SL_KOLEJKA_PROC";
inline constexpr auto kAccuracies = "QOLT&KS_OCZEK_DOKL";
inline constexpr auto kCategories = "QOLT&KS_OCZEK_PRZYP";
inline constexpr auto kRemovalReasons = "QOLT&PLP_POWOD_DEZAKT";
inline constexpr auto kDiagnoses = "QOLT&KOD_CHOR^ICD10";
inline constexpr auto kPatients = "QOLT&PACJENCI";
inline constexpr auto kUsers = "QOLT&UZYTK";
} // namespace queue_dict

/// The parameter of the dictionary of cells.
QString WorkYearText();
/// In markup, above a dialog about one entry.
QString EntryPatientHeader(int entryId);

/// What is typed into the field must be empty or a whole number in this range.
void LimitToWholeNumbers(Field& field, int least, int most);

/// Raises Abort unless the user answers Yes.
void ConfirmOrAbort(const QString& question);
/// Empty unless an urgent case would be served after a stable one.
QString UrgentCaseDoubt(int queueId, const QString& category, const QDateTime& plannedDate);

// These tell the user what went wrong and raise Abort. `confirm` asks the question before deleting.
void DeleteQueueAsUser(int queueId, const std::function<void()>& confirm);
void DeleteEntryAsUser(int entryId, const std::function<void()>& confirm);
