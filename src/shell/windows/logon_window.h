// Asks for the database, the user and the password until a logon succeeds or the user gives up.
#pragma once

#include "platform/ui/window.h"
#include "shell/session/databases.h"
#include "shell/session/session.h"

class QComboBox;
class QLineEdit;

class TfLogowanie : public Window {
public:
    /// `user` is proposed in place of the one remembered.
    explicit TfLogowanie(std::vector<DatabaseEntry> databases, QString user = {});

    /// Null when the user gives up.
    std::unique_ptr<TAppCtxSession> Execute();

protected:
    void Build() override;

private:
    QWidget* BuildBanner();
    void ProposeDefaults();
    void LogOn();

    std::vector<DatabaseEntry> databases_;
    QString proposedUser_;
    std::unique_ptr<TAppCtxSession> session_;
    QComboBox* database_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
};
