// What belongs to the running program and its user: `AppCtxGeneral().GetUserId()`.
#pragma once

#include <QString>

class TAppCtxGeneral_Def {
public:
    TAppCtxGeneral_Def();

    QString GetAppId() const { return "TAVREL"; }
    QString GetAppTitle() const { return "Tavrel"; }
    /// The first parts of "1.2.3.4".
    QString GetAppVersion(int parts = 4) const;
    /// The system code of dictionaries and settings.
    QString GetDefSystem() const { return "QOLT"; }
    /// The computer's name.
    QString GetStationId() const;

    /// The settlement year that the user has chosen.
    int GetWorkYear() const { return workYear_; }
    void SetWorkYear(int year) { workYear_ = year; }

    struct User {
        /// dbap_uzytkownicy.kod; 0 when nobody is logged on.
        int id = 0;
        QString login = {};
        QString fullName = {};
        /// Held in memory only, for the session's further connections.
        QString password = {};
    };
    int GetUserId() const { return user_.id; }
    const QString& GetUserName() const { return user_.login; }
    const QString& GetUserFullName() const { return user_.fullName; }
    const QString& GetUserPassword() const { return user_.password; }
    void SetUser(User user) { user_ = std::move(user); }

    /// From the station's service file: the program's name with the extension ".DBG".
    QString GetDebugValue(const QString& section, const QString& key, const QString& fallback = {}) const;
    void SetDebugIniFile(QString path) { debugIniFile_ = std::move(path); }

private:
    int workYear_;
    User user_;
    QString debugIniFile_;
};

TAppCtxGeneral_Def& AppCtxGeneral();
