// On what basis a patient was entitled to a service on a day. An EU document comes first, then a mayor's decision,
// then a document of entitlement, and last what the register says of the patient.
#pragma once

#include "platform/postgres/result.h"

#include <QDate>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

/// Of the three documents at most one is set.
struct TPodstUbezpRozl {
    /// Empty when nothing applies.
    QString podst_ubezp = {};
    QString kod_kasa_ch = {};
    std::optional<int> id_dok_ue = {};
    /// The personal number on the EU document.
    QString os_nr_ewid = {};
    std::optional<int> id_dec = {};
    std::optional<int> id_dok = {};

    bool operator==(const TPodstUbezpRozl&) const = default;
};

namespace TRNFun {

/// What decides the basis of each patient on his day: his valid EU document (the more it says about when it ends, the
/// better), decision and document of entitlement, and what the register says of him. `patientsOnDays` is a FROM item
/// `k` with the columns `id_pac` and `dzien`; each of its rows comes out with its columns and the documents'.
QString DocumentsOfPatientsOnDays(const QString& patientsOnDays);
/// The basis that a row of those documents gives, none of them preferred.
TPodstUbezpRozl BasisOfDocuments(const db::Row& documents);

/// Among documents of one kind, that which `preferred` names wins if it is valid.
TPodstUbezpRozl DetermineInsuranceBasis(int patient, QDate date, const TPodstUbezpRozl& preferred = {});

/// The bases of many patients, each on his day and with no document preferred, read in one statement.
std::vector<TPodstUbezpRozl> DetermineInsuranceBases(const std::vector<std::pair<int, QDate>>& patientsOnDays);
/// As above, and beside each basis the patient's scores of his medical data, read by the same statement:
/// `w_danych_med` (null when he has no such row), `wynik_barthel`, `czy_opieka_srod`, `opieka_srod_data_do`,
/// `spo_skala_barthel` and `spo_skala_glasgow`. A day that is not valid asks for the scores alone. `preferred`, when
/// given, holds for each patient the documents that he prefers, as DetermineInsuranceBasis takes them.
std::vector<std::pair<TPodstUbezpRozl, db::Row>>
DetermineInsuranceBasesAndScores(const std::vector<std::pair<int, QDate>>& patientsOnDays,
                                 const std::vector<TPodstUbezpRozl>& preferred = {});

bool IsEuDocumentValidAt(int document, QDate date);
bool IsDecisionValidAt(int decision, QDate date);
bool IsEntitlementDocumentValidAt(int document, QDate date);

struct EuDocument {
    int id;
    QString holderNumber;
};

std::optional<EuDocument> FindValidEuDocument(int patient, QDate date);
std::optional<int> FindValidDecision(int patient, QDate date);
std::optional<int> FindValidEntitlementDocument(int patient, QDate date);

QString GetEntitlementDocumentKind(int document);

} // namespace TRNFun
