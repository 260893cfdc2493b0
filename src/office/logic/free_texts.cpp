/*
 * Keeps one row of txt in step with a text: id 0 inserts even an empty one, another id updates its
 * row, or deletes it when the text is empty.
 */
#include "office/logic/free_texts.h"

#include "data/db.h"

int TPF_Gabinet_FunDod::SaveText(const QString& text, int id)
{
    if (id == 0)
        return db::Scalar<int>(R"sql(
            INSERT INTO txt (id_txt, tresc) VALUES (nextval('sysdbsequence'), :0) RETURNING id_txt)sql",
                               text);
    if (text.isEmpty()) {
        db::Execute(R"sql(DELETE FROM txt WHERE id_txt = :0)sql", id);
        return 0;
    }
    db::Execute(R"sql(UPDATE txt SET tresc = :1 WHERE id_txt = :0)sql", id, text);
    return id;
}
