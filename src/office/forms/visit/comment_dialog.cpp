/*
 * Edits the comment of one visit, which is read through a join and written by a statement of its
 * own, because the row in `wyniki_wizyta` may not exist yet.
 */
#include "office/forms/visit/comment_dialog.h"

#include "data/db.h"
#include "dictionaries/controls/words.h"

using namespace ui;

void TfKomentarz::Build()
{
    SetCaption("Komentarz do wizyty");
    Query(R"sql(
        SELECT o.id_opi, w.komentarz FROM opieka o LEFT JOIN wyniki_wizyta w ON w.id_opi = o.id_opi
         WHERE o.id_opi = :id)sql")
        .Link("id", Key{0});
    // The visit may have no results yet: the first comment makes the row.
    dsetMain.provider.beforeUpdateRecord = [](RowUpdate& update) {
        // Marks the update as done, so that the provider does not try to write the joined row
        // itself.
        update.applied = true;
        if (update.kind != UpdateKind::Delete)
            db::Execute(R"sql(
                INSERT INTO wyniki_wizyta (id_opi, komentarz) VALUES (:0, :1)
                ON CONFLICT (id_opi) DO UPDATE SET komentarz = EXCLUDED.komentarz)sql",
                        update["id_opi"].Value(), update["komentarz"].Value());
    };
    SetContent(Fields{{"Treść komentarza:", Memo{"komentarz"}.Lines(8)}});
}

// Without the right to edit, the comment can be read but typing does not start an edit, and the
// accept button is hidden.
void TfKomentarz::IntActInitiateExecute()
{
    if (!Allows(Op::Edit)) {
        dsMain.autoEdit = false;
        ActAccept.VisibleWhen([] { return false; });
    }
}

void TfKomentarz::AfterAccept()
{
    // Returns the visit's key, which is the key that the dialog was opened with.
    resultValue = GetKeyValue(0);
    Close(ModalResult::Ok);
}
