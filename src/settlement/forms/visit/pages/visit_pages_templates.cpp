// The copy of the last saved visit (F4 pastes its panel, Shift+F4 also its procedures and positions) and the visit
// templates, which store such a copy under a name and paste it into a new visit.
#include "settlement/forms/visit/pages/visit_pages.h"

#include "core/app_context.h"
#include "core/message_box.h"
#include "data/db.h"
#include "data/settings/shared_settings.h"
#include "forms/controls/combo_box.h"
#include "forms/controls/words.h"
#include "platform/values/scoped.h"
#include "settlement/forms/visit/pages/template_dialog.h"
#include "settlement/forms/visit/visit_form.h"
#include "settlement/logic/insurance_basis.h"
#include "settlement/logic/lookups.h"
#include "settlement/logic/positions/contract_terms.h"
#include "settlement/logic/positions/grid_writes.h"
#include "settlement/logic/positions/position_row.h"

using namespace ui;
using namespace VisitCompletion;

namespace {

// The panel's fields of the copy, by the name that the copy and the panel share.
constexpr const char* kPanelFields[] = {"r_wizyty",           "idk_jos",        "kod_swiadcz",    "kod_swiadcz_podtyp",
                                        "kod_swiadcz_wersja", "umowa_nr_nfz",   "tryb_przyj_amb", "id_sesja",
                                        "uprawnienia_po",     "uprawnienie_po", "id_dok_inne",    "czy_rat_zycie"};
// The ordering data: copy field, form input.
constexpr std::pair<const char*, const char*> kOrderFields[] = {{"TYP_ZLEC", "typ_zlec"},   {"INST_ZLEC", "inst_zlec"},
                                                                {"ZLECAJACY", "zlecajacy"}, {"KODRES8", "kodres8"},
                                                                {"KODRES7", "kodres7"},     {"DATA_ZLEC", "data_zlec"}};
// The entry number ks_rat_nr, the crew and rat_tryb_zakoncz are not in this list, so a paste
// leaves them as the visit has them. ValidateAmbulance later demands a number, a crew and an end
// mode of the visit's own.
constexpr const char* kAmbulanceCopied[] = {
    "idk_ks_rat",       "ks_rat_rok",           "ks_rat_nr_rozsz", "rat_przycz_wyjazdu",  "rat_zgon",
    "rat_nr_ksiegi",    "rat_nr_powiadomienia", "rat_kod_zespolu", "rat_dt_przekaz_dysp", "rat_dt_wyjazdu",
    "rat_dt_przybycia", "rat_dt_powiadomienia", "rat_przyjecie",   "rat_dt_zakoncz"};

// The copy stores a position in this array, not the letter, so the order must stay as it is: a
// copy holding 1 is pasted as "Z". The loop that writes the index and the range test that reads it
// both count on three entries.
const char* const kDataKinds[] = {"R", "Z", "-"};

/// One row of a one-row table, given when it has none.
void OneRow(Dataset& table)
{
    // The table is left in insert or edit state, so the caller has to Post.
    table.Open();
    if (table.IsEmpty())
        table.Append();
    else
        table.Edit();
}

} // namespace

// --- Copy

void VisitPages::CopyVisitData()
{
    auto& form = form_;
    // Clearing first matters most for the ambulance part: it is refilled only when the visit has
    // an entry, so an earlier visit's entry would otherwise stay in the copy.
    copy_.Clear();
    OneRow(copy_.basic);
    Dataset& basic = copy_.basic;
    // A kind that matches none of the three letters leaves the index blank, and the paste then
    // keeps the kind the form already has.
    const QString kind = form.Input("rodzaj_danych").AsString();
    for (int i = 0; i < 3; ++i)
        if (kind == kDataKinds[i])
            basic["RodzajDanychItemIndex"] = i;
    // Blank values are copied as well. Whether a blank overwrites anything is decided at paste
    // time, not here.
    for (const char* field : {"tryb_przyj_skier", "id_lek_prow", "dt_od", "dt_opi_do"})
        basic[field] = form.Field(field).Value();
    for (const char* field : kPanelFields)
        basic[field] = form.Field(field).Value();
    // The copy names its diagnosis fields by the input name in upper case. PasteVisitData builds
    // the same name with toUpper, so both places have to change together.
    for (const char* input : form.kDiagnosisInputs)
        basic[QString(input).toUpper()] = form.Input(input).Value();
    for (const auto& [copied, input] : kOrderFields)
        basic[copied] = form.Input(input).Value();
    basic.Post();

    for (const DataRow row : procedures_)
        copy_.procedures.AppendRow({{"kod_proc", row["kod_proc"]},
                                    {"krotnosc", row["krotnosc"]},
                                    {"dt_wykon", row["dt_wykon"]},
                                    {"dt_zakoncz", row["dt_zakoncz"]},
                                    {"klasyf_proc", row["klasyf_proc"]}});
    Dataset& positions = form.positions_;
    // Every position goes into the copy, including corrected and removed ones; PasteVisitData
    // leaves those out when it reads the copy back.
    for (const DataRow row : positions) {
        NamedValues values;
        // A listed field that the visit's table does not have is left out of the row instead of
        // failing.
        for (const char* field : CopiedPositionFields())
            if (positions.FindField(field))
                values.push_back({field, row[field]});
        copy_.positions.AppendRow(values);
    }
    // Only services marked with wykonano = 1 are collected. They are packed into one text, so this
    // part of the copy gets a single row even when no service was done; ParsePozServices unpacks
    // it on paste.
    std::vector<PozServiceCount> done;
    for (const DataRow row : services_)
        if (row["wykonano"].AsInt() == 1)
            done.push_back(
                {row["kod_typu_swiad"].AsString(), row["kod_swiad_nfz"].AsString(), row["krotnosc"].AsString()});
    copy_.pozServices.AppendRow({{"swiadcz_dod_poz", PozServicesText(done)}});
    // The code columns are renamed on the way, kodnfz to kod_nfz and kodrozmz to kod_mz, and the
    // paste maps them back.
    for (const DataRow row : tests_)
        copy_.tests.AppendRow({{"kod_badania", row["kod_badania"]},
                               {"nazwa_badania", row["nazwa_badania"]},
                               {"kod_nfz", row["kodnfz"]},
                               {"kod_mz", row["kodrozmz"]}});
    // With the table closed or empty the copy gets no ambulance row, which makes the paste skip
    // its whole ambulance block.
    if (ambulance_.Active() && !ambulance_.IsEmpty()) {
        NamedValues values;
        for (const char* field : kAmbulanceCopied)
            values.push_back({field, ambulance_[field].Value()});
        copy_.ambulance.AppendRow(values);
    }
    // Comes last, so the copy is marked only once all its parts are written.
    copy_.SetFilled();
}

// --- Paste

void VisitPages::PasteVisitData(bool extended, bool fromTemplate)
{
    auto& form = form_;
    // templateId_ has to be set before this method is called for a template, because the
    // template's skipEmpty flag is looked up through it. If no template has that id, chosen stays
    // null and blank values are skipped.
    const VisitTemplate* chosen = nullptr;
    for (const VisitTemplate& candidate : templates_)
        if (candidate.id == templateId_)
            chosen = &candidate;
    // Only a template without its flag writes empty values, clearing the visit's.
    const bool clears = fromTemplate && chosen && !chosen->skipEmpty;
    // For a blank rozp in the copy: a template with skipEmpty keeps the visit's diagnosis, a
    // template without it blanks the diagnosis, and F4 keeps it whatever template was pasted
    // before.
    const auto copied = [&](const Variant& value) { return clears || !value.IsBlank(); };
    if (!form.dsetMain.Active() || !form.HasRow())
        return;
    // Stored positions go only where the user may delete every one of them.
    if (extended)
        for (const DataRow row : form.positions_)
            if (!row["id_rozliczenia"].IsBlank() &&
                !TPF_RozlNfz_FunDod::MayDeletePosition(row["status_potw"].AsString()))
                return;
    // The main record must be in edit state before the first field below is assigned.
    if (!form.dsetMain.Editing())
        form.datamgrMain.EditData();
    Dataset& basic = copy_.basic;
    if (!basic.IsEmpty()) {
        basic.First();
        // The blank test keeps "no kind stored" apart from index 0, which stands for "R". A form
        // whose kind cannot be chosen keeps its own.
        if (!basic["RodzajDanychItemIndex"].IsBlank() && form.dataKindChoosable_) {
            const int index = basic["RodzajDanychItemIndex"].AsInt();
            if (index >= 0 && index < 3)
                form.Input("rodzaj_danych") = kDataKinds[index];
        }
        // This field does not go through copied(), so even a template that clears blank values
        // never empties the admission kind.
        if (!basic["tryb_przyj_skier"].IsBlank())
            form.Field("tryb_przyj_skier") = basic["tryb_przyj_skier"].Value();
        // The target comes first and the source second, both by name.
        const auto input = [&](const QString& into, const QString& from) {
            if (copied(basic[from].Value()))
                form.Input(into) = basic[from].Value();
        };
        // The coexisting diagnoses only from a template of the extended kind.
        for (size_t i = 0; i < (extended ? form.kDiagnosisInputs.size() : 1); ++i)
            input(form.kDiagnosisInputs[i], QString(form.kDiagnosisInputs[i]).toUpper());
        if (copied(basic["id_lek_prow"].Value()))
            form.Field("id_lek_prow") = basic["id_lek_prow"].Value();
        // A template never brings its dates. The visit keeps its own, and the ambulance times,
        // procedures and positions pasted below are dated from them.
        if (!fromTemplate && !basic["dt_od"].IsBlank())
            form.Field("dt_od") = basic["dt_od"].Value();
        // Where only one-day visits are allowed, the copied end date is left out, as it could fall
        // on another day than the start.
        if (!fromTemplate && !basic["dt_opi_do"].IsBlank() && !TPF_SysAdmin_FunDod::IsOneDayVisitsOnly())
            form.Field("dt_opi_do") = basic["dt_opi_do"].Value();
        // r_wizyty is among these fields, so this loop must run before the block below, which
        // reads r_wizyty back from the form to decide about the POZ services and tests.
        for (const char* field : kPanelFields)
            if (copied(basic[field].Value()))
                form.Field(field) = basic[field].Value();
        // The pair is read in the same order as when copying, but the roles turn round: the copy's
        // field is now the source and the form's input the target.
        for (const auto& [from, into] : kOrderFields)
            input(into, from);
    }
    if (TPF_RozlNfz_FunDod::IsCopyPozServicesEnabled() && form.Field("r_wizyty") == "P") {
        copy_.pozServices.First();
        // A service that the visit's list does not contain is passed over, and listed services
        // that the copy does not name keep their multiplicity.
        for (const PozServiceCount& service : ParsePozServices(copy_.pozServices["swiadcz_dod_poz"].AsString()))
            if (services_.Locate("kod_typu_swiad;kod_swiad_nfz", {service.type, service.code})) {
                services_.Edit();
                // toInt gives 0 for a count that is not a whole number.
                services_["krotnosc"] = service.count.toInt();
                services_.Post();
            }
        // A template replaces the visit's tests, while the copy of the last visit adds its tests
        // to those already there.
        if (fromTemplate)
            tests_.DeleteAll();
        for (const DataRow row : copy_.tests)
            tests_.AppendRow({{"kod_badania", row["kod_badania"]},
                              {"nazwa_badania", row["nazwa_badania"]},
                              {"kodnfz", row["kod_nfz"]},
                              {"kodrozmz", row["kod_mz"]}});
    }
    if (!copy_.ambulance.IsEmpty()) {
        copy_.ambulance.First();
        // The table may not have been opened yet for this visit, and the fields below can be set
        // only in an open one.
        if (!ambulance_.Active())
            ambulance_.OpenEmpty();
        ambulance_.Edit();
        for (const char* field : kAmbulanceCopied)
            if (copied(copy_.ambulance[field].Value()))
                ambulance_[field] = copy_.ambulance[field].Value();
        // The times kept in a template belong to the visit it was made from, so all five are
        // replaced by this visit's start. With dt_od at 08:30, each of them becomes 08:30. This
        // has to follow the loop above, which would otherwise put the stored times back.
        if (fromTemplate)
            for (const char* time : {"rat_dt_wyjazdu", "rat_dt_przybycia", "rat_dt_powiadomienia",
                                     "rat_dt_przekaz_dysp", "rat_dt_zakoncz"})
                ambulance_[time] = form.Field("dt_od").Value();
        ambulance_.Post();
    }
    if (extended) {
        // The extended paste replaces procedures and positions rather than merging them. The test
        // at the top of the method has already returned if a stored position may not be deleted,
        // so nothing has been changed in that case.
        procedures_.DeleteAll();
        for (const DataRow row : copy_.procedures) {
            procedures_.Append();
            procedures_.Set({{"klasyf_proc", row["klasyf_proc"]}, {"krotnosc", row["krotnosc"]}});
            procedures_["kod_proc"] = row["kod_proc"];
            // From a template the procedure spans the visit's own start and end; from the last
            // visit it keeps the copied times, which fit because dt_od was pasted too.
            procedures_["dt_wykon"] = fromTemplate ? form.Field("dt_od").Value() : row["dt_wykon"];
            procedures_["dt_zakoncz"] = fromTemplate ? form.Field("dt_opi_do").Value() : row["dt_zakoncz"];
            procedures_.Post();
        }
        form.positions_.DeleteAll();
        // The loop moves the cursor of the copy itself, because PasteTemplatePosition takes its
        // values from the current row of copy_.positions.
        for (int index = 0; index < copy_.positions.RowCount(); ++index) {
            copy_.positions.MoveTo(index);
            // Corrections and removed positions belong to the history of the copied visit and have
            // no place in a new one.
            if (copy_.positions["fl_korekta"] == "T" || copy_.positions["czy_usuniete"] == "1")
                continue;
            PasteTemplatePosition(fromTemplate);
        }
    }
    // Refreshes the form once, after all parts are in place.
    form.UpdateState();
}

/// A pasted position is a new service, not yet sent nor settled, with the insurance of the patient on its day.
void VisitPages::PasteTemplatePosition(bool fromTemplate)
{
    auto& form = form_;
    Dataset& positions = form.positions_;
    // The source is whatever row of the copy is current, so the caller must have moved to the
    // wanted position first.
    Dataset& source = copy_.positions;
    const auto& notPasted = PositionFieldsNotPasted();
    positions.Append();
    // A field is taken only if the table has it, it is not on the not-pasted list and the copy
    // holds a value, so a blank leaves whatever the appended row already contains. The names are
    // compared as QString, because comparing two const char* would compare addresses.
    for (const char* field : CopiedPositionFields())
        if (positions.FindField(field) &&
            std::ranges::find_if(notPasted, [&](const char* other) { return QString(other) == field; }) ==
                notPasted.end() &&
            !source[field].IsBlank())
            positions[field] = source[field].Value();
    // Set after the copying loop, so that a copied status cannot survive.
    positions["status_potw"] = "N";
    // The template's stored dates are replaced by the visit's. The month is taken from the start
    // day and the contract year from the end day: a visit from 3 to 5 March 2024 gives 3 and 2024.
    // The contract terms are filled last, when the row already holds these values.
    if (fromTemplate) {
        const QDateTime start = form.Field("dt_od").AsDateTime();
        positions["data_od"] = start.date();
        positions["data_do"] = form.Field("dt_opi_do").AsDate();
        positions["miesiac"] = start.date().month();
        positions["umowa_rok"] = positions["data_do"].AsDate().year();
        TPF_RozlNfz_FunDod::FillContractTermsOfPosition(positions, start);
    }
    // A result found for this patient replaces the copied score and care mark. Without a result
    // the copied values stay, and without a valid end of care the end date is not touched.
    if (const auto barthel = ReadPatientBarthel(form.patient_)) {
        positions["opieka_srod_barthel"] = barthel->score;
        positions["opieka_srod_zakw"] = barthel->environmentalCare ? "T" : "N";
        if (barthel->careEnd.isValid())
            positions["opieka_srod_opieka_do"] = barthel->careEnd;
    }
    // The copied insurance may be that of another patient. With no patient chosen there is nothing
    // to determine it from, so all five fields are emptied instead of carrying the old ones over.
    if (form.patient_.IsBlank()) {
        for (const char* field : {"podst_ubezp", "dok_ue_podst_re", "id_dec", "id_dok", "kod_kasa_ch"})
            positions[field] = Variant::Null();
    } else {
        // The basis depends on the day of the position, so this must come after data_od has
        // received its final value in the template branch above.
        const TPodstUbezpRozl basis =
            TRNFun::DetermineInsuranceBasis(form.patient_.AsInt(), positions["data_od"].AsDate());
        positions["podst_ubezp"] = basis.podst_ubezp;
        positions["dok_ue_podst_re"] = Variant(basis.id_dok_ue);
        positions["id_dec"] = Variant(basis.id_dec);
        positions["id_dok"] = Variant(basis.id_dok);
        positions["kod_kasa_ch"] = basis.kod_kasa_ch;
    }
    positions.Post();
}

// --- Templates

Element VisitPages::TemplatePanel()
{
    // Evaluated anew each time the buttons ask for their state. The null test covers the time
    // before the picker exists.
    const auto chosen = [this] { return templatePicker_ && templatePicker_->ItemIndex() >= 0; };
    return Row{"Schemat wizyty:",
               Choice{}.As(templatePicker_).Width(40).OnChange([this] { TemplateChosen(); }),
               Label{[this] {
                   // The label follows templateId_, the template last pasted, not the picker's
                   // selection. The two can differ, for example after a save, when the new
                   // template is selected without being pasted.
                   for (const VisitTemplate& shown : templates_)
                       if (shown.id == templateId_)
                           return shown.styledName;
                   return QString();
               }},
               Spacer{},
               Button{form_.AddAction("Zapisz schemat", [this] { SaveTemplate(); })
                          .Icon("document-save-as")
                          .Hint("Zapisz wizytę jako nowy schemat")},
               Button{form_.AddAction("Edytuj schemat", [this] { EditTemplate(); })
                          .Icon("document-edit")
                          .Hint("Zapisz wizytę w wybranym schemacie")
                          .EnabledWhen(chosen)},
               Button{form_.AddAction("Usuń schemat", [this] { DeleteTemplate(); })
                          .Icon("edit-delete")
                          .Hint("Usuń wybrany schemat")
                          .EnabledWhen(chosen)}}
        .VisibleWhen([this] { return templatesShown_; });
}

// Reloads the user's templates and refills the picker. A select above 0 picks the template with
// that id and 0 leaves none picked; in neither case is anything pasted.
void VisitPages::LoadVisitTemplates(int select)
{
    // The qualifier is needed: the method's own name would otherwise hide the function in the
    // namespace.
    templates_ = VisitCompletion::LoadVisitTemplates(AppCtxGeneral().GetUserId());
    if (!templatePicker_)
        return;
    ListItems items;
    for (const VisitTemplate& offered : templates_)
        items.emplace_back(offered.name, QString::number(offered.id));
    // Filling the picker can report a change, and TemplateChosen ignores it while this flag is
    // set. Without it, a template just saved would be pasted straight back into the visit.
    const ScopedValue quiet(loadingTemplates_, true);
    templatePicker_->SetItems(items);
    templatePicker_->SetItemIndex(select > 0 ? templatePicker_->IndexOfValue(QString::number(select)) : -1);
}

/// Choosing the template already pasted does nothing.
void VisitPages::TemplateChosen()
{
    if (loadingTemplates_ || !templatePicker_ || templatePicker_->ItemIndex() < 0)
        return;
    const int id = templatePicker_->GetCode().toInt();
    if (id == templateId_)
        return;
    for (const VisitTemplate& chosen : templates_)
        if (chosen.id == id) {
            // The template goes into the same copy_ that F4 uses, so the copy of the last visit is
            // gone from here on. templateId_ is set before the paste, which needs it to find the
            // skipEmpty flag.
            copy_.FromTexts(chosen.texts);
            templateId_ = id;
            PasteVisitData(true, true);
            return;
        }
}

void VisitPages::ShowVisitTemplates()
{
    // Closing first drops the rows of the previous patient; with no patient the archive stays
    // closed.
    archive_.Close();
    if (form_.patient_.HasValue())
        archive_.Open();
    // Forgetting the last pasted template lets the same one be pasted again into the next visit.
    templateId_ = -1;
    const int visit = form_.Field("id_opi").AsInt();
    // A stored visit takes a template only while its appointment is still to be realised.
    templatesShown_ = visit == 0 || db::Exists(R"sql(
        SELECT 1 FROM ter_wydarzenie WHERE id_opi = :0 AND status IS DISTINCT FROM 'O')sql",
                                               visit);
    if (!templatesShown_)
        return;
    LoadVisitTemplates(0);
    // The default template is pasted only into a new visit; a stored one is never overwritten
    // without the user choosing.
    const int preferred = GetDefaultVisitSchemeId();
    if (visit != 0 || preferred <= 0 || !templatePicker_)
        return;
    if (const int index = templatePicker_->IndexOfValue(QString::number(preferred)); index >= 0) {
        // If setting the index already reported the choice, the second call finds the same id in
        // templateId_ and does nothing.
        templatePicker_->SetItemIndex(index);
        TemplateChosen();
    }
}

// The visit on the form replaces the content of copy_ even when the dialog is then cancelled, so
// F4 afterwards pastes this visit.
void VisitPages::SaveTemplate()
{
    CopyVisitData();
    const VisitCopy::Texts texts = copy_.ToTexts();
    // The ambulance entry alone is no template.
    if (std::all_of(texts.begin(), texts.begin() + 5, [](const QString& text) { return text.trimmed().isEmpty(); }))
        return;
    // The Null key stands where EditTemplate passes the id of the template. The six texts follow
    // in the order of ToTexts, the ambulance entry last.
    const FormResult saved = ShowModalEx<TfRozlSchematWizyty>(
        {.keys = {Variant::Null(), texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]},
         .start = Op::New,
         .allow = Op::New});
    // The new template becomes the selected one, and the reload does not paste it.
    if (saved && saved.value.AsInt() > 0)
        LoadVisitTemplates(saved.value.AsInt());
}

// Writes the visit now on the form into the picked template. As when saving a new one, copy_ is
// refilled from the form first.
void VisitPages::EditTemplate()
{
    if (!templatePicker_ || templatePicker_->ItemIndex() < 0)
        return;
    const int id = templatePicker_->GetCode().toInt();
    if (id <= 0)
        return;
    CopyVisitData();
    const VisitCopy::Texts texts = copy_.ToTexts();
    const FormResult saved =
        ShowModalEx<TfRozlSchematWizyty>({.keys = {id, texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]},
                                          .start = Op::Edit,
                                          .allow = Op::Edit});
    if (saved && saved.value.AsInt() > 0)
        LoadVisitTemplates(saved.value.AsInt());
}

void VisitPages::DeleteTemplate()
{
    if (!templatePicker_ || templatePicker_->ItemIndex() < 0)
        return;
    if (!TMessageBox::Question("Czy napewno chcesz usunąć wybrany schemat wizyty?", "Schematy wizyt"))
        return;
    // The list is reloaded with nothing selected, and only when the deletion reports success.
    if (DeleteVisitTemplate(templatePicker_->GetCode().toInt()))
        LoadVisitTemplates(0);
}
