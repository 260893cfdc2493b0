#include "referrals/prints/supplies_print.h"

#include "data/db.h"
#include "patients/logic/identity.h"
#include "referrals/forms/kinds/supplies.h"

using namespace report;

namespace {

// Width of the strip at the left; its rule stands here, and the turned note is set in a box one
// unit narrower.
constexpr double kStrip = 10.1;
// Left edge of the contents of a part, 0.7 to the right of the strip's rule. Blocks 175 wide from
// here end at 185.8, inside the frame of 190.
constexpr double kInside = 10.8;
const Style kNote = Size(7);

/// A part of the form: its frame with the strip at the left that carries the note, rotated.
Band& Part(Document& page, double height, const QString& note)
{
    // The note's box is derived from the height passed in: a part of 90 gives it 88 to run along,
    // with 1 free at either end. The band is returned by reference so that the caller can go on
    // placing contents in it, and KeepTogether stops a page break from splitting the frame.
    return page.Band(height)
        .KeepTogether()
        .Frame()
        .VerticalRule({kStrip, 0})
        .Text({0.5, 1, kStrip - 1, height - 2}, note, Size(8) | kBold | kTurned | kCentre);
}

/// A caption with a line to write on after it, to the frame's right edge less a margin.
void Blank(Band& band, double y, const QString& caption, double from = 0)
{
    // Size(9) here and in the measurement below must stay the same, otherwise the line would run
    // into the caption or start too far from it.
    band.Text({kInside + from, y}, caption, Size(9));
    // The line starts 2 after the measured caption. A caption 40 wide with no offset gives 10.8 +
    // 40 + 2 = 52.8.
    const double x = kInside + from + band.WidthOf(caption, Size(9)) + 2;
    // Every such line ends at 186, so a longer caption shortens it: from 52.8 it is 133.2 long.
    // The caption has to end well before 186 for a line to remain.
    band.Rule({x, y + 4, 186 - x}, kDotted);
}

// Draws a box of 4 by 4 whether or not it is ticked, so an unticked choice can still be marked by
// hand. The X is centred in the same square, and a caption starts 1 to the right of it.
void Cross(Band& band, double x, double y, bool ticked, const QString& caption = {})
{
    band.Box({x, y, 4, 4});
    if (ticked)
        band.Text({x, y, 4, 4}, "X", kBold | kCentre | kMiddle);
    if (!caption.isEmpty())
        band.Text({x + 5, y}, caption, Size(9));
}

} // namespace

// The flag picks the title and the first margin here and is kept, because Build consults it for
// nearly every caption and position. The monthly subclass does nothing but pass true.
TrSkierowanieZaopatrzenieA4::TrSkierowanieZaopatrzenieA4(int referral, bool monthly)
    : TqrRapBaseClear(monthly ? "Zlecenie na zaopatrzenie w środki pomocnicze przysługujące comiesięcznie"
                              : "Zlecenie na zaopatrzenie w wyroby medyczne będące przedmiotami ortopedycznymi i środki "
                                "pomocnicze (z wyłączeniem środków pomocniczych przysługujących comiesięcznie)",
                      {.paper = kA4, .margins = {monthly ? 15.0 : 10.0, 10, 10, 5}, .font = Tahoma(9)}),
      referral_(referral), monthly_(monthly)
{
    // Clears the member inherited from the base class at construction, for both variants.
    versionLine_.reset();
}

// Draws both pages top to bottom. The contents of each band are finished before the next band is
// begun.
void TrSkierowanieZaopatrzenieA4::Build(Document& page)
{
    // The joins to the supplies row and the item are outer ones, so an order without them still
    // prints, with those places unfilled; only a missing referral or patient yields no row. The
    // newborn flag tests both dates for null first and so is never null itself. Taken as plain
    // dates, a birth on 10 January and an order of 10 July still count, while 11 July does not.
    const auto data = db::FirstRow(R"sql(
        SELECT p.data_ur, p.imiona, p.kod_poczt, p.miasto, p.nazwisko, p.nr_domu, p.nr_lokalu, p.pesel, p.ulica,
               s.dt_wystawienia, s.kod_ch,
               skier_tekst(s.id_skier, 'ZID') AS tresc,
               z.*, o.kod AS kod_przedm, o.nazwa AS nazwa_przedm,
               p.data_ur IS NOT NULL AND s.dt_wystawienia IS NOT NULL
                   AND s.dt_wystawienia <= p.data_ur + interval '6 months' AS czy_noworodek
          FROM skierowanie s
          JOIN pacjent p ON p.id_pac = s.id_pac
          LEFT JOIN skier_zaopatrzenie z ON z.id_skier = s.id_skier
          LEFT JOIN zaopatrzenie_przedmioty o ON o.id_przedm = z.id_przedm
         WHERE s.id_skier = :0)sql",
                                   referral_);
    if (!data)
        return;
    // Columns are looked up by name, including those that come in through z.*, so a renamed table
    // column breaks the form here and not in the query.
    const auto text = [&](const char* column) { return (*data)[column].AsString(); };
    // The abbreviation is spliced into captions on both pages; the monthly form concerns auxiliary
    // supplies alone.
    const QString item = monthly_ ? "SP" : "PO/SP";

    // The heading.
    Band& heading = page.Band(59.3).KeepTogether();
    heading.Text({77.8, 0, 112.2},
                 QString("Załącznik nr %1 do zarządzenia nr 58/2009/DSOZ Prezesa Narodowego Funduszu Zdrowia")
                     .arg(monthly_ ? 5 : 4),
                 Size(8) | kRight)
        .Box({0, 3.7, 190, 55.6})
        .Text({kInside, 4.5}, "NARODOWY FUNDUSZ ZDROWIA", Size(10) | kBold)
        .Box({15.1, 9.8, 170.1, 10.1})
        .Text({15.3, 10.1}, "Numer ewidencyjny zlecenia", Size(7) | kBold)
        .Text({54.5, 12.4}, text("nr_ewidencyjny"), Size(11));
    // The general title is too long for one line and is broken by hand. Then carries on in regular
    // type on the line where the bold words end.
    if (monthly_)
        heading.Text({kInside, 24.6}, "ZLECENIE NA ZAOPATRZENIE W ŚRODKI POMOCNICZE PRZYSŁUGUJĄCE COMIESIĘCZNIE",
                     Size(11) | kBold)
            .Text({kInside, 29.6}, "„CZĘŚĆ A”", Size(11) | kBold);
    else
        heading.Text({kInside, 24.6}, "ZLECENIE NA ZAOPATRZENIE W WYROBY MEDYCZNE BĘDĄCE PRZEDMIOTAMI", Size(11) | kBold)
            .Text({kInside, 29.6}, "ORTOPEDYCZNYMI I ŚRODKI POMOCNICZE", Size(11) | kBold)
            .Then(" (Z WYŁĄCZENIEM ŚRODKÓW POMOCNICZYCH", Size(11))
            .Text({kInside, 34.7}, "PRZYSŁUGUJĄCYCH COMIESIĘCZNIE)", Size(11));
    heading.Wrapped({kInside, 52.5, 175},
                    "Pieczęć świadczeniodawcy ubezpieczenia zdrowotnego, adres, telefon; kod, nazwa komórki "
                    "organizacyjnej; numer identyfikacyjny świadczeniodawcy",
                    kNote);

    // Part I, by the doctor.
    const bool newborn = !IsGivenPesel(text("pesel")) && (*data)["czy_noworodek"].AsBool();
    Band& patient = Part(page, monthly_ ? 208.0 : 218.0,
                         "WYPEŁNIA UPRAWNIONY LEKARZ UBEZPIECZENIA ZDROWOTNEGO LUB FELCZER UBEZPIECZENIA ZDROWOTNEGO");
    // The caption and its value have to switch on the same flag. The date of birth appears only if
    // there is no given PESEL and the order falls within six months of birth; an infant who
    // already has a number is printed with the number.
    patient.Text({kInside, 0.8}, "I. DANE ŚWIADCZENIOBIORCY", Size(10) | kBold)
        .Labelled({kInside, 6.9, 170}, newborn ? "Data ur.:" : "PESEL:",
                  newborn ? Value((*data)["data_ur"]).text : text("pesel"))
        .Rule({kInside, 18.8, 175})
        .Wrapped({kInside, 19.3, 175},
                 "W przypadku osób, które nie mają nadanego numeru PESEL - rodzaj i numer dokumentu potwierdzającego "
                 "tożsamość, a w przypadku noworodka - data urodzenia.",
                 kNote)
        .Wrapped({kInside, 24.1, 175}, text("dokument_upraw"))
        .Rule({kInside, 29.9, 175})
        .Wrapped({kInside, 30.4, 175},
                 "Nazwa i numer dokumentu potwierdzającego prawo do świadczeń opieki zdrowotnej / dodatkowe uprawnienia.",
                 kNote)
        .Labelled({kInside, 38.6, 175}, "Nazwisko:", text("nazwisko"))
        .Labelled({kInside, 44.7, 175}, "Imię (imiona):", text("imiona"))
        .Text({kInside, 50.8}, "Adres zamieszkania", kBold)
        .Labelled({kInside, 56.9, 45}, "Kod pocztowy:", text("kod_poczt"))
        .Labelled({59.8, 56.9, 126}, "Miejscowość:", text("miasto"))
        .Labelled({kInside, 63.0, 125}, "Ulica:", text("ulica"))
        .Labelled({138.4, 63.0, 32}, "Nr domu:", text("nr_domu"))
        .Labelled({172.5, 63.0, 14}, "M.:", text("nr_lokalu"))
        .Labelled({kInside, 72.5, 175},
                  monthly_ ? "KOD ŚRODKA POMOCNICZEGO (SP):" : "KOD PRZEDMIOTU ORTOPEDYCZNEGO (PO) / ŚRODKA POMOCNICZEGO (SP):",
                  text("kod_przedm"))
        .Wrapped({kInside, 77.0, 175},
                 QString(monthly_ ? "Określony w tabeli 3 załącznika nr 1" : "Określony w tabeli 1, 3 i 4 załącznika nr 1") +
                     " do obowiązującego zarządzenia Prezesa Narodowego Funduszu Zdrowia w sprawie określenia warunków "
                     "zawierania i realizacji umów w rodzaju zaopatrzenie w wyroby medyczne będące przedmiotami "
                     "ortopedycznymi oraz środkami pomocniczymi " +
                     (monthly_ ? "dla środka pomocniczego"
                               : "dla przedmiotu ortopedycznego (PO) / środka pomocniczego (SP)") +
                     (monthly_ ? " z wykazu" : " z zwykazu") + " zawartego w rozporządzeniu Ministra Zdrowia z dnia 29 sierpnia 2009 r. w sprawie "
                     "świadczeń gwarantowanych z zakresu zaopatrzenia w wyroby medyczne będące przedmiotami "
                     "ortopedycznymi oraz środki pomocnicze (Dz. U. Nr 139, poz. 1141) zwanym dalej \"rozporządzeniem MZ\".",
                 kNote);
    // The strip's note runs down the whole part, so places are counted from the part's top.
    const double below = monthly_ ? 90.5 : 93.4;
    // The name and the additional information each get a box 12.7 high for long text. On the
    // general form they start at 99.5 and 118.3 and the last ends at 131.0, which leaves 5 before
    // the lens caption at 136.0.
    patient.Labelled({kInside, below, 175}, "Liczba sztuk " + item + ":", text("liczba_sztuk"))
        .Labelled({kInside, below + 6.1, 175, 12.7}, "Nazwa " + item + ":", text("nazwa_przedm"))
        .Labelled({kInside, below + (monthly_ ? 24.9 : 24.9), 175, 12.7},
                  "Dodatkowe informacje istotne przy doborze " + item + ":", text("tresc"));
    // From here y is a running position, since the two variants no longer have the same rows.
    double y = monthly_ ? 141.6 : 136.0;
    // The lens table is drawn on every general order, also when the item is not a lens; its cells
    // then simply have no values to show.
    if (!monthly_) {
        patient.Text({kInside, y}, "Soczewki okularowe korekcyjne:", kBold);
        // The frame runs from 141.0 to 165.1, and all places in the table are counted from this
        // top.
        const double top = y + 5;
        // These are the centres of the columns. A text box 26 wide therefore starts 13 to the
        // left, and the dividing rule stands 15 to the left: 23.6 for the first column.
        const double columns[] = {38.6, 68.8, 98.7, 128.6, 158.0};
        const char* heads[] = {"Sfera", "Cylinder", "Oś", "Pryzma", "Odl. źrenic (mm)"};
        patient.Box({14.8, top, 170.4, 24.1});
        // Each column draws only the rule on its left; the table's frame closes the last one. Both
        // arrays must keep five entries in the same order.
        for (int column = 0; column < 5; ++column)
            patient.Text({columns[column] - 13, top + 0.5, 26}, heads[column], Size(8) | kBold | kCentre)
                .VerticalRule({columns[column] - 15, top, 0, 24.1});
        // The first rule closes the headings at 145.6, the second parts distance from near at
        // 155.3.
        patient.Rule({14.8, top + 4.6, 170.4}).Rule({14.8, top + 14.3, 170.4});
        const char* values[] = {"sfera", "cylinder", "os", "pryzma"};
        // Two rows, for distance and for near, 9.6 apart. Each holds two lines of 4.7, one per
        // eye, which take 9.4 and so stay within the row.
        for (int distance = 0; distance < 2; ++distance) {
            const double rowTop = top + 5 + distance * 9.6;
            const QString prefix = distance == 0 ? "socz_dal_" : "socz_bliz_";
            patient.Text({15.5, rowTop + 2}, distance == 0 ? "Do dali" : "Do bliży", Size(8) | kBold);
            // The right eye comes first. The column's name is put together from distance, eye and
            // value, so the order in values must match the headings. Near, left eye and third
            // value give socz_bliz_lewe_os, printed in a box starting at 85.7 across and 160.3
            // down.
            for (int eye = 0; eye < 2; ++eye) {
                const double lineTop = rowTop + eye * 4.7;
                patient.Text({27.5, lineTop, 8}, eye == 0 ? "OP" : "OL", Size(8) | kBold);
                for (int value = 0; value < 4; ++value)
                    patient.Text({columns[value] - 13, lineTop, 26},
                                 (*data)[QString(prefix + (eye == 0 ? "prawe_" : "lewe_") + values[value]).toUtf8().constData()],
                                 Size(8) | kCentre);
            }
            // There is one pupil distance for each row and not for each eye, hence no eye in the
            // name, and the figure is set 2 down, between the two lines.
            patient.Text({columns[4] - 13, rowTop + 2, 26}, (*data)[QString(prefix + "odl_zrenic").toUtf8().constData()],
                         Size(8) | kCentre);
        }
        // Continues below the table, whose frame ended at 165.1.
        y = 171.4;
    }
    patient.Labelled({kInside, y, 175}, "Rodzaj schorzenia wg klasyfikacji ICD10:", text("kod_ch"));
    y += monthly_ ? 6.0 : 6.1;
    // The months are an array in one column. WITH ORDINALITY numbers its elements and the query
    // sorts by that number, so a place in the vector keeps its meaning. A null element becomes
    // false instead of dropping out: true, null, true is read as true, false, true. An empty or
    // null array gives no rows and an empty vector.
    if (monthly_) {
        std::vector<bool> months;
        for (const db::Row& row : db::Rows(
                 R"sql(SELECT coalesce(m, false) AS m FROM skier_zaopatrzenie, unnest(miesiace) WITH ORDINALITY AS t(m, n)
                        WHERE id_skier = :0 ORDER BY n)sql",
                 referral_))
            months.push_back(row["m"].AsBool());
        patient.Text({kInside, y}, "Zaopatrzenie na miesiąc:").Wrapped({kInside, y + 5, 175},
                                                                     TPF_Skierowania_FunDod::MonthList(months));
    } else {
        // The answer has three states. The box for a temporary dysfunction needs a stored false,
        // so a null, meaning not answered, is not printed as temporary.
        const bool lasting = (*data)["czy_dysfunkcja_trwala"].AsBool();
        patient.Text({kInside, y}, "Dysfunkcja trwała:");
        Cross(patient, 46.8, y, lasting);
        patient.Text({85, y}, "Dysfunkcja czasowa:");
        Cross(patient, 118.0, y, !(*data)["czy_dysfunkcja_trwala"].IsNull() && !lasting);
        y += 6;
        // The sides are independent, and both may be ticked for one order. The third box is
        // derived from them and is ticked when neither reads as true.
        const bool right = (*data)["czy_zaopatrz_prawostronne"].AsBool();
        const bool left = (*data)["czy_zaopatrz_lewostronne"].AsBool();
        patient.Text({kInside, y}, "Zaopatrzenie w PO/SP:");
        Cross(patient, 64.0, y, right, "prawostronne");
        Cross(patient, 105.8, y, left, "lewostronne");
        Cross(patient, 147.4, y, !right && !left, "nie dotyczy");
    }
    const double end = monthly_ ? 200.0 : 210.1;
    patient.Text({kInside, end, 40}, Value((*data)["dt_wystawienia"]).text, kCentre)
        .Signature({kInside, end + 4.5, 40}, "Data wystawienia zlecenia")
        .Signature({111.1, end + 4.5, 68.8}, "Pieczątka i podpis osoby uprawnionej do wystawienia zlecenia");

    // Part II, by the payer.
    page.NewPage();
    // Parts II and III start on the new page and must share it: 90.0 and 177.0 make 267.0 on the
    // monthly form, 90.0 and 184.4 make 274.4 on the other. The line break sets the longer monthly
    // note in two turned lines.
    Band& payer = Part(page, 90.0,
                       monthly_ ? "WYPEŁNIA PRACOWNIK NFZ\r\nALBO OSOBA REALIZUJĄCA ŚWIADCZENIE" : "WYPEŁNIA PRACOWNIK NFZ");
    payer.Text({kInside, 0.8}, "II. POTWIERDZENIE PRAWA DO PEŁNEJ LUB CZĘŚCIOWEJ REFUNDACJI " + item, Size(10) | kBold);
    Blank(payer, 8, "Kod tytułu uprawnienia:");
    Blank(payer, 15, "Kod tytułu uprawnienia dodatkowego:");
    Blank(payer, 22, "Nazwa Oddziału Funduszu:");
    Blank(payer, 29, "Nr Oddzialu Funduszu:");
    payer.Text({kInside, 36}, "KOD " + item + ":");
    // The left edge of the next box, carried through both loops below.
    double cell = kInside + 20;
    const std::vector<int> groups = monthly_ ? std::vector<int>{4, 2} : std::vector<int>{4, 2, 2, 2, 2};
    // Boxes are 5 wide and touch within a group. The first group runs from 30.8 to 50.8, its dot
    // stands at 51.6 and the next group starts at 53.8. With five groups the last box ends at
    // 102.8.
    for (size_t group = 0; group < groups.size(); ++group) {
        for (int box = 0; box < groups[group]; ++box, cell += 5)
            payer.Box({cell, 36, 5, 5});
        // A dot goes only between groups, so none follows the last.
        if (group + 1 < groups.size()) {
            payer.Text({cell + 0.8, 36}, ".");
            cell += 3;
        }
    }
    Blank(payer, 44, "Limit cenowy:");
    Blank(payer, 44, "Refundacja NFZ w %:", 90);
    Blank(payer, 51, "Przyczyna odmowy potwierdzenia prawa do refundacji:");
    // A second line, across the full width, for a reason of refusal that does not fit after its
    // caption.
    payer.Rule({kInside, 62, 175}, kDotted);
    Blank(payer, 66, "Data potwierdzenia zlecenia:");
    Blank(payer, 73, "Data ważności zlecenia:");
    // The longer monthly caption is placed 2 higher within the frame of 90.
    payer.Signature({110, monthly_ ? 84.0 : 86.0, 75},
                    monthly_ ? "Pieczątka i podpis pracownika NFZ lub pieczątka i podpis osoby realizującej świadczenie"
                             : "Podpis i pieczątka pracownika NFZ");

    // Parts III and IV, by whoever hands it over and whoever takes it.
    Band& handing = Part(page, monthly_ ? 177.0 : 184.4,
                         "WYPEŁNIA OSOBA REALIZUJĄCA ŚWIADCZENIE ORAZ OSOBA ODBIERAJĄCA");
    // Three stamps side by side; the boxes end at 65.8, 127.2 and 186.1, so they do not overlap.
    handing.Text({kInside, 0.8}, "III. POTWIERDZENIE WYDANIA " + item, Size(10) | kBold)
        .Signature({kInside, 22, 55}, "Pieczątka świadczeniodawcy")
        .Signature({72.2, 22, 55}, "Numer umowy")
        .Signature({134.1, 22, 52}, "Pieczątka podwykonawcy");
    Blank(handing, 28, "Data przyjęcia do realizacji:");
    Blank(handing, 35, "Liczba sztuk " + item + ":");
    Blank(handing, 42, monthly_ ? "Dane dotyczące SP (producent, nazwa handlowa):"
                                : "Dane dotyczące PO/SP (producent, model, nazwa handlowa):");
    Blank(handing, 49, "Całkowita kwota refundacji NFZ*:");
    Blank(handing, 56, "Całkowita kwota zapłacona przez świadczeniobiorcę*:");
    // Payer's and patient's shares are read in pairs by position: 50% goes with 50% and 70% with
    // 30%. Each pair makes 100%, so the two texts have to be changed together.
    const QString share = monthly_ ? "70%" : "50%/70%";
    const QString own = monthly_ ? "30%" : "50%/30%";
    // What follows starts at 118 and does not move with this text. Wrapped at 175, the note has
    // the 56 between 62 and 118 to fit in.
    handing.Wrapped(
        {kInside, 62, 175},
        "* Jeżeli cena nabycia " + item + " jest niższa niż limit ceny określony w rozporządzeniu MZ, NFZ należy "
            "obciążyć kwotą stanowiącą 100% ceny nabycia w przypadku refundacji pełnej lub kwotą stanowiącą " + share +
            " ceny nabycia w przypadku refundacji częściowej. Świadczeniobiorca w przypadku refundacji pełnej otrzymuje " +
            item + " bezpłatnie, a w przypadku refundacji częściowej pokrywa " + own + " ceny nabycia " + item +
            ".\r\n- Jeżeli cena nabycia " + item + " jest równa limitowi ceny określonemu w rozporządzeniu MZ, NFZ należy "
            "obciążyć kwotą stanowiącą 100% limitu ceny w przypadku refundacji pełnej lub kwotą stanowiącą " + share +
            " ceny nabycia w przypadku refundacji częściowej. Świadczeniobiorca w przypadku refundacji pełnej otrzymuje " +
            item + " bezpłatnie, a w przypadku refundacji częściowej pokrywa " + own + " limitu ceny.\r\n- Jeżeli cena "
            "nabycia " + item + " jest wyższa niż limit ceny określony w rozporządzeniu MZ, NFZ należy obciążyć kwotą "
            "stanowiącą 100% limitu ceny w przypadku refundacji pełnej lub kwotą stanowiącą " + share + " limitu ceny w "
            "przypadku refundacji częściowej. Świadczeniobiorca w przypadku refundacji pełnej pokrywa kwotę ponad limit "
            "ceny, a w przypadku refundacji częściowej - " + own + " limitu ceny oraz kwotę ponad limit.",
        kNote);
    // All places below are counted from this one, so the confirmation of issue and part IV move
    // together.
    const double after = 118.0;
    handing
        .Text({kInside, after},
              monthly_ ? "POTWIERDZAM WYDANIE ZGODNIE ZE ZLECENIEM SP."
                       : "POTWIERDZAM WYDANIE ZGODNIE ZE ZLECENIEM PRAWIDŁOWO WYKONANEGO PO/SP.",
              kBold)
        .Signature({110, after + 14, 75},
                   monthly_ ? "Data, pieczątka imienna i podpis osoby realizującej świadczenie"
                            : "Data, pieczątka i podpis osoby realizującej świadczenie")
        .Text({kInside, after + 20}, "IV. POTWIERDZENIE ODBIORU " + item + " - WYPEŁNIA OSOBA ODBIERAJĄCA", Size(10) | kBold)
        .Text({kInside, after + 27},
              monthly_ ? "POTWIERDZAM ODBIÓR SP." : "POTWIERDZAM ODBIÓR PRAWIDŁOWO WYKONANEGO PO/SP:", kBold);
    // Only the general form has this line at 156. The lines after it keep their places on the
    // monthly form, where the space stays empty.
    if (!monthly_)
        handing.Signature({kInside, after + 38, 175}, "(nazwa handlowa, producent, model)");
    handing.Signature({kInside, after + 50, 175}, "Imię i nazwisko osoby odbierającej (wypełnić drukowanymi literami)")
        .Signature({kInside, after + 62, 175},
                   "Data odbioru, czytelny podpis osoby odbierającej imieniem i nazwiskiem, PESEL osoby odbierającej**")
        .Wrapped({kInside, after + 67, 175},
                 QString("** Wyrażam zgodę na przetwarzanie moich danych osobowych dla celów dowodowych, związanych z "
                         "odbiorem ") +
                     (monthly_ ? "środka pomocniczego" : "przedmiotu ortopedycznego / środka pomocniczego") +
                     ", zgodnie z przepisami ustawy z dnia 29 sierpnia 1997 r. o ochronie danych osobowych (Dz. U. z "
                     "2002 r. Nr 101, poz. 926 z późn. zm.).",
                 kNote);
}
