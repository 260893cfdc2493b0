/*
 * Shows a patient's risk factors and interviews as a list of titled sections, and edits them in a
 * separate form. The tab reads the patient's one row of medical data, turns its columns into rows
 * of an in-memory dataset and shows these in a grid. A tick in the grid travels back through the
 * name of the flag column kept in each row. The editor works on the same database row and also on
 * the patient's dispensary groups, which it stores as separate rows by inserting and deleting.
 * When it has been accepted, the tab reads its data again and rebuilds the sections.
 */
#include "office/forms/medical_data/risk_factors.h"

#include "core/rights.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "platform/dataset/row_walk.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/format.h"
#include "platform/values/scoped.h"

using namespace ui;

namespace {

/// Lines of the parts that are set.
QString Lines(const QStringList& parts)
{
    // Blank parts are left out, so callers can pass empty strings for what does not apply and get
    // no empty lines. The parts kept are not trimmed.
    QStringList set;
    for (const QString& part : parts)
        if (!part.trimmed().isEmpty())
            set << part;
    return set.join(u'\n');
}

QString If(bool condition, const QString& text)
{
    // The empty string is what Lines skips. The text is built before the condition is tested, as
    // any argument is.
    return condition ? text : QString();
}

QString Labelled(const QString& label, const Field& field)
{
    // The value follows on the same line, so a score of 9 reads "Wynik w skali Apgar: 9". A blank
    // field yields nothing, not a bare label.
    return field.IsBlank() ? QString() : label + field.AsString();
}

QString Paragraph(const QString& label, const Field& field)
{
    // As Labelled, but the value starts on a line of its own, which suits longer text.
    return field.IsBlank() ? QString() : label + u'\n' + field.AsString();
}

} // namespace

void TfDaneMedWywiady::Build()
{
    SetCaption("Czynniki ryzyka");
    // The blood group's name is computed for display. The table and the key are therefore named
    // explicitly, so that a changed tick can be written back to pac_dane_med.
    Query(R"sql(
        SELECT d.*, slu_nazwa('QOLT', 'GRUPA_KRWI', d.grupa_krwi) AS grupa_krwi_nazwa
          FROM pac_dane_med d WHERE d.id_pac = :idpac)sql")
        .Table("pac_dane_med")
        .Link("idpac", Key{0})
        .UpdateByKey("id_pac");
    // FillSections reads both the opened row and groups_, so it has to come after both are loaded.
    datamgrMain.onOpenData = [this] {
        datamgrMain.DoOpenData();
        const std::vector<QString> groups = db::Column<QString>(R"sql(
            SELECT w.nazwa FROM gr_dysppac g JOIN wart_kodowa w ON w.slownik = 'GRUPY_DYSPAN' AND w.kod = g.kod
             WHERE g.id_pac = :0 ORDER BY upper(w.nazwa))sql",
                                                                GetPatientId());
        groups_ = QStringList(groups.begin(), groups.end()).join(u'\n');
        FillSections();
    };

    // "pole" is not shown in the grid. It holds the name of the pac_dane_med column behind the
    // row's tick.
    for (const char* field : {"flaga", "nazwa", "tekst", "pole"})
        sections_.AddField(field, QLatin1StringView(field) == "flaga" ? FieldType::Boolean : FieldType::Memo);
    // Passes a tick on to the patient's record: changing it in the "Urazy" row sets
    // czy_wysw_urazy. The guard keeps the filling of the list from being taken for the user's
    // changes. The parameter is written ::Field because inside the class Field names the method.
    sections_["flaga"].onChange = [this](::Field& flag) {
        if (filling_)
            return;
        SlaveAutoEdit();
        Field(sections_["pole"].AsString()) = flag.AsBool();
    };

    Action& edit = AddAction("Edytuj dane", [this] { ActEditExecute(); }).Icon("document-edit");
    SetPreferredSize(900, 560);
    // The tick column's visibility is worked out once, while the form is being built, from the
    // allowed operations and the user's right to change medical data.
    SetContent(Column{Row{Button(edit), Spacer()}, Grid{Col{"flaga", 3, "", Tick{true, false}}
                        .Editable()
                        .Hint([](const DataRow&) { return QString("Pokazuj na głównym ekranie wizyty"); })
                        .Hidden(!Allows(Op::Edit) || !Rights().HasRight(Right::ChangeMedicalData))
                        .Fixed(),
                    Col{"nazwa", 22, "Dane"}.Fixed(), Col{"tekst", 80, "Opis"}.Wrap()}
                   .Source(sectionsSource_)
                   .NoTitles()
                   .OnActivate([this] { ActEditExecute(); })
                   .Stretch()});
}

void TfDaneMedWywiady::InitNewRecord()
{
    Field("id_pac") = GetPatientId();
}

/// A tick on a patient without medical data starts the row.
void TfDaneMedWywiady::Correct()
{
    // Only a missing key is filled in, so an existing row keeps its own.
    if (Field("id_pac").IsNull())
        Field("id_pac") = GetPatientId();
}

// Turns the record into titles, texts and flag columns, in display order. A section with nothing
// recorded is still returned, with an empty text, so its tick remains available.
std::vector<TfDaneMedWywiady::Section> TfDaneMedWywiady::Sections() const
{
    const auto f = [this](const char* name) -> const ::Field& { return Field(name); };
    // Ticked addictions come first, then the free text. Cigarettes and coffee ticked, with
    // "Hazard" typed in, give three lines: "Papierosy", "Kawa", "Hazard".
    QStringList addictions;
    for (const auto& [field, name] : {std::pair{"uzal_papierosy", "Papierosy"}, std::pair{"uzal_alkohol", "Alkohol"},
                                      std::pair{"uzal_narkotyki", "Narkotyki"}, std::pair{"uzal_leki", "Leki"},
                                      std::pair{"uzal_kawa", "Kawa"}})
        addictions << If(f(field).AsBool(), name);
    addictions << f("uzal_inne").AsString();
    // Weight and length bring their own units, so they are put together here instead of through
    // Labelled. The end of community care and the Barthel score appear only while the patient is
    // marked as being in that care.
    return {
        {"Grupa krwi", f("grupa_krwi_nazwa").AsString(), "czy_wysw_grupe_krwi"},
        {"Grupy dyspanseryjne", groups_, "czy_wysw_grupy_dysp"},
        {"Inne czynniki ryzyka", f("inne_czynniki_ryzyka").AsString(), "czy_wysw_inne"},
        {"Nosicielstwo",
         Lines({If(f("nosic_wzw").AsBool(), "WZW"), If(f("nosic_hiv").AsBool(), "HIV"), f("nosic_inne").AsString()}),
         "czy_wysw_nosic"},
        {"Przebyte choroby", f("przebyte_choroby").AsString(), "czy_wysw_przeb_chor"},
        {"Uczulenia", f("uczulenia").AsString(), "czy_wysw_uczul"},
        {"Urazy", f("urazy").AsString(), "czy_wysw_urazy"},
        {"Uzależnienia", Lines(addictions), "czy_wysw_uzal"},
        {"Wywiad ginekologiczny", f("wywiad_ginek").AsString(), "czy_wysw_wyw_ginek"},
        {"Wywiad pediatryczny",
         Lines({Labelled("Wynik w skali Apgar: ", f("ped_wynik_apgar")),
                f("ped_masa_ur").IsNull() ? "" : "Masa urodzeniowa: " + f("ped_masa_ur").AsString() + " g",
                f("ped_dlugosc_ciala").IsNull() ? "" : "Długość ciała: " + f("ped_dlugosc_ciala").AsString() + " cm",
                Paragraph("Nietolerancja pokarmowa:", f("ped_nietoler_pokarm")),
                Paragraph("Zaburzenia rozwojowe:", f("ped_zaburz_rozw")), Paragraph("Karmienie:", f("ped_karmienie")),
                Paragraph("Inne:", f("ped_inne"))}),
         "czy_wysw_ped"},
        {"Wywiad rodzinny", f("wywiad_rodz").AsString(), "czy_wysw_wyw_rodz"},
        {"Wywiad środowiskowy",
         Lines({f("wywiad_srod").AsString(),
                If(f("czy_opieka_srod").AsBool(), "Pacjent zakwalifikowany do objęcia opieką środowiskową"),
                If(f("czy_opieka_srod").AsBool() && !f("opieka_srod_data_do").IsNull(),
                   "Objęty opieką do: " + FormatDate(f("opieka_srod_data_do").AsDate())),
                If(f("czy_opieka_srod").AsBool(), Labelled("Wynik wg zmodyf. skali Barthel: ", f("wynik_barthel")))}),
         "czy_wysw_wyw_srod"},
    };
}

// Rebuilds the whole list from the current record. filling_ is set for the length of the method,
// so that appending rows does not put the patient's record into editing.
void TfDaneMedWywiady::FillSections()
{
    const ScopedValue filling(filling_, true);
    sections_.Reopen();
    // A patient without a row of medical data has no flags to read, and all the sections then show
    // as ticked.
    for (const Section& section : Sections())
        sections_.AppendRow({{"flaga", HasRow() ? Field(section.flag).AsBool() : true},
                             {"nazwa", section.name},
                             {"tekst", section.text},
                             {"pole", section.flag}});
    sections_.First();
}

// The editor opens the same database row, so ticks still pending here are settled first. It
// receives this tab's operations, so a tab without Edit opens it for viewing. The list is read
// again only if the editor was accepted.
void TfDaneMedWywiady::ActEditExecute()
{
    SaveChangesQuery(Asking::WithCancel);
    if (ShowModalEx<TfWywiady>({.keys = {GetPatientId()}, .start = Op::Refresh, .allow = GetOperations()}))
        RefreshData(Position::Reset);
}

// --- The editor

void TfWywiady::Build()
{
    SetCaption("Czynniki ryzyka i wywiady");
    Query(R"sql(SELECT * FROM pac_dane_med WHERE id_pac = :id)sql").Link("id", Key{0}).UpdateByKey("id_pac");
    // The patient's condition stands in the join, not in WHERE, so groups the patient does not
    // belong to are listed too, unticked. Sorting by "g.kod IS NULL" puts false before true, and
    // so the patient's own groups first.
    Query(groups_, R"sql(
        SELECT w.kod, w.nazwa, g.kod IS NOT NULL AS wybrana
          FROM wart_kodowa w LEFT JOIN gr_dysppac g ON g.kod = w.kod AND g.id_pac = :id
         WHERE w.slownik = 'GRUPY_DYSPAN'
         ORDER BY g.kod IS NULL, upper(w.nazwa))sql")
        .Link("id", Key{0});
    // wybrana is a computed column with no counterpart in a table, so the groups need their own
    // way of saving. The main record is saved as usual.
    datamgrMain.onApplyDSet = [this](Dataset& dataset) {
        if (&dataset == &groups_)
            SaveGroups();
        else
            datamgrMain.DoApplyDSet(dataset);
    };
    // The groups have a data source of their own, so switching off automatic editing on the main
    // one would not cover them.
    if (!Allows(Op::Edit)) {
        dsMain.autoEdit = false;
        groups_.source.autoEdit = false;
    }
    // The end date and the Barthel score belong to community care. Unticking it clears them, so no
    // values are left behind in fields that are then disabled.
    Field("czy_opieka_srod").onChange = [this](::Field& care) {
        if (!care.AsBool()) {
            Field("opieka_srod_data_do").Clear();
            Field("wynik_barthel").Clear();
        }
    };
    const auto cared = [this] { return Field("czy_opieka_srod").AsBool(); };

    const Element addictions = Column{
        Heading("Uzależnienia"),
        Row{Check{"uzal_papierosy", "Papierosy"}, Check{"uzal_alkohol", "Alkohol"}, Check{"uzal_narkotyki", "Narkotyki"},
            Check{"uzal_leki", "Leki"}, Check{"uzal_kawa", "Kawa"}, Spacer()},
        Form{{"Inne:", Memo{"uzal_inne"}.Height(2)}},
        Heading("Uczulenia"),
        Memo{"uczulenia"}.Height(3),
        Heading("Grupa krwi"),
        Combo{"grupa_krwi", "QOLT&GRUPA_KRWI"}.AllowEmpty().Width(20),
        Heading("Inne czynniki ryzyka"),
        Memo{"inne_czynniki_ryzyka"}.Height(3),
    };
    const Element diseases = Column{
        Heading("Grupy dyspanseryjne"),
        Grid{Col{"wybrana", 3, "", Tick{true, false}}.Editable(), {"nazwa", 40, "Grupa"}}
            .Source(groups_)
            .NoTitles()
            .Height(6),
        Heading("Przebyte choroby"),
        Memo{"przebyte_choroby"}.Height(3),
        Heading("Urazy z przeszłości"),
        Memo{"urazy"}.Height(3),
        Heading("Nosicielstwo"),
        Row{Check{"nosic_wzw", "WZW"}, Check{"nosic_hiv", "HIV"}, Spacer()},
        Form{{"Inne:", Memo{"nosic_inne"}.Height(2)}},
    };
    // The ranges for Barthel, 0 to 100, and Apgar, 0 to 10, are the full spans of those scales.
    // Weight is entered in grams and length in centimetres, the units the tab prints after them.
    const Element interviews = Column{
        Heading("Wywiad rodzinny"),
        Memo{"wywiad_rodz"}.Height(2),
        Heading("Wywiad ginekologiczny"),
        Memo{"wywiad_ginek"}.Height(2),
        Heading("Wywiad środowiskowy"),
        Memo{"wywiad_srod"}.Height(2),
        Check{"czy_opieka_srod", "Pacjent zakwalifikowany do objęcia opieką środowiskową"},
        Form{{"Objęty opieką do:", Date{"opieka_srod_data_do"}.EnabledWhen(cared), "Wynik wg zmodyf. skali Barthel:",
              Number{"wynik_barthel"}.Range(0, 100).Width(5).EnabledWhen(cared)}},
        Heading("Wywiad pediatryczny"),
        Form{{"Wynik w skali Apgar:", Number{"ped_wynik_apgar"}.Range(0, 10).Width(4), "Masa urodzeniowa (g):",
              Number{"ped_masa_ur"}.Range(0, 9999).Width(6), "Długość ciała (cm):",
              Number{"ped_dlugosc_ciala"}.Range(0, 999).Width(5)},
             {"Nietolerancja pokarmowa:", Memo{"ped_nietoler_pokarm"}.Height(2)},
             {"Zaburzenia rozwojowe:", Memo{"ped_zaburz_rozw"}.Height(2)},
             {"Karmienie:", Memo{"ped_karmienie"}.Height(2)},
             {"Inne:", Memo{"ped_inne"}.Height(2)}},
    };
    SetContent(Tabs{Page("&1. Uzależnienia / uczulenia / grupa krwi", addictions),
                    Page("&2. Choroby / urazy", diseases), Page("&3. Wywiady", interviews)});
    SetPreferredSize(820, 640);
}

void TfWywiady::InitNewRecord()
{
    // The record is keyed by the patient, so a new one takes its key from the form's key 0.
    Field("id_pac") = GetKeyValue(0);
}

// Brings gr_dysppac into line with the ticks: a newly ticked group is inserted, an unticked one
// deleted.
void TfWywiady::SaveGroups()
{
    for (Dataset& group : Walk(groups_)) {
        // A modified row is not enough, because a group ticked and then unticked again ends with
        // its old value and needs no statement.
        if (group.UpdateStatus() != RowStatus::Modified || group["wybrana"].AsBool() == group["wybrana"].OldValue().AsBool())
            continue;
        // ON CONFLICT DO NOTHING accepts a group that has been assigned in the meantime, and
        // deleting one that is already gone simply affects no rows.
        if (group["wybrana"].AsBool())
            db::Execute(R"sql(INSERT INTO gr_dysppac (id_pac, kod) VALUES (:0, :1) ON CONFLICT DO NOTHING)sql",
                        GetKeyValue(0), group["kod"]);
        else
            db::Execute(R"sql(DELETE FROM gr_dysppac WHERE id_pac = :0 AND kod = :1)sql", GetKeyValue(0),
                        group["kod"]);
    }
}
