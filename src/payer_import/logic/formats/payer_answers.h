// What the payer's answers on services, settlement and bill templates share: the positions they name by the
// installation that reported them, the payer's texts on objects written by the set, and numbers read as the payer
// writes them.
#pragma once

#include "office/logic/import_texts.h"
#include "payer_import/logic/importer.h"
#include "platform/values/decimal.h"
#include "platform/values/variant.h"

#include <QString>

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

/// The local id of each position, in order, by one statement: its own id for the message's provider installation
/// (`providerInstallation`) or none, else the row that the other installation's id maps to; null where none is
/// known.
std::vector<Variant> LocalPositionIds(const std::vector<NamedPosition>& positions,
                                      const QString& providerInstallation);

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

/// A quantity or price as the payer writes it ("." before the decimals); a text that is none raises with the line.
Decimal NumberOf(const ElementRecord& record, const char* attribute);

/// "kod - opis", a line of the problems of an object.
QString ProblemLine(const ImportProblem& problem);

} // namespace payer_answers
