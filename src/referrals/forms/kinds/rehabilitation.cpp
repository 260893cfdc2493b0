/*
 * Edits a physiotherapy referral whose procedures live as rows in procedures_, numbered from 1
 * without gaps and limited to kSlots. The rows are changed by picking from the dictionary, by
 * removing one or by loading a saved scheme, and each of these paths ends in MarkModified. In the
 * other direction, Entries turns the current rows into JSON, which the scheme dialog receives as
 * its extra value and stores. The scheme list is reloaded after a scheme is saved or deleted, with
 * 0 standing for no chosen scheme.
 */
#include "referrals/forms/kinds/rehabilitation.h"

#include "core/app_context.h"
#include "core/message_box.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "forms/base/opening.h"
#include "forms/controls/touch_button.h"
#include "office/logic/test_catalogue.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/markup.h"
#include "referrals/forms/diagnoses_frame.h"
#include "referrals/forms/kinds/scheme_dialog.h"
#include "referrals/logic/lab_schemes.h"
#include "referrals/prints/rehabilitation_print.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace ui;

TfSkierowanieRehab::TfSkierowanieRehab() : TfSkierowanieBase(*TPF_Skierowania_FunDod::FindReferralKind("RHXXX")) {}

void TfSkierowanieRehab::Build()
{
    Query(R"sql(
        SELECT s.id_skier, s.nr_umowy, s.status,
               skier_tekst(s.id_skier, 'CEL') AS cel
          FROM skierowanie s
         WHERE s.id_skier = :idskier)sql")
        .Link("idskier", Key{0});
    // The name is joined in for the grid. It belongs to zabiegi_rehab, so the column list in
    // record leaves it out, while numer is given there separately as the ordering column.
    Query(procedures_, R"sql(
        SELECT r.id_skier, r.numer, r.id_zabiegu, r.liczba_powt_lub_czas, r.parametry, r.okolica_ciala, z.nazwa
          FROM skier_zabiegi_rehab r JOIN zabiegi_rehab z USING (id_zabiegu)
         WHERE r.id_skier = :idskier
         ORDER BY r.numer)sql")
        .Link("idskier", Key{0});
    record = {
        .name = "Skierowanie na zabiegi fizjoterapeutyczne",
        .texts = {{"cel", "CEL"}},
        .linkLists = {{&procedures_,
                       "skier_zabiegi_rehab",
                       {"id_zabiegu", "liczba_powt_lub_czas", "parametry", "okolica_ciala"},
                       "numer"}},
    };

    const auto editable = [this] { return IsEditable(); };
    const bool preview = Param() == 1;
    // The picker asks for MayWrite, while removal asks for IsEditable and a row to remove. Keep
    // each condition with its own action when adding another.
    Action& choose =
        AddAction("Wybierz zabieg", [this] { ChooseProcedures(); }).EnabledWhen([this] { return MayWrite(); });
    Action& remove = AddAction("Usuń zabieg", [this] { RemoveProcedure(); }).EnabledWhen([this] {
        return IsEditable() && !procedures_.IsEmpty();
    });
    Action& addScheme = AddAction("Dodaj schemat", [this] { OpenSchemeEditor(0); });
    Action& editScheme = AddAction("Edytuj schemat", [this] {
                             OpenSchemeEditor(schemes_->SelectedId());
                         }).EnabledWhen([this] { return schemes_->SelectedId() != 0; });
    Action& deleteScheme = AddAction("Usuń schemat", [this] { DeleteScheme(); }).EnabledWhen([this] {
        return schemes_->SelectedId() != 0;
    });

    // In preview the whole button column is replaced by an empty element, so the As(schemes_)
    // inside it does not run and the pointer stays null.
    SetContent(Column{
        GeneralPart(),
        Heading{"Cel zabiegów, określenie dysfunkcji"},
        Memo{"cel"}.Lines(3),
        Heading{"Rozpoznania"},
        DiagnosesPart(),
        Heading{"Zabiegi"},
        Row{
            Grid{
                {"numer", 3, "Lp."},
                {"nazwa", 30, "Nazwa zabiegu"},
                Col{"liczba_powt_lub_czas", 12, "Liczba powt.~lub czas zabiegu"}.Editable(),
                Col{"parametry", 16, "Parametry"}.Editable(),
                Col{"okolica_ciala", 16, "Okolica ciała"}.Editable().Editor(Suggest{"okolica_ciala", "OKOLICA_CIALA"}),
            }
                .Source(procedures_)
                .WhenEmpty("Brak wybranych zabiegów")
                .Named("brwZabiegi")
                .Height(kSlots)
                .Stretch(),
            preview ? Element()
                    : Element(Column{
                          Button{choose},
                          Button{remove},
                          TouchButton{
                              "Schematy zabiegów", {}, [this](const TouchButton::Item& item) { ChooseScheme(item.id); }}
                              .FixedCaption()
                              .As(schemes_)
                              .EnabledWhen(editable),
                          Button{addScheme},
                          Button{editScheme},
                          Button{deleteScheme},
                          Spacer{},
                      }),
        },
    });
}

void TfSkierowanieRehab::IntActInitiateExecute()
{
    // There is no list to fill in preview, where the schemes button was not built.
    if (schemes_)
        LoadSchemeList(0);
}

void TfSkierowanieRehab::NewDataDefaults()
{
    TfSkierowanieBase::NewDataDefaults();
    // A new referral starts from the visit's main diagnosis, after the base class has set its own
    // defaults.
    Diagnoses().SelectVisitMainDiagnosis(GetVisitId());
}

void TfSkierowanieRehab::ValidateKind()
{
    // The refusal text comes from the diagnoses frame and is tied to that frame's grid. An empty
    // optional means that the diagnoses passed.
    if (const auto refusal = Diagnoses().ValidateDiagnoses())
        Refuse(true, TfrmSkierRozpoznania::kGridName, *refusal);
    Refuse(procedures_.IsEmpty(), "Brak wybranych zabiegów.");
}

// Adds the picked procedures one by one. The first new one takes the place of the current row if
// there is one, and the later ones are appended while slots remain. With five rows and two new
// picks, the first replaces the current row and the second ends the loop, because the count is
// already 5.
void TfSkierowanieRehab::ChooseProcedures()
{
    const QString current = procedures_.IsEmpty() ? QString() : procedures_["id_zabiegu"].AsString();
    const QStringList chosen = Slu().ChooseItemsToList("QOLT&ZABIEG_REHAB", current);
    bool first = true;
    for (const QString& id : chosen) {
        // One already on the referral is not ordered twice.
        if (procedures_.Find([&](const DataRow& row) { return row["id_zabiegu"].AsString() == id; }))
            continue;
        // The limit is not tested for the first pick: it either replaces a row, which leaves the
        // count as it was, or goes into an empty list.
        if (!first && procedures_.RecordCount() >= kSlots)
            break;
        FillSlot(id.toInt(), first && !procedures_.IsEmpty());
        first = false;
    }
}

// Copies the dictionary's default count or time, parameters and body part into a row, where the
// doctor may then edit them. An id that the dictionary does not hold leaves the list and the
// modified mark untouched.
void TfSkierowanieRehab::FillSlot(int id, bool replacing)
{
    const auto found = db::FirstRow(
        R"sql(SELECT nazwa, liczba_powt_lub_czas, okolica_ciala, parametry FROM zabiegi_rehab WHERE id_zabiegu = :0)sql",
        id);
    if (!found)
        return;
    const NamedValues values{{"id_zabiegu", id},
                             {"id_skier", GetReferralId()},
                             {"nazwa", (*found)["nazwa"]},
                             {"liczba_powt_lub_czas", (*found)["liczba_powt_lub_czas"]},
                             {"parametry", (*found)["parametry"]},
                             {"okolica_ciala", (*found)["okolica_ciala"]}};
    // A replaced row keeps its numer, since values does not hold one, so the order on the referral
    // stays the same.
    if (replacing) {
        procedures_.Edit();
        procedures_.Set(values);
        procedures_.Post();
    } else {
        // The next number is the row count plus one, which is free only while the numbers run
        // without gaps. RemoveProcedure restores that state.
        NamedValues numbered = values;
        numbered.push_back({"numer", procedures_.RecordCount() + 1});
        procedures_.AppendRow(numbered);
    }
    MarkModified();
}

// Deletes the current row and renumbers the rest from 1. After removing 2 from 1, 2, 3 the rows
// left are 1 and 3. Without the loop, the next append would compute 2 + 1 and give the number 3 a
// second time.
void TfSkierowanieRehab::RemoveProcedure()
{
    procedures_.Delete();
    for (int index = 0; index < procedures_.RecordCount(); ++index) {
        procedures_.MoveTo(index);
        procedures_.Edit();
        procedures_["numer"] = index + 1;
        procedures_.Post();
    }
    MarkModified();
}

// Replaces all the procedures on the referral with those of the scheme, so rows entered by hand
// are lost. Numbers follow the order of the names, not an order kept in the scheme. The LIMIT of 5
// in the query repeats kSlots and must change with it.
void TfSkierowanieRehab::ChooseScheme(int scheme)
{
    Master().Edit();
    procedures_.DeleteAll();
    int number = 0;
    for (const db::Row& entry : db::Rows(R"sql(
            SELECT e.id_zabiegu, e.liczba_powt_lub_czas, e.okolica_ciala, e.parametry, z.nazwa
              FROM schematy_zabiegow_rehab_zabiegi e JOIN zabiegi_rehab z USING (id_zabiegu)
             WHERE e.id_schematu = :0
             ORDER BY upper(z.nazwa)
             LIMIT 5)sql",
                                         scheme))
        procedures_.AppendRow({{"id_zabiegu", entry["id_zabiegu"]},
                               {"id_skier", GetReferralId()},
                               {"numer", ++number},
                               {"nazwa", entry["nazwa"]},
                               {"liczba_powt_lub_czas", entry["liczba_powt_lub_czas"]},
                               {"parametry", entry["parametry"]},
                               {"okolica_ciala", entry["okolica_ciala"]}});
    MarkModified();
    // Keeps the loaded scheme selected, so that the edit and delete actions apply to it.
    schemes_->SelectById(scheme);
}

// Rebuilds the list from the schemes that RehabScheme gives for the current user, then selects the
// given id. The filter appears from the eleventh scheme on.
void TfSkierowanieRehab::LoadSchemeList(int chosen)
{
    schemes_->items.clear();
    for (const RehabScheme& scheme : RehabScheme::ListFor(AppCtxGeneral().GetUserId()))
        schemes_->items.push_back({.id = scheme.id_schematu,
                                   .name = scheme.nazwa,
                                   .description = Markup("<B>%1</B><BR>%2", scheme.nazwa, scheme.procedures)});
    schemes_->showFilter = schemes_->items.size() > 10;
    schemes_->SelectById(chosen);
}

// Gives the rows in the form's current state, including edits not yet saved. No rows give an empty
// string instead of "[]", which is what OpenSchemeEditor tests for. The row numbers are not passed
// on.
QString TfSkierowanieRehab::Entries()
{
    QJsonArray entries;
    for (const DataRow row : procedures_) {
        QJsonObject entry{{"id_zabiegu", row["id_zabiegu"].AsInt()}};
        // A blank value becomes JSON null, so the key is present in each entry.
        for (const char* column : {"liczba_powt_lub_czas", "parametry", "okolica_ciala"})
            entry.insert(column, row[column].IsBlank() ? QJsonValue() : QJsonValue(row[column].AsString()));
        entries.append(entry);
    }
    return entries.isEmpty() ? QString() : QString::fromUtf8(QJsonDocument(entries).toJson(QJsonDocument::Compact));
}

// Opens the dialog for a new scheme when the id is 0, otherwise for an existing one. In both cases
// the contents come from this referral: editing a scheme replaces its procedures with the rows now
// in the grid.
void TfSkierowanieRehab::OpenSchemeEditor(int scheme)
{
    const QString entries = Entries();
    if (entries.isEmpty()) {
        TMessageBox::Info("Brak wybranych zabiegów.");
        return;
    }
    const FormResult saved = ShowModalEx<TfSchematZabiegowRehab>(
        {.keys = {scheme}, .start = scheme ? Op::Edit : Op::New, .allow = {Op::New, Op::Edit}, .extras = {entries}});
    // The returned value is used as the scheme's id, so the saved scheme is selected in the fresh
    // list.
    if (saved && !saved.value.IsBlank())
        LoadSchemeList(saved.value.AsInt());
}

// Deletes the scheme but leaves the procedures already copied to the referral. The reload with 0
// then drops the selection, so the deleted id is not kept as the chosen one.
void TfSkierowanieRehab::DeleteScheme()
{
    if (!TMessageBox::ConfirmWarning("Czy na pewno usunąć schemat zabiegów rehabilitacyjnych?"))
        return;
    TSchematZabiegowRehab::Delete(schemes_->SelectedId());
    LoadSchemeList(0);
}

std::unique_ptr<TqrRapBaseClear> TfSkierowanieRehab::CreatePrintout(PrintFormat format)
{
    return PrintoutOnPaper<TrSkierowanieRehab>(GetReferralId(), format);
}
