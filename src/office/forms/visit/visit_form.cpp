#include "office/forms/visit/visit_form.h"

#include "core/message_box.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "data/settings/setting.h"
#include "dictionaries/controls/words.h"
#include "office/forms/office_slots.h"
#include "office/forms/standard_texts/pickers.h"
#include "office/forms/vital_signs/chronic_drugs.h"
#include "office/logic/button_bars.h"
#include "office/logic/diagnoses.h"
#include "office/logic/dispensary_groups.h"
#include "office/logic/patient_medical_data.h"
#include "office/logic/previous_visit.h"
#include "office/logic/visit_templates.h"
#include "office/prints/visit_summary.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/leaving.h"
#include "platform/ui/markup.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

#include <QPushButton>

using namespace ui;

namespace {

constexpr auto kDiagnosisName = R"frag(left(r.kod_ch || ' - ' || coalesce(k.nazwa, ''), 270))frag";

/// The registers behind the buttons of the visit's bar, by button number.
constexpr OfficeSlot kRegisterOfButton[] = {
    OfficeSlot::LabTestsRegister,      OfficeSlot::DiagnosticTestsRegister, OfficeSlot::ChronicDrugsRegister,
    OfficeSlot::ConsultationsRegister, OfficeSlot::HospitalStaysRegister,   OfficeSlot::RehabilitationRegister,
    OfficeSlot::VaccinationsRegister,  OfficeSlot::AnthropometryRegister,
};

QString WithBreaks(const QString& text)
{
    return EscapeMarkup(text).replace("\r\n", "<BR>").replace("\n", "<BR>");
}

/// "a; b; " and then the other text; without it the last "; " goes.
QString Listed(std::initializer_list<std::pair<bool, const char*>> flags, const QString& other)
{
    QString text;
    for (const auto& [set, word] : flags)
        if (set)
            text += word;
    if (!other.isEmpty())
        return text + WithBreaks(other);
    text.chop(std::min<qsizetype>(2, text.size()));
    return text;
}

QString Grey(const QString& caption)
{
    return "<FONT color=\"clGray\">" + caption + "</FONT>";
}

} // namespace

namespace {

constexpr int kLabTests = 1;
constexpr int kDiagnosticTests = 2;

} // namespace

void TfGabinetWizyta::Build()
{
    SetCaption("Wizyta lekarska");
    autoSaveChanges = true;
    Query(R"sql(
        SELECT o.id_opi, o.id_pac, o.idk_jos, w.wywiad, w.badanie_fiz, w.zalecenia, w.cisnienie_skurcz,
               w.cisnienie_rozkurcz, w.tetno, w.temperatura,
               EXISTS (SELECT 1 FROM wyniki_powiadomienia n
                        WHERE n.kod_elecz = 'BLXXX' AND n.id_pac = o.id_pac AND n.idk_jos = o.idk_jos
                          AND (n.id_uzytk = get_dbap_user() OR NOT n.czy_przeczytany_przez_innych)) AS czy_nowe_lab,
               EXISTS (SELECT 1 FROM wyniki_powiadomienia n
                        WHERE n.kod_elecz = 'BDXXX' AND n.id_pac = o.id_pac AND n.idk_jos = o.idk_jos
                          AND (n.id_uzytk = get_dbap_user() OR NOT n.czy_przeczytany_przez_innych)) AS czy_nowe_diag
          FROM opieka o LEFT JOIN wyniki_wizyta w ON w.id_opi = o.id_opi
         WHERE o.id_opi = :idopi)sql")
        .Link("idopi", Key{1});
    dsetMain.provider.beforeUpdateRecord = [this](RowUpdate& update) { SaveResults(update); };

    Query(dsetRozpoznania, QString(R"sql(
        SELECT r.id_elecz, r.id_opi, r.klasyf_ch, r.kod_ch, r.kod_grupy_dysp, r.znacz_chor,
               CAST(left(r.kod_ch || ' - ' || coalesce(k.nazwa, ''), 270) AS varchar(270)) AS nazwa
          FROM chor_rozp r LEFT JOIN kod_choroby k ON k.kod_ch = r.kod_ch AND k.klasyf_ch = r.klasyf_ch
         WHERE r.id_opi = :id_opi AND r.id_elecz = 'ROKON'
         ORDER BY r.kod_ch)sql"))
        .Link("id_opi", "id_opi", "id_opi")
        .Table("chor_rozp")
        .UpdateByKey("id_elecz;id_opi;klasyf_ch;kod_ch");
    (void)kDiagnosisName;
    dsetRozpoznania.NeverWrite("nazwa");
    dsetRozpoznania.provider.beforeUpdateRecord = [this](RowUpdate& update) { SaveDiagnosis(update); };
    dsetRozpoznania["znacz_chor"].onChange = [this](::Field&) {
        if (!walking_)
            Post([this, code = dsetRozpoznania["kod_ch"].AsString()] { KeepOneMain(code); });
    };
    datamgrMain.onApplyDSet = [this](Dataset& dataset) {
        datamgrMain.DoApplyDSet(dataset);
        if (&dataset == &dsetRozpoznania)
            AfterDiagnosesApplied();
    };

    Query(dsetChorPrzewl, R"sql(
        SELECT c.data_do, c.data_od, c.id_pac, c.id_uzytk_wpis, c.klasyf_ch, c.kod_ch,
               CAST(left(c.kod_ch || ' - ' || coalesce(k.nazwa, ''), 270) AS varchar(270)) AS nazwa
          FROM chor_przewl c LEFT JOIN kod_choroby k ON k.kod_ch = c.kod_ch AND k.klasyf_ch = c.klasyf_ch
         WHERE c.id_pac = :id_pac AND c.data_do IS NULL
         ORDER BY c.kod_ch)sql")
        .Link("id_pac", "id_pac", "id_pac")
        .Table("chor_przewl");
    dsetChorPrzewl.NeverWrite("nazwa");
    dsetChorPrzewl.provider.beforeUpdateRecord = [this](RowUpdate& update) { SaveChronicDisease(update); };

    datamgrMain.onOpenData = [this] {
        datamgrMain.DoOpenData();
        OpenRisks();
    };
    datamgrMain.onApplyData = [this] { datamgrMain.Atomically([this] { datamgrMain.DoApplyData(); }); };

    print_ = &AddAction("Drukuj podsumowanie", [this] { PrintFormat(GetDefaultPrintFormat()); }).Icon("document-print");

    const Element history =
        IsFilled(OfficeSlot::HistoryPage)
            ? Element(Group{
                  "Ostatnie wizyty", Embedded{[this](QWidget& host) {
                      auto form = CreateForm(OfficeSlot::HistoryPage, {.keys = {GetKeyValue(0), GetKeyValue(1)},
                                                                       .start = Op::Refresh,
                                                                       .allow = Op::Refresh,
                                                                       .param = 1});
                      form->EmbedInto(&host);
                      form->Initiate();
                      form.release();
                  }}}.Stretch(3))
            : Element();

    SetContent(Column{
        Registers(),
        Split{
            Column{history,
                   Group{"Czynniki ryzyka i wywiady", Scroll{Label{[this] { return risks_; }}.Wrapped()}}.Stretch(2),
                   ChronicDiseases()}
                .Stretch(2),
            Column{TextGroup("Wywiad", "wywiad", "WYWST", true).Stretch(3), Examination(), Diagnoses()}.Stretch(3),
        }
            .Stretch(),
    });
    MarkUnreadResults();
}

Element TfGabinetWizyta::Tool(const QString& caption, const QString& icon, Event<void()> work, Condition when)
{
    return Button{AddAction(caption, std::move(work)).Icon(icon).EnabledWhen(std::move(when))}.IconOnly().Flat();
}

Group TfGabinetWizyta::TextGroup(const QString& title, const QString& field, const QString& kind, bool interview,
                                 Element extra)
{
    const auto editable = [this] { return CanEdit(); };
    return Group{title, Column{Memo{field}.Lines(4).OnKey([this, field, kind](QKeyEvent& key) {
                                   if (key.key() != Qt::Key_F2 || !CanEdit())
                                       return false;
                                   PickStandardText(field, kind);
                                   return true;
                               }),
                               Row{extra, Spacer{},
                                   Tool(
                                       "Teksty standardowe (F2)", "view-list-text",
                                       [this, field, kind] { PickStandardText(field, kind); }, editable),
                                   Tool(
                                       "Kopiuj z poprzedniej wizyty", "edit-copy",
                                       [this, field, interview] { CopyPreviousText(field, interview); }, editable)}}};
}

Element TfGabinetWizyta::Registers()
{
    const TPasekPrzyciskow bar = TPasekPrzyciskow::CreateForBar(OfficeBar::Visit);
    Elements buttons;
    for (int position = 0; position < bar.Count(); ++position) {
        const int button = bar.ButtonId(position);
        if (button < 1 || button > 8 || !IsFilled(kRegisterOfButton[button - 1]))
            continue;
        QPushButton** shown = button == kLabTests          ? &labButton_
                              : button == kDiagnosticTests ? &diagButton_
                                                           : &otherButton_;
        buttons.push_back(Button{AddAction(bar.ButtonCaption(position), [this, button] { OpenRegister(button); })
                                     .VisibleWhen([this, button] {
                                         const TPasekPrzyciskow now = TPasekPrzyciskow::CreateForBar(OfficeBar::Visit);
                                         for (int i = 0; i < now.Count(); ++i)
                                             if (now.ButtonId(i) == button)
                                                 return now.IsVisible(i);
                                         return false;
                                     })}
                              .Flat()
                              .As(*shown));
    }
    if (buttons.empty())
        return {};
    buttons.push_back(Spacer{});
    return Row{buttons};
}

/// The registers that have results nobody has read yet stand out.
void TfGabinetWizyta::MarkUnreadResults()
{
    const auto mark = [this](QPushButton* button, const char* field) {
        if (!button)
            return;
        Watch(*button, [this, button, field, last = std::optional<bool>()]() mutable {
            const bool unread = HasRow() && Field(field).AsBool();
            if (last == unread)
                return;
            last = unread;
            button->setStyleSheet(unread ? "color: #c00000; font-weight: bold;" : "color: #05528a;");
        });
    };
    mark(labButton_, "czy_nowe_lab");
    mark(diagButton_, "czy_nowe_diag");
}

void TfGabinetWizyta::ApplyButtonBar()
{
    // The buttons ask the setting themselves after every batch of events.
}

Element TfGabinetWizyta::Examination()
{
    const Element signs = Row{
        "Ciśnienie:",
        Number{"cisnienie_skurcz"}.Max(Decimal::FromUnits(999, 0)).Width(4),
        "/",
        Number{"cisnienie_rozkurcz"}.Max(Decimal::FromUnits(999, 0)).Width(4),
        "Temp.:",
        Number{"temperatura"}.Decimals(1).Max(Decimal::FromUnits(999, 1)).Width(4),
        "Tętno:",
        Number{"tetno"}.Max(Decimal::FromUnits(999, 0)).Width(4),
        Tool(
            "Historia badań fizykalnych", "view-history", [this] { ShowVitalSigns(); }, [this] { return HasRow(); })};
    return TextGroup("Badanie fizykalne", "badanie_fiz", "BADFIZ", false, signs).Stretch(3);
}

Element TfGabinetWizyta::Diagnoses()
{
    const auto editable = [this] { return CanEdit(); };
    const auto hasRow = [this] { return CanEdit() && !dsetRozpoznania.IsEmpty(); };
    return Group{"Rozpoznania",
                 Column{
                     Grid{
                         {"nazwa", 40, "Nazwa"},
                         Col{"znacz_chor", 7, "Główne", Tick{"ZAS", "DOD"}}.Editable(
                             [](const DataRow& row) { return row["klasyf_ch"] == Diagnosis::kIcd10; }),
                     }
                         .Source(dsetRozpoznania)
                         .WhenEmpty("Brak rozpoznań.")
                         .Height(5),
                     Row{"Dodaj rozpoznanie o kodzie:",
                         Lookup{"kod_dodaj", "QOLT&KOD_CHOR"}
                             .CodeOnly()
                             .Width(8)
                             .Source(Inputs())
                             .OnChange([this] { AddTypedCode(); })
                             .ReadOnlyWhen([this] { return !CanEdit(); }),
                         Spacer{},
                         Tool(
                             "Dodaj rozpoznanie...", "list-add", [this] { ChooseDiagnosis(); }, editable),
                         Tool(
                             "Usuń rozpoznanie", "list-remove", [this] { DeleteDiagnosis(); }, hasRow),
                         Tool(
                             "Kopiuj rozpoznania z poprzedniej wizyty", "edit-copy",
                             [this] { CopyPreviousDiagnoses(); }, editable),
                         Tool(
                             "Oznacz jako chorobę przewlekłą", "bookmark-new", [this] { MarkChronic(); }, hasRow)},
                 }}
        .Stretch(3);
}

Element TfGabinetWizyta::ChronicDiseases()
{
    const auto hasRow = [this] { return CanEdit() && !dsetChorPrzewl.IsEmpty(); };
    return Group{
        "Choroby przewlekłe",
        Column{
            Grid{{"nazwa", 40, "Nazwa"}}.Source(dsetChorPrzewl).WhenEmpty("Brak chorób przewlekłych.").Height(4),
            Row{Spacer{},
                Tool(
                    "Dodaj do rozpoznań", "go-next",
                    [this] {
                        AddDiagnosis(dsetChorPrzewl["kod_ch"].AsString(), dsetChorPrzewl["klasyf_ch"].AsString(),
                                     dsetChorPrzewl["nazwa"].AsString());
                    },
                    hasRow),
                Tool(
                    "Oznacz jako nieaktualną/wyleczoną", "dialog-ok", [this] { MarkChronicInactive(); }, hasRow),
                Tool(
                    "Usuń z historii", "edit-delete", [this] { DeleteChronic(); }, hasRow)},
        }}
        .Stretch(2);
}

// --- Saving

void TfGabinetWizyta::SaveResults(RowUpdate& update)
{
    update.applied = true;
    if (update.kind == UpdateKind::Delete)
        return;
    const Variant visit = update["id_opi"].Value();
    db::Execute(R"sql(
        INSERT INTO wyniki_wizyta (id_opi, wywiad, badanie_fiz, zalecenia, cisnienie_skurcz, cisnienie_rozkurcz, tetno,
                                   temperatura)
        VALUES (:0, :1, :2, :3, :4, :5, :6, :7)
        ON CONFLICT (id_opi) DO UPDATE
           SET wywiad = EXCLUDED.wywiad, badanie_fiz = EXCLUDED.badanie_fiz, zalecenia = EXCLUDED.zalecenia,
               cisnienie_skurcz = EXCLUDED.cisnienie_skurcz, cisnienie_rozkurcz = EXCLUDED.cisnienie_rozkurcz,
               tetno = EXCLUDED.tetno, temperatura = EXCLUDED.temperatura)sql",
                visit, update["wywiad"].Value(), update["badanie_fiz"].Value(), update["zalecenia"].Value(),
                update["cisnienie_skurcz"].Value(), update["cisnienie_rozkurcz"].Value(), update["tetno"].Value(),
                update["temperatura"].Value());
    db::Execute(R"sql(
        UPDATE karta_ciazy_wpis
           SET badanie_gin = :1, cisnienie_rozkurcz = :2, cisnienie_skurcz = :3, tetno = :4, wywiad = :5
         WHERE id_opi = :0 AND NOT czy_usuniety)sql",
                visit, update["badanie_fiz"].Value(), update["cisnienie_rozkurcz"].Value(),
                update["cisnienie_skurcz"].Value(), update["tetno"].Value(), update["wywiad"].Value());
}

void TfGabinetWizyta::SaveDiagnosis(RowUpdate& update)
{
    const int patient = Field("id_pac").AsInt();
    if (update.kind == UpdateKind::Insert) {
        if (const QString group = update["kod_grupy_dysp"].AsString(); !group.isEmpty())
            TGrupaDyspanseryjna::AddGroup(patient, group);
    } else if (update.kind == UpdateKind::Delete) {
        if (const QString group = update["kod_grupy_dysp"].OldValue().AsString(); !group.isEmpty())
            TGrupaDyspanseryjna::RemoveGroup(patient, group);
    }
}

void TfGabinetWizyta::AfterDiagnosesApplied()
{
    db::Execute(R"sql(
        UPDATE karta_ciazy_wpis SET kod_rozp = (
            SELECT kod_ch FROM chor_rozp WHERE id_opi = :0 AND id_elecz = 'ROKON' AND znacz_chor = 'ZAS' LIMIT 1)
         WHERE id_opi = :0)sql",
                Field("id_opi"));
}

void TfGabinetWizyta::SaveChronicDisease(RowUpdate& update)
{
    // The table has no key of its own: a current row is known by the patient and the code.
    if (update.kind == UpdateKind::Delete) {
        update.applied = true;
        db::Execute(R"sql(
            DELETE FROM chor_przewl
             WHERE id_pac = :0 AND klasyf_ch = :1 AND kod_ch = :2 AND data_do IS NULL)sql",
                    update["id_pac"].OldValue(), update["klasyf_ch"].OldValue(), update["kod_ch"].OldValue());
    }
}

// --- The digest of risk factors

void TfGabinetWizyta::OpenRisks()
{
    const std::optional<TPacDaneMed> data =
        HasRow() ? TPacDaneMed::CreateLoaded(Field("id_pac").AsInt()) : std::nullopt;
    risks_ = data ? BuildRiskFactorsHtml(*data) : QString();
}

QString TfGabinetWizyta::BuildRiskFactorsHtml(const TPacDaneMed& d)
{
    QStringList sections;
    const auto add = [&](bool shown, const char* title, const QString& content) {
        if (!shown)
            return;
        const bool even = sections.size() % 2 == 1;
        sections << QString(even ? "<P bgcolor=\"clWhite\">" : "<P>") + "<B>" + title + "</B><BR>" + content + "</P>";
    };

    add(d.czy_wysw_uzal, "Uzależnienia",
        Listed({{d.uzal_papierosy, "papierosy; "},
                {d.uzal_alkohol, "alkohol; "},
                {d.uzal_narkotyki, "narkotyki; "},
                {d.uzal_leki, "leki; "},
                {d.uzal_kawa, "kawa; "}},
               d.uzal_inne));
    add(d.czy_wysw_uczul, "Uczulenia", WithBreaks(d.uczulenia));
    add(d.czy_wysw_nosic, "Nosicielstwo", Listed({{d.nosic_wzw, "WZW; "}, {d.nosic_hiv, "HIV; "}}, d.nosic_inne));
    add(d.czy_wysw_grupy_dysp, "Grupy dyspanseryjne", WithBreaks(d.grupy_dysp));
    add(d.czy_wysw_inne, "Inne czynniki ryzyka", WithBreaks(d.inne_czynniki_ryzyka));
    add(d.czy_wysw_grupe_krwi, "Grupa krwi", WithBreaks(d.grupa_krwi));
    add(d.czy_wysw_wyw_rodz, "Wywiad rodzinny", WithBreaks(d.wywiad_rodz));

    QString social = WithBreaks(d.wywiad_srod);
    if (d.czy_opieka_srod) {
        if (!social.isEmpty())
            social += "<BR>";
        social += "Pacjent zakwalifikowany do objęcia opieką środowiskową.<BR>";
        if (d.opieka_srod_data_do.isValid())
            social += Grey("Objęty opieką do: ") + FormatDate(d.opieka_srod_data_do) + "<BR>";
        if (d.wynik_barthel && *d.wynik_barthel >= 0)
            social += Grey("Wynik wg zmodyfikowanej skali Barthel: ") + QString::number(*d.wynik_barthel) + "<BR>";
        // Only the break after the last value goes; the value itself stays.
        if (social.endsWith("<BR>"))
            social.chop(4);
    }
    add(d.czy_wysw_wyw_srod, "Wywiad środowiskowy", social);
    add(d.czy_wysw_wyw_ginek, "Wywiad ginekologiczny", WithBreaks(d.wywiad_ginek));

    QString paediatric;
    if (d.ped_wynik_apgar && *d.ped_wynik_apgar >= 0)
        paediatric += Grey("Wynik w skali Apgar: ") + QString::number(*d.ped_wynik_apgar) + "<BR>";
    if (d.ped_masa_ur && *d.ped_masa_ur >= 0)
        paediatric += Grey("Masa urodzeniowa: ") + QString::number(*d.ped_masa_ur) + " g<BR>";
    if (d.ped_dlugosc_ciala && *d.ped_dlugosc_ciala >= 0)
        paediatric += Grey("Długość ciała: ") + QString::number(*d.ped_dlugosc_ciala) + " cm<BR>";
    const std::pair<const char*, const QString*> texts[] = {{"Nietolerancja pokarmowa: ", &d.ped_nietoler_pokarm},
                                                            {"Zaburzenia rozwojowe: ", &d.ped_zaburz_rozw},
                                                            {"Karmienie: ", &d.ped_karmienie},
                                                            {"Inne: ", &d.ped_inne}};
    for (const auto& [caption, text] : texts)
        if (!text->isEmpty())
            paediatric += Grey(caption) + WithBreaks(*text) + "<BR>";
    if (paediatric.endsWith("<BR>"))
        paediatric.chop(4);
    add(d.czy_wysw_ped && d.czy_do_lat3, "Wywiad pediatryczny", paediatric);
    add(d.czy_wysw_przeb_chor, "Przebyte choroby", WithBreaks(d.przebyte_choroby));
    add(d.czy_wysw_urazy, "Urazy z przeszłości", WithBreaks(d.urazy));
    return sections.join("\r\n");
}

// --- Diagnoses

void TfGabinetWizyta::AddDiagnosisByCode(const QString& code)
{
    const auto found = db::FirstRow(R"sql(
        SELECT klasyf_ch, kod_ch || ' - ' || coalesce(nazwa, '') AS nazwa FROM kod_choroby
         WHERE kod_ch = :0 ORDER BY klasyf_ch = 'ICD10' DESC LIMIT 1)sql",
                                    code);
    if (found)
        AddDiagnosis(code, (*found)["klasyf_ch"].AsString(), (*found)["nazwa"].AsString());
}

void TfGabinetWizyta::AddDiagnosis(const QString& code, const QString& classification, const QString& name)
{
    if (code.isEmpty() || dsetRozpoznania.Locate("kod_ch", code))
        return;
    const bool hasMain =
        dsetRozpoznania.Find([](const DataRow& row) { return row["znacz_chor"] == Diagnosis::kMain; }).has_value();
    QString group;
    if (classification == Diagnosis::kIcd10) {
        group = TGrupaDyspanseryjna::GroupForIcd10(code);
        const int patient = Field("id_pac").AsInt();
        const bool carried =
            dsetRozpoznania.Find([&](const DataRow& row) { return row["kod_grupy_dysp"] == group; }).has_value();
        if (!group.isEmpty() &&
            (TGrupaDyspanseryjna::HasGroup(patient, group) || carried ||
             !TMessageBox::Question(Format("Rozpoznanie o kodzie \"%s\" jest powiązane z grupą "
                                           "dyspanseryjną \"%s\".\r\nCzy dodać pacjenta do tej grupy?",
                                           code, TGrupaDyspanseryjna::GroupName(group)))))
            group.clear();
    }
    walking_ = true;
    dsetRozpoznania.AppendRow({{"id_elecz", Diagnosis::kFinal},
                               {"id_opi", Field("id_opi").Value()},
                               {"klasyf_ch", classification},
                               {"kod_ch", code},
                               {"nazwa", name.left(270)},
                               {"kod_grupy_dysp", group.isEmpty() ? Variant::Null() : Variant(group)},
                               {"znacz_chor", classification == Diagnosis::kIcd10 && !hasMain ? "ZAS" : "DOD"}});
    walking_ = false;
}

void TfGabinetWizyta::KeepOneMain(const QString& preferred)
{
    if (dsetRozpoznania.Editing())
        dsetRozpoznania.Post();
    const Bookmark here = dsetRozpoznania.GetBookmark();
    walking_ = true;
    const auto set = [this](int index, const char* value) {
        dsetRozpoznania.MoveTo(index);
        if (dsetRozpoznania["znacz_chor"].AsString() != value) {
            dsetRozpoznania.Edit();
            dsetRozpoznania["znacz_chor"] = QString(value);
            dsetRozpoznania.Post();
        }
    };
    int main = -1;
    for (int index = 0; index < dsetRozpoznania.RowCount(); ++index) {
        const DataRow row = dsetRozpoznania.RowAt(index);
        if (row["kod_ch"] == preferred && row["znacz_chor"] == Diagnosis::kMain)
            main = index;
    }
    if (main < 0)
        for (int index = 0; index < dsetRozpoznania.RowCount(); ++index)
            if (dsetRozpoznania.RowAt(index)["znacz_chor"] == Diagnosis::kMain) {
                main = index;
                break;
            }
    if (main < 0 && !preferred.isEmpty()) {
        // An ICD-10 row that was unticked while no other is main stays main.
        for (int index = 0; index < dsetRozpoznania.RowCount(); ++index)
            if (dsetRozpoznania.RowAt(index)["kod_ch"] == preferred &&
                dsetRozpoznania.RowAt(index)["klasyf_ch"] == Diagnosis::kIcd10)
                main = index;
    }
    if (main < 0)
        for (int index = 0; index < dsetRozpoznania.RowCount(); ++index)
            if (dsetRozpoznania.RowAt(index)["klasyf_ch"] == Diagnosis::kIcd10) {
                main = index;
                break;
            }
    for (int index = 0; index < dsetRozpoznania.RowCount(); ++index)
        set(index, index == main ? Diagnosis::kMain : "DOD");
    walking_ = false;
    if (here)
        dsetRozpoznania.GotoBookmark(here);
}

void TfGabinetWizyta::ChooseDiagnosis()
{
    if (const auto chosen = Slu().ChooseItem("QOLT&KOD_CHOR"))
        AddDiagnosisByCode(chosen->code);
}

void TfGabinetWizyta::AddTypedCode()
{
    const QString code = Input("kod_dodaj").AsString();
    if (code.isEmpty() || walking_)
        return;
    AddDiagnosisByCode(code);
    Post([this] { Input("kod_dodaj") = QString(); });
}

void TfGabinetWizyta::DeleteDiagnosis()
{
    if (!TMessageBox::ConfirmWarning(
            Format("Czy na pewno usunąć rozpoznanie o kodzie %s?", dsetRozpoznania["kod_ch"].AsString())))
        return;
    walking_ = true;
    dsetRozpoznania.Delete();
    walking_ = false;
    KeepOneMain();
}

void TfGabinetWizyta::CopyPreviousDiagnoses()
{
    const bool hadMain =
        dsetRozpoznania.Find([](const DataRow& row) { return row["znacz_chor"] == Diagnosis::kMain; }).has_value();
    QString previousMain;
    for (const TRozpoznanie& diagnosis : TPF_Gabinet_FunDod::GetPreviousVisitDiagnoses(Field("id_opi").AsInt())) {
        AddDiagnosis(diagnosis.kod_ch, diagnosis.klasyf_ch, diagnosis.kod_ch + " - " + diagnosis.diseaseName);
        if (diagnosis.znacz_chor == Diagnosis::kMain)
            previousMain = diagnosis.kod_ch;
    }
    if (!hadMain && !previousMain.isEmpty())
        KeepOneMain(previousMain);
    dsetRozpoznania.First();
}

// --- Chronic diseases

void TfGabinetWizyta::MarkChronic()
{
    const QString code = dsetRozpoznania["kod_ch"].AsString();
    const QString classification = dsetRozpoznania["klasyf_ch"].AsString();
    if (dsetChorPrzewl.Find(
            [&](const DataRow& row) { return row["kod_ch"] == code && row["klasyf_ch"] == classification; }))
        return;
    dsetChorPrzewl.AppendRow({{"data_od", Today()},
                              {"id_pac", Field("id_pac").Value()},
                              {"id_uzytk_wpis", db::Scalar<int>(R"sql(SELECT get_dbap_user())sql")},
                              {"klasyf_ch", classification},
                              {"kod_ch", code},
                              {"nazwa", dsetRozpoznania["nazwa"].Value()}});
}

void TfGabinetWizyta::MarkChronicInactive()
{
    const QString code = dsetChorPrzewl["kod_ch"].AsString();
    if (!TMessageBox::ConfirmWarning(
            Format("Czy na pewno oznaczyć chorobę przewlekłą o kodzie %s jako nieaktualną/wyleczoną?", code)))
        return;
    // Written at once: it stands even if the visit is not saved.
    db::Execute(R"sql(
        UPDATE chor_przewl SET data_do = :3
         WHERE id_pac = :0 AND klasyf_ch = :1 AND kod_ch = :2 AND data_do IS NULL)sql",
                Field("id_pac"), dsetChorPrzewl["klasyf_ch"].Value(), code, Today());
    if (dsetChorPrzewl.UpdateStatus() == RowStatus::Inserted)
        dsetChorPrzewl.Delete();
    else
        dsetChorPrzewl.Refresh();
}

void TfGabinetWizyta::DeleteChronic()
{
    if (TMessageBox::ConfirmWarning(Format("Czy na pewno usunąć chorobę przewlekłą o kodzie %s z historii chorób "
                                           "przewlekłych pacjenta?",
                                           dsetChorPrzewl["kod_ch"].AsString())))
        dsetChorPrzewl.Delete();
}

// --- Texts and templates

void TfGabinetWizyta::PickStandardText(const QString& field, const QString& kind)
{
    FlushFocusedEditor(this);
    const QString current = Field(field).AsString();
    if (const auto text = TPF_Gabinet_FunDod::PickStandardText(kind)) {
        SlaveAutoEdit();
        dsetMain.Edit();
        Field(field) = current.isEmpty() ? *text : current + "\r\n" + *text;
    }
}

void TfGabinetWizyta::CopyPreviousText(const QString& field, bool interview)
{
    FlushFocusedEditor(this);
    const int visit = Field("id_opi").AsInt();
    const QString text = interview ? TPF_Gabinet_FunDod::GetPreviousVisitInterview(visit)
                                   : TPF_Gabinet_FunDod::GetPreviousVisitExamination(visit);
    if (text.isEmpty())
        return;
    const QString current = Field(field).AsString();
    dsetMain.Edit();
    Field(field) = current.isEmpty() ? text : current + "\r\n" + text;
}

void TfGabinetWizyta::FillTemplate(TSchematWizyty& visitTemplate)
{
    FlushFocusedEditor(this);
    visitTemplate.wywiad = Field("wywiad").AsString();
    visitTemplate.badanie_fiz = Field("badanie_fiz").AsString();
    visitTemplate.zalecenia = Field("zalecenia").AsString();
    const auto main = dsetRozpoznania.Find([](const DataRow& row) { return row["znacz_chor"] == Diagnosis::kMain; });
    visitTemplate.kod_rozp = main ? (*main)["kod_ch"].AsString() : QString();
}

void TfGabinetWizyta::ApplyTemplate(const TSchematWizyty& visitTemplate)
{
    // Only a visit that may be edited takes a template: a closed one or another doctor's keeps what it has.
    if (!CanEdit())
        return;
    FlushFocusedEditor(this);
    const bool empties = visitTemplate.czy_uwzgledniac_puste;
    dsetMain.Edit();
    const std::pair<const char*, const QString*> texts[] = {{"wywiad", &visitTemplate.wywiad},
                                                            {"badanie_fiz", &visitTemplate.badanie_fiz},
                                                            {"zalecenia", &visitTemplate.zalecenia}};
    for (const auto& [field, value] : texts)
        if (!value->isEmpty() || empties)
            Field(field) = *value;
    dsetMain.Post();
    if (!visitTemplate.kod_rozp.isEmpty() || empties) {
        walking_ = true;
        dsetRozpoznania.DeleteAll();
        walking_ = false;
        if (!visitTemplate.kod_rozp.isEmpty())
            AddDiagnosisByCode(visitTemplate.kod_rozp);
    }
}

// --- Registers and printing

void TfGabinetWizyta::OpenRegister(int button)
{
    SaveChangesQuery(Asking::Strict);
    const OfficeSlot slot = kRegisterOfButton[button - 1];
    const bool drugs = slot == OfficeSlot::ChronicDrugsRegister;
    auto form = CreateForm(slot, {.keys = drugs ? std::vector<Variant>{Field("id_pac").Value()}
                                                : std::vector<Variant>{Field("id_pac").Value(), Field("id_opi").Value(),
                                                                       Field("idk_jos").Value()},
                                  .start = Op::Refresh,
                                  .allow = drugs ? Op::Refresh | Op::Delete : kFullAccess,
                                  .param = 2});
    form->ExecuteModal();
    if (button == kLabTests || button == kDiagnosticTests)
        RefreshData();
}

void TfGabinetWizyta::ShowVitalSigns()
{
    SaveChangesQuery(Asking::Strict);
    ShowModalKeys<TfHistoriaBadanFiz>({Field("id_pac").Value()}, Op::Refresh, Op::Refresh);
}

std::vector<PrintChoice> TfGabinetWizyta::ListPrintFormats()
{
    return {{kA4, "Format A4"}, {kA5, "Format A5"}, {kTemplates, "Szablony wydruku"}};
}

int TfGabinetWizyta::GetDefaultPrintFormat()
{
    const QString format = ReadSetting("ORGANIZACJA.PODSUM_WIZYTY\\DOM_FORMAT", "USX", "A4");
    return format == "A4" ? kA4 : format == "A5" ? kA5 : format == "SZAB" ? kTemplates : -1;
}

void TfGabinetWizyta::PrintFormat(int id)
{
    SaveChangesQuery(Asking::Strict);
    const int visit = Field("id_opi").AsInt();
    if (id == kTemplates)
        return TMessageBox::Info("Widok danych nie ma szablonów wydruku.");
    if (id == kA5)
        TrPodsumowanieWizytyA5(visit).Execute();
    else
        TrPodsumowanieWizytyA4(visit).Execute();
}
