/*
 * Shows a contract as a row of tabs and saves, signs, terminates or deletes its versions.
 * ReadWindow fills versions_ from the database and gives each entry an empty tab keyed by its
 * index there; MakePage builds a page when its tab is turned to. Accepting goes through Validate,
 * SaveAll and AfterAccept, which reads the family again, while Sign saves the shown page in a
 * transaction of its own. Since the tab keys are indexes, versions_ and tabs_ must change
 * together.
 */
#include "commercial/forms/contracts/contract_window.h"

#include "commercial/forms/contracts/beneficiaries.h"
#include "commercial/forms/contracts/contract_dialogs.h"
#include "commercial/forms/contracts/contract_page.h"
#include "commercial/logic/contracts.h"
#include "core/activities/flow.h"
#include "core/message_box.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"

using namespace ui;
using namespace contract_window_tag;

namespace {

// Other tab keys are indexes into versions_, so a negative one cannot collide with them.
// remembered_ holds the same value among version ids, where 0 means nothing remembered.
constexpr int kBeneficiariesTab = -1;

} // namespace

void TfKomUmowaZbiorcza::Build()
{
    SetCaption("Umowa komercyjna");
    SetPreferredSize(1100, 700);
    // The window has no row of its own: the versions and the beneficiaries are its data.
    Query(R"sql(SELECT CAST(:id AS integer) AS id_umowy_podst)sql").Link("id", Key{0});
    // AfterAccept rereads the window itself.
    datamgrMain.refreshAfterAccept = false;
    datamgrMain.onApplyData = [this] { datamgrMain.Atomically([this] { SaveAll(); }); };
    // The handler already set is copied before it is replaced, because calling onCancelData from
    // inside the new one would recurse.
    const auto cancelAll = datamgrMain.onCancelData;
    datamgrMain.onCancelData = [this, cancelAll] {
        cancelAll();
        CancelWindow();
    };

    // The actions wait for the end of an edit because a reread cancels whatever is unsaved on the
    // pages.
    const auto idle = [this] { return !IsEditing(); };
    AddAction("Podpisz", [this] { Sign(); }).Tag(kSign).Icon("document-sign").EnabledWhen([this, idle] {
        const Version* shown = ShownEntry();
        return idle() && shown && shown->offer;
    });
    AddAction("Rozwiąż", [this] { Terminate(); }).Tag(kTerminate).Icon("document-close").EnabledWhen([this, idle] {
        const Version* shown = ShownEntry();
        return idle() && shown && !shown->offer && !shown->terminated && Base() && !Base()->terminated;
    });
    // One open offer at a time: with a signed base and annex 1 still an offer, back() is that
    // annex and no second one can be added. An annex just added counts too, as a new Version
    // starts as an offer.
    AddAction("Dodaj aneks", [this] { AddAnnex(); }).Tag(kAddAnnex).Icon("document-new").EnabledWhen([this, idle] {
        return idle() && Base() && !Base()->offer && !versions_.back().offer;
    });
    AddAction("Usuń", [this] { DeleteVersion(); }).Tag(kDelete).Icon("edit-delete").EnabledWhen([this, idle] {
        const Version* shown = ShownEntry();
        return idle() && shown && shown->offer;
    });
    SetContent(FormTabs{tabs_}
                   .Titled([this](int index) { return TabTitle(index); })
                   .OnChange([this](int index) { MakePage(index); })
                   .Stretch());
}

Element TfKomUmowaZbiorcza::StandardButtons()
{
    return Row{Spacer{}, Button{ActAccept}.Primary(), Button{ActCancel}, Button{ActExit}.Cancels()};
}

QString TfKomUmowaZbiorcza::GetFormTitle()
{
    return GetKeyValue(0).HasValue() ? "Dane umowy" : "Nowa umowa";
}

void TfKomUmowaZbiorcza::AfterStart()
{
    ReadWindow();
}

QString TfKomUmowaZbiorcza::TabTitle(int index) const
{
    // The key, not the tab's position, leads to the version. An entry with number 2 that is still
    // an offer reads "Aneks nr 2 (oferta)".
    const int entry = tabs_.KeyOf(index).AsInt();
    if (entry == kBeneficiariesTab)
        return "Beneficjenci";
    if (entry < 0 || entry >= int(versions_.size()))
        return {};
    const Version& version = versions_[entry];
    return (version.number == 0 ? QString("Umowa podstawowa") : QString("Aneks nr %1").arg(version.number)) +
           (version.offer ? " (oferta)" : "");
}

/// The base stands first, then the beneficiaries of a closed signed contract, then the annexes by number.
void TfKomUmowaZbiorcza::ReadWindow()
{
    // Unsaved edits are cancelled while the pages still stand in their tabs; the Clear below takes
    // the tabs away.
    for (TfKomUmowa* page : VersionPages())
        if (page->Master().Editing() || page->IsModified())
            page->datamgrMain.CancelData();
    if (TfKomBeneficjenciUmowy* beneficiaries = Beneficiaries(); beneficiaries && beneficiaries->IsModified())
        beneficiaries->datamgrMain.CancelData();
    tabs_.Clear();
    versions_.clear();
    for (const db::Row& row : db::Rows(R"sql(
             SELECT id_umowy, nr_aneksu, status = 'O' AS oferta, wariant = 'Z' AS zamknieta,
                    data_rozw IS NOT NULL AS rozwiazana
               FROM kom_umowy WHERE id_umowy_podst = :0 ORDER BY nr_aneksu)sql",
                                       GetKeyValue(0)))
        versions_.push_back({.id = row["id_umowy"].AsInt(),
                             .number = row["nr_aneksu"].AsInt(),
                             .offer = row["oferta"].AsBool(),
                             .closed = row["zamknieta"].AsBool(),
                             .terminated = row["rozwiazana"].AsBool()});
    // No rows means a new contract: one entry with id 0 and number 0, copying from the version in
    // key 1. It also keeps versions_ from being empty, which the front() below relies on.
    if (versions_.empty())
        versions_.push_back({.source = GetKeyValue(1).AsInt()});

    // Only the tab shown is made now: a page costs its rows (a large employer's beneficiaries are thousands) and
    // its controls, and most openings look at one version alone.
    tabs_.InsertEmpty(-1, 0);
    const bool beneficiaries = !versions_.front().offer && versions_.front().closed;
    if (beneficiaries)
        tabs_.InsertEmpty(-1, kBeneficiariesTab);
    // With two annexes and the beneficiaries the keys run 0, -1, 1, 2, so annex 1 stands at tab 2.
    // Code that goes from a tab to a version must therefore use KeyOf, and the other way IndexOf.
    for (std::size_t index = 1; index < versions_.size(); ++index)
        tabs_.InsertEmpty(-1, int(index));

    // A remembered tab wins over key 1. If the wanted version is gone, or the contract is new and
    // its only id is 0, nothing matches and the first tab is shown.
    const int wanted = remembered_ != 0 ? remembered_ : GetKeyValue(1).AsInt();
    int shown = 0;
    if (wanted == kBeneficiariesTab && beneficiaries)
        shown = tabs_.IndexOf(Variant(kBeneficiariesTab));
    else
        for (std::size_t index = 0; index < versions_.size(); ++index)
            if (versions_[index].id == wanted && wanted != 0)
                shown = tabs_.IndexOf(Variant(int(index)));
    ShowTab(std::max(shown, 0));
}

void TfKomUmowaZbiorcza::ShowTab(int index)
{
    MakePage(index);
    tabs_.SetCurrent(index);
}

void TfKomUmowaZbiorcza::MakePage(int index)
{
    // A tab that already holds its page is left alone, so ShowTab and the tab's change handler may
    // both come here for the same tab.
    if (index < 0 || index >= tabs_.Count() || tabs_.At(index))
        return;
    const int entry = tabs_.KeyOf(index).AsInt();
    if (entry == kBeneficiariesTab)
        MakeBeneficiariesPage(index);
    else
        MakeVersionPage(index, versions_.at(std::size_t(entry)));
}

void TfKomUmowaZbiorcza::MakeVersionPage(int index, const Version& version)
{
    // For a new base contract Base() is the entry being opened, whose id is 0; for a new annex it
    // is the saved base. The keys of a new version follow the order of InitNew's arguments:
    // number, base, source.
    const int baseId = Base() ? Base()->id : 0;
    const Opening opening = version.id > 0
                                ? Opening{.keys = {version.id}, .start = Op::Refresh, .allow = GetOperations()}
                                : Opening{.keys = {{}, version.number, baseId, version.source},
                                          .start = Op::New,
                                          .allow = GetOperations()};
    JoinEditing(ShowInEmptyTab<TfKomUmowa>(tabs_, index, opening));
}

void TfKomUmowaZbiorcza::MakeBeneficiariesPage(int index)
{
    auto& page = ShowInEmptyTab<TfKomBeneficjenciUmowy>(
        tabs_, index, {.keys = {GetKeyValue(0)}, .start = Op::Refresh, .allow = GetOperations()});
    JoinEditing(page);
    // Its rows are no edit of a record, so the window is told of a change.
    page.changed = [this] {
        if (!Master().Editing())
            Master().Edit();
    };
}

void TfKomUmowaZbiorcza::RefreshWindow()
{
    // The version is remembered by id, as its index may differ after the reread. An unsaved
    // version has id 0, which leaves the choice to key 1.
    const int current = tabs_.KeyOf(tabs_.Current()).AsInt();
    if (current == kBeneficiariesTab)
        remembered_ = kBeneficiariesTab;
    else if (const Version* shown = ShownEntry())
        remembered_ = shown->id;
    else
        remembered_ = 0;
    ReadWindow();
    remembered_ = 0;
}

std::vector<TfKomUmowa*> TfKomUmowaZbiorcza::VersionPages() const
{
    // Tabs not yet turned to have no page and are skipped, which loses nothing: without a page
    // there can be no edit to check or save.
    std::vector<TfKomUmowa*> pages;
    for (int index = 0; index < tabs_.Count(); ++index)
        if (TfKomUmowa* page = tabs_.As<TfKomUmowa>(index))
            pages.push_back(page);
    return pages;
}

TfKomUmowa* TfKomUmowaZbiorcza::ShownVersion() const
{
    return tabs_.CurrentAs<TfKomUmowa>();
}

TfKomBeneficjenciUmowy* TfKomUmowaZbiorcza::Beneficiaries() const
{
    const int index = tabs_.IndexOf(Variant(kBeneficiariesTab));
    return index < 0 ? nullptr : tabs_.As<TfKomBeneficjenciUmowy>(index);
}

// Null on the beneficiaries' tab. The pointer leads into versions_, so it must not be used after
// ReadWindow or after an annex is added.
const TfKomUmowaZbiorcza::Version* TfKomUmowaZbiorcza::ShownEntry() const
{
    if (tabs_.Current() < 0)
        return nullptr;
    const int entry = tabs_.KeyOf(tabs_.Current()).AsInt();
    return entry >= 0 && entry < int(versions_.size()) ? &versions_[entry] : nullptr;
}

void TfKomUmowaZbiorcza::Validate()
{
    // The first page to fail stops the check; its tab is brought forward so that the message is
    // read beside the fields it concerns, and the error goes on to halt the save.
    for (TfKomUmowa* page : VersionPages()) {
        if (!page->IsModified() && !page->Master().Editing())
            continue;
        try {
            page->ValidateContract();
        } catch (...) {
            tabs_.SetCurrent(tabs_.IndexOf(page));
            throw;
        }
    }
    if (TfKomBeneficjenciUmowy* beneficiaries = Beneficiaries(); beneficiaries && beneficiaries->IsModified()) {
        try {
            beneficiaries->ValidateBeneficiaries();
        } catch (...) {
            tabs_.SetCurrent(tabs_.IndexOf(beneficiaries));
            throw;
        }
    }
}

/// The versions with their packages, then the beneficiaries; the packages that no version holds any more go.
void TfKomUmowaZbiorcza::SaveAll()
{
    for (TfKomUmowa* page : VersionPages())
        if (page->IsModified() || page->Master().Editing())
            page->Save();
    // A new contract gets its id from the Save above. Key 0 takes it here because both the package
    // cleanup below and the later reread find the family by that key.
    const std::vector<TfKomUmowa*> pages = VersionPages();
    if (!pages.empty() && !GetKeyValue(0).HasValue())
        SetKeyValue(0, pages.front()->ContractId());
    if (TfKomBeneficjenciUmowy* beneficiaries = Beneficiaries(); beneficiaries && beneficiaries->IsModified())
        beneficiaries->Save();
    // Comes last, when the saved versions have already let go of the packages they dropped.
    TUmowa::DeleteUnusedPackages(GetKeyValue(0).AsInt());
}

void TfKomUmowaZbiorcza::AfterAccept()
{
    // A version saved for the first time has id 0 in versions_, so RefreshWindow cannot remember
    // it; key 1 brings its tab back instead. On the beneficiaries' tab key 1 stays as it was.
    if (const TfKomUmowa* shown = ShownVersion())
        SetKeyValue(1, shown->ContractId());
    resultValue = GetKeyValue(1);
    RefreshWindow();
}

/// A new contract that was never saved has nothing left to show; otherwise the family is read again.
void TfKomUmowaZbiorcza::CancelWindow()
{
    if (!GetKeyValue(0).HasValue()) {
        if (HasFlow())
            Flow().FinishActivity();
        return;
    }
    // Posted, not called, because the reread clears the tabs while the cancelling that led here is
    // still under way.
    Post([this] { RefreshWindow(); });
}

void TfKomUmowaZbiorcza::Sign()
{
    TfKomUmowa* page = ShownVersion();
    if (!page)
        return;
    page->Master().Edit();
    // The status changes before the check, since ValidateContract applies the rules of signing to
    // a version being signed. If the check or the save throws, the field goes back to an offer.
    page->Field("status") = "P";
    try {
        page->ValidateContract();
        db::InTransaction([page] { page->Save(); });
    } catch (...) {
        page->Field("status") = "O";
        throw;
    }
    // Must precede the CancelData below: with key 0 empty, CancelWindow would take the contract
    // for one never saved and finish the activity instead of rereading.
    SetKeyValue(0, page->Field("id_umowy_podst"));
    resultValue = page->ContractId();
    // Saved: leaving the edit reads the family again.
    datamgrMain.CancelData();
}

void TfKomUmowaZbiorcza::Terminate()
{
    if (const Version* shown = ShownEntry(); shown && TfKomRozwiazanieUmowy::Execute(shown->id))
        RefreshWindow();
}

void TfKomUmowaZbiorcza::AddAnnex()
{
    const std::optional<int> source = TfKomWyborAneksu::ChooseAnnex(Base()->id);
    if (!source)
        return;
    // The number follows the last version's, not the count: after 0, 1 and 3 comes 4. The id stays
    // 0, which makes MakeVersionPage open the page as a new record.
    versions_.push_back({.number = versions_.back().number + 1, .source = *source});
    tabs_.InsertEmpty(-1, int(versions_.size()) - 1);
    ShowTab(tabs_.Count() - 1);
}

void TfKomUmowaZbiorcza::DeleteVersion()
{
    const Version* shown = ShownEntry();
    if (!shown)
        return;
    const bool annex = shown->number > 0;
    if (!TMessageBox::Question(annex ? "Czy na pewno usunąć aneks?" : "Czy na pewno usunąć umowę?"))
        return;
    // An unsaved version has no row to delete.
    if (shown->id > 0)
        TUmowa::Delete(shown->id);
    resultValue = Variant::Null();
    // After an annex goes, its remembered id matches nothing and the base is shown. Without its
    // base the window has no contract left, so the activity ends.
    if (annex)
        RefreshWindow();
    else if (HasFlow())
        Flow().FinishActivity();
}
