// The payer's remarks on what was reported to it (ps_imp_tekst).
#pragma once

#include <QString>

#include <optional>

/// r_obiektu: a visit, its service, one settlement position, an import of a payer's message, or a declaration.
enum class RemarkSubject : char { Visit = 'O', Service = 'P', Position = 'R', Import = 'I', Declaration = 'D' };

struct ImportText {
    QString weight = {};
    QString code = {};
    QString description = {};
    /// Of the confirming message.
    std::optional<int> version = {};
};

namespace TPF_Gabinet_FunDod {

void AddImportText(RemarkSubject subject, int id, const ImportText& text);
void DeleteImportTexts(RemarkSubject subject, int id);
std::optional<int> GetImportTextMaxVersion(RemarkSubject subject, int id);

} // namespace TPF_Gabinet_FunDod
