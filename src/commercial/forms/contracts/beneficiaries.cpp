#include "commercial/forms/contracts/beneficiaries.h"

#include "core/message_box.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/scoped.h"

using namespace ui;

namespace {

constexpr auto kIndent = "   ";

} // namespace

void TfKomBeneficjenciUmowy::Build()
{
    SetCaption("Beneficjenci");
    // The family's packages, and among them the columns: those that a signed version holds.
    Variant::List family;
    for (const db::Row& row : db::Rows(R"sql(
             SELECT p.id_pakietu, p.nazwa,
                    EXISTS (SELECT 1 FROM kom_pakiet_umowy_dane d JOIN kom_umowy u USING (id_umowy)
                             WHERE d.id_pakietu = p.id_pakietu AND u.status = 'P') AS podpisany
               FROM kom_umowa_pakiety p
              WHERE p.id_umowy_podst = :0
              ORDER BY upper(p.nazwa))sql",
                                       GetKeyValue(0))) {
        family.push_back(row["id_pakietu"]);
        if (row["podpisany"].AsBool())
            packages_.push_back({row["id_pakietu"].AsInt(), row["nazwa"].AsString()});
    }

    // One row for a patient under one superior (or none), a column of ticks for each package; the sub-beneficiaries
    // follow their beneficiary. The package ids are the database's own numbers. The rows stand by the name of the
    // family's head `h` (the superior, or the beneficiary itself), which the patients' index of names gives in order,
    // and the rows of a head are found by an index of their own: the first packet walks the names only as far as it
    // needs, where a sort would read every beneficiary of a large employer before the first screen. The grouping
    // lists the order's keys (the row's own key last) so that the grouped rows can come in that order. The rows are
    // chosen by the packages' own ids, not through their contract, so that the server knows how many there are: for
    // a few beneficiaries among all the patients, sorting them is faster than the walk.
    QString ticks;
    for (const auto& [package, name] : packages_)
        ticks += QString(", bool_or(b.id_pakietu = %1) AS %2").arg(package).arg(TickColumn(package));
    const QString order = R"frag(
        upper(h.nazwisko), upper(h.imiona), h.pesel, h.id_pac, b.id_pac_nadrz IS NOT NULL,
        CASE WHEN b.id_pac_nadrz IS NOT NULL THEN upper(p.nazwisko) END,
        CASE WHEN b.id_pac_nadrz IS NOT NULL THEN upper(p.imiona) END, p.pesel, p.id_pac, b.id_pac_nadrz)frag";
    Query(QString(R"frag(
        SELECT p.id_pac, b.id_pac_nadrz, p.pesel,
               CASE WHEN b.id_pac_nadrz IS NULL THEN '' ELSE '%1' END || left(p.nazwisko || ' ' || p.imiona, 150)
                   AS pac_nii %2
          FROM kom_umowa_beneficjenci b
          JOIN pacjent p ON p.id_pac = b.id_pac
          JOIN pacjent h ON h.id_pac = coalesce(b.id_pac_nadrz, b.id_pac)
         WHERE b.id_pakietu = ANY(CAST(:packages AS integer[]))
         GROUP BY %3
         ORDER BY %3)frag")
              .arg(kIndent, ticks, order))
        .FetchOnDemand();
    dsetMain.SetParam("packages", family);
    for (const auto& [package, name] : packages_)
        Field(TickColumn(package)).onChange = [this, package] { Ticked(package); };

    const auto editable = [this] { return CanEdit(); };
    const auto onRow = [this] { return CanEdit() && HasRow(); };
    Action& add = AddAction("Dodaj beneficjenta...", [this] { AddBeneficiary(); }).Icon("list-add").EnabledWhen(editable);
    Action& addSub = AddAction("Dodaj subbeneficjenta...", [this] { AddSubBeneficiary(); })
                         .Icon("list-add-user")
                         .EnabledWhen(onRow);
    Action& remove =
        AddAction("Usuń beneficjenta", [this] { RemoveBeneficiary(); }).Icon("list-remove").EnabledWhen(onRow);

    std::vector<Col> columns{{"pac_nii", 34, "Nazwisko i imię"}, {"pesel", 12, "PESEL"}};
    const auto tickable = [this](const DataRow&) { return CanEdit(); };
    for (const auto& [package, name] : packages_)
        columns.push_back(Col{TickColumn(package), 12, name, Tick{true, false}}.Center().Editable(tickable));
    SetContent(Column{
        Row{Button{add}, Button{addSub}, Button{remove}, Spacer{}},
        Grid{columns}.Named("beneficjenci").WhenEmpty("Brak beneficjentów umowy.").Stretch(),
    });
}

void TfKomBeneficjenciUmowy::AddBeneficiary()
{
    const auto patient = Slu().ChooseItem("QOLT&PACJENCI_PESEL");
    if (!patient)
        return;
    const int id = patient->code.toInt();
    if (dsetMain.Locate([id](const DataRow& row) { return row["id_pac"].AsInt() == id && row["id_pac_nadrz"].IsNull(); }))
        return;
    AddRow(*patient, Variant::Null(), 0);
}

void TfKomBeneficjenciUmowy::AddSubBeneficiary()
{
    dsetMain.FetchAll();
    int beneficiaryRow = dsetMain.RecNo() - 1;
    while (beneficiaryRow > 0 && !dsetMain.RowAt(beneficiaryRow)["id_pac_nadrz"].IsNull())
        --beneficiaryRow;
    const int beneficiary = dsetMain.RowAt(beneficiaryRow)["id_pac"].AsInt();
    const auto patient = Slu().ChooseItem("QOLT&PACJENCI_PESEL");
    if (!patient)
        return;
    const int id = patient->code.toInt();
    if (id == beneficiary) {
        dsetMain.First();
        dsetMain.MoveBy(beneficiaryRow);
        TMessageBox::Info("Beneficjent nie może być swoim własnym subbeneficjentem.");
        return;
    }
    if (dsetMain.Locate([&](const DataRow& row) {
            return row["id_pac"].AsInt() == id && row["id_pac_nadrz"].AsInt() == beneficiary;
        }))
        return;
    int after = beneficiaryRow + 1;
    while (after < dsetMain.RowCount() && dsetMain.RowAt(after)["id_pac_nadrz"].AsInt() == beneficiary)
        ++after;
    AddRow(*patient, beneficiary, after < dsetMain.RowCount() ? after + 1 : 0);
}

void TfKomBeneficjenciUmowy::AddRow(const TDictItem& patient, const Variant& superior, int before)
{
    if (before > 0) {
        dsetMain.First();
        dsetMain.MoveBy(before - 1);
        dsetMain.Insert();
    } else {
        dsetMain.Append();
    }
    {
        const ScopedValue<bool> quiet(quiet_, true);
        dsetMain.Set({{"id_pac", patient.code.toInt()},
                      {"id_pac_nadrz", superior},
                      {"pac_nii", (superior.IsNull() ? QString() : QString(kIndent)) + patient.name},
                      {"pesel", patient.editCode}});
        for (const auto& [package, name] : packages_)
            dsetMain[TickColumn(package)] = false;
    }
    // With one package there is nothing to choose.
    if (packages_.size() == 1)
        dsetMain[TickColumn(packages_.front().first)] = true;
    dsetMain.PostIfEditing();
    Changed();
}

void TfKomBeneficjenciUmowy::RemoveBeneficiary()
{
    const int patient = Field("id_pac").AsInt();
    const bool beneficiary = Field("id_pac_nadrz").IsNull();
    const int index = dsetMain.RecNo() - 1;
    dsetMain.Delete();
    if (beneficiary)
        while (index < dsetMain.RowCount() && dsetMain.RowAt(index)["id_pac_nadrz"].AsInt() == patient) {
            dsetMain.First();
            dsetMain.MoveBy(index);
            dsetMain.Delete();
        }
    Changed();
}

/// A patient holds a package once: ticking it in one row takes it from the patient's other rows.
void TfKomBeneficjenciUmowy::Ticked(int package)
{
    if (quiet_)
        return;
    Changed();
    const QString column = TickColumn(package);
    if (!Field(column).AsBool())
        return;
    const ScopedValue<bool> quiet(quiet_, true);
    const int patient = Field("id_pac").AsInt();
    const Variant superior = Field("id_pac_nadrz").Value();
    dsetMain.PostIfEditing();
    dsetMain.FetchAll();
    const Bookmark here = dsetMain.GetBookmark();
    for (int index = 0; index < dsetMain.RowCount(); ++index) {
        const DataRow row = dsetMain.RowAt(index);
        if (row["id_pac"].AsInt() != patient || row["id_pac_nadrz"] == superior || !row[column].AsBool())
            continue;
        dsetMain.First();
        dsetMain.MoveBy(index);
        dsetMain.Set({{column, false}});
        dsetMain.Post();
    }
    dsetMain.GotoBookmark(here);
}

void TfKomBeneficjenciUmowy::Changed()
{
    changed_ = true;
    changed();
}

void TfKomBeneficjenciUmowy::ValidateBeneficiaries()
{
    dsetMain.PostIfEditing();
    dsetMain.FetchAll();
    for (int index = 0; index < dsetMain.RowCount(); ++index) {
        const DataRow row = dsetMain.RowAt(index);
        const bool any = std::any_of(packages_.begin(), packages_.end(),
                                     [&](const auto& package) { return row[TickColumn(package.first)].AsBool(); });
        if (any)
            continue;
        dsetMain.First();
        dsetMain.MoveBy(index);
        Refuse(true, "beneficjenci", "Brak wybranych pakietów dla beneficjenta.");
    }
}

/// The entitlements as the grid holds them: those gone are deleted, the new ones inserted, a moved one re-pointed.
/// The rows come by the packet, so those not read yet are read first: the save writes the list as a whole.
void TfKomBeneficjenciUmowy::Save()
{
    dsetMain.PostIfEditing();
    dsetMain.FetchAll();
    Variant::List patients, packages, superiors, columns;
    for (const auto& [package, name] : packages_)
        columns.push_back(package);
    for (int index = 0; index < dsetMain.RowCount(); ++index) {
        const DataRow row = dsetMain.RowAt(index);
        for (const auto& [package, name] : packages_)
            if (row[TickColumn(package)].AsBool()) {
                patients.push_back(row["id_pac"]);
                packages.push_back(package);
                superiors.push_back(row["id_pac_nadrz"]);
            }
    }
    const db::Params params{{"columns", columns}, {"patients", patients}, {"packages", packages}, {"superiors", superiors}};
    db::Execute(R"sql(
        DELETE FROM kom_umowa_beneficjenci b
         WHERE b.id_pakietu = ANY(CAST(:columns AS integer[]))
           AND NOT EXISTS (SELECT 1 FROM unnest(CAST(:patients AS integer[]), CAST(:packages AS integer[])) k (pac, pak)
                            WHERE k.pac = b.id_pac AND k.pak = b.id_pakietu))sql",
                params);
    db::Execute(R"sql(
        INSERT INTO kom_umowa_beneficjenci (id_pac, id_pakietu, id_pac_nadrz)
        SELECT * FROM unnest(CAST(:patients AS integer[]), CAST(:packages AS integer[]), CAST(:superiors AS integer[]))
        ON CONFLICT (id_pac, id_pakietu) DO UPDATE SET id_pac_nadrz = EXCLUDED.id_pac_nadrz
         WHERE kom_umowa_beneficjenci.id_pac_nadrz IS DISTINCT FROM EXCLUDED.id_pac_nadrz)sql",
                params);
    changed_ = false;
}
