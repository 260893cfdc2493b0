// Printouts that exist only for the tests of the report bases.
#pragma once

#include "forms/reports/report_base.h"
#include "platform/report/table.h"

/// Each page says its name and number: "A-1", "A-2"...
class NumberedPages : public TqrRapBaseClear {
public:
    NumberedPages(const QString& name, int pages, report::Paper paper = report::kA4)
        : TqrRapBaseClear({}, {.paper = paper}), name_(name), pages_(pages)
    {
        // Without the version line the page holds nothing but its own label, so tests can compare
        // the whole text, such as "A-1 A-2 A-3".
        versionLine_.reset();
    }

    // Counts the layouts made, which lets a test prove that the preview doesn't build a report
    // again.
    int builds = 0;

private:
    void Build(report::Document& page) override
    {
        ++builds;
        // Each call of Sheet() starts a page of its own, so the number of pages is exactly the one
        // asked for.
        for (int number = 1; number <= pages_; ++number)
            page.Sheet().Text({}, QString("%1-%2").arg(name_).arg(number));
    }

    QString name_;
    int pages_;
};

// A list long enough for several pages, with two groups, sums and a signature. Tests of the stamp
// and the page numbers use it as well as the gallery.
class SampleList : public TqrRapBase {
public:
    SampleList() : TqrRapBase("Zestawienie usług") {}

private:
    void Build(report::Document& page) override
    {
        using namespace report;
        page.Band(6).Labelled({}, "Okres od:", QDate(2013, 5, 1)).Labelled({45}, "do:", QDate(2013, 5, 31));
        // Rows give five values for these six columns, because the ordinal column numbers itself.
        // "od" and "do" share the heading "Godzina".
        Table table(page,
                    {Column("Lp.", 9).Ordinal("."), Column("Pacjent", 45), Column("Usługa"),
                     Column("od", 12).Centre().Beneath("Godzina"), Column("do", 12).Centre().Beneath("Godzina"),
                     Column("Wartość", 22).Money().Summed()},
                    {.columnNumbers = true});
        for (const char* clinic : {"Poradnia ogólna", "Poradnia kardiologiczna"}) {
            table.BeginGroup(clinic);
            for (int row = 0; row < 30; ++row) {
                // The text is repeated once, twice or three times in turn, so neighbouring rows
                // differ in height and page breaks meet uneven rows.
                const QString service = QString("Konsultacja specjalistyczna z badaniem. ").repeated(1 + row % 3);
                // The amounts run from 0 in row 0 to 3494.50 in row 29. Each group adds up to
                // 52417.50, and the total to 104835.00.
                table.Row({"Żółkiewska Łucja", service, "08:00", "08:15", 120.50_d * row});
            }
            table.EndGroup("Razem w poradni");
        }
        table.Total();
        page.Band(22).Signature({140, 16}, "podpis osoby sporządzającej");
    }
};

// A small A5 form that draws one or more of each kind of element: codes, boxed characters, check
// boxes, struck-out text and a turned label. It has no table.
class SampleForm : public TqrRapBaseClear {
public:
    SampleForm() : TqrRapBaseClear("Druk", {.paper = report::kA5, .font = report::Tahoma(10)}) {}

private:
    void Build(report::Document& page) override
    {
        using namespace report;
        page.Band(22).Text({0, 4}, "Zaświadczenie", Size(14) | kBold | kCentre).QrCode({110, 0, 18}, "77012345");
        // The postal code is passed with its dash, and the mask shows where among the boxes the
        // dash belongs.
        page.Band(12)
            .Text({0, 0.5}, "PESEL:")
            .Boxed({14, 0, 210 * kPixel}, "90010112345")
            .Boxed({90, 0, 115 * kPixel}, "00-950", {.mask = "__-___"});
        page.Band(7)
            .CheckBox({}, true, "Porada")
            .CheckBox({30}, false, "Leczenie")
            .Text({70}, "leczenie")
            .Then(" / rehabilitacja", StruckOut());
        // The address is doubled to make it too long for one line, which shows how a labelled text
        // wraps.
        page.Band().Labelled({},
                             "Adres:", QString("ul. Jana III Sobieskiego 112 m. 14, 00-950 Warszawa; ").repeated(2));
        page.Section("Cel wydania:", QString("Do przedłożenia w zakładzie pracy. ").repeated(5));
        // The box starts at 4 and is 34 high, so it ends at 38, within the band's 40. The turned
        // label has the same top and height.
        page.Band(40)
            .Box({0, 4, 0, 34}, Side::All, kDotted)
            .Text({1, 4, 5, 34}, "wypełnia lekarz", kTurned | kCentre | kItalic)
            .BarCode({0, 12}, "02120000001234567893", Size(36) | kCentre)
            .Text({0, 22.5}, "02120000001234567893", Times(8) | kCentre | kUnderlined);
    }
};
