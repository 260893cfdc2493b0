/*
 * Reads the XML of a service set into a TJGP_Zestaw and, separately, reduces such XML to the phase
 * 0 message. LoadSet walks the set's children in document order; the stay leaves its discharge
 * date in the set, and each service then uses it for its exclusions, so the stay has to precede
 * the services. GeneratePhase0 edits a parsed copy in two passes, the first checking the stay and
 * finding the discharge date, the second checking and trimming the services. Both depend on the
 * current message version, and both answer 21 with a message when the XML does not fit.
 */
#include "grouper/logic/set_loading.h"

#include "grouper/logic/versions.h"
#include "grouper/logic/xml_texts.h"

namespace {

// Compares whole strings, not numbers, so a new version such as "1.10" does not match "1.1" and
// must be listed by itself.
bool VersionIn(std::initializer_list<const char*> versions)
{
    const QString current = TJGPAnalizaXML::GetMessageVersion();
    return std::any_of(versions.begin(), versions.end(), [&](const char* v) { return current == v; });
}

/// The attribute when present, else `fallback`.
QString AttributeOr(const XmlElement& element, const QString& name, const QString& fallback)
{
    // Presence decides, not content: an attribute that is there but empty is returned empty and
    // the fallback is not used.
    return element.HasAttribute(name) ? element.Attribute(name) : fallback;
}

// Gives one "rodzaj=stopien" text per dysfunction, so rodzaj 3 with stopien 2 becomes "3=2". An
// item lacking either attribute is skipped without an error.
QStringList Dysfunctions(const XmlElement& assessment)
{
    QStringList items;
    for (const XmlElement& item : assessment.children)
        if (item.name == "dysfunkcja" && item.HasAttribute("rodzaj") && item.HasAttribute("stopien"))
            items << item.Attribute("rodzaj") + '=' + item.Attribute("stopien");
    return items;
}

// Copies the admission and discharge into the set without validating them; elements with other
// names are ignored. The dates stay as text and are parsed where they are needed.
void LoadStay(const XmlElement& stay, TJGP_Zestaw& set)
{
    set.TrybHospitalizacji = stay.Attribute("tryb");
    for (const XmlElement& part : stay.children) {
        if (part.name == "przyjecie") {
            set.TrybPrzyjecia = part.Attribute("tryb");
            set.DataPrzyjecia = part.Attribute("data");
            for (const XmlElement& rehabilitation : part.children) {
                if (rehabilitation.name != "reh-stac")
                    continue;
                set.UplywCzas = rehabilitation.Attribute("uplyw-czas");
                set.PrzyjWypis = rehabilitation.Attribute("przyj-wypis");
                for (const XmlElement& assessment : rehabilitation.children) {
                    if (assessment.name == "ocena") {
                        set.BarthelAdl = assessment.Attribute("barthel-adl");
                        set.Asia = assessment.Attribute("asia");
                        set.Gmfcs = assessment.Attribute("gmfcs");
                    } else if (assessment.name == "ocena-pb") {
                        // Dysfunctions are appended, so several assessments of the same kind add
                        // up, while the plain fields above keep the last value read.
                        set.DysfunkcjePb << Dysfunctions(assessment);
                    } else if (assessment.name == "ocena-dzieci") {
                        set.DysfunkcjeDzieci << Dysfunctions(assessment);
                    }
                }
            }
        } else if (part.name == "wypis") {
            set.TrybWypisu = part.Attribute("tryb");
            set.DataWypisu = part.Attribute("data");
            // For versions 1.0 to 1.3 the reasons in the set keep the values they had, in line
            // with GeneratePhase0, which strips the reasons for the same versions.
            if (TJGPAnalizaXML::IsEarlyMessageVersion())
                continue;
            set.PrzyczynaGlowna = part.Attribute("przyczyna-glowna");
            // The slot is the position among all children of the discharge.
            for (std::size_t slot = 0; slot < part.children.size() && slot < 5; ++slot)
                if (part.children[slot].name == "przyczyny-wsp")
                    set.PrzyczynyWsp[slot] = part.children[slot].Attribute("przyczyna-wsp");
        }
    }
}

// Turns a swiadcz-wyk element into a group already marked as chosen, with "?" for both statuses
// because the element supplies none.
TJGP_Jgp SettledGroup(const XmlElement& element)
{
    TJGP_Jgp group{.Wybrana = "T", .Status = "?", .StatusLokalny = "?", .StatusJgp = "0"};
    group.ProdJedn = element.Attribute("kod-jedn");
    group.Katalog = element.Attribute("katalog");
    group.NrWersjiGrupera = AttributeOr(element, "nr-wersji-grupera", "5.6.12");
    // Copied after the fallback was applied, so both version fields agree even when the element
    // names no version.
    group.NrWersjiGruperaLokalny = group.NrWersjiGrupera;
    group.Krotnosc = element.Attribute("krotnosc");
    group.Waga = element.Attribute("waga");
    group.Taryfa = AttributeOr(element, "taryfa", "0");
    group.TaryfaDod = element.Attribute("taryfa-dod");
    return group;
}

// Appends one service to the set and fills it through a reference into the list, so nothing else
// may be added to Swiadczenia while this runs. It needs DataWypisu and NrWersjiGrupera to be in
// the set already.
void LoadService(const XmlElement& element, TJGP_Zestaw& set)
{
    TJGP_Swiadczenie& service = set.Swiadczenia.emplace_back();
    service.IdSwiad = element.Attribute("id-swiad");
    service.DataOd = TJGPAnalizaXML::XmlToDateTime(element.Attribute("data-od"));
    service.DataDo = TJGPAnalizaXML::XmlToDateTime(element.Attribute("data-do"));
    service.SpecKom = AttributeOr(element, "spec-kom", element.Attribute("kod-nfz-res8"));
    service.KodNfz = element.Attribute("kod-nfz");
    service.Nazwa = element.Attribute("nazwa");
    service.KodSwiad = element.Attribute("kod-swiad");

    // A set without a stay has no discharge date to offer, so the date is then parsed from
    // whatever DataWypisu held before.
    const QDate discharge = TJGPAnalizaXML::XmlToDateTime(set.DataWypisu).date();
    service.Wykluczone =
        !TJGPAnalizaXML::StayNotExcluded(discharge, service.SpecKom, service.KodSwiad, set.NrWersjiGrupera);
    // The two exclusion calls take the same four values in a different order. Swapped strings
    // would still compile, so check the order when editing either call.
    service.RozpoznaniaWykl =
        TJGPAnalizaXML::ExclusionDiagnoses(service.SpecKom, set.NrWersjiGrupera, discharge, service.KodSwiad);

    const bool firstVersion = TJGPAnalizaXML::GetMessageVersion() == "1.0";
    for (const XmlElement& child : element.children) {
        if (child.name == "przyczyna") {
            service.PrzyczynaGlowna = child.Attribute("glowna");
            service.PrzyczynaWsp1 = child.Attribute("wsp1");
            service.PrzyczynaWsp2 = child.Attribute("wsp2");
            service.PrzyczynaWsp3 = child.Attribute("wsp3");
        } else if (child.name == "procedura") {
            // A krotnosc that is missing or not a whole number, such as "2x", counts as 1, while a
            // written "0" stays 0.
            bool whole = false;
            const int times = child.Attribute("krotnosc").toInt(&whole);
            TJGP_Procedura procedure{.TypKodu = AttributeOr(child, "typ-kodu", "5"),
                                     .Kod = child.Attribute("kod"),
                                     .DataWyk = child.Attribute("data-wyk"),
                                     .Krotnosc = whole ? times : 1};
            // Code type 3 is kept as it is in message version 1.0 and stored as 5 in the others,
            // so later code sees one type per version. A missing type has already become 5.
            if (procedure.TypKodu == "3" && !firstVersion)
                procedure.TypKodu = "5";
            service.Procedury.push_back(procedure);
        } else if (child.name == "swiadcz-wyk") {
            service.GrupyWykonane.push_back(SettledGroup(child));
        } else if (child.name == "przepustka" && child.HasAttribute("nr-przepust") && child.HasAttribute("data-od") &&
                   child.HasAttribute("data-do")) {
            // A pass is taken when all three attributes are present and skipped otherwise; their
            // values are stored as text, unparsed.
            service.Przepustki.push_back(
                {child.Attribute("nr-przepust"), child.Attribute("data-od"), child.Attribute("data-do")});
        }
    }
}

} // namespace

// The versions are listed one by one, so 1.4 and any version not named here, an empty one
// included, count as not early.
bool TJGPAnalizaXML::IsEarlyMessageVersion()
{
    return VersionIn({"1.0", "1.1", "1.2", "1.3"});
}

// The checks come before the first assignment, so a result of 21 leaves the set unchanged.
// Services are appended rather than replaced, so the caller should pass a fresh set. NrWersji
// comes from the argument, not from the XML.
JgpResult TJGPAnalizaXML::LoadSet(const QString& xml, int version, TJGP_Zestaw& set)
{
    const auto root = ParseOrNothing(xml);
    if (!root)
        return {21, "Błąd podczas odczytu danych w formacie xml."};
    // The dane-zestawu element must be the first child of the root; later children of the root are
    // not read.
    if (root->name != "zestaw-swiadczen" || root->children.empty() || root->children[0].name != "dane-zestawu")
        return {21, "Format xml-a niezgodny z komunikatem JGP_WYJ."};

    set.IdInst = AttributeOr(*root, "id-inst", Context().IdInstNad);
    set.IdZestSwiad = root->Attribute("id-zest-swiad");
    set.NrWersji = version;
    const XmlElement& data = root->children[0];
    // Must be set before the loop below, because LoadService asks for the exclusions of this
    // grouper version.
    set.NrWersjiGrupera = data.Attribute("nr-wersji-grupera");
    set.Charakter = data.Attribute("charakter");
    set.CzyWizDomowa = data.Attribute("czy-wiz-domowa");
    set.CzyWizPohosp = data.Attribute("czy-wiz-pohosp");
    for (const XmlElement& part : data.children) {
        if (part.name == "hospitalizacja") {
            LoadStay(part, set);
        } else if (part.name == "pacjent") {
            set.WskZgoda = part.Attribute("wsk-zgoda");
            for (const XmlElement& patient : part.children)
                if (patient.name == "pacjent-stat") {
                    set.Plec = patient.Attribute("plec");
                    set.DataUrodzenia = patient.Attribute("data-urodz");
                }
        } else if (part.name == "swiadczenie") {
            LoadService(part, set);
        }
    }
    return {};
}

// Checks the set and removes what phase 0 does not carry. The caller's text is not changed, and
// phase0 is assigned only on success, so after an error it still holds its earlier value.
JgpResult TJGPAnalizaXML::GeneratePhase0(const QString& xml, QString& phase0, int version)
{
    auto parsed = ParseOrNothing(xml);
    if (!parsed)
        return {21, "Błąd podczas odczytu danych w formacie xml (generacja fazy 0)."};
    XmlElement& root = *parsed;
    root.SetAttribute("nr-wersji", QString::number(version));
    if (root.children.empty())
        return {21, "Brak świadczeń (pobytów) do eksportu"};
    XmlElement& data = root.children[0];
    const QString grouperVersion = data.Attribute("nr-wersji-grupera");
    const QString messageVersion = GetMessageVersion();
    const auto filled = [](const XmlElement& element, const char* name) {
        return !element.Attribute(name).isEmpty();
    };

    QDate discharge;
    for (XmlElement& part : data.children) {
        if (part.name == "hospitalizacja") {
            // The walk runs backwards, which decides the error reported first: when wypis follows
            // przyjecie and both lack their mode, the message is about the discharge.
            for (auto stay = part.children.rbegin(); stay != part.children.rend(); ++stay) {
                if (stay->name == "przyjecie") {
                    if (!filled(*stay, "tryb"))
                        return {21, "Błąd podczas generacji fazy 0. Brak trybu przyjęcia"};
                    if (!filled(*stay, "data"))
                        return {21, "Błąd podczas generacji fazy 0. Błąd daty przyjęcia przyjęcia"};
                    std::erase_if(stay->children, [](const XmlElement& child) { return child.name == "reh-stac"; });
                } else if (stay->name == "wypis") {
                    if (!filled(*stay, "tryb"))
                        return {21, "Błąd podczas generacji fazy 0. Brak trybu wypisu"};
                    // The first accepted discharge day is 1 July 2008; 30 June 2008 is refused. An
                    // invalid QDate compares lower than a valid one, so it is refused as well.
                    if (!filled(*stay, "data") || XmlToDateTime(stay->Attribute("data")).date() < QDate(2008, 7, 1))
                        return {21, "Błąd podczas generacji fazy 0. Błąd daty wypisu"};
                    // Kept for the second pass, where version 1.0 uses it to decide which services
                    // are excluded.
                    discharge = XmlToDateTime(stay->Attribute("data")).date();
                    if (IsEarlyMessageVersion()) {
                        stay->RemoveAttribute("przyczyna-glowna");
                        // These versions carry no secondary reasons at all, whichever child comes first.
                        if (!stay->children.empty())
                            stay->children.erase(stay->children.begin());
                        std::erase_if(stay->children,
                                      [](const XmlElement& child) { return child.name == "przyczyny-wsp"; });
                    } else if (!filled(*stay, "przyczyna-glowna")) {
                        // A missing main reason is refused from algorithm 10 on and accepted up to
                        // 9. When no version can be chosen the algorithm counts as 0, so the set
                        // passes.
                        const auto version = ChooseVersion(grouperVersion, discharge, "SZP");
                        if ((version ? version->algorithm : 0) > 9)
                            return {21, "Błąd podczas generacji fazy 0. Brak przyczyny głównej w wypisie"};
                    }
                }
            }
        } else if (part.name == "pacjent") {
            // The list has a gap: 1.2 and 1.3 keep wsk-zgoda although 1.1 and 1.4 lose it, so
            // IsEarlyMessageVersion cannot replace it.
            if (VersionIn({"1.0", "1.1", "1.4"}))
                part.RemoveAttribute("wsk-zgoda");
            if (!part.children.empty())
                for (const char* personal : {"imiona", "nazwisko", "pesel"})
                    part.children[0].RemoveAttribute(personal);
        }
    }

    const bool firstVersion = messageVersion == "1.0";
    const bool earliest = VersionIn({"1.0", "1.1"});
    // Walking backwards makes erasing possible. With A, B and C, erasing B returns the iterator to
    // C, and the next decrement lands on A, so no element is skipped or visited twice.
    for (auto part = data.children.end(); part != data.children.begin();) {
        --part;
        if (part->name != "swiadczenie")
            continue;
        XmlElement& service = *part;
        const QString specialty =
            AttributeOr(service, "spec-kom", service.Attribute("kod-nfz-res8"));
        if (specialty.isEmpty())
            return {21, "Błąd podczas generacji fazy 0. Brak ósmej części kodu resortowego"};
        const QString code = service.Attribute("kod-swiad");
        if (!earliest && code.isEmpty())
            return {21, "Błąd podczas generacji fazy 0. Brak kodu świadczenia"};
        // Only version 1.0 drops excluded services here; in other versions they stay in the
        // message. The discharge date must be known by now, hence the separate first pass.
        if (firstVersion && !StayNotExcluded(discharge, specialty, code, grouperVersion)) {
            part = data.children.erase(part);
            continue;
        }
        // Versions 1.0 and 1.1 send no service dates, so the attributes are removed; later
        // versions must have both.
        for (const auto& [attribute, message] :
             {std::pair("data-od", "Błąd podczas generacji fazy 0. Brak daty początku pobytu."),
              std::pair("data-do", "Błąd podczas generacji fazy 0. Brak daty końca pobytu.")}) {
            if (earliest)
                service.RemoveAttribute(attribute);
            else if (!service.HasAttribute(attribute))
                return {21, message};
        }
        // Removed only after the specialty was read above, since kod-nfz-res8 stands in for a
        // missing spec-kom.
        for (const char* dropped : {"spec-jgp", "nazwa", "kod-nfz", "kod-nfz-res8"})
            service.RemoveAttribute(dropped);
        for (auto child = service.children.end(); child != service.children.begin();) {
            --child;
            if (child->name == "przyczyna") {
                if (!child->HasAttribute("glowna"))
                    return {21, "Błąd podczas generacji fazy 0. Brak przyczyny głównej dla pobytu."};
            } else if (child->name == "procedura") {
                // A procedure without a code type is accepted. In version 1.0 a given type must be
                // 3; in the others 3 is first rewritten to 5, and anything else but 5 is refused.
                if (child->HasAttribute("typ-kodu")) {
                    if (!firstVersion && child->Attribute("typ-kodu") == "3")
                        child->SetAttribute("typ-kodu", "5");
                    if (child->Attribute("typ-kodu") != (firstVersion ? "3" : "5"))
                        return {21, "Błąd podczas generacji fazy 0. Niewłaściwy typ procedury"};
                }
                if (!firstVersion && !filled(*child, "data-wyk"))
                    return {21, "Błąd podczas generacji fazy 0. Brak daty procedury"};
            } else if (child->name == "swiadcz-wyk" || child->name == "przepustka") {
                // Groups already settled and passes are not part of phase 0. The erase works with
                // the backward walk in the same way as for the services.
                child = service.children.erase(child);
            }
        }
    }
    // Checked last, because the exclusions of version 1.0 may have removed every service that was
    // there at the start.
    if (std::none_of(data.children.begin(), data.children.end(),
                     [](const XmlElement& part) { return part.name == "swiadczenie"; }))
        return {21, "Brak świadczeń (pobytów) do eksportu"};
    phase0 = WriteXml(root);
    return {};
}
