// The information card about the services given on one visit to a person entitled by an EU document: what the clinic
// knows of the visit, and the patient's EU documents valid on its day.
#pragma once

#include <QDate>
#include <QString>

#include <vector>

namespace TPF_RozlNfz_FunDod {

struct EuDocument {
    int id = 0;
    QString kind;
    QString formType;
    QString formNumber;
    QString article;
    QString surname;
    QString givenNames;
    QString sex;
    QDate birthDate;
    QString euNumber;
    QString address;
};

/// "EKUZ, typ E111, nr 123, art. 19".
QString DescribeEuDocument(const EuDocument& document);

struct EuCardVisit {
    QString providerName;
    QString providerTown;
    QString contractNumber;
    /// 1 to 8, 0 when it is not known.
    int serviceKind = 0;
    /// 1 urgent, 2 planned, 0 not known.
    int admissionMode = 0;
    QString diagnosis;
    QString procedures;
    QString recommendations;
    QString drugs;
    QDateTime from;
    QDateTime to;
    std::vector<EuDocument> documents;
};

/// Nothing is stored: the card is made afresh each time.
EuCardVisit LoadEuCardVisit(int visit);

} // namespace TPF_RozlNfz_FunDod
