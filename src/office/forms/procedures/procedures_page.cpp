/*
 * Edits the procedures of one visit in a grid whose changes are saved automatically. The visit
 * itself is only read, for the times that new rows copy. Adding a row first fills in its defaults,
 * then setting its code looks up the name in the row's edition, and a change of the multiplicity
 * is corrected at once. Validation posts the open row and drops rows without a code before the
 * base class checks the rest.
 */
#include "office/forms/procedures/procedures_page.h"

#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "data/settings/setting.h"
#include "data/settings/shared_settings.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "settlement/logic/payer_codes.h"

using namespace ui;

void TfGabinetProcedury::Build()
{
    SetCaption("Procedury");
    autoSaveChanges = true;
    Query(R"sql(SELECT id_opi, dt_od, dt_do FROM opieka WHERE id_opi = :idopi)sql").Link("idopi", Key{1});
    // Reporting the update as applied without writing anything keeps the visit's row in opieka
    // untouched by this page.
    dsetMain.provider.beforeUpdateRecord = [](RowUpdate& update) { update.applied = true; };
    // The multiplicity is read as text, so that ClampMultiplicity receives what was typed even
    // when it is not a number.
    Query(procedures, R"sql(
        SELECT p.id_proc, p.id_opi, p.klasyf_proc, p.kod_proc, p.dt_wykon, p.dt_zakoncz,
               CAST(p.krotnosc AS varchar(4)) AS krotnosc,
               CAST(k.nazwa AS varchar(254)) AS nazwa,
               CAST(slu_nazwa('QOLT', 'EDYCJA_ICD9', p.klasyf_proc) AS varchar(254)) AS edycja
          FROM procedury p LEFT JOIN kod_procmed k ON k.klasyf_proc = p.klasyf_proc AND k.kod_proc = p.kod_proc
         WHERE p.id_opi = :id_opi
         ORDER BY upper(k.nazwa))sql")
        .Link("id_opi", "id_opi", "id_opi")
        .Id("id_proc", "proc_seq")
        .Table("procedury")
        .UpdateByKey("id_proc");
    // Both are display texts, one joined from the dictionary and one computed, and are not columns
    // of procedury to be saved. The edition is stored as klasyf_proc.
    procedures.NeverWrite("nazwa;edycja");
    procedures.onNewRecord = [this](Dataset&) { FillNewRow(); };
    procedures["kod_proc"].onChange = [this](::Field&) { LookUpName(); };
    procedures["krotnosc"].onChange = [this](::Field&) { ClampMultiplicity(); };

    const auto editable = [this] { return Allows(Op::New) || Allows(Op::Edit); };
    SetContent(Column{
        Row{"Edycja:",
            Combo{"edycja", "QOLT&EDYCJA_ICD9"}.Source(Inputs()).Width(16).ReadOnlyWhen([=] { return !editable(); }),
            Spacer{},
            Button{AddAction("Nowa procedura", [this] { ChooseProcedures(); })
                       .Icon("list-add")
                       .Hint("Dodaj procedurę...")
                       .EnabledWhen([this] { return Allows(Op::New); })},
            Button{AddAction("Usuń procedurę", [this] { procedures.Delete(); })
                       .Icon("list-remove")
                       .Hint("Usuń procedurę")
                       .EnabledWhen([this] { return Allows(Op::Delete) && !procedures.IsEmpty(); })}},
        Grid{
            Col{"kod_proc", 10, "Kod"}.Editable(),
            {"nazwa", 50, "Nazwa"},
            {"edycja", 10, "Edycja"},
            Col{"krotnosc", 8, "Krotność"}.Editable(),
        }
            .Source(procedures)
            .WhenEmpty("Nie wpisano procedur.")
            .Stretch(),
    });
    Input("edycja") = ReadSetting(TPF_SysAdmin_FunDod::GetProcedureClassification.key, "X", "ICD94");
}

// An emptied combo falls back to the same edition that Build uses when the setting is missing, so
// a new row always gets one.
QString TfGabinetProcedury::Edition() const
{
    const QString chosen = const_cast<TfGabinetProcedury*>(this)->Input("edycja").AsString();
    return chosen.isEmpty() ? "ICD94" : chosen;
}

QString TfGabinetProcedury::VisitStart() const
{
    return Field("dt_od").AsDateTime().toString("yyyy-MM-dd hh:mm:ss");
}

void TfGabinetProcedury::ChooseProcedures()
{
    const QStringList codes = Slu().ChooseItemsToList(GetProcedureDictKey(Edition()), {}, {"1", VisitStart()});
    AddProcedures(codes);
}

void TfGabinetProcedury::AddProcedures(const QStringList& codes)
{
    for (const QString& code : codes) {
        // Append runs FillNewRow, so the row already has its edition when the code is set and
        // LookUpName runs. Each row is posted before the next is begun.
        procedures.Append();
        procedures["kod_proc"] = code;
        procedures.Post();
    }
}

void TfGabinetProcedury::FillNewRow()
{
    // The procedure takes over the start and end of the visit as its own times.
    procedures["dt_wykon"] = Field("dt_od").Value();
    procedures["dt_zakoncz"] = Field("dt_do").Value();
    procedures["edycja"] = Slu().GetItemName("QOLT&EDYCJA_ICD9", Edition());
    procedures["id_opi"] = GetKeyValue(1);
    // The code of the edition is what gets stored; the name set above is only for the grid.
    procedures["klasyf_proc"] = Edition();
    procedures["krotnosc"] = QString("1");
}

void TfGabinetProcedury::LookUpName()
{
    const QString code = procedures["kod_proc"].AsString();
    // The row's own edition goes before the chosen one, so a code retyped in an older row is still
    // looked up in the edition that row was entered with.
    const QString edition =
        procedures["klasyf_proc"].AsString().isEmpty() ? Edition() : procedures["klasyf_proc"].AsString();
    procedures["nazwa"] =
        code.isEmpty() ? QString() : Slu().GetItemName(GetProcedureDictKey(edition), code, {"1", VisitStart()});
}

void TfGabinetProcedury::ClampMultiplicity()
{
    const QString typed = procedures["krotnosc"].AsString();
    bool number = false;
    const int value = typed.toInt(&number);
    // Whole numbers from 1 to 999 are kept in plain form, and anything else becomes 1: "007" gives
    // "7", while "0", "1000" and "abc" give "1".
    const QString kept = number && value > 0 && value < 1000 ? QString::number(value) : QString("1");
    // Assigning runs this method again through onChange. The second time the text already equals
    // the kept one, which ends the recursion.
    if (kept != typed)
        procedures["krotnosc"] = kept;
}

void TfGabinetProcedury::Validate()
{
    // A row whose code was emptied is not kept.
    procedures.PostIfEditing();
    // Going from the last row to the first, a deletion does not shift the rows still to be
    // visited.
    for (int index = procedures.RowCount() - 1; index >= 0; --index) {
        procedures.MoveTo(index);
        if (procedures["kod_proc"].AsString().isEmpty())
            procedures.Delete();
    }
    TfABFDSetsDlg::Validate();
}
