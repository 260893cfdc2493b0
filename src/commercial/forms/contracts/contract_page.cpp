/*
 * The contract window: a page of general data and a tab for each package, edited and saved
 * together. AfterStart loads the packages of an existing version, while InitNew fills a new one
 * from its base and source and opens a new tab for each copied package. ValidateContract checks
 * the general page before the packages; Save then deletes the closed packages, writes the contract
 * and last the package pages, which need its id. The state shared between these steps is filling_
 * while code sets fields, readStatus_ as the status when read, and closed_ with the packages still
 * to be deleted.
 */
#include "commercial/forms/contracts/contract_page.h"

#include "commercial/forms/contractors/contractor_dictionary.h"
#include "commercial/forms/contracts/contract_package.h"
#include "commercial/logic/contractors.h"
#include "commercial/logic/contracts.h"
#include "core/message_box.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "platform/values/scoped.h"

#include <QTabWidget>

using namespace ui;

namespace {

// These indexes must follow the order of the tabs in Build, or validation would bring the wrong
// page forward.
constexpr int kGeneralPage = 0;
constexpr int kPackagesPage = 1;

} // namespace

void TfKomUmowa::Build()
{
    SetCaption("Umowa");
    // The joined addresses get the prefixes kontr_ and platnik_, the same as the contract's own
    // contact columns, so Party and ContractorChanged can build field names from a prefix. The
    // join to the base brings the date of its termination, which limits the end of an annex.
    Query(R"sql(
        SELECT u.*, s.nazwa_statusu, b.data_rozw AS data_rozw_podst,
               k.kod_poczt AS kontr_kod_poczt, k.miejscowosc AS kontr_miejscowosc, k.nip AS kontr_nip,
               k.ulica AS kontr_ulica, p.kod_poczt AS platnik_kod_poczt, p.miejscowosc AS platnik_miejscowosc,
               p.nip AS platnik_nip, p.ulica AS platnik_ulica
          FROM kom_umowy u
          LEFT JOIN kom_umowy_stan s ON s.id_umowy = u.id_umowy
          LEFT JOIN kom_umowy b ON b.id_umowy = u.id_umowy_podst
          LEFT JOIN kom_kontrahenci k ON k.id_kontr = u.id_kontr
          LEFT JOIN kom_kontrahenci p ON p.id_kontr = u.id_platnika
         WHERE u.id_umowy = :id)sql")
        .Link("id", Key{0})
        .Id("id_umowy", "komercja_seq");
    // The window saves the page with its packages, and reads them all again afterwards.
    datamgrMain.refreshAfterAccept = false;
    Field("id_kontr").onChange = [this] { ContractorChanged("kontr_", "id_kontr"); };
    Field("id_platnika").onChange = [this] { ContractorChanged("platnik_", "id_platnika"); };
    // A contractor who pays for itself leaves no separate payer. The guard matters in InitNew,
    // where the flag is set by code and must not clear a payer being copied.
    Field("kontr_czy_platnik").onChange = [this] {
        if (!filling_ && Field("kontr_czy_platnik").AsBool())
            Field("id_platnika").Clear();
    };
    // A kind of contract without a contractor cannot keep the parties chosen earlier, as their
    // fields become read-only and the user could no longer empty them.
    Field("rodzaj").onChange = [this] {
        if (filling_ || IsContractor())
            return;
        Field("id_kontr").Clear();
        Field("id_platnika").Clear();
        Field("kontr_czy_platnik") = true;
    };
    Field("status").onChange = [this] { StatusChanged(); };
    // Keeps the status as it was read, before the user signs anything; ValidateContract compares
    // the current status with it.
    dsetMain.afterOpen = [this] { readStatus_ = Field("status").AsString(); };

    SetContent(Tabs{{"&1. Dane ogólne", Scroll{GeneralData()}},
                    {"&2. Pakiety",
                     FormTabs{packages_}
                         .Titled([this](int index) {
                             // There may be no form behind a tab index, in which case the tab has
                             // an empty title.
                             const TfKomPakietUmowy* page = PackageForm(index);
                             return page ? page->Name() : QString();
                         })
                         .Closable([this](int) { return CanEdit() && IsOffer(); },
                                   [this](int index) { ClosePackage(index); })
                         .Adding("Dodaj pakiet", [this] { AddPackage(); },
                                 [this] { return CanEdit() && IsOffer(); })}}
                   .As(pages_));
}

Element TfKomUmowa::GeneralData()
{
    const auto signed_ = [this] { return !IsOffer(); };
    // An annex takes its number, name, kind and variant from the base in InitNew, so these can be
    // typed only on the base and only while it is an offer.
    const auto annexOrSigned = [this] { return IsAnnex() || !IsOffer(); };
    return Column{
        Row{Form{
                {"Nr umowy:", Text{"nr_umowy"}.MaxLength(24).UpperCase().ReadOnlyWhen(annexOrSigned)},
                {"Nr aneksu:", Number{"nr_aneksu"}.Range(1, 999).Width(6).ReadOnlyWhen([this] {
                     // The annex number can be typed only on an annex that is still an offer; a
                     // base keeps the 0 that InitNew gives it.
                     return !IsAnnex() || !IsOffer();
                 })},
                {"Nazwa:", Text{"nazwa"}.MaxLength(120).ReadOnlyWhen(annexOrSigned)},
                {"Rodzaj:", Combo{"rodzaj", "QOLT&KOM_RODZAJ_UMOWY"}.ReadOnlyWhen(annexOrSigned)},
                {"Wariant:", Combo{"wariant", "QOLT&KOM_WARIANT_UMOWY"}.ReadOnlyWhen(annexOrSigned)},
                {"Status:", Text{"nazwa_statusu"}.ReadOnly()},
            }
                .Stretch(),
            Form{
                {"Data podpisania:", Date{"data_podp"}.ReadOnlyWhen(signed_)},
                {"Obowiązuje od:", Date{"data_pocz"}.ReadOnlyWhen(signed_)},
                {"Obowiązuje do:", Date{"data_konc"}.ReadOnlyWhen(signed_)},
                {"Data rozwiązania:", Date{"data_rozw"}.ReadOnly()},
                {"Przyczyna rozwiązania:", Text{"przyczyna_rozw"}.ReadOnly()},
                {"Limit (zł):", Row{Number{"limit_wartosc"}.Decimals(2).Width(12).ReadOnlyWhen(signed_),
                                    Combo{"limit_okres", "QOLT&KOM_OKRESY_LIMITU"}.AllowEmpty().ReadOnlyWhen(signed_)}},
            }
                .Stretch()},
        Row{Party("kontr_", "id_kontr", "Kontrahent:"), Party("platnik_", "id_platnika", "Płatnik:")},
        Form{{"Uwagi:", Memo{"uwagi"}.Height(3).ReadOnlyWhen(signed_)}},
    };
}

Element TfKomUmowa::Party(const QString& prefix, const QString& idField, const QString& label)
{
    // The same group serves both parties. For the payer, the fields are also closed while the
    // contractor pays for itself.
    const bool payer = prefix == "platnik_";
    const auto partyFixed = [this, payer] {
        return !IsOffer() || IsAnnex() || !IsContractor() || (payer && Field("kontr_czy_platnik").AsBool());
    };
    // Contact details need a chosen party but do not look at the status or at the annex number,
    // unlike the choice of the party itself.
    const auto contactFixed = [this, payer, idField] {
        return !IsContractor() || Field(idField).IsBlank() || (payer && Field("kontr_czy_platnik").AsBool());
    };
    const Element paysItself =
        payer ? Element(Check{"kontr_czy_platnik", "Kontrahent jest płatnikiem"}.ReadOnlyWhen([this] {
            return !IsOffer() || IsAnnex() || !IsContractor();
        }))
              : Element();
    return Group{payer ? "Płatnik" : "Kontrahent",
                 Column{Form{{label, Lookup{idField, kContractors}.ReadOnlyWhen(partyFixed)}}, paysItself,
                        Form{
                            {"Ulica:", Text{prefix + "ulica"}.ReadOnly()},
                            {"Miejscowość:", Row{Text{prefix + "kod_poczt"}.ReadOnly().Width(7),
                                                 Text{prefix + "miejscowosc"}.ReadOnly().Stretch()}},
                            {"NIP:", Text{prefix + "nip"}.ReadOnly()},
                            {"Osoba kontaktowa:", Text{prefix + "nazwisko"}.MaxLength(60).ReadOnlyWhen(contactFixed)},
                            {"Kontakt:", Text{prefix + "kontakt"}.MaxLength(30).ReadOnlyWhen(contactFixed)},
                            {"Uwagi:", Text{prefix + "uwagi"}.MaxLength(100).ReadOnlyWhen(contactFixed)},
                        }}}
        .Stretch();
}

void TfKomUmowa::AfterStart()
{
    // A new version already has its tabs from InitNew; loading here would clear them and find
    // nothing in the database.
    if (!IsInserting())
        LoadPackages();
}

/// Keys 1 to 3 of a new version: its annex number, the base contract and the version that it copies.
void TfKomUmowa::InitNewRecord()
{
    InitNew(GetKeyValue(1).AsInt(), GetKeyValue(2).AsInt(), GetKeyValue(3).AsInt());
}

void TfKomUmowa::LoadPackages()
{
    packages_.Clear();
    // The tabs are read again from the database, so deletions noted earlier no longer apply.
    closed_.clear();
    for (const int id : db::Column<int>(R"sql(
             SELECT id_upak FROM kom_pakiet_umowy_dane WHERE id_umowy = :0 ORDER BY id_upak)sql",
                                        ContractId()))
        AddPackagePage(id);
    packages_.SetCurrent(0);
}

TfKomPakietUmowy& TfKomUmowa::AddPackagePage(int packageDataId, int sourceId)
{
    // A package without a stored row gets an empty key and its page starts as a new record, whose
    // InitNewRecord then copies sourceId if one is given. The key values must keep this order, as
    // the page reads the status from key 1 and the source from key 2.
    const Variant key = packageDataId > 0 ? Variant(packageDataId) : Variant();
    auto& page = ShowInTab<TfKomPakietUmowy>(packages_,
                                             {.keys = {key, Field("status").AsString(), sourceId},
                                              .start = packageDataId > 0 ? Op::Refresh : Op::New,
                                              .allow = GetOperations()},
                                             -1, key);
    JoinEditing(page);
    return page;
}

TfKomPakietUmowy* TfKomUmowa::PackageForm(int index) const
{
    return packages_.As<TfKomPakietUmowy>(index);
}

void TfKomUmowa::AddPackage()
{
    TfKomPakietUmowy& page = AddPackagePage(0);
    // Relies on the new tab being added at the end.
    packages_.SetCurrent(packages_.Count() - 1);
    page.Focus("nazwa");
}

void TfKomUmowa::ClosePackage(int index)
{
    if (!TMessageBox::Question("Czy na pewno usunąć pakiet z umowy?"))
        return;
    // The row is only noted here and deleted in Save, so leaving the window without saving keeps
    // the package. A tab that was never saved has no id and simply disappears.
    if (const TfKomPakietUmowy* page = PackageForm(index); page && page->Field("id_upak").AsInt() > 0)
        closed_.push_back(page->Field("id_upak").AsInt());
    // Puts the contract itself into editing, since closing a tab changes none of its fields.
    if (!Master().Editing())
        Master().Edit();
    packages_.Remove(index);
}

bool TfKomUmowa::HoldsChanges()
{
    // The closed page is gone and cannot report a change, so a pending deletion has to count as
    // one.
    return !closed_.empty();
}

void TfKomUmowa::InitNew(int annex, int baseId, int sourceId)
{
    // Keeps the field handlers quiet while values are copied; otherwise setting the payer flag
    // would clear the payer, and a change of contractor would overwrite the copied contact person.
    const ScopedValue<bool> filling(filling_, true);
    // The status name comes from a join that a new record does not have, so it is set by hand
    // along with the code.
    Master().Set({{"kontr_czy_platnik", true}, {"status", "O"}, {"nazwa_statusu", "Oferta"}});
    if (annex <= 0) {
        Master().Set({{"nr_aneksu", 0}, {"rodzaj", "K"}, {"wariant", "O"}});
    } else if (const std::optional<TUmowa> base = TUmowa::LoadById(baseId)) {
        // data_rozw_podst is copied as well because ValidateContract reads it to limit the end of
        // the annex, and the query has not supplied it for a new row.
        Master().Set({{"id_umowy_podst", baseId},
                      {"nr_aneksu", annex},
                      {"nazwa", base->nazwa},
                      {"nr_umowy", base->nr_umowy},
                      {"rodzaj", base->rodzaj},
                      {"wariant", base->wariant},
                      {"data_rozw_podst", base->data_rozw.isValid() ? Variant(base->data_rozw) : Variant::Null()}});
    }
    const std::optional<TUmowa> source = sourceId > 0 ? TUmowa::LoadById(sourceId) : std::nullopt;
    // An annex without a source takes its contractor and payer from the base, as they are read-only on it.
    const std::optional<TUmowa> parties = source ? source : annex > 0 ? TUmowa::LoadById(baseId) : std::nullopt;
    // Only a contract of kind K has parties to copy.
    if (parties && parties->rodzaj == "K") {
        Master().Set({{"kontr_czy_platnik", parties->kontr_czy_platnik},
                      {"kontr_nazwisko", parties->kontr_nazwisko},
                      {"kontr_kontakt", parties->kontr_kontakt},
                      {"kontr_uwagi", parties->kontr_uwagi},
                      {"platnik_nazwisko", parties->platnik_nazwisko},
                      {"platnik_kontakt", parties->platnik_kontakt},
                      {"platnik_uwagi", parties->platnik_uwagi}});
        // An id of 0 stands for no party, so the field is left empty instead of pointing to a
        // record 0.
        if (parties->id_kontr != 0) {
            Field("id_kontr") = parties->id_kontr;
            ContractorChanged("kontr_", "id_kontr");
        }
        if (parties->id_platnika != 0) {
            Field("id_platnika") = parties->id_platnika;
            ContractorChanged("platnik_", "id_platnika");
        }
        Master().Set({{"kontr_nazwisko", parties->kontr_nazwisko},
                      {"kontr_kontakt", parties->kontr_kontakt},
                      {"kontr_uwagi", parties->kontr_uwagi},
                      {"platnik_nazwisko", parties->platnik_nazwisko},
                      {"platnik_kontakt", parties->platnik_kontakt},
                      {"platnik_uwagi", parties->platnik_uwagi}});
    }
    packages_.Clear();
    // A source with three packages gives three new pages, each copying its own package and having
    // no id yet. Without a source, or with one that has no packages, a single blank page is
    // opened.
    if (source && !source->packages.empty())
        for (const TPakietUmowy& package : source->packages)
            AddPackagePage(0, package.id_upak);
    else
        AddPackagePage(0);
    packages_.SetCurrent(0);
}

/// The address of the party is shown from its record; its only contact person is proposed.
void TfKomUmowa::ContractorChanged(const QString& prefix, const QString& idField)
{
    // An empty id gives no party, and the lines below then empty the address and the contact
    // fields.
    const std::optional<TKontrahent> party =
        Field(idField).IsBlank() ? std::nullopt : TKontrahent::LoadById(Field(idField).AsInt());
    Master().Set({{prefix + "kod_poczt", party ? Variant(party->kod_poczt) : Variant::Null()},
                  {prefix + "miejscowosc", party ? Variant(party->miejscowosc) : Variant::Null()},
                  {prefix + "nip", party ? Variant(party->nip) : Variant::Null()},
                  {prefix + "ulica", party ? Variant(party->ulica) : Variant::Null()}});
    // During filling the contact person comes from the copied version and must not be replaced by
    // a proposal.
    if (filling_)
        return;
    // With no person or with several there is nothing to propose, so the fields are emptied and
    // the former party's contact does not linger.
    const bool one = party && party->persons.size() == 1;
    Master().Set({{prefix + "nazwisko", one ? Variant(party->persons[0].nazwisko) : Variant::Null()},
                  {prefix + "kontakt", one ? Variant(party->persons[0].kontakt) : Variant::Null()},
                  {prefix + "uwagi", one ? Variant(party->persons[0].uwagi) : Variant::Null()}});
}

void TfKomUmowa::StatusChanged()
{
    // The pages hold their own copy of the status in key 1, and both their editing rights and
    // their validation depend on it.
    for (int index = 0; index < packages_.Count(); ++index)
        PackageForm(index)->SetContractStatus(Field("status").AsString());
}

void TfKomUmowa::ShowGeneral()
{
    // Leaves the tab as it is when the tab widget has not been created.
    if (pages_)
        pages_->setCurrentIndex(kGeneralPage);
}

void TfKomUmowa::ValidateContract()
{
    const bool signing = Field("status") == "P";
    // Runs a check on the tabs from first to last and hands each one the names of those before it:
    // the third tab gets two names. Each tab is brought to the front before its check, so that a
    // refusal is shown where the faulty field is.
    const auto packagesValidate = [this](const std::function<void(TfKomPakietUmowy&, const QStringList&)>& check) {
        QStringList names;
        for (int index = 0; index < packages_.Count(); ++index) {
            TfKomPakietUmowy& page = *PackageForm(index);
            packages_.SetCurrent(index);
            if (pages_)
                pages_->setCurrentIndex(kPackagesPage);
            check(page, names);
            names << page.Name();
        }
    };
    // A signed version being edited changes only in the further services of its packages.
    if (signing && readStatus_ == "P") {
        packagesValidate([](TfKomPakietUmowy& page, const QStringList&) {
            if (page.IsModified())
                page.ValidateAdditionalServices();
        });
        return;
    }
    ShowGeneral();
    const int id = ContractId();
    const int baseId = Field("id_umowy_podst").AsInt();
    if (!IsAnnex()) {
        Require("nr_umowy", "Brak numeru umowy.");
        Refuse(TUmowa::NumberExists(id, Field("nr_umowy").AsString()), "nr_umowy",
               "Umowa o podanym numerze już istnieje w systemie.");
    } else {
        Require("nr_aneksu", "Brak numeru aneksu.");
        const int highest = TUmowa::MaxAnnexNumber(baseId, id);
        // If the highest other number is 3, then 3 is refused and 4 accepted; gaps such as 6 are
        // allowed.
        Refuse(Field("nr_aneksu").AsInt() <= highest, "nr_aneksu",
               QString("Numer aneksu musi być większy od %1.").arg(highest));
    }
    // Asked of a base only, since an annex shows the base's name read-only and the user could not
    // fill it in.
    if (signing && !IsAnnex())
        Require("nazwa", "Brak nazwy umowy.");
    // The contract's limit is optional; only a given value has to be positive and to have a
    // period.
    if (signing && !Field("limit_wartosc").IsNull()) {
        Refuse(Field("limit_wartosc").AsDecimal() <= Decimal(), "limit_wartosc", "Wartość limitu musi być dodatnia.");
        Require("limit_okres", "Brak okresu obowiązywania limitu.");
    }
    if (signing) {
        Require("data_podp", "Brak daty podpisania.");
        Refuse(Field("data_podp").AsDate() > Today(), "data_podp", "Data podpisania nie może być datą w przyszłości.");
    }
    Require("data_pocz", "Brak daty początku obowiązywania.");
    const QDate start = Field("data_pocz").AsDate();
    std::optional<ContractPeriod> family;
    if (IsAnnex() && (family = TUmowa::GetPeriod(baseId))) {
        Refuse(start < family->start, "data_pocz",
               QString("Data początku obowiązywania aneksu nie może być wcześniejsza niż %1.")
                   .arg(FormatDate(family->start)));
        // A family without an end sets no latest start.
        if (family->end.isValid()) {
            // An annex may continue straight after a family that simply runs out: with an end on
            // 2024-12-31 it may start as late as 2025-01-01. A terminated family does not give
            // that extra day.
            const QDate latest = family->terminated ? family->end : family->end.addDays(1);
            Refuse(start > latest, "data_pocz",
                   QString("Data początku obowiązywania aneksu nie może być późniejsza niż %1.").arg(FormatDate(latest)));
        }
    }
    if (!Field("data_konc").IsNull()) {
        const QDate end = Field("data_konc").AsDate();
        Refuse(end < start, "data_konc",
               "Data końca obowiązywania nie może być wcześniejsza niż data początku obowiązywania.");
        const QDate baseTermination = Field("data_rozw_podst").AsDate();
        // The termination date is already out of force. With a base terminated on 2024-07-01, an
        // annex may end on 2024-06-30 at the latest, which is the date the message shows.
        Refuse(IsAnnex() && baseTermination.isValid() && end >= baseTermination, "data_konc",
               QString("Data końca obowiązywania aneksu nie może być być późniejsza niż %1.")
                   .arg(FormatDate(baseTermination.addDays(-1))));
    }
    if (signing)
        Refuse(TUmowa::HasVisitsInPeriod(baseId > 0 ? baseId : id, start, Field("data_konc").AsDate()), "data_pocz",
               "W okresie obowiązywania aneksu istnieją już zarejestrowane usługi związane z umową podstawową.");
    if (IsContractor() && signing) {
        Require("id_kontr", "Brak kontrahenta.");
        Refuse(!Field("kontr_czy_platnik").AsBool() && Field("id_platnika").IsBlank(), "id_platnika",
               "Brak płatnika.");
    }
    Refuse(signing && packages_.IsEmpty(), "Brak pakietów w umowie.");
    // The packages come after the general data, so the window moves to the second page only when
    // the first has passed.
    packagesValidate([](TfKomPakietUmowy& page, const QStringList& names) { page.ValidatePackage(names); });
    if (signing) {
        // Asked last, when nothing is left to refuse, because signing closes the terms for
        // editing.
        const bool agreed = TMessageBox::Question(
            IsAnnex() ? "Po podpisaniu aneksu modyfikacja jego warunków będzie możliwa jedynie poprzez dodanie "
                        "kolejnego aneksu.\r\n\r\nKontynuować?"
                      : "Po podpisaniu umowy modyfikacja jej warunków będzie możliwa jedynie poprzez dodanie "
                        "aneksu.\r\n\r\nKontynuować?");
        if (!agreed) {
            ShowGeneral();
            // Leaves validation by an exception, so a declined question stops the save just as a
            // failed check would.
            throw Abort();
        }
    }
}

/// A new base contract is its own family; a signed version keeps its limit only when it is given whole.
void TfKomUmowa::Correct()
{
    // Queries that collect a family by id_umowy_podst, such as those of the termination dialog and
    // the annex choice, find the base only because it points to itself.
    if (Field("id_umowy_podst").IsNull())
        Field("id_umowy_podst") = Field("id_umowy");
    // True when exactly one half is given. For example, a period without a value is cleared, while
    // an offer keeps it.
    if (Field("status") == "P" && Field("limit_wartosc").IsNull() != Field("limit_okres").IsBlank())
        Master().Set({{"limit_wartosc", Variant::Null()}, {"limit_okres", Variant::Null()}});
}

void TfKomUmowa::Save()
{
    // The packages closed by the user are deleted in one statement, before the remaining pages are
    // written.
    if (!closed_.empty()) {
        db::Execute(R"sql(DELETE FROM kom_pakiet_umowy_dane WHERE id_upak = ANY(CAST(:0 AS integer[])))sql",
                    Variant::List(closed_.begin(), closed_.end()));
        closed_.clear();
    }
    // Must come before the pages: it stores the contract row, whose id and base they need.
    datamgrMain.AcceptData();
    const int id = ContractId();
    const int baseId = Field("id_umowy_podst").AsInt();
    for (int index = 0; index < packages_.Count(); ++index) {
        TfKomPakietUmowy& page = *PackageForm(index);
        // A copied package that the user never touched is not modified but has no row yet, so a
        // missing id also calls for saving. The identity is looked up by base contract and name,
        // which lets a package of the same name be recognised across versions.
        if (page.IsModified() || page.Field("id_upak").IsNull() || page.Field("id_umowy").AsInt() != id)
            page.Save(id, TUmowa::PackageIdentity(baseId, page.Name()));
    }
}
