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

enum Keys { kPatient, kVisit, kCell, kAge, kStart, kEnd, kPerformer, kCommercial };

/// "ZD" is settled for a supernumerary tooth, whatever its number.
QString SettlementPlacement(const TDiag3BaseContainer& container)
{
    return container.CzyDod ? QString("ZD") : container.UmscOd;
}

QString SplitChars(const QString& text)
{
    QStringList characters;
    for (const QChar character : text)
        characters << QString(character);
    return characters.join(u',');
}

} // namespace

void TfStomatologia_DiagramZ::DiagMainNewItem(TDiag3Item& item)
{
    if (TDiagKontenerDesc* element = item.KontenerDesc()) {
        TDiag3BaseContainer& container = *element->Container;
        const auto fill = [&](int id) {
            dsetDiagElemMain["id_elem"] = id;
            dsetDiagElemMain["id_diagramu"] = shownChart_;
            dsetDiagElemMain["rodzaj"] = KontenerTypeToStr(element->Rodzaj);
            dsetDiagElemMain["czy_mleczny"] = element->CzyMleczny ? 1 : 0;
            dsetDiagElemMain["umsc_od"] = element->UmscOd;
            dsetDiagElemMain["umsc_do"] = element->UmscDo;
            dsetDiagElemMain["czy_dod"] = element->CzyDod ? 1 : 0;
            dsetDiagElemMain["lp"] = element->Lp;
            dsetDiagElemMain["def_zab_id"] = element->DefZabId >= 1 ? Variant(element->DefZabId) : Variant::Null();
            dsetDiagElemMain["def_korzen_id"] =
                element->DefKorzenId >= 1 ? Variant(element->DefKorzenId) : Variant::Null();
            dsetDiagElemMain["x"] = element->X;
            dsetDiagElemMain["y"] = element->Y;
            dsetDiagElemMain["brakkorony"] = element->BrakKorony ? 1 : 0;
            dsetDiagElemMain["brakkorzenia"] = element->BrakKorzenia ? 1 : 0;
            dsetDiagElemMain.Post();
            container.IdElem = id;
            element->IdElem = id;
        };
        switch (item.Op) {
        case ItemOp::ElementAdded:
            dsetDiagElemMain.Append();
            fill(element->IdElem > 0 ? element->IdElem : db::NextId("stomatologia_seq"));
            break;
        case ItemOp::ElementChanged:
            if (dsetDiagElemMain.Locate("id_elem", element->IdElem)) {
                dsetDiagElemMain.Edit();
                fill(element->IdElem);
            }
            break;
        case ItemOp::ElementRemoved:
            if (dsetDiagElemMain.Locate("id_elem", element->IdElem))
                dsetDiagElemMain.Delete();
            break;
        default:
            break;
        }
        return;
    }

    TDiagSymbolDesc& described = *item.SymbolDesc();
    TDiag3BaseContainer& container = *described.Container;
    TDiag3SymbZebItem& symbol = described.Item;
    const auto fill = [&] {
        dsetDiagElemSklMain["id_diagramu"] = shownChart_;
        dsetDiagElemSklMain["id_elem"] = container.IdElem;
        dsetDiagElemSklMain["id_atrybut"] = symbol.Attr->IdAtrybut;
        dsetDiagElemSklMain["x"] = symbol.X;
        dsetDiagElemSklMain["y"] = symbol.Y;
        dsetDiagElemSklMain["lp"] = symbol.Lp;
        dsetDiagElemSklMain["krotnosc"] = symbol.Krotnosc;
        dsetDiagElemSklMain["elem_spow"] = symbol.Pow.join(u';');
        dsetDiagElemSklMain["elem_umsc"] = symbol.PlacementsText();
        dsetDiagElemSklMain["umsc_od"] = container.UmscOd;
        dsetDiagElemSklMain["umsc_do"] = container.UmscDo;
        dsetDiagElemSklMain["id_opi"] = GetKeyValue(kVisit);
    };
    switch (item.Op) {
    case ItemOp::SymbolAdded: {
        if (!GenerateProcedures(container, symbol)) {
            symbol.Rejected = true;
            return;
        }
        const QDateTime now = Now();
        dsetDiagElemSklMain.Append();
        dsetDiagElemSklMain["id_skl"] = db::NextId("stomatologia_seq");
        fill();
        if (symbol.Symbol().Rodzaj == TSymbRodzaj::WholeMouth) {
            dsetDiagElemSklMain["x"] = -1;
            dsetDiagElemSklMain["y"] = -1;
        }
        dsetDiagElemSklMain["dt_wprow"] = now;
        dsetDiagElemSklMain.Post();
        symbol.IdSkl = dsetDiagElemSklMain["id_skl"].AsInt();
        symbol.DtWprow = now;
        break;
    }
    case ItemOp::SymbolChanged:
        if (dsetDiagElemSklMain.Locate("id_skl", symbol.IdSkl)) {
            dsetDiagElemSklMain.Edit();
            fill();
            dsetDiagElemSklMain["dt_wprow"] = symbol.DtWprow.isValid() ? Variant(symbol.DtWprow) : Variant::Null();
            dsetDiagElemSklMain.Post();
        }
        if (symbol.Krotnosc != symbol.PrevKrotnosc && symbol.PrevKrotnosc != -1)
            ChangeMultiplicity(container, symbol);
        break;
    case ItemOp::SymbolRemoved:
        RemoveGeneratedProcedures(container, symbol, false, deletionConfirmed_);
        if (dsetDiagElemSklMain.Locate("id_skl", symbol.IdSkl))
            dsetDiagElemSklMain.Delete();
        break;
    default:
        break;
    }
}

bool TfStomatologia_DiagramZ::GenerateProcedures(const TDiag3BaseContainer& container, const TDiag3SymbZebItem& symbol)
{
    if (!autoGenerate)
        return true;
    const TDZSymAtrybut* attribute = symbol.Attr;
    if (!attribute || (attribute->IdUslugi <= 0 && attribute->KodJedn.isEmpty()))
        return true;
    const QString from = container.UmscOd;
    const TDZPowMsk& masks = gDiag3Config().masks;
    QStringList distinct;
    masks.ParsePowList(masks.ConvertPowList(from, TDZPowMsk::JoinCodes(symbol.Pow), TDZPowMsk::Settlement,
                                            TDZPowMsk::Internal),
                       distinct);
    distinct.removeDuplicates();
    const QString settlementSurfaces = TDZPowMsk::JoinCodes(distinct);
    const LockCheck lock = CheckAllowed(gDiag3Blokady(), attribute->IdAtrybut, from, symbol.Pow);
    if (!lock.allowed) {
        TMessageBox::Error("Atrybut " + attribute->KodAtrybut + " nie może być dodany w umiejscowieniu " + from +
                               (lock.lockedPow == "X" ? QString() : lock.lockedPow),
                           kCaption);
        return false;
    }
    try {
        RegisterPerformedProcedure(*attribute, symbol.Pow.join(u';'), SplitChars(settlementSurfaces),
                                   SettlementPlacement(container), container.UmscDo, from, symbol.Krotnosc, symbol.Lp);
    } catch (const Error& error) {
        // A position that the contract does not allow: the symbol is refused, and nothing is written.
        if (error.Message() != kPositionRefused)
            throw;
        TMessageBox::Error(kPositionRefused, kCaption);
        return false;
    }
    return true;
}

void TfStomatologia_DiagramZ::RegisterPerformedProcedure(const TDZSymAtrybut& attribute, const QString& surfaces,
                                                         const QString& settlementSurfaces,
                                                         const QString& settlementPlacement, const QString& to,
                                                         const QString& from, int multiplicity, int lp)
{
    if (multiplicity < 0)
        multiplicity = 1;
    dsetUslugiMain.Append();
    try {
        dsetUslugiMain["id_opi"] = GetKeyValue(kVisit);
        dsetUslugiMain["id_atrybut"] = attribute.IdAtrybut;
        dsetUslugiMain["kod_atrybut"] = attribute.KodAtrybut;
        dsetUslugiMain["nazwa"] = attribute.Nazwa;
        dsetUslugiMain["kod_jedn"] = attribute.KodJedn;
        dsetUslugiMain["kod_proc"] = attribute.KodProc;
        dsetUslugiMain["id_uslugi"] = attribute.IdUslugi;
        dsetUslugiMain["lp"] = lp;
        dsetUslugiMain["umiejscowienie"] = from;
        dsetUslugiMain["umiejscowienie_do"] = to;
        dsetUslugiMain["umiejscowienie_rozl"] = settlementPlacement;
        dsetUslugiMain["pow"] = surfaces;
        if (commercial_ && attribute.IdUslugi > 0) {
            const Variant service = CreateCommercialService(attribute.IdUslugi, multiplicity);
            dsetUslugiMain["id_uslugi_wyk"] = service;
            if (!service.IsBlank())
                dsetUslugiMain["id_wykon"] = -service.AsInt();
        }
        if (!commercial_ && !attribute.KodJedn.isEmpty()) {
            const Variant position =
                CreateSettlementPosition(attribute.KodJedn, settlementPlacement, settlementSurfaces, multiplicity);
            dsetUslugiMain["id_rozliczenia"] = position;
            if (!position.IsBlank())
                dsetUslugiMain["id_wykon"] = -position.AsInt();
        }
        if (!attribute.KodProc.isEmpty())
            dsetUslugiMain["id_proc_wyk_elecz"] = db::NextId("proc_seq");
        dsetUslugiMain.Post();
    } catch (...) {
        dsetUslugiMain.Cancel();
        throw;
    }
    if (!attribute.KodProc.isEmpty()) {
        dsetPROCMain.Append();
        dsetPROCMain["id_proc"] = dsetUslugiMain["id_proc_wyk_elecz"].Value();
        dsetPROCMain["id_opi"] = GetKeyValue(kVisit);
        dsetPROCMain["kod_proc"] = attribute.KodProc;
        dsetPROCMain["klasyf_proc"] = TPF_SysAdmin_FunDod::GetProcedureClassification();
        dsetPROCMain["krotnosc"] = multiplicity;
        dsetPROCMain["dt_wykon"] = GetKeyValue(kStart);
        dsetPROCMain["dt_zakoncz"] = GetKeyValue(kEnd);
        dsetPROCMain.Post();
    }
}

Variant TfStomatologia_DiagramZ::CreateSettlementPosition(const QString& service, const QString& placement,
                                                          const QString& surfaces, int multiplicity)
{
    dsetDaneRozlMain.Append();
    try {
        ps_rozliczenia row(dsetDaneRozlMain);
        QStringList contracts, distinguishers;
        row.ContractItems = &contracts;
        row.DistinguisherItems = &distinguishers;
        row.SetValue("id_rozliczenia", db::NextId("rozl_seq"));
        row.SetPatient(GetKeyValue(kPatient));
        bool isNumber = false;
        const int placementNumber = placement.toInt(&isNumber);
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
        const TParDomPers defaults = GetKeyValue(kPerformer).AsInt() > 0
                                         ? TPF_SysAdmin_FunDod::LoadUserStaffDefaults(GetKeyValue(kPerformer).AsInt())
                                         : TParDomPers{};
        if (!defaults.UmowaNr.isEmpty())
            row.SetValue("umowa_nr", defaults.UmowaNr);
        else if (!contracts.isEmpty())
            row.SetValue("umowa_nr", contracts.first());
        if (!defaults.Wyroznik.isEmpty())
            row.SetValue("wyroznik", defaults.Wyroznik);
        else if (!distinguishers.isEmpty())
            row.SetValue("wyroznik", distinguishers.first());
        if (!defaults.SposobRozl.isEmpty())
            row.SetValue("spec_rozl", defaults.SposobRozl);
        if (!row.Validate().isEmpty())
            throw Error(kPositionRefused);
        dsetDaneRozlMain.Post();
        return dsetDaneRozlMain["id_rozliczenia"].Value();
    } catch (...) {
        dsetDaneRozlMain.Cancel();
        throw;
    }
}

QDate TfStomatologia_DiagramZ::ServiceDate()
{
    if (!GetKeyValue(kEnd).IsBlank())
        return GetKeyValue(kEnd).AsDateTime().date();
    if (!GetKeyValue(kStart).IsBlank())
        return GetKeyValue(kStart).AsDateTime().date();
    return Today();
}

Variant TfStomatologia_DiagramZ::CreateCommercialService(int service, int multiplicity)
{
    if (service <= 0)
        return Variant::Null();
    const int package = cmbPakiet && !cmbPakiet->GetCode().isEmpty() ? cmbPakiet->GetCode().toInt() : 0;
    const std::optional<TWybranaUsluga> chosen =
        TWybranaUsluga::CreateForService(service, package > 0 ? "K" : "P", ServiceDate(), package);
    if (!chosen) {
        TMessageBox::Error("Usługa powiązana z symbolem nie istnieje lub nie ma określonej ceny.", kCaption);
        return Variant::Null();
    }
    if (chosen->czy_zamknieta && !TPakietUmowy::IsBeneficiary(chosen->id_pakietu, GetKeyValue(kPatient).AsInt())) {
        TMessageBox::Error(
            QString("Pacjent nie jest beneficjentem pakietu umowy, z którego wybrano usługę \"%1\".").arg(chosen->nazwa),
            kCaption);
        return Variant::Null();
    }
    const Decimal patientPrice = chosen->cena_jedn_pac;
    dsetUslugiKomerMain.Append();
    dsetUslugiKomerMain["id_wyk_uslugi"] = db::NextId("wyk_uslugi_seq");
    dsetUslugiKomerMain["id_opi"] = GetKeyValue(kVisit);
    dsetUslugiKomerMain["id_uslugi"] = chosen->id_uslugi;
    dsetUslugiKomerMain["kod"] = chosen->kod;
    dsetUslugiKomerMain["nazwa"] = chosen->nazwa;
    dsetUslugiKomerMain["krotnosc"] = multiplicity;
    dsetUslugiKomerMain["cena"] = chosen->cena;
    // Receipts, bills and corrections price the service by this.
    dsetUslugiKomerMain["cena_jedn_pac"] = patientPrice;
    dsetUslugiKomerMain["oplata_pac"] = patientPrice;
    dsetUslugiKomerMain["rodzaj"] = chosen->rodzaj;
    dsetUslugiKomerMain["stawka_ptu"] = chosen->stawka_ptu;
    const QString status = patientPrice > Decimal(0) ? "N" : "X";
    dsetUslugiKomerMain["status_platnosci_pac"] = status;
    dsetUslugiKomerMain["nazwa_statusu"] = Slu().GetItemName("QOLT&ST_PLATNOSCI_PAC", status);
    dsetUslugiKomerMain["czy_platnosc"] = false;
    if (chosen->rodzaj != "P") {
        dsetUslugiKomerMain["id_pakietu"] = chosen->id_pakietu > 0 ? Variant(chosen->id_pakietu) : Variant::Null();
        dsetUslugiKomerMain["id_umowy"] = chosen->id_umowy > 0 ? Variant(chosen->id_umowy) : Variant::Null();
        dsetUslugiKomerMain["id_umowy_podst"] =
            chosen->id_umowy_podst > 0 ? Variant(chosen->id_umowy_podst) : Variant::Null();
        dsetUslugiKomerMain["id_upak"] = chosen->id_upak > 0 ? Variant(chosen->id_upak) : Variant::Null();
        if (chosen->rodzaj == "K")
            dsetUslugiKomerMain["oplata_kontr"] = chosen->oplata_kontr;
    }
    dsetUslugiKomerMain.Post();
    return dsetUslugiKomerMain["id_wyk_uslugi"].Value();
}

bool TfStomatologia_DiagramZ::LocatePerformed(const TDiag3BaseContainer& container, const TDiag3SymbZebItem& symbol)
{
    const QString settlement = SettlementPlacement(container);
    return dsetUslugiMain.Locate([&](const DataRow& row) {
        return row["id_atrybut"].AsInt() == symbol.Attr->IdAtrybut && row["umiejscowienie"].AsString() == container.UmscOd &&
               row["umiejscowienie_do"].AsString() == container.UmscDo && row["lp"].AsInt() == symbol.Lp &&
               (row["umiejscowienie_rozl"].AsString() == "ZD") == container.CzyDod &&
               (container.CzyDod || row["umiejscowienie_rozl"].AsString() == settlement);
    });
}

void TfStomatologia_DiagramZ::DeleteRowsOfPerformed(bool withService)
{
    if (!dsetUslugiMain["id_rozliczenia"].IsBlank() &&
        dsetDaneRozlMain.Locate("id_rozliczenia", dsetUslugiMain["id_rozliczenia"].Value()))
        dsetDaneRozlMain.Delete();
    if (withService && !dsetUslugiMain["id_uslugi_wyk"].IsBlank() &&
        dsetUslugiKomerMain.Locate("id_wyk_uslugi", dsetUslugiMain["id_uslugi_wyk"].Value()))
        dsetUslugiKomerMain.Delete();
    if (!dsetUslugiMain["id_proc_wyk_elecz"].IsBlank() &&
        dsetPROCMain.Locate("id_proc", dsetUslugiMain["id_proc_wyk_elecz"].Value()))
        dsetPROCMain.Delete();
    dsetUslugiMain.Delete();
}

bool TfStomatologia_DiagramZ::RemoveGeneratedProcedures(const TDiag3BaseContainer& container,
                                                        const TDiag3SymbZebItem& symbol, bool withService, bool asked)
{
    if (!symbol.Attr || !LocatePerformed(container, symbol))
        return true;
    // A stored position goes only with the right to delete it and while the payer has not got it.
    if (!asked && !dsetUslugiMain["id_rozliczenia"].IsBlank() &&
        dsetDaneRozlMain.Locate("id_rozliczenia", dsetUslugiMain["id_rozliczenia"].Value()) &&
        dsetDaneRozlMain.CurrentRow().Status() != RowStatus::Inserted &&
        !TPF_RozlNfz_FunDod::ConfirmPositionDelete(dsetDaneRozlMain["status_potw"].AsString()))
        return false;
    DeleteRowsOfPerformed(withService);
    return true;
}

void TfStomatologia_DiagramZ::ChangeMultiplicity(const TDiag3BaseContainer& container, const TDiag3SymbZebItem& symbol)
{
    if (!symbol.Attr || !LocatePerformed(container, symbol))
        return;
    // The commercial service takes the new multiplicity; a second one would charge the patient twice.
    if (!dsetUslugiMain["id_uslugi_wyk"].IsBlank() &&
        dsetUslugiKomerMain.Locate("id_wyk_uslugi", dsetUslugiMain["id_uslugi_wyk"].Value())) {
        if (dsetUslugiKomerMain["czy_platnosc"].AsBool()) {
            TMessageBox::Warning("Usługa została już rozliczona, jej krotność nie zostanie zmieniona.", kCaption);
        } else {
            dsetUslugiKomerMain.Edit();
            dsetUslugiKomerMain["krotnosc"] = std::max(symbol.Krotnosc, 1);
            dsetUslugiKomerMain.Post();
        }
        return;
    }
    if (!RemoveGeneratedProcedures(container, symbol, false, false))
        return;
    GenerateProcedures(container, symbol);
}

bool TfStomatologia_DiagramZ::DeletePerformedProcedure(const Variant& id)
{
    if (!dsetUslugiMain.Locate("id_wykon", id))
        return false;
    const Bookmark performed = dsetUslugiMain.GetBookmark();
    EnsureEditing();
    if (!dsetUslugiMain.GotoBookmark(performed) && !dsetUslugiMain.Locate("id_wykon", id))
        return false;
    const QString from = dsetUslugiMain["umiejscowienie"].AsString();
    const QString to = dsetUslugiMain["umiejscowienie_do"].AsString();
    const int attribute = dsetUslugiMain["id_atrybut"].AsInt();
    const int lp = dsetUslugiMain["lp"].AsInt();
    const bool supernumerary = dsetUslugiMain["umiejscowienie_rozl"].AsString() == "ZD";
    const Variant service = dsetUslugiMain["id_uslugi_wyk"].Value();
    const Variant position = dsetUslugiMain["id_rozliczenia"].Value();
    const Variant procedure = dsetUslugiMain["id_proc_wyk_elecz"].Value();
    bool found = false;
    for (const std::unique_ptr<TDiag3BaseContainer>& container : DiagMain->Containers) {
        if (container->UmscOd != from || container->UmscDo != to || container->CzyDod != supernumerary)
            continue;
        for (const std::unique_ptr<TDiag3SymbZebItem>& symbol : container->Symbole)
            if (symbol->Attr && symbol->Attr->IdAtrybut == attribute && symbol->Lp == lp) {
                TDiag3BaseContainer& holder = *container;
                holder.RemoveSymbol(*symbol, true);
                if (holder.Rodzaj == TKontenerType::MultiTooth || holder.Rodzaj == TKontenerType::Free)
                    DiagMain->RemoveElement(holder);
                found = true;
                break;
            }
        if (found)
            break;
    }
    // The symbol's own removal has taken some of the rows; the rest go too, the service included, each when still
    // there.
    if (!service.IsBlank() && dsetUslugiKomerMain.Locate("id_wyk_uslugi", service))
        dsetUslugiKomerMain.Delete();
    if (!position.IsBlank() && dsetDaneRozlMain.Locate("id_rozliczenia", position))
        dsetDaneRozlMain.Delete();
    if (!procedure.IsBlank() && dsetPROCMain.Locate("id_proc", procedure))
        dsetPROCMain.Delete();
    if (dsetUslugiMain.Locate("id_wykon", id))
        dsetUslugiMain.Delete();
    return found;
}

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
    const bool toothKind = symbol.Rodzaj == TSymbRodzaj::Tooth || symbol.Rodzaj == TSymbRodzaj::Surface ||
                           IsFillingSymbol(symbol);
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

void TfStomatologia_DiagramZ::AddServiceSymbol(int attributeId, const QString& service, const QString& surfaces,
                                               const QString& placement)
{
    if (!placement.isEmpty() && !GetPlacementKind(placement)) {
        TRNFun::ShowWarningBox(TRNFun::WarningKind::YesNo, "Wybrano nieprawidłowe umiejscowienie: " + placement +
                                                               "!\r\n" + "Usługa " + service +
                                                               " nie zostanie zarejestrowana w umiejscowieniu " +
                                                               placement + " !");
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
    const Finally restore([&] { autoGenerate = generating; });
    TDiag3BaseContainer* container = nullptr;
    bool madeForIt = false;
    switch (symbol.Rodzaj) {
    case TSymbRodzaj::Free:
        if (!CheckServicePlacement(symbol, placement, parsed))
            return;
        container = &DiagMain->AddElement({.from = placement, .to = placement, .kind = TKontenerType::Free,
                                           .crown = symbol.Definicja});
        madeForIt = true;
        break;
    case TSymbRodzaj::WholeMouth:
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
        if (GetPlacementKind(placement) != TRodzajUmiejsc::Tooth) {
            container = &DiagMain->AddElement({.from = placement, .to = placement, .kind = TKontenerType::MultiTooth,
                                               .crown = symbol.Definicja});
            madeForIt = true;
            break;
        }
        [[fallthrough]];
    default:
        if (!CheckServicePlacement(symbol, placement, parsed))
            return;
        container = DiagMain->FindElement(placement, placement, false, TKontenerType::Tooth);
        if (!container) {
            DiagMain->AddTooth(placement, false, false);
            DiagMain->NotifyElements(true);
            container = DiagMain->FindElement(placement, placement, false, TKontenerType::Tooth);
        }
        break;
    }
    if (!container)
        return;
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

void TfStomatologia_DiagramZ::DeleteServiceAction()
{
    if (!RequireEditableChart() || dsetUslugiKomerMain.IsEmpty())
        return;
    // What a receipt or a bill holds is not changed here.
    if (dsetUslugiKomerMain["czy_platnosc"].AsBool()) {
        TMessageBox::Warning("Usługa ma już płatność lub rachunek i nie może zostać usunięta.", kCaption);
        return;
    }
    const Variant service = dsetUslugiKomerMain["id_wyk_uslugi"].Value();
    if (dsetUslugiMain.Locate("id_uslugi_wyk", service))
        DeletePerformedProcedure(dsetUslugiMain["id_wykon"].Value());
    else if (dsetUslugiKomerMain.Locate("id_wyk_uslugi", service)) {
        EnsureEditing();
        dsetUslugiKomerMain.Delete();
    }
}

void TfStomatologia_DiagramZ::DeletePositionAction()
{
    if (!RequireEditableChart() || dsetDaneRozlMain.IsEmpty())
        return;
    if (!TPF_RozlNfz_FunDod::ConfirmPositionDelete(dsetDaneRozlMain["status_potw"].AsString()))
        return;
    if (dsetUslugiMain.Locate("id_rozliczenia", dsetDaneRozlMain["id_rozliczenia"].Value())) {
        // The question has been asked; the symbol's removal does not ask it again.
        const Variant performed = dsetUslugiMain["id_wykon"].Value();
        deletionConfirmed_ = true;
        const Finally asked([this] { deletionConfirmed_ = false; });
        DeletePerformedProcedure(performed);
    }
}

// Commercial selectors.

void TfStomatologia_DiagramZ::FillContractors()
{
    ListItems items{{"", ""}};
    for (const db::Row& row : db::Rows(R"sql(SELECT id_kontr, nazwa FROM kom_kontrahenci ORDER BY nazwa)sql"))
        items.push_back({row["nazwa"].AsString(), row["id_kontr"].AsString()});
    fillingSelectors_ = true;
    cmbKontrahent->SetItems(items);
    fillingSelectors_ = false;
}

void TfStomatologia_DiagramZ::FillContracts()
{
    int keptBase = 0;
    const int chosen = cmbUmowa->ItemIndex();
    if (chosen > 0 && chosen <= int(contracts_.size()))
        keptBase = contracts_[chosen - 1].id_umowy_podst;
    const int keptPackage = cmbPakiet->GetCode().toInt();
    const QDate day = ServiceDate();
    contracts_.clear();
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
        if (keptBase != 0 && contracts_[i].id_umowy_podst == keptBase)
            select = int(i) + 1;
    }
    fillingSelectors_ = true;
    cmbUmowa->SetItems(items);
    cmbUmowa->SetItemIndex(select);
    fillingSelectors_ = false;
    FillPackages(keptPackage);
}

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
    PackageChosen();
}

void TfStomatologia_DiagramZ::PackageChosen()
{
    FilterPalette();
}

std::vector<int> TfStomatologia_DiagramZ::GetPackageServices()
{
    const int chosen = cmbUmowa->ItemIndex();
    const int index = cmbPakiet->ItemIndex();
    if (chosen <= 0 || chosen > int(contracts_.size()) || index < 0 ||
        index >= int(contracts_[chosen - 1].packages.size()))
        return {};
    const int packageData = contracts_[chosen - 1].packages[index].id_upak;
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
