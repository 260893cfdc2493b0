// A dictionary that a test fills and defines as it needs: "QOLT&PROBA" over the table proba.
#pragma once

#include <QString>

inline const QString kSampleDict = "QOLT&PROBA";

/// Items 1 to `count`, with the edit codes K1, K2, ... and the names "Pozycja 1", "Pozycja 2", ... The columns are
/// id, skrot, nazwa, grupa (1 for an odd id, else 2; parameter 1 asks for one) and aktualna.
void CreateSampleDictionary(int count);
