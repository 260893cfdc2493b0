#include "prescriptions/forms/drugs/drug_chooser.h"

#include "core/text/tokens.h"
#include "data/settings/setting.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"

#include <QKeyEvent>

using namespace ui;

namespace {

constexpr int kFilterDelayMs = 400;
constexpr NumberSetting MinDrugFilterLength{"SYSTEM.SLU_LEK_FILTR_ZNAK", "USX", 0, 0};

/// The range on the order's own expression lets the server walk the drugs in name order from the typed beginning and
/// stop at the first screenful: nothing sorts above U+FFFF in the collation, so the range holds every name with that
/// beginning. The exact beginning is checked in a form the server counts as keeping nearly every row; as a plain LIKE it
/// would expect a handful of drugs where thousands begin so, and sort them all.
constexpr auto kNameBegins =
    R"frag(upper(nazwa) >= upper(:poczatek) AND upper(nazwa) < upper(:poczatek) || chr(65535)
       AND CASE WHEN upper(nazwa) LIKE upper(:nazwa) || '%' THEN 1 ELSE 0 END <> 0)frag";
/// A typed "%" or "_" stands for any text, so what is typed is no beginning to start from.
constexpr auto kNameMatches = R"frag(upper(nazwa) LIKE upper(:nazwa) || '%')frag";

bool IsEnter(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

} // namespace

TfLekiBase::TfLekiBase() : tmrFiltr(*this, kFilterDelayMs, [this] { RefreshData(Position::Reset); })
{
    for (Action* action : {&ActFilterApply, &ActFilterClear})
        action->VisibleWhen([] { return false; });
}

TfLekiBase::~TfLekiBase() = default;

int TfLekiBase::PatientId() const
{
    return GetKeyValue(0).AsInt();
}

int TfLekiBase::VisitId() const
{
    return GetKeyValue(1).AsInt();
}

int TfLekiBase::MinFilterLength()
{
    return MinDrugFilterLength();
}

void TfLekiBase::ChooseCurrentDrug(const TLek* drug)
{
    if (!Allows(Op::Edit) || !OnDrugChosen)
        return;
    if (drug) {
        OnDrugChosen(*this, *drug);
        return;
    }
    if (!HasRow())
        return;
    TLek chosen;
    FillDrug(Master().CurrentRow(), chosen);
    OnDrugChosen(*this, chosen);
}

void TfLekiBase::ChooseDrugs(const std::vector<TLek>& drugs)
{
    if (!Allows(Op::Edit) || !OnDrugsChosen)
        return;
    const std::vector<TLek> copy = drugs;
    OnDrugsChosen(*this, copy);
}

void TfLekiBase::AfterBuild()
{
    TfBFDSetsBrw::AfterBuild();
    qbldrMain.AddField("filtr");
    qbldrMain.AddField("blokada_EXPR");
    qbldrMain.StartEdit();
}

void TfLekiBase::ActRefreshExecute()
{
    tmrFiltr.Stop();
    TfBFDSetsBrw::ActRefreshExecute();
}

Element TfLekiBase::StandardButtons()
{
    return Row{Spacer{}, Button{ActExit}.Cancels()};
}

Element TfLekiBase::SearchPanel(const Element& more)
{
    const auto refreshAtOnce = [this](QKeyEvent& event) {
        if (!IsEnter(event) || event.type() != QEvent::KeyPress)
            return false;
        ActRefreshExecute();
        return true;
    };
    // What a chooser adds goes on a line of its own: on the prescriptions page the chooser has a third of the width.
    const Row search{"Szukaj:", Text{"filtr"}.Immediate().MaxLength(100).OnKey(refreshAtOnce).Stretch()};
    return Column{search, more}
        .Source(qbldrMain)
        .VisibleWhen([this] { return !HasProblem(); });
}

Grid TfLekiBase::DrugGrid(std::vector<GridColumn> columns)
{
    return Grid{std::move(columns)}
        .Proportional()
        .WhenEmpty("Brak leków do wyboru.")
        .OnActivate([this] { ChooseCurrentDrug(); })
        .As(grid_);
}

Element TfLekiBase::ListOrProblem(const Element& list)
{
    return Column{
        Label{[this] { return problem_; }}.Wrapped().Centered().VisibleWhen([this] { return HasProblem(); }),
        Column{list}.Stretch().VisibleWhen([this] { return !HasProblem(); }),
    };
}

void TfLekiBase::ShowProblem(const QString& text)
{
    problem_ = text;
}

void TfLekiBase::qbldrMainApply()
{
    ApplyTypedName(NameFilterField());
    TfBFDSetsBrw::qbldrMainApply();
}

void TfLekiBase::ApplyTypedName(const QString& field, bool minimumLength)
{
    const QString typed = qbldrMain["filtr"].AsString();
    if (!field.isEmpty())
        qbldrMain.AddField(field) = typed;
    const bool tooShort = minimumLength && typed.length() < MinFilterLength();
    qbldrMain["blokada_EXPR"] = tooShort ? QString("FALSE") : QString();
}

void TfLekiBase::SearchNamesFromTheirBeginning()
{
    qbldrMain.onGetWhereExpr = [this] {
        QString where = qbldrMain.BuildWhereText();
        const QString typed = qbldrMain["filtr"].AsString();
        if (typed.isEmpty())
            return where;
        // In the pattern a backslash would escape what follows it; the user means it as typed.
        const QString pattern = QString(typed).replace('\\', "\\\\");
        const bool isBeginning = !typed.contains('%') && !typed.contains('_');
        qbldrMain.AddParamCondition(where, isBeginning ? kNameBegins : kNameMatches, "nazwa", pattern);
        qbldrMain.SetParamValue("poczatek", typed);
        return where;
    };
}

QString TfLekiBase::DisplayName(const DataRow& row)
{
    return JoinWithSeparator(JoinWithSeparator(row["nazwa"].AsString(), " ", row["postac"].AsString()), " ",
                             row["dawka"].AsString());
}

void CopyOwnDrugColumns(const DataRow& row, TLek& drug)
{
    drug.id_leku = row["id_leku"].AsInt();
    drug.id_bazyl = row["id_bazyl"].AsString();
    drug.id_pharmind = row["id_pharmind"].AsString();
    drug.id_pharm_package = row["id_pharm_package"].AsString();
    drug.czy_lek_typu_p = false;
    drug.czy_ilosc_slownie = row["czy_ilosc_slownie"].AsString() == u"1";
    drug.czy_osobna_rec = row["czy_osobna_rec"].AsString() == u"1";
    drug.dawka = row["dawka"].AsString();
    drug.jednostka = row["jednostka"].AsString();
    drug.nazwa = row["nazwa"].AsString();
    drug.opakowanie = row["opakowanie"].AsString();
    drug.pojemnosc_opak = row["pojemnosc_opak"].AsInt();
    drug.postac = row["postac"].AsString();
}

void ReloadFromPharmindex(TLek& drug, int patient, int visit)
{
    if (drug.id_pharmind.isEmpty())
        return;
    if (!drug.LoadFromPharmindex(patient, visit)) {
        drug.id_pharmind.clear();
        drug.id_pharm_package.clear();
    }
}
