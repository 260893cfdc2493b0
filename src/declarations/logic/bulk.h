// Work on many declarations at once: the register's choice of them, bulk withdrawal and the change of school year.
//
// Each routine works in batches, one statement for many declarations, and joins the caller's transaction, so that
// the caller can show the totals and let the user commit or undo the whole run.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/postgres/statement.h"
#include "platform/values/variant.h"

#include <functional>
#include <vector>

class TLog;

namespace TPF_Dekl_FunDod {

struct DeclarationKey {
    int id = 0;
    QString installation;
};

/// What the register hands to a bulk operation: the marked rows, and a statement that gives the keys of every row of
/// its filter.
struct DeclarationChoice {
    std::vector<DeclarationKey> marked;
    QString filter;
    /// The number of rows of the filter, or "DEKL" when the declaration dialog hands over its one declaration.
    QString rows;
    int selected = 0;

    bool OfOneDeclaration() const { return rows == "DEKL"; }
    /// The marked rows, or the rows of the filter when asked for or when nothing is marked.
    std::vector<DeclarationKey> Keys(bool everyRowOfFilter) const;
};

/// The payer's wording of a failure about one declaration; `operation` reads "wycofywaniu", "kopiowaniu"...
QString DeclarationErrorText(const QString& operation, const DeclarationKey& declaration, const QString& message);

struct WithdrawalOrder {
    QDate date;
    QString status;
    /// Declarations never sent to the payer are deleted instead.
    bool deleteUnexported = false;
};

struct WithdrawalTotals {
    int total = 0;
    int withdrawn = 0;
    int deleted = 0;
    int Failed() const { return total - withdrawn - deleted; }
};

/// Withdraws or deletes the declarations, writing a line for each to the log and stepping it. Raises an Error that
/// names the declaration when the database refuses one; the caller then rolls the run back.
WithdrawalTotals WithdrawInBulk(const std::vector<DeclarationKey>& declarations, const WithdrawalOrder& order,
                                TLog& log);

struct CopyOrder {
    /// Without a date the copy keeps the signing date of the original.
    QDate signedOn;
    /// Without a date the original is withdrawn on the day of its signing.
    QDate withdrawnOn;
    /// Another list, with its staff member; empty for the list of the original.
    QString list;
    int staff = 0;
    /// The original stays active; only the patient's declaration on the target list is withdrawn.
    bool onlyConflicting = false;
};

/// A declaration that failed, with the operation and the reason in the payer's words.
using Refusal = std::function<void(const DeclarationKey&, const QString& operation, const QString& reason)>;

/// Withdraws each declaration and files a new version of it. One that fails leaves nothing changed; gives the number
/// that failed.
int CopyInBulk(const std::vector<DeclarationKey>& declarations, const CopyOrder& order, const Refusal& refused);

/// Columns that the bulk completion writes, with their values, in the order of the screen.
struct Completion {
    QString column;
    Variant value;
};

/// The conditions that keep the values consistent with each declaration: SQL with its parameters, and the words
/// for the question.
struct CompletionConditions {
    db::Statement sql;
    QStringList descriptions;
};

CompletionConditions ConditionsOfCompletion(const std::vector<Completion>& completions);

/// Writes the values into every declaration that meets the conditions; gives how many it changed.
int CompleteInBulk(const std::vector<DeclarationKey>& declarations, const std::vector<Completion>& completions);

/// Which active school declarations move on to the next year. An empty school or school type takes any.
struct SchoolYearScope {
    QString installation;
    QString list = "S";
    int school = 0;
    QString schoolType;
    int year = 0;
};

int CountSchoolYearDeclarations(const SchoolYearScope& scope);

struct SchoolYearOrder {
    /// For pupils of the last class.
    QDate withdrawnOn;
    /// Without a date the signing dates stay.
    QDate signedOn;
};

struct SchoolYearTotals {
    int total = 0;
    int moved = 0;
    int withdrawn = 0;
    int Failed() const { return total - moved - withdrawn; }
};

/// Pupils go to the next class and school year, those of the highest class are withdrawn. A declaration whose class
/// or school type lacks the numbers goes to `refused` with the reason, and is counted as failed.
SchoolYearTotals ChangeSchoolYear(const SchoolYearScope& scope, const SchoolYearOrder& order,
                                  const std::function<void(const DeclarationKey&, const QString&)>& refused,
                                  const std::function<void(int done)>& progress = {});

} // namespace TPF_Dekl_FunDod
