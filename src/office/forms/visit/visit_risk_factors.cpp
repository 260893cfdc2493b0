// The digest of the patient's risk factors beside the visit.
#include "office/forms/visit/visit_form.h"

#include "office/logic/patient_medical_data.h"
#include "platform/ui/markup.h"
#include "platform/values/format.h"

namespace {

// Escaping comes first, or the added breaks would be escaped as well. "\r\n" is replaced before
// "\n" so that a Windows line end leaves no "\r" behind: "a\r\nb" becomes "a<BR>b".
QString WithBreaks(const QString& text)
{
    return EscapeMarkup(text).replace("\r\n", "<BR>").replace("\n", "<BR>");
}

/// "a; b; " and then the other text; without it the last "; " goes.
QString Listed(std::initializer_list<std::pair<bool, const char*>> flags, const QString& other)
{
    // Every word brings its own "; ". Tobacco and coffee give "papierosy; kawa; ", which is cut to
    // "papierosy; kawa", or goes on as "papierosy; kawa; x" when the other text is x.
    QString text;
    for (const auto& [set, word] : flags)
        if (set)
            text += word;
    if (!other.isEmpty())
        return text + WithBreaks(other);
    // With no flag set the text is empty and the minimum makes the cut 0.
    text.chop(std::min<qsizetype>(2, text.size()));
    return text;
}

// The caption enters the markup unescaped, so pass fixed words here and put the patient's text
// through WithBreaks.
QString Grey(const QString& caption)
{
    return "<FONT color=\"clGray\">" + caption + "</FONT>";
}

} // namespace

// Without a row or without loaded data the text is emptied, so the factors of the patient shown
// before do not linger.
void TfGabinetWizyta::OpenRisks()
{
    const std::optional<TPacDaneMed> data =
        HasRow() ? TPacDaneMed::CreateLoaded(Field("id_pac").AsInt()) : std::nullopt;
    risks_ = data ? BuildRiskFactorsHtml(*data) : QString();
}

QString TfGabinetWizyta::BuildRiskFactorsHtml(const TPacDaneMed& d)
{
    QStringList sections;
    // The display flag alone decides: a section that is switched on appears with its title even
    // when its content is empty.
    const auto add = [&](bool shown, const char* title, const QString& content) {
        if (!shown)
            return;
        // The size is taken before the new section is added: with one present, the new one is the
        // second and gets the white background. Hidden sections are not counted, so the stripes
        // keep alternating.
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
        // The break separates the free text from the care lines; without free text the section
        // starts directly with them.
        if (!social.isEmpty())
            social += "<BR>";
        social += "Pacjent zakwalifikowany do objęcia opieką środowiskową.<BR>";
        if (d.opieka_srod_data_do.isValid())
            social += Grey("Objęty opieką do: ") + FormatDate(d.opieka_srod_data_do) + "<BR>";
        // A missing or negative score is left out, while 0 is a result and is printed.
        if (d.wynik_barthel && *d.wynik_barthel >= 0)
            social += Grey("Wynik wg zmodyfikowanej skali Barthel: ") + QString::number(*d.wynik_barthel) + "<BR>";
        // Only the break after the last value goes; the value itself stays.
        if (social.endsWith("<BR>"))
            social.chop(4);
    }
    add(d.czy_wysw_wyw_srod, "Wywiad środowiskowy", social);
    add(d.czy_wysw_wyw_ginek, "Wywiad ginekologiczny", WithBreaks(d.wywiad_ginek));

    // Each line added below ends in its own break, so any of them may be missing without leaving a
    // gap. As with the Barthel score, a missing or negative number is skipped and 0 is shown.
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
    // Removes the four characters of the final break: Apgar 9 and mass 3400 end in "3400 g".
    if (paediatric.endsWith("<BR>"))
        paediatric.chop(4);
    // Needs both flags: the display setting and czy_do_lat3.
    add(d.czy_wysw_ped && d.czy_do_lat3, "Wywiad pediatryczny", paediatric);
    add(d.czy_wysw_przeb_chor, "Przebyte choroby", WithBreaks(d.przebyte_choroby));
    add(d.czy_wysw_urazy, "Urazy z przeszłości", WithBreaks(d.urazy));
    return sections.join("\r\n");
}
