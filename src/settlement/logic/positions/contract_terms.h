// The contract terms of a position held in a grid record rather than in a position row: the plan position, its price,
// weight, coefficient and schemas.
#pragma once

#include <QString>

class Dataset;
namespace db {
class Result;
}

namespace TPF_RozlNfz_FunDod {

/// For a record in edit or insert. False when the plan has no such position; the position code and the coefficient
/// are then emptied. `date` is the end of the visit, for the month schemas that follow it.
bool FillContractTermsOfPosition(Dataset& positions, const QDateTime& date);

struct ContractPriceAndSchemas {
    /// Without a price row, 0 and no schemas.
    double price = 0;
    double weight = 0;
    QString multiplicitySchema = {};
    QString monthSchema = {};
};
/// Nothing when the contract, the position code or the unit is empty.
std::optional<ContractPriceAndSchemas> GetContractPriceAndSchemas(int year, const QString& contract,
                                                                  const QString& position, int month,
                                                                  const QString& unit);

/// Empty when a key is missing, the month is not 1 to 12 or the plan has no such position.
QString FindContractPositionCode(int year, const QString& contract, const QString& product, int distinguisher,
                                 const QString& unit, const QString& cell, int month);

/// Reads the contract terms of the plan keys of every one of the positions at once, for the position rows of a
/// PositionReads scope.
void ReadContractTermsOfAll(const db::Result& positions);

/// The multiplicity follows from the schema and the user may not type it.
bool IsFixedMultiplicitySchema(const QString& schema);

} // namespace TPF_RozlNfz_FunDod
