#include "office/forms/recommendations/recommendations_dialog.h"

#include "data/db.h"
#include "dictionaries/controls/words.h"

using namespace ui;

void TfZalecenia::Build()
{
    SetCaption("Zalecenia");
    SetPreferredSize(640, 420);
    Query(R"sql(
        SELECT o.id_opi, w.zalecenia, w.data_nast_wizyty
          FROM opieka o LEFT JOIN wyniki_wizyta w ON w.id_opi = o.id_opi
         WHERE o.id_opi = :id)sql")
        .Link("id", Key{0});
    // The visit may have no results yet: the first recommendation makes the row.
    dsetMain.provider.beforeUpdateRecord = [](RowUpdate& update) {
        update.applied = true;
        if (update.kind != UpdateKind::Delete)
            db::Execute(R"sql(
                INSERT INTO wyniki_wizyta (id_opi, zalecenia, data_nast_wizyty) VALUES (:0, :1, :2)
                ON CONFLICT (id_opi) DO UPDATE
                   SET zalecenia = EXCLUDED.zalecenia, data_nast_wizyty = EXCLUDED.data_nast_wizyty)sql",
                        update["id_opi"].Value(), update["zalecenia"].Value(), update["data_nast_wizyty"].Value());
    };
    SetContent(Fields{
        {"Zalecenia:", Memo{"zalecenia"}.Lines(10)},
        {"Data następnej wizyty:", Row{Date{"data_nast_wizyty"}, Time{"data_nast_wizyty"}, Spacer{}}},
    });
}

void TfZalecenia::AfterAccept()
{
    resultValue = GetKeyValue(0);
    Close(ModalResult::Ok);
}
