/*
 * Lists the packages of one outside drug source and turns the chosen row into a TLek. Build picks
 * the mode from a switch: a query on the table bazyl, or a dBase file read into memory. In file
 * mode the first opening of the data fills packages_, and each later one only copies the matching
 * packages into the memory dataset. Both modes yield the same five column names, so the grid and
 * FillDrug work alike in either.
 */
#include "prescriptions/forms/drugs/bazyl_chooser.h"

#include "data/settings/setting.h"
#include "data/settings/shared_settings.h"
#include "dictionaries/controls/words.h"
#include "platform/dataset/row_walk.h"
#include "platform/files/dbase_table.h"
#include "platform/values/code_page.h"

#include <QDir>

using namespace ui;

namespace {

constexpr TextSetting BazylFolder = TPF_SysAdmin_FunDod::GetBazylFolder;
constexpr Switch IsBazylBuffered{"SYSTEM.BAZYL\\BUFOROWANIE", "SX"};

// The order is relied on by number: ReadFile takes index 1 as the search key and sorts by 1 to 4,
// and ShowFiltered puts 0 to 4 back under these names. In upper case they are also the field names
// looked up in the file.
const char* const kColumns[] = {"bazyl", "nazwa", "postac", "dawka", "opakowanie"};

QString Centred(const QString& text)
{
    return "<P align=\"center\">" + text + "</P>";
}

} // namespace

struct TfLekiBazyl::Package {
    QString values[5];
    /// Upper case, for the search.
    QString key;
};

// Constructor and destructor are defined here, after Package, because the header only declares
// that type and destroying the vector in packages_ needs it complete.
TfLekiBazyl::TfLekiBazyl() = default;
TfLekiBazyl::~TfLekiBazyl() = default;

void TfLekiBazyl::Build()
{
    SetCaption("Baza leków BAZYL");
    buffered_ = IsBazylBuffered();
    if (buffered_) {
        // The alias gives id_bazyl the name that the file mode uses, which FillDrug reads.
        Query(R"sql(SELECT dawka, id_bazyl AS bazyl, nazwa, opakowanie, postac FROM bazyl WHERE TRUE --WHERE_COND
                     ORDER BY nazwa, postac, dawka, opakowanie)sql")
            .FetchOnDemand();
    } else {
        for (const char* column : kColumns)
            dsetMain.AddMemoryField(column, FieldType::String);
        folder_ = BazylFolder();
        if (folder_.isEmpty())
            ShowProblem(Centred("Nie określono ścieżki do słownika w Konfiguratorze."));
    }
    SetContent(Column{
        SearchPanel(),
        ListOrProblem(DrugGrid({Col{"nazwa", 40, "Nazwa"}.Text(DisplayName), {"opakowanie", 20, "Opakowanie"}})),
    });
}

void TfLekiBazyl::datamgrMainOpenData()
{
    if (!FromFile()) {
        TfLekiBase::datamgrMainOpenData();
        return;
    }
    // Build has already set the message for a missing folder, so there is nothing to open.
    if (folder_.isEmpty())
        return;
    try {
        ReadFile();
        ShowFiltered();
    } catch (const Error&) {
        // With the folder cleared, later openings stop at the check above: the message stays and
        // typing does not try the file again.
        folder_.clear();
        packages_.reset();
        ShowProblem(Centred("Nie można otworzyć słownika."));
    }
}

/// Once for the chooser's life: typing filters what was read.
void TfLekiBazyl::ReadFile()
{
    if (packages_)
        return;
    const DbaseTable table(QDir(folder_).filePath("PODSTAW.DBF"));
    int fields[5];
    for (int i = 0; i < 5; ++i)
        fields[i] = table.FieldIndex(QByteArray(kColumns[i]).toUpper().constData());
    // Filled apart from packages_, which is set only after the whole file is read and sorted. An
    // error halfway therefore leaves no partial list behind.
    std::vector<Package> packages;
    packages.reserve(table.RecordCount());
    for (int record = 0; record < table.RecordCount(); ++record) {
        // Deleting in dBase only marks a record, so marked ones are still met here.
        if (table.IsDeleted(record))
            continue;
        Package package;
        for (int i = 0; i < 5; ++i)
            package.values[i] = Decode(table.Value(record, fields[i]), CodePage::Dos852).trimmed();
        package.key = package.values[1].toUpper();
        packages.push_back(std::move(package));
    }
    // By name, form, dose and package.
    std::stable_sort(packages.begin(), packages.end(), [](const Package& a, const Package& b) {
        // The first column that differs decides, regardless of case; packages equal in all four
        // keep the order of the file.
        for (const int i : {1, 2, 3, 4})
            if (const int order = QString::localeAwareCompare(a.values[i].toUpper(), b.values[i].toUpper()))
                return order < 0;
        return false;
    });
    packages_ = std::move(packages);
}

void TfLekiBazyl::ShowFiltered()
{
    // With a minimum of 3, "ap" lists nothing, while "apa" becomes "APA" and finds the key "APAP".
    // With a minimum of 0, an empty text matches every key, so the whole file is listed.
    const QString typed = qbldrMain["filtr"].AsString().trimmed().toUpper();
    const bool tooShort = typed.length() < MinFilterLength();
    dsetMain.Close();
    dsetMain.Open();
    const ControlsOff quiet(dsetMain);
    if (!tooShort)
        for (const Package& package : *packages_)
            if (package.key.startsWith(typed))
                dsetMain.AppendRow({{"bazyl", package.values[0]},
                                    {"nazwa", package.values[1]},
                                    {"postac", package.values[2]},
                                    {"dawka", package.values[3]},
                                    {"opakowanie", package.values[4]}});
    dsetMain.MergeChangeLog();
    dsetMain.First();
}

void TfLekiBazyl::FillDrug(const DataRow& row, TLek& drug)
{
    drug.dawka = row["dawka"].AsString();
    drug.id_bazyl = row["bazyl"].AsString();
    drug.nazwa = row["nazwa"].AsString();
    drug.opakowanie = row["opakowanie"].AsString();
    drug.postac = row["postac"].AsString();
    drug.LoadBazylRefundLevel();
    // Must follow the assignments above, since it reads postac and opakowanie.
    TakeUnitFromPackage(drug);
}

// Tablets and capsules are recognised by the form, ampoules by the word right after the first
// blank of the package text. For "10 AMP." the blank is at 2 and "AMP" at 3, which gives 10 of
// "amp.". Without a blank, or with an unknown unit, the drug stays as it was.
void TfLekiBazyl::TakeUnitFromPackage(TLek& drug)
{
    const qsizetype blank = drug.opakowanie.indexOf(u' ');
    if (blank < 1)
        return;
    QString unit;
    if (drug.postac.startsWith("TABL", Qt::CaseInsensitive))
        unit = "tabl.";
    else if (drug.postac.startsWith("KAPS", Qt::CaseInsensitive))
        unit = "kaps.";
    else if (drug.opakowanie.indexOf("AMP", 0, Qt::CaseInsensitive) == blank + 1)
        unit = "amp.";
    if (unit.isEmpty())
        return;
    drug.jednostka = unit;
    // Text before the blank that is not a whole number, such as "2x15", converts to 0, and a
    // negative number is raised to 0.
    drug.pojemnosc_opak = std::max(0, drug.opakowanie.left(blank).toInt());
}
