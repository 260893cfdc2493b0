// What the hospital stay form writes: the stay's visit row with its hospital and death rows, its seventeen coded
// diagnoses, its coupon and main-book number, and its deletion. Every routine joins the transaction of the form's
// apply; the record is the row of the form's stay dataset, whose old values are those as loaded.
#pragma once

#include "office/logic/diagnoses.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <vector>

class Dataset;

namespace Stays {

/// A diagnosis field of the stay and the chor_rozp row that holds it.
struct DiagnosisSlot {
    const char* field;
    const char* marker;
    const char* element;
};

/// In this order they are read and written; a chor_rozp row of the stay outside the table is left alone.
inline constexpr std::array<DiagnosisSlot, 17> kDiagnosisSlots = {{
    {"rozpoznanie_skier", "ZAS", "ROSKI"},
    {"przycz_zgonu_gl", "ZAS", "ROZGO"},
    {"rozpoznanie_sekc", "ZAS", "ROSEK"},
    {"przycz_wyp_gl", "ZAS", "ROWYP"},
    {"przycz_wyp_wsp1", "WS1", "ROWYP"},
    {"przycz_wyp_wsp2", "WS2", "ROWYP"},
    {"przycz_wyp_wsp3", "WS3", "ROWYP"},
    {"przycz_wyp_wsp4", "WS4", "ROWYP"},
    {"przycz_wyp_wsp5", "WS5", "ROWYP"},
    {"rozp_wstepne_sk", "ZAS", "ROWST"},
    {"rozp_wstepne_dod", "DOD", "ROWST"},
    {"chor_zas_sk", "ZAS", "ROKON"},
    {"chor_zas_vy", "VXY", "ROKON"},
    {"chor_zas_dod", "DOD", "ROKON"},
    {"chor_wspol_1", "WS1", "ROKON"},
    {"chor_wspol_2", "WS2", "ROKON"},
    {"chor_wspol_3", "WS3", "ROKON"},
}};

/// Discharge mode of a death.
inline constexpr auto kDeath = "9";

enum class ReadValues { Current, AsRead };
/// A referral datum is filled: its date, orderer, institution, doctor, resort codes or diagnosis.
bool HasReferralData(const Dataset& stay, ReadValues values = ReadValues::Current);

/// The main-book number that the stay may keep, drawn under the book's lock: `proposed` while no other stay of the
/// book and year holds it, else the book's next free number. 0 without a book.
int ClaimMainBookNumber(const QString& book, int year, int proposed);

/// Writes a new stay for the patient: the visit of kind "H", its hospital row, its diagnoses, the death row of a
/// death, and the coupon's realisation.
void InsertStay(Dataset& stay, int patient);
/// Writes what was changed of a stay, refused as a row changed by another user where another desk saved a changed
/// column meanwhile. A book number that was changed is released in its old book.
void UpdateStay(Dataset& stay, int patient);

/// The entries that bring chor_rozp to the stay's fields; with `all`, every filled field is a new one.
std::vector<TRozpoznanie> DiagnosisChanges(const Dataset& stay, bool all);

enum class StayDeletion { Deleted, Withdrawn };

/// Deletes the stay as a visit. Its main-book number goes back to the pool only when its row is really gone, and only
/// when it is not the book's last number; a stay with positions or an export is kept, withdrawn, with its number.
StayDeletion DeleteStay(int stay);

} // namespace Stays
