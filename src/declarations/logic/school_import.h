// Importing the pupils of a school, and their school-medicine declarations, from the workbook that the school sends.
//
// The first sheet holds a header (the school, its type, the school year, the kind of document) and from row 17 down
// one pupil a row. Each pupil is checked, found among the patients or registered, and his declaration added,
// updated or withdrawn. The caller holds the transaction of the run: every line goes to the log, and a log with
// errors means that the run is to be rolled back.
#pragma once

#include <QDate>
#include <QString>

#include <functional>

class TLog;
class Workbook;

namespace TPF_Dekl_FunDod {

struct SchoolImportOptions {
    bool importPatients = true;
    /// On enrolment also update found patients; on an update also add missing ones.
    bool completePatients = true;
    /// The residence address is set as the registered one.
    bool residenceAsRegistered = true;
    bool importDeclarations = true;
    /// On enrolment also update found declarations; on an update also add missing ones.
    bool completeDeclarations = true;
    /// A changed declaration is withdrawn and filed anew instead of being corrected.
    bool withdrawAndAdd = true;
    QString installation;
    QString facility;
    QDate signedOn;
    QDate withdrawnOn;
    /// Hears the row being imported; the screen shows it and takes its events, so that the user can stop the run.
    std::function<void(const QString&)> status = {};

    /// Neither patients nor declarations are stored: everything is read, checked and logged.
    bool IsTrial() const { return !importPatients && !importDeclarations; }
};

/// The counts of one file.
struct SchoolImportCounts {
    int patientsAdded = 0;
    int patientsChanged = 0;
    int declarationsAdded = 0;
    int declarationsChanged = 0;
    int declarationsWithdrawn = 0;
    int declarationsFailed = 0;
    /// Declarations found for rows that failed.
    int failedWithDeclaration = 0;
    int failedWithoutDeclaration = 0;
};

/// The row of the first pupil.
inline constexpr int kFirstPupilRow = 17;

/// Imports one workbook's first sheet into the open transaction; logs what it does and gives the counts.
SchoolImportCounts ImportSchoolWorkbook(Workbook& workbook, const QString& path,
                                        const SchoolImportOptions& options, TLog& log);

} // namespace TPF_Dekl_FunDod
