// What turns a row of a spreadsheet brought from another system into this system's data: the row, the translation
// of that system's codes, the checks of the patient and of the declaration with their refusals, the look-ups that
// attach the row to patients, doctors, guardians, schools and places, and the writes. The date reader is shared by
// the commercial module's workbook imports.
//
// Rows are taken a batch at a time: their look-ups are read for the batch at once, or once for the run where they
// are dictionaries (places, doctors, countries), and their patients and declarations are written by the set in the
// batch's transaction.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace TPF_Komunikacja_ImportXLS {

/// 8 or 10 characters in three parts divided by "-", "." or "/": year first, or day first when the last part is
/// above 31. A year below 11 is of this century, one below 100 of the last.
std::optional<QDate> TryParseDate(const QString& text);

/// One row of the sheet.
struct TDaneXLS {
    QString Pesel, Nazwisko, NazwiskoCz1, NazwiskoCz2, Imie;
    std::optional<QDate> DataUrodzenia;
    QString OddzialNFZ, TypOperacji;
    std::optional<QDate> DataPodpisania;
    QString KodPocztowy, Miejscowosc, Ulica, NrDomu, NrLokalu, Gmina, Wojewodztwo, NrPrawaZawodu, TypDeklaracji,
        PeselOpiekuna, PeselLekarza, Uwagi, PodtypDeklaracji, Dps, Uprawnienie, NrKartyUbezp, Plec, NrPaszportu, Kraj,
        Telefon;
    int IdPac = -1;
    QString StatusNrPesel, KodTeryt, KodMiejsc;
    int IdLekarza = -1;
    int LidDeklIstniejacej = -1;
    int IdOpiekuna = -1;
    bool NrPrawaPoprawny = false;
    bool PeselOpiekunaPoprawny = true;
    bool BrakLekarza = false;
    QString TytulPrawa;
    int RokSzkolny = -1;
    int RodzajPersonelu = 0;
    QString KodWojewodztwa;
    QString RodzajDeklaracji, RodzajSzkoly, RegonSzkoly, ProfFluor, TypPodopiecznego, NrUmowyInd, NrPoswiadczenia, Zsw,
        NiePodstawaPlatnosci, CharakterPracy;
    /// 1 the older layout of the sheet, 2 the newer.
    int WersjaFormatu = 1;
    QString KodKraju;
    int IdSzkoly = -1;
    /// No column gives it.
    int Klasa = -1;
    int IdUbezp = -1;
    int IdDokUe = -1;
};

/// Translates the other system's codes and splits the surname; `withDeclaration` keeps the declaration's fields.
bool NormaliseRow(TDaneXLS& row, bool withDeclaration);

/// The look-ups and writes of a run over sheets: what is read once is kept for the whole run, and a batch of rows
/// is written at once.
class SheetBatch {
public:
    SheetBatch();
    ~SheetBatch();
    SheetBatch(const SheetBatch&) = delete;
    SheetBatch& operator=(const SheetBatch&) = delete;

    /// Reads what the rows' patients and guardians are known as, for all of them by one statement.
    void Prepare(const std::vector<TDaneXLS*>& rows);

    /// False with the refusal.
    bool ValidatePatient(TDaneXLS& row, QString& message);
    bool ResolvePatientAddress(TDaneXLS& row, QString& message);
    /// False only when no id could be had for the patient.
    bool InsertPatient(TDaneXLS& row, bool& existed);
    /// Reads the active declarations of the rows' patients, for all of them by one statement; those of the patients
    /// that this run added are known already.
    void PrepareDeclarations(const std::vector<TDaneXLS*>& rows);
    bool ValidateDeclaration(TDaneXLS& row, QString& message);
    bool FindDeclarationReferences(TDaneXLS& row, QString& message);
    /// False only when no id could be had for the declaration.
    bool InsertDeclaration(TDaneXLS& row, bool& existed);

    /// Writes the patients and declarations inserted since the last time.
    void Write();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// The sheet's columns: its headers stand in row 6, its data from row 7.
struct SheetColumn {
    int column;
    /// Any of them is the expected header, the first being the one named in a refusal; none for a column that is not
    /// checked.
    QStringList headers;
};
const std::vector<SheetColumn>& SheetLayout();

/// The layout of a workbook's first sheet, read from its headers: 1 or 2, or the refusal.
struct SheetFormat {
    int version = 1;
    QString refusal;
};

/// What a run over files is told and tells.
struct RunOptions {
    bool onlyPatients = false;
    /// A line of the report.
    std::function<void(const QString&)> line;
    /// Asked before each row.
    std::function<bool()> cancelled = [] { return false; };
};

/// Imports one file: false when the run is to stop (a database error, a stop by the user).
bool ImportFile(const QString& file, SheetBatch& batch, const RunOptions& options);

/// The chosen file, and with `otherFiles` every other .xls file of its folder after it.
QStringList FilesOfRun(const QString& chosen, bool otherFiles);

/// Imports the files in turn, as "Importuj" does; false when they ended with errors. A database error is raised.
bool ImportFiles(const QStringList& files, const RunOptions& options);

} // namespace TPF_Komunikacja_ImportXLS
