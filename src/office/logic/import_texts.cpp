/*
 * Keeps the texts of ps_imp_tekst, whose rows hang on an object by its kind letter and id
 * together. The enum's character is bound as it is, so changing a letter would cut stored rows
 * off.
 */
#include "office/logic/import_texts.h"

#include "data/db.h"

namespace TPF_Gabinet_FunDod {

void AddImportText(RemarkSubject subject, int id, const ImportText& text)
{
    db::Execute(R"sql(
        INSERT INTO ps_imp_tekst (r_obiektu, id_obiektu, waga, kod, opis, potw_nr_wersji)
        VALUES (:0, :1, :2, :3, :4, :5))sql",
                static_cast<char>(subject), id, text.weight, text.code, text.description, text.version);
}

void DeleteImportTexts(RemarkSubject subject, int id)
{
    db::Execute(R"sql(DELETE FROM ps_imp_tekst WHERE r_obiektu = :0 AND id_obiektu = :1)sql",
                static_cast<char>(subject), id);
}

std::optional<int> GetImportTextMaxVersion(RemarkSubject subject, int id)
{
    // max() over no rows, or over rows without a version, is NULL, hence the optional.
    return db::Scalar<std::optional<int>>(R"sql(
        SELECT max(potw_nr_wersji) FROM ps_imp_tekst WHERE r_obiektu = :0 AND id_obiektu = :1)sql",
                                          static_cast<char>(subject), id);
}

} // namespace TPF_Gabinet_FunDod
