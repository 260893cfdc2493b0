// What the chart's changes become: rows of the chart, and for each symbol placed the performed procedure with its
// medical procedure, its settlement position or its commercial service.
#include "dental/forms/visit_chart/chart_form.h"

#include "forms/controls/combo_box.h"
#include "platform/values/scoped.h"

#include "commercial/logic/chosen_service.h"
#include "commercial/logic/contracts.h"
#include "core/message_box.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "data/settings/shared_settings.h"
#include "data/settings/staff_defaults.h"
#include "platform/values/clock.h"
#include "settlement/logic/positions/grid_writes.h"
#include "settlement/logic/positions/position_row.h"
#include "settlement/logic/warning_box.h"

namespace {

constexpr auto kCaption = "Diagram zębowy";
constexpr auto kPositionRefused = "Nie można utworzyc pozycji rozliczeniowej.\rSprawdź czy kod produktu przypisany do "
                                  "świadczenia znajduje się w umowie.";

// The same order as the keys passed by the activities and as the list in chart_actions.cpp; a key
// inserted in one place shifts the meaning of the rest.
enum Keys { kPatient, kVisit, kCell, kAge, kStart, kEnd, kPerformer, kCommercial };

/// A settlement position that its own checks refuse, with what they said beneath.
class PositionRefused : public Error {
public:
    // The reasons follow the fixed text after an empty line; without reasons the fixed text stands
    // alone. The type is separate from Error so that GenerateProcedures can turn a refusal into a
    // message and let other failures pass on.
    explicit PositionRefused(const QString& reasons)
        : Error(reasons.isEmpty() ? QString(kPositionRefused) : QString(kPositionRefused) + "\n\n" + reasons.trimmed())
    {
    }
};

/// "ZD" is settled for a supernumerary tooth, whatever its number.
QString SettlementPlacement(const TDiag3BaseContainer& container)
{
    return container.CzyDod ? QString("ZD") : container.UmscOd;
}

// Puts a comma between the characters: "ABC" becomes "A,B,C" and an empty text stays empty. It
// expects codes of one character, since a separator already in the text would become an entry of
// its own.
QString SplitChars(const QString& text)
{
    QStringList characters;
    for (const QChar character : text)
        characters << QString(character);
    return characters.join(u',');
}

} // namespace

// Takes one notice from the chart, about an element or about a symbol on it, and carries it into
// the rows of the shown version. An element has to be written before its symbols, because their
// rows take the id that is put into the container here.
void TfStomatologia_DiagramZ::DiagMainNewItem(TDiag3Item& item)
{
    if (TDiagKontenerDesc* element = item.KontenerDesc()) {
        TDiag3BaseContainer& container = *element->Container;
        // Expects the row to be in append or edit already, and posts it itself.
        const auto fill = [&](int id) {
            rows_->elements["id_elem"] = id;
            rows_->elements["id_diagramu"] = shownChart_;
            rows_->elements["rodzaj"] = KontenerTypeToStr(element->Rodzaj);
            rows_->elements["czy_mleczny"] = element->CzyMleczny ? 1 : 0;
            rows_->elements["umsc_od"] = element->UmscOd;
            rows_->elements["umsc_do"] = element->UmscDo;
            rows_->elements["czy_dod"] = element->CzyDod ? 1 : 0;
            rows_->elements["lp"] = element->Lp;
            // Ids below 1 mean that there is no definition and are stored as null.
            rows_->elements["def_zab_id"] = element->DefZabId >= 1 ? Variant(element->DefZabId) : Variant::Null();
            rows_->elements["def_korzen_id"] =
                element->DefKorzenId >= 1 ? Variant(element->DefKorzenId) : Variant::Null();
            rows_->elements["x"] = element->X;
            rows_->elements["y"] = element->Y;
            rows_->elements["brakkorony"] = element->BrakKorony ? 1 : 0;
            rows_->elements["brakkorzenia"] = element->BrakKorzenia ? 1 : 0;
            rows_->elements.Post();
            // The id goes back to both the container and the description: later notices find the
            // element's row by it, and symbols refer to it.
            container.IdElem = id;
            element->IdElem = id;
        };
        switch (item.Op) {
        case ItemOp::ElementAdded:
            rows_->elements.Append();
            // An element that already has an id keeps it; a new number is drawn only when there is
            // none.
            fill(element->IdElem > 0 ? element->IdElem : db::NextId("stomatologia_seq"));
            break;
        case ItemOp::ElementChanged:
            // An element without a row in this version is passed over without a message.
            if (rows_->elements.Locate("id_elem", element->IdElem)) {
                rows_->elements.Edit();
                fill(element->IdElem);
            }
            break;
        case ItemOp::ElementRemoved:
            if (rows_->elements.Locate("id_elem", element->IdElem))
                rows_->elements.Delete();
            break;
        default: break;
        }
        return;
    }

    // An item that describes no element has to describe a symbol; the pointer is used without a
    // test.
    TDiagSymbolDesc& described = *item.SymbolDesc();
    TDiag3BaseContainer& container = *described.Container;
    TDiag3SymbZebItem& symbol = described.Item;
    // Unlike the one for elements, this leaves the row unposted, so that the caller can still set
    // the entry time or other coordinates. The visit is the one now open, also for a symbol that
    // is being changed.
    const auto fill = [&] {
        rows_->symbols["id_diagramu"] = shownChart_;
        rows_->symbols["id_elem"] = container.IdElem;
        rows_->symbols["id_atrybut"] = symbol.Attr->IdAtrybut;
        rows_->symbols["x"] = symbol.X;
        rows_->symbols["y"] = symbol.Y;
        rows_->symbols["lp"] = symbol.Lp;
        rows_->symbols["krotnosc"] = symbol.Krotnosc;
        rows_->symbols["elem_spow"] = symbol.Pow.join(u';');
        rows_->symbols["elem_umsc"] = symbol.PlacementsText();
        rows_->symbols["umsc_od"] = container.UmscOd;
        rows_->symbols["umsc_do"] = container.UmscDo;
        rows_->symbols["id_opi"] = GetKeyValue(kVisit);
    };
    switch (item.Op) {
    case ItemOp::SymbolAdded: {
        // The generated rows come first because they can be refused. Rejected then tells the
        // chart, and no symbol row is written.
        if (!GenerateProcedures(container, symbol)) {
            symbol.Rejected = true;
            return;
        }
        const QDateTime now = Now();
        rows_->symbols.Append();
        rows_->symbols["id_skl"] = db::NextId("stomatologia_seq");
        fill();
        // Must follow fill, which has just written the symbol's own coordinates: a symbol of the
        // whole mouth is stored at -1, -1.
        if (symbol.Symbol().Rodzaj == TSymbRodzaj::WholeMouth) {
            rows_->symbols["x"] = -1;
            rows_->symbols["y"] = -1;
        }
        rows_->symbols["dt_wprow"] = now;
        rows_->symbols.Post();
        // A later change or removal finds the row by this id.
        symbol.IdSkl = rows_->symbols["id_skl"].AsInt();
        symbol.DtWprow = now;
        break;
    }
    case ItemOp::SymbolChanged:
        if (rows_->symbols.Locate("id_skl", symbol.IdSkl)) {
            rows_->symbols.Edit();
            fill();
            // The entry time stays as stored when the chart does not tell it.
            if (symbol.DtWprow.isValid())
                rows_->symbols["dt_wprow"] = symbol.DtWprow;
            rows_->symbols.Post();
        }
        // A previous multiplicity of -1 does not count as a change: going from 1 to 3 redoes the
        // generated rows, going from -1 to 3 does not.
        if (symbol.Krotnosc != symbol.PrevKrotnosc && symbol.PrevKrotnosc != -1)
            ChangeMultiplicity(container, symbol);
        break;
    case ItemOp::SymbolRemoved:
        // The commercial service is not deleted with the symbol here; DeletePerformedProcedure
        // removes it itself. The last argument is true while DeletePositionAction is at work,
        // because the user has already answered there.
        RemoveGeneratedProcedures(container, symbol, false, deletionConfirmed_);
        if (rows_->symbols.Locate("id_skl", symbol.IdSkl))
            rows_->symbols.Delete();
        break;
    default: break;
    }
}

// Creates what the symbol's attribute is settled by. True means that the symbol may stay, also
// when there was nothing to generate; false means that it was refused and the user has been told
// why.
bool TfStomatologia_DiagramZ::GenerateProcedures(const TDiag3BaseContainer& container, const TDiag3SymbZebItem& symbol)
{
    if (!autoGenerate)
        return true;
    const TDZSymAtrybut* attribute = symbol.Attr;
    // Either a service or a unit code is needed to generate rows; a medical procedure code on its
    // own starts nothing.
    if (!attribute || (attribute->IdUslugi <= 0 && attribute->KodJedn.isEmpty()))
        return true;
    const QString from = container.UmscOd;
    const TDZPowMsk& masks = gDiag3Config().masks;
    QStringList distinct;
    masks.ParsePowList(
        masks.ConvertPowList(from, TDZPowMsk::JoinCodes(symbol.Pow), TDZPowMsk::Settlement, TDZPowMsk::Internal),
        distinct);
    // Repeats are dropped after the conversion, so that a code reached from two surfaces is passed
    // on once.
    distinct.removeDuplicates();
    const QString settlementSurfaces = TDZPowMsk::JoinCodes(distinct);
    // Checked before the first row is written, so a locked attribute leaves nothing to undo. It
    // uses the real placement and the chart's own surface codes, not the converted ones.
    const LockCheck lock = CheckAllowed(gDiag3Blokady(), attribute->IdAtrybut, from, symbol.Pow);
    if (!lock.allowed) {
        // A locked surface of "X" is left out of the message, which then names the placement
        // alone.
        TMessageBox::Error("Atrybut " + attribute->KodAtrybut + " nie może być dodany w umiejscowieniu " + from +
                               (lock.lockedPow == "X" ? QString() : lock.lockedPow),
                           kCaption);
        return false;
    }
    try {
        // The surfaces go in twice: joined with semicolons for the performed row, and as
        // comma-separated converted codes for the position. The placement also goes in twice,
        // since a supernumerary tooth is settled as "ZD" but keeps its own number in the performed
        // row.
        RegisterPerformedProcedure(*attribute, symbol.Pow.join(u';'), SplitChars(settlementSurfaces),
                                   SettlementPlacement(container), container.UmscDo, from, symbol.Krotnosc, symbol.Lp);
    } catch (const PositionRefused& refused) {
        // A position that the contract does not allow: the symbol is refused, and nothing is written.
        TMessageBox::Error(refused.Message(), kCaption);
        return false;
    }
    return true;
}

// Writes the performed row and what hangs on it. A commercial visit gets a service and another
// visit gets a settlement position, never both; the medical procedure is written in either case
// when the attribute has its code.
void TfStomatologia_DiagramZ::RegisterPerformedProcedure(const TDZSymAtrybut& attribute, const QString& surfaces,
                                                         const QString& settlementSurfaces,
                                                         const QString& settlementPlacement, const QString& to,
                                                         const QString& from, int multiplicity, int lp)
{
    // Only a negative multiplicity is replaced by 1; zero is passed on as it is.
    if (multiplicity < 0)
        multiplicity = 1;
    rows_->performed.Append();
    try {
        rows_->performed["id_opi"] = GetKeyValue(kVisit);
        rows_->performed["id_atrybut"] = attribute.IdAtrybut;
        rows_->performed["kod_atrybut"] = attribute.KodAtrybut;
        rows_->performed["nazwa"] = attribute.Nazwa;
        rows_->performed["kod_jedn"] = attribute.KodJedn;
        rows_->performed["kod_proc"] = attribute.KodProc;
        rows_->performed["id_uslugi"] = attribute.IdUslugi;
        rows_->performed["lp"] = lp;
        rows_->performed["umiejscowienie"] = from;
        rows_->performed["umiejscowienie_do"] = to;
        rows_->performed["umiejscowienie_rozl"] = settlementPlacement;
        rows_->performed["pow"] = surfaces;
        if (commercial_ && attribute.IdUslugi > 0) {
            // A blank service does not stop the registration: the user has had a message, and the
            // performed row is stored without a service.
            const Variant service = CreateCommercialService(attribute.IdUslugi, multiplicity);
            rows_->performed["id_uslugi_wyk"] = service;
            // The row's key is the negated id of what was created for it, so service 512 gives
            // -512. DeletePerformedProcedure finds the row by this key.
            if (!service.IsBlank())
                rows_->performed["id_wykon"] = -service.AsInt();
        }
        if (!commercial_ && !attribute.KodJedn.isEmpty()) {
            // May throw PositionRefused while the performed row is still open; the handler below
            // cancels that row before the error goes on.
            const Variant position =
                CreateSettlementPosition(attribute.KodJedn, settlementPlacement, settlementSurfaces, multiplicity);
            rows_->performed["id_rozliczenia"] = position;
            if (!position.IsBlank())
                rows_->performed["id_wykon"] = -position.AsInt();
        }
        // The number is drawn before the post, so that the performed row already names the
        // procedure that is added after it.
        if (!attribute.KodProc.isEmpty())
            rows_->performed["id_proc_wyk_elecz"] = db::NextId("proc_seq");
        rows_->performed.Post();
    } catch (...) {
        rows_->performed.Cancel();
        throw;
    }
    // Comes after the performed row is posted, so a refused position leaves no medical procedure
    // behind. The dates are those of the visit.
    if (!attribute.KodProc.isEmpty()) {
        rows_->procedures.Append();
        rows_->procedures["id_proc"] = rows_->performed["id_proc_wyk_elecz"].Value();
        rows_->procedures["id_opi"] = GetKeyValue(kVisit);
        rows_->procedures["kod_proc"] = attribute.KodProc;
        rows_->procedures["klasyf_proc"] = TPF_SysAdmin_FunDod::GetProcedureClassification();
        rows_->procedures["krotnosc"] = multiplicity;
        rows_->procedures["dt_wykon"] = GetKeyValue(kStart);
        rows_->procedures["dt_zakoncz"] = GetKeyValue(kEnd);
        rows_->procedures.Post();
    }
}

// Builds a position from the visit's data and the performer's defaults, has it checked and returns
// its id. Whatever fails on the way, the appended row is cancelled and the error goes on to the
// caller.
Variant TfStomatologia_DiagramZ::CreateSettlementPosition(const QString& service, const QString& placement,
                                                          const QString& surfaces, int multiplicity)
{
    rows_->positions.Append();
    try {
        ps_rozliczenia row(rows_->positions);
        // These lists are handed to the row, and their first entries serve below when the
        // performer has no default of their own.
        QStringList contracts, distinguishers;
        row.ContractItems = &contracts;
        row.DistinguisherItems = &distinguishers;
        row.SetValue("id_rozliczenia", db::NextId("rozl_seq"));
        row.SetPatient(GetKeyValue(kPatient));
        bool isNumber = false;
        const int placementNumber = placement.toInt(&isNumber);
        // A placement number above 100 is sent as "00". So "18" stays "18" and "101" becomes "00",
        // while "ZD" is not a number, counts as 0 in the test and stays "ZD".
        row.Assign({{"id_opi", GetKeyValue(kVisit)},
                    {"idk_jos", GetKeyValue(kCell)},
                    {"kod_prod", defaultProduct_},
                    {"kod_jedn", service},
                    {"data_od", GetKeyValue(kStart).AsDateTime().date()},
                    {"data_do", GetKeyValue(kEnd)},
                    {"krotn_fakt", multiplicity},
                    {"umiejsc_uslug", (isNumber ? placementNumber : 0) <= 100 ? placement : QString("00")},
                    {"umiejsc_pow", surfaces},
                    {"czy_rat_zycie", "N"},
                    {"spec_rozl", "N"},
                    {"czy_eksport", 1}});
        // Without a performer the defaults are empty, and the choices below fall to the lists.
        const TParDomPers defaults = GetKeyValue(kPerformer).AsInt() > 0
                                         ? TPF_SysAdmin_FunDod::LoadUserStaffDefaults(GetKeyValue(kPerformer).AsInt())
                                         : TParDomPers{};
        // The performer's own contract goes before the first one listed; with neither, no number
        // is set here. The distinguisher is chosen in the same way.
        if (!defaults.UmowaNr.isEmpty())
            row.SetValue("umowa_nr", defaults.UmowaNr);
        else if (!contracts.isEmpty())
            row.SetValue("umowa_nr", contracts.first());
        if (!defaults.Wyroznik.isEmpty())
            row.SetValue("wyroznik", defaults.Wyroznik);
        else if (!distinguishers.isEmpty())
            row.SetValue("wyroznik", distinguishers.first());
        // Replaces the "N" assigned above when the performer has a setting of their own.
        if (!defaults.SposobRozl.isEmpty())
            row.SetValue("spec_rozl", defaults.SposobRozl);
        // The checks run last, on the complete row and before the post, so a refused position does
        // not get into the dataset.
        if (const QString reasons = row.Validate(); !reasons.isEmpty())
            throw PositionRefused(reasons);
        rows_->positions.Post();
        return rows_->positions["id_rozliczenia"].Value();
    } catch (...) {
        rows_->positions.Cancel();
        throw;
    }
}

// The day by which prices, contracts and packages are judged: the end of the visit, else its
// start, else today.
QDate TfStomatologia_DiagramZ::ServiceDate()
{
    if (!GetKeyValue(kEnd).IsBlank())
        return GetKeyValue(kEnd).AsDateTime().date();
    if (!GetKeyValue(kStart).IsBlank())
        return GetKeyValue(kStart).AsDateTime().date();
    return Today();
}

// Prices the service and adds it to the visit's services, returning the new row's id. Null means
// that no row was added.
Variant TfStomatologia_DiagramZ::CreateCommercialService(int service, int multiplicity)
{
    if (service <= 0)
        return Variant::Null();
    // No selector or no chosen package gives 0, and the service is then sought as kind "P" instead
    // of "K".
    const int package = cmbPakiet && !cmbPakiet->GetCode().isEmpty() ? cmbPakiet->GetCode().toInt() : 0;
    const std::optional<TWybranaUsluga> chosen =
        TWybranaUsluga::CreateForService(service, package > 0 ? "K" : "P", ServiceDate(), package);
    if (!chosen) {
        TMessageBox::Error("Usługa powiązana z symbolem nie istnieje lub nie ma określonej ceny.", kCaption);
        return Variant::Null();
    }
    // A closed package serves its beneficiaries only, so for another patient nothing is added.
    if (chosen->czy_zamknieta && !TPakietUmowy::IsBeneficiary(chosen->id_pakietu, GetKeyValue(kPatient).AsInt())) {
        TMessageBox::Error(QString("Pacjent nie jest beneficjentem pakietu umowy, z którego wybrano usługę \"%1\".")
                               .arg(chosen->nazwa),
                           kCaption);
        return Variant::Null();
    }
    const Decimal patientPrice = chosen->cena_jedn_pac;
    rows_->services.Append();
    rows_->services["id_wyk_uslugi"] = db::NextId("wyk_uslugi_seq");
    rows_->services["id_opi"] = GetKeyValue(kVisit);
    rows_->services["id_uslugi"] = chosen->id_uslugi;
    rows_->services["kod"] = chosen->kod;
    rows_->services["nazwa"] = chosen->nazwa;
    rows_->services["krotnosc"] = multiplicity;
    rows_->services["cena"] = chosen->cena;
    // Receipts, bills and corrections price the service by this.
    rows_->services["cena_jedn_pac"] = patientPrice;
    rows_->services["oplata_pac"] = patientPrice;
    rows_->services["rodzaj"] = chosen->rodzaj;
    rows_->services["stawka_ptu"] = chosen->stawka_ptu;
    // A price of 25.00 gives "N"; a price of 0.00 gives "X", since the patient has nothing to pay.
    const QString status = patientPrice > Decimal(0) ? "N" : "X";
    rows_->services["status_platnosci_pac"] = status;
    rows_->services["nazwa_statusu"] = Slu().GetItemName("QOLT&ST_PLATNOSCI_PAC", status);
    // Once this is true, DeleteServiceAction refuses to delete the row and ChangeMultiplicity
    // leaves its multiplicity alone.
    rows_->services["czy_platnosc"] = false;
    // A service of kind "P" gets no contract data. For the others an id of 0 is stored as null, so
    // that it does not look like a reference.
    if (chosen->rodzaj != "P") {
        rows_->services["id_pakietu"] = chosen->id_pakietu > 0 ? Variant(chosen->id_pakietu) : Variant::Null();
        rows_->services["id_umowy"] = chosen->id_umowy > 0 ? Variant(chosen->id_umowy) : Variant::Null();
        rows_->services["id_umowy_podst"] =
            chosen->id_umowy_podst > 0 ? Variant(chosen->id_umowy_podst) : Variant::Null();
        rows_->services["id_upak"] = chosen->id_upak > 0 ? Variant(chosen->id_upak) : Variant::Null();
        if (chosen->rodzaj == "K")
            rows_->services["oplata_kontr"] = chosen->oplata_kontr;
    }
    rows_->services.Post();
    return rows_->services["id_wyk_uslugi"].Value();
}

// Finds the performed row of a symbol and leaves the cursor on it, which the callers rely on. No
// symbol id is compared: attribute, placement from and to, and lp together identify the row.
bool TfStomatologia_DiagramZ::LocatePerformed(const TDiag3BaseContainer& container, const TDiag3SymbZebItem& symbol)
{
    const QString settlement = SettlementPlacement(container);
    // The settled placement tells a supernumerary tooth from an ordinary one with the same number:
    // both can have 18 as umiejscowienie, but only the supernumerary one is settled as "ZD".
    return rows_->performed.Locate([&](const DataRow& row) {
        return row["id_atrybut"].AsInt() == symbol.Attr->IdAtrybut &&
               row["umiejscowienie"].AsString() == container.UmscOd &&
               row["umiejscowienie_do"].AsString() == container.UmscDo && row["lp"].AsInt() == symbol.Lp &&
               (row["umiejscowienie_rozl"].AsString() == "ZD") == container.CzyDod &&
               (container.CzyDod || row["umiejscowienie_rozl"].AsString() == settlement);
    });
}

// Works on the current performed row, so the cursor must already be on it. That row holds the ids
// by which the others are found, and therefore goes last.
void TfStomatologia_DiagramZ::DeleteRowsOfPerformed(bool withService)
{
    if (!rows_->performed["id_rozliczenia"].IsBlank() &&
        rows_->positions.Locate("id_rozliczenia", rows_->performed["id_rozliczenia"].Value()))
        rows_->positions.Delete();
    if (withService && !rows_->performed["id_uslugi_wyk"].IsBlank() &&
        rows_->services.Locate("id_wyk_uslugi", rows_->performed["id_uslugi_wyk"].Value()))
        rows_->services.Delete();
    if (!rows_->performed["id_proc_wyk_elecz"].IsBlank() &&
        rows_->procedures.Locate("id_proc", rows_->performed["id_proc_wyk_elecz"].Value()))
        rows_->procedures.Delete();
    rows_->performed.Delete();
}

// True means that the rows are gone or that there were none; false means that the deletion of the
// position was not confirmed and nothing was touched. A position added but not yet stored goes
// without a question.
bool TfStomatologia_DiagramZ::RemoveGeneratedProcedures(const TDiag3BaseContainer& container,
                                                        const TDiag3SymbZebItem& symbol, bool withService, bool asked)
{
    if (!symbol.Attr || !LocatePerformed(container, symbol))
        return true;
    // A stored position goes only with the right to delete it and while the payer has not got it.
    if (!asked && !rows_->performed["id_rozliczenia"].IsBlank() &&
        rows_->positions.Locate("id_rozliczenia", rows_->performed["id_rozliczenia"].Value()) &&
        rows_->positions.CurrentRow().Status() != RowStatus::Inserted &&
        !TPF_RozlNfz_FunDod::ConfirmPositionDelete(rows_->positions["status_potw"].AsString()))
        return false;
    DeleteRowsOfPerformed(withService);
    return true;
}

// With a commercial service the multiplicity is changed in that row. Otherwise the generated rows
// are removed and made again, so that the position passes its checks with the new number.
void TfStomatologia_DiagramZ::ChangeMultiplicity(const TDiag3BaseContainer& container, const TDiag3SymbZebItem& symbol)
{
    if (!symbol.Attr || !LocatePerformed(container, symbol))
        return;
    // The commercial service takes the new multiplicity; a second one would charge the patient twice.
    if (!rows_->performed["id_uslugi_wyk"].IsBlank() &&
        rows_->services.Locate("id_wyk_uslugi", rows_->performed["id_uslugi_wyk"].Value())) {
        // A service already paid for or billed keeps its multiplicity; the user is told, and the
        // symbol on the chart is not changed back here.
        if (rows_->services["czy_platnosc"].AsBool()) {
            TMessageBox::Warning("Usługa została już rozliczona, jej krotność nie zostanie zmieniona.", kCaption);
        } else {
            rows_->services.Edit();
            // Zero and negative values are stored as 1.
            rows_->services["krotnosc"] = std::max(symbol.Krotnosc, 1);
            rows_->services.Post();
        }
        return;
    }
    // When the old position may not be deleted, the old rows stay and no second set is made beside
    // them.
    if (!RemoveGeneratedProcedures(container, symbol, false, false))
        return;
    GenerateProcedures(container, symbol);
}

// Deletes a performed procedure starting from its row: finds the symbol it came from, removes that
// from the chart, then clears the rows that are left. The result tells whether a symbol was found;
// the rows are deleted in both cases.
bool TfStomatologia_DiagramZ::DeletePerformedProcedure(const Variant& id)
{
    if (!rows_->performed.Locate("id_wykon", id))
        return false;
    // Entering edit mode may move the cursor, so the row is found again by bookmark, or failing
    // that by its key.
    const Bookmark performed = rows_->performed.GetBookmark();
    EnsureEditing();
    if (!rows_->performed.GotoBookmark(performed) && !rows_->performed.Locate("id_wykon", id))
        return false;
    // Everything needed later is copied now, because removing the symbol can delete this row as
    // well.
    const QString from = rows_->performed["umiejscowienie"].AsString();
    const QString to = rows_->performed["umiejscowienie_do"].AsString();
    const int attribute = rows_->performed["id_atrybut"].AsInt();
    const int lp = rows_->performed["lp"].AsInt();
    const bool supernumerary = rows_->performed["umiejscowienie_rozl"].AsString() == "ZD";
    const Variant service = rows_->performed["id_uslugi_wyk"].Value();
    const Variant position = rows_->performed["id_rozliczenia"].Value();
    const Variant procedure = rows_->performed["id_proc_wyk_elecz"].Value();
    bool found = false;
    for (const std::unique_ptr<TDiag3BaseContainer>& container : DiagMain->Containers) {
        // The same tests as in LocatePerformed, turned round: here the row is known and its
        // container is sought.
        if (container->UmscOd != from || container->UmscDo != to || container->CzyDod != supernumerary)
            continue;
        for (const std::unique_ptr<TDiag3SymbZebItem>& symbol : container->Symbole)
            if (symbol->Attr && symbol->Attr->IdAtrybut == attribute && symbol->Lp == lp) {
                TDiag3BaseContainer& holder = *container;
                holder.RemoveSymbol(*symbol, true);
                // A container of these two kinds goes together with the symbol, whereas a tooth
                // stays on the chart without it.
                if (holder.Rodzaj == TKontenerType::MultiTooth || holder.Rodzaj == TKontenerType::Free)
                    DiagMain->RemoveElement(holder);
                found = true;
                // Both loops must end here: the removals have changed the lists that they walk
                // through.
                break;
            }
        if (found)
            break;
    }
    // The symbol's own removal has taken some of the rows; the rest go too, the service included, each when still
    // there.
    if (!service.IsBlank() && rows_->services.Locate("id_wyk_uslugi", service))
        rows_->services.Delete();
    if (!position.IsBlank() && rows_->positions.Locate("id_rozliczenia", position))
        rows_->positions.Delete();
    if (!procedure.IsBlank() && rows_->procedures.Locate("id_proc", procedure))
        rows_->procedures.Delete();
    if (rows_->performed.Locate("id_wykon", id))
        rows_->performed.Delete();
    return found;
}

// Tells whether the symbol may stand at the placement, and warns the user when it may not. A
// filling also needs at least one surface.
bool TfStomatologia_DiagramZ::CheckServicePlacement(const TDZSymbolItem& symbol, const QString& placement,
                                                    const QStringList& surfaces)
{
    if (IsFillingSymbol(symbol) && surfaces.isEmpty()) {
        TRNFun::ShowWarningBox(TRNFun::WarningKind::YesNo,
                               "Wprowadzany symbol (" + symbol.Kod +
                                   ") jest wypełnieniem, a nie zdefiniowano powierzchni.\r\n"
                                   "Symbol nie zostanie dodany do diagramu");
        return false;
    }
    const std::optional<TRodzajUmiejsc> kind = GetPlacementKind(placement);
    const bool toothKind =
        symbol.Rodzaj == TSymbRodzaj::Tooth || symbol.Rodzaj == TSymbRodzaj::Surface || IsFillingSymbol(symbol);
    // There are two separate grounds for refusal. The definition's kind is compared only when both
    // kinds are known; a symbol for a tooth or a surface needs a tooth, so for it an unrecognised
    // placement is wrong too.
    const bool wrong = (symbol.Definicja && kind && symbol.Definicja->RodzajUmsc != *kind) ||
                       (toothKind && kind != TRodzajUmiejsc::Tooth);
    if (wrong) {
        TRNFun::ShowWarningBox(TRNFun::WarningKind::YesNo, "Wybrano nieprawidłowe umiejscowienie: " + placement +
                                                               " dla symbolu: " + symbol.Kod + "!\r\n" +
                                                               "Symbol nie zostanie dodany do diagramu");
        return false;
    }
    return true;
}

// Registers a service by placing its symbol: a container is found or made, the symbol is added to
// it, and the chart's notice to DiagMainNewItem creates the rows. That way the chart and the lists
// of services stay in step.
void TfStomatologia_DiagramZ::AddServiceSymbol(int attributeId, const QString& service, const QString& surfaces,
                                               const QString& placement)
{
    // An empty placement passes this test, as a symbol of the whole mouth needs none; for the
    // other kinds CheckServicePlacement follows.
    if (!placement.isEmpty() && !GetPlacementKind(placement)) {
        TRNFun::ShowWarningBox(TRNFun::WarningKind::YesNo,
                               "Wybrano nieprawidłowe umiejscowienie: " + placement + "!\r\n" + "Usługa " + service +
                                   " nie zostanie zarejestrowana w umiejscowieniu " + placement + " !");
        return;
    }
    TDZSymAtrybut* attribute = gDiag3Config().FindAttributeById(attributeId);
    if (!attribute)
        return;
    const TDZSymbolItem& symbol = *attribute->Symbol;
    QStringList parsed;
    gDiag3Config().masks.ParsePowList(surfaces, parsed);
    // What the user adds here is settled whether or not the chart generates the rows by itself.
    const bool generating = autoGenerate;
    autoGenerate = true;
    // Puts the setting back on each way out, the early returns and exceptions included.
    const Finally restore([&] { autoGenerate = generating; });
    TDiag3BaseContainer* container = nullptr;
    bool madeForIt = false;
    switch (symbol.Rodzaj) {
    case TSymbRodzaj::Free:
        if (!CheckServicePlacement(symbol, placement, parsed))
            return;
        // A free symbol gets a container of its own, even when another one stands at the same
        // placement.
        container = &DiagMain->AddElement(
            {.from = placement, .to = placement, .kind = TKontenerType::Free, .crown = symbol.Definicja});
        madeForIt = true;
        break;
    case TSymbRodzaj::WholeMouth:
        // The mouth has one shared container, so an existing one is used before a new one is made
        // at "00".
        for (const std::unique_ptr<TDiag3BaseContainer>& element : DiagMain->Containers)
            if (element->Rodzaj == TKontenerType::WholeMouth) {
                container = element.get();
                break;
            }
        if (!container)
            container = &DiagMain->AddElement(
                {.from = "00", .to = "00", .kind = TKontenerType::WholeMouth, .crown = symbol.Definicja});
        break;
    case TSymbRodzaj::MultiTooth:
        if (!CheckServicePlacement(symbol, placement, parsed))
            return;
        // A symbol for several teeth gets its own container only when the placement is not a
        // single tooth; on a single tooth it is treated like a tooth symbol below.
        if (GetPlacementKind(placement) != TRodzajUmiejsc::Tooth) {
            container = &DiagMain->AddElement(
                {.from = placement, .to = placement, .kind = TKontenerType::MultiTooth, .crown = symbol.Definicja});
            madeForIt = true;
            break;
        }
        [[fallthrough]];
    default:
        if (!CheckServicePlacement(symbol, placement, parsed))
            return;
        container = DiagMain->FindElement(placement, placement, false, TKontenerType::Tooth);
        if (!container) {
            // A missing tooth is added first and its row written through the notice, so that the
            // symbol has an element id to refer to. The second search then fetches the container
            // just made.
            DiagMain->AddTooth(placement, false, false);
            DiagMain->NotifyElements(true);
            container = DiagMain->FindElement(placement, placement, false, TKontenerType::Tooth);
        }
        break;
    }
    if (!container)
        return;
    // When the symbol is refused, a container made just for it would stay on the chart empty, so
    // it is removed again.
    if (!container->AddSymbol(*attribute, {.surfaces = parsed}) && madeForIt)
        DiagMain->RemoveElement(*container);
}

bool TfStomatologia_DiagramZ::RequireEditableChart()
{
    if (IsChartEditable())
        return true;
    TMessageBox::Warning("Aktualnie wybrany diagram nie jest dostępny do edycji.\r\nAby edytować listę usług należy "
                         "wybrać na pierwszej zakładce aktualny diagram !",
                         kCaption);
    return false;
}

// Deletes the selected service. One that came from a symbol is deleted through its performed row,
// so that the symbol leaves the chart with it; one without a performed row is simply deleted from
// the list.
void TfStomatologia_DiagramZ::DeleteServiceAction()
{
    if (!RequireEditableChart() || rows_->services.IsEmpty())
        return;
    // What a receipt or a bill holds is not changed here.
    if (rows_->services["czy_platnosc"].AsBool()) {
        TMessageBox::Warning("Usługa ma już płatność lub rachunek i nie może zostać usunięta.", kCaption);
        return;
    }
    // Read before the deletion starts, since the cursor may move while the chart changes.
    const Variant service = rows_->services["id_wyk_uslugi"].Value();
    if (rows_->performed.Locate("id_uslugi_wyk", service))
        DeletePerformedProcedure(rows_->performed["id_wykon"].Value());
    else if (rows_->services.Locate("id_wyk_uslugi", service)) {
        EnsureEditing();
        rows_->services.Delete();
    }
}

// The position is deleted by way of the symbol that created it, after the user has confirmed.
void TfStomatologia_DiagramZ::DeletePositionAction()
{
    if (!RequireEditableChart() || rows_->positions.IsEmpty())
        return;
    if (!TPF_RozlNfz_FunDod::ConfirmPositionDelete(rows_->positions["status_potw"].AsString()))
        return;
    if (rows_->performed.Locate("id_rozliczenia", rows_->positions["id_rozliczenia"].Value())) {
        // The question has been asked; the symbol's removal does not ask it again.
        const Variant performed = rows_->performed["id_wykon"].Value();
        deletionConfirmed_ = true;
        // Resets the flag even when the deletion throws; left set, it would let later removals
        // skip the question.
        const Finally asked([this] { deletionConfirmed_ = false; });
        DeletePerformedProcedure(performed);
    }
}

// Commercial selectors.

void TfStomatologia_DiagramZ::FillContractors()
{
    // The empty first entry stands for no contractor, and FillContracts then lists the contracts
    // of all of them.
    ListItems items{{"", ""}};
    for (const db::Row& row : db::Rows(R"sql(SELECT id_kontr, nazwa FROM kom_kontrahenci ORDER BY nazwa)sql"))
        items.push_back({row["nazwa"].AsString(), row["id_kontr"].AsString()});
    // Raised while code rather than the user changes the selector; the other selectors are filled
    // in the same way.
    fillingSelectors_ = true;
    cmbKontrahent->SetItems(items);
    fillingSelectors_ = false;
}

// Rebuilds the contracts for the chosen contractor and the service date, and tries to keep what
// was selected. The choice is remembered by the base contract's id, so it survives when another
// annex of that contract applies.
void TfStomatologia_DiagramZ::FillContracts()
{
    int keptBase = 0;
    const int chosen = cmbUmowa->ItemIndex();
    // Entry 0 is the empty one, so entry n of the selector is contracts_[n - 1].
    if (chosen > 0 && chosen <= int(contracts_.size()))
        keptBase = contracts_[chosen - 1].id_umowy_podst;
    const int keptPackage = cmbPakiet->GetCode().toInt();
    const QDate day = ServiceDate();
    contracts_.clear();
    // Takes the annex with the highest number that has begun by the service date, provided that
    // the contract still runs then. data_konc is the last valid day, while data_rozw is already
    // outside: with data_rozw on 10 May the last day is 9 May.
    for (const db::Row& row : db::Rows(R"sql(
            SELECT u.id_kontr, u.id_umowy, u.id_umowy_podst, u.nr_umowy, p.id_pakietu, d.id_upak, p.nazwa
              FROM kom_umowy u
              JOIN kom_umowy b ON b.id_umowy = u.id_umowy_podst
              JOIN kom_pakiet_umowy_dane d ON d.id_umowy = u.id_umowy
              JOIN kom_umowa_pakiety p ON p.id_pakietu = d.id_pakietu
             WHERE (CAST(nullif(:0, '') AS integer) IS NULL OR u.id_kontr = CAST(nullif(:0, '') AS integer))
               AND u.status = 'P' AND u.data_pocz <= CAST(:1 AS date)
               AND (least(u.data_rozw - 1, b.data_rozw - 1, u.data_konc) IS NULL
                    OR least(u.data_rozw - 1, b.data_rozw - 1, u.data_konc) >= CAST(:1 AS date))
               AND u.nr_aneksu = (SELECT max(a.nr_aneksu) FROM kom_umowy a
                                   WHERE a.id_umowy_podst = u.id_umowy_podst AND a.status = 'P' AND a.data_pocz <= CAST(:1 AS date))
             ORDER BY u.nr_umowy, upper(p.nazwa))sql",
                                       cmbKontrahent->GetCode(), day)) {
        // The query returns one row for each package, and neighbouring rows with the same contract
        // id are gathered into one contract. This depends on the order of the query.
        if (contracts_.empty() || contracts_.back().id_umowy != row["id_umowy"].AsInt())
            contracts_.push_back({.id_kontr = row["id_kontr"].AsInt(),
                                  .id_umowy = row["id_umowy"].AsInt(),
                                  .id_umowy_podst = row["id_umowy_podst"].AsInt(),
                                  .nr_umowy = row["nr_umowy"].AsString()});
        contracts_.back().packages.push_back(
            {row["id_pakietu"].AsInt(), row["id_upak"].AsInt(), row["nazwa"].AsString()});
    }
    ListItems items{{"", ""}};
    int select = 0;
    for (std::size_t i = 0; i < contracts_.size(); ++i) {
        items.push_back({contracts_[i].nr_umowy, QString::number(contracts_[i].id_umowy)});
        // When the base contract is no longer offered, select stays 0, the empty entry.
        if (keptBase != 0 && contracts_[i].id_umowy_podst == keptBase)
            select = int(i) + 1;
    }
    fillingSelectors_ = true;
    cmbUmowa->SetItems(items);
    cmbUmowa->SetItemIndex(select);
    fillingSelectors_ = false;
    FillPackages(keptPackage);
}

// The contractor follows the contract, for a contract can be picked while no contractor is set.
// The former package is not kept.
void TfStomatologia_DiagramZ::ContractChosen()
{
    const int chosen = cmbUmowa->ItemIndex();
    if (chosen > 0 && chosen <= int(contracts_.size())) {
        fillingSelectors_ = true;
        cmbKontrahent->SetCode(QString::number(contracts_[chosen - 1].id_kontr));
        fillingSelectors_ = false;
    }
    FillPackages(0);
}

// Fills the packages of the chosen contract and selects one: the patient's own as a beneficiary,
// else the one to keep, else the first. Without a contract the list is empty and the index is -1.
// There is no empty entry here, so the index is also the position in packages.
void TfStomatologia_DiagramZ::FillPackages(int keep)
{
    const int chosen = cmbUmowa->ItemIndex();
    ListItems items;
    int select = -1;
    if (chosen > 0 && chosen <= int(contracts_.size())) {
        const Contract& contract = contracts_[chosen - 1];
        for (std::size_t i = 0; i < contract.packages.size(); ++i) {
            items.push_back({contract.packages[i].nazwa, QString::number(contract.packages[i].id_pakietu)});
            if (keep > 0 && contract.packages[i].id_pakietu == keep)
                select = int(i);
        }
        // The beneficiary is looked up only when there is something to choose between and a
        // patient is known. Running after the search for the kept package, it overrides that one.
        if (contract.packages.size() > 1 && GetKeyValue(kPatient).AsInt() != 0)
            if (const int data = TUmowa::GetBeneficiaryPackageData(contract.id_umowy, GetKeyValue(kPatient).AsInt()))
                for (std::size_t i = 0; i < contract.packages.size(); ++i)
                    if (contract.packages[i].id_upak == data)
                        select = int(i);
    }
    if (select < 0 && !items.empty())
        select = 0;
    fillingSelectors_ = true;
    cmbPakiet->SetItems(items);
    cmbPakiet->SetItemIndex(select);
    fillingSelectors_ = false;
    // Called directly, so that the palette is filtered again also when the list has become empty.
    PackageChosen();
}

void TfStomatologia_DiagramZ::PackageChosen()
{
    FilterPalette();
}

// Gives the ids of the services that the chosen package covers, or an empty list when no contract
// or package is chosen.
std::vector<int> TfStomatologia_DiagramZ::GetPackageServices()
{
    const int chosen = cmbUmowa->ItemIndex();
    const int index = cmbPakiet->ItemIndex();
    if (chosen <= 0 || chosen > int(contracts_.size()) || index < 0 ||
        index >= int(contracts_[chosen - 1].packages.size()))
        return {};
    const int packageData = contracts_[chosen - 1].packages[index].id_upak;
    // The package's own services are taken as they are. Additional ones must be current, stand in
    // a price list valid on the service date and cost more than 0 after the discount. An amount
    // goes before a percentage: from 200, rabat_zl of 50 leaves 150; without it, rabat_pr of 10
    // leaves 180, and one of 100 leaves 0, which drops the service.
    return db::Column<int>(R"sql(
        SELECT DISTINCT id_uslugi FROM kom_pakiet_umowy_uslugi WHERE id_upak = :0
        UNION
        SELECT d.id_uslugi FROM kom_pakiet_umowy_uslugi_dod d
          JOIN kom_uslugi s ON s.id_uslugi = d.id_uslugi AND s.czy_aktualna
          JOIN kom_cennik_pozycje c ON c.id_uslugi = d.id_uslugi
          JOIN kom_cenniki k ON k.id_cennika = c.id_cennika AND k.data_od <= CAST(:1 AS date)
                                    AND (k.data_do IS NULL OR k.data_do >= CAST(:1 AS date))
         WHERE d.id_upak = :0
           AND coalesce(c.cena - d.rabat_zl, round(c.cena * (1 - coalesce(d.rabat_pr, 0) / 100.0), 2)) > 0)sql",
                           packageData, ServiceDate());
}
