// The statements of a contract month handed to the payer with its report or bill: the positions settled under the EU
// coordination rules, on a mayor's decision or on an additional entitlement (710a, 710b, 710c), the costs of EU
// services settled as lump sums (720), and the quantities per product (740).
#pragma once

#include "platform/postgres/statement.h"
#include "settlement/logic/reports/report_functions.h"

class TStructuredData;

namespace report_statements {

/// What the parameter window hands to the printout: the record PS_ROZL_RAP_PARAM.
struct Request {
    QString code;
    QString contract;
    int month = 0;
    /// -1 the collective report.
    int correction = -1;
    /// -1 any patient.
    int patient = -1;
    /// 0 any template.
    int templateId = 0;
    bool closed = false;
    bool confirmedOnly = false;
    bool withE109E121 = false;
    bool groupByCountry = false;
};

void WriteParams(TStructuredData& record, const Request& request);
Request ReadParams(const TStructuredData& record);

/// The kinds of bill (typ_rach) whose templates a printout may be limited to; none for any.
QStringList TemplateKinds(const QString& code);

enum class Basis { EuDocument, Decision, Entitlement };

/// Per position of the report, ordered by patient: the patient, the visit, the document, the products and the
/// realised quantity (liczba) and value (wartosc) in the report month.
db::Statement Positions710(Basis basis, const TRozlRapFun& functions, const Request& request);
/// Per position with its cost (koszt, negative for a correcting row) and country (kod_kraju).
db::Statement Costs720(const TRozlRapFun& functions, const Request& request);
/// Per product and distinguisher: the month's quantity (liczba) and the quantity up to the month (narastajaco).
db::Statement Products740(const TRozlRapFun& functions);

/// " art. 12 pkt 4 ustawy" for a template of kind 7; " uprawnienia dodatkowego" for another kind or none.
QString EntitlementSuffix(int templateId);

} // namespace report_statements
