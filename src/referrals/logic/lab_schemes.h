// Sets of laboratory tests or rehabilitation procedures that a doctor orders often, kept under a name: shared, or private to their author.
#pragma once

#include <QString>

#include <vector>

struct LabScheme {
    int id_schematu = 0;
    QString nazwa;
    /// The names of its tests, joined by " | ".
    QString tests;

    /// Those of everyone and those of this user, by name.
    static std::vector<LabScheme> ListFor(int user);
    /// In the order in which they were stored.
    static std::vector<int> TestsOf(int scheme);
    /// Whether a scheme other than `scheme` has this name, in any letter case and of any user.
    static bool IsNameTaken(const QString& name, int scheme);
    /// Replaces the tests of the scheme.
    static void SaveTests(int scheme, const std::vector<int>& tests);
};

/// The same for rehabilitation procedures, each with its count or time, parameters and part of the body.
struct RehabScheme {
    int id_schematu = 0;
    QString nazwa;
    QString procedures;

    static std::vector<RehabScheme> ListFor(int user);
    static bool IsNameTaken(const QString& name, int scheme);
    /// A JSON array of id_zabiegu, liczba_powt_lub_czas, parametry and okolica_ciala.
    static void SaveEntries(int scheme, const QString& entries);
};

namespace TPF_Skierowania_FunDod {

/// Each recommendation once, in the order of the tests, one to a line.
QString JoinRecommendations(const std::vector<QString>& recommendations);

} // namespace TPF_Skierowania_FunDod
