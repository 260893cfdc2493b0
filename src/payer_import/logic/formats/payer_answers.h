// What the payer's answers on services, settlement and bill templates share: the positions they name by the
// installation that reported them, the payer's texts on objects written by the set, and numbers read as the payer
// writes them.
#pragma once

#include "office/logic/import_texts.h"
#include "payer_import/logic/importer.h"
#include "platform/postgres/result.h"
#include "platform/values/decimal.h"
#include "platform/values/variant.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace payer_answers {

/// A position the answer names: the installation that reported it (none for ours) and its id there.
struct NamedPosition {
    QString installation;
    Variant id;
    /// The episode that must hold it, when the answer names one; nothing for any.
    std::optional<Variant> episode = {};
};

/// The local id of each position, in order, by one statement at most: its own id for the message's provider
/// installation (`providerInstallation`) or none, else the row that the other installation's id maps to; null where
/// none is known.
std::vector<Variant> LocalPositionIds(const std::vector<NamedPosition>& positions, const QString& providerInstallation);

/// The payer's texts on objects (ps_imp_tekst), gathered for a batch and written by two statements: the texts of
/// every object replaced are deleted first, then the new ones inserted.
class TextSet {
public:
    void Replace(RemarkSubject subject, const Variant& id);
    void Add(RemarkSubject subject, const Variant& id, const ImportProblem& problem,
             const Variant& version = Variant::Null(), const QString& weightSuffix = {});
    void Write();

private:
    Variant::List deletedSubjects_, deletedIds_;
    Variant::List subjects_, ids_, weights_, codes_, texts_, versions_;
};

/// Rows written by one statement that takes each column as an array (":0", ":1", ...). When the server refuses
/// them they are written again one by one, each under a savepoint, and the first refused raises `Refusal(row)`.
class NamedRows {
public:
    NamedRows(QString statement, int columns, std::function<QString(size_t row)> refusal);
    void Add(std::vector<Variant> row);
    void Write();

private:
    QString statement_;
    std::vector<Variant::List> columns_;
    std::function<QString(size_t)> refusal_;
};

/// Confirms ('Z') the positions of the versions that the payer accepted, where they are new ('N') or were wrongly
/// confirmed ('B'), and their archived copies likewise: which message version accepted them (`confirmedBy`) and
/// when it was made. Gives the positions confirmed, with the position that each corrects.
db::Result ConfirmPositions(Variant::List ids, Variant::List versions, const QString& confirmedBy,
                            const Variant& received);
/// The archived copies alone, for positions confirmed otherwise.
void ConfirmArchivedPositions(const Variant& ids, const Variant& versions, const QString& confirmedBy,
                              const Variant& received);

/// A quantity or price as the payer writes it ("." before the decimals); a text that is none raises with the line.
Decimal NumberOf(const ElementRecord& record, const char* attribute);

/// "kod - opis", a line of the problems of an object.
QString ProblemLine(const ImportProblem& problem);

} // namespace payer_answers

namespace payer_answers {

/// The checks of a declaration answer: none for one that another installation of the clinic forwarded ("_TV"),
/// since they were made where it arrived.
std::vector<HeaderCheck> DeclarationAnswerChecks();

/// A problem's text without what the dictionary of verification problems says of its code already; `known` keeps
/// the dictionary's texts for the import.
QString BeyondDictionaryText(const QString& code, const QString& text, std::map<QString, QString>& known);

} // namespace payer_answers
