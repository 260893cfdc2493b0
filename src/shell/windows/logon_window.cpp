/*
 * Runs the logon dialog. Build lays out the banner and the form and fills in proposals; LogOn then
 * tries to construct a session from what was typed. A refusal arrives as an exception and leaves
 * the window open for another try, while success stores the session and closes the window, after
 * which Execute hands it to the caller.
 */
#include "shell/windows/logon_window.h"

#include "core/app_context.h"
#include "core/message_box.h"
#include "platform/ui/layout.h"
#include "platform/ui/theme.h"
#include "shell/windows/logo.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kPadding = 32;
constexpr int kLogoHeight = 44;

} // namespace

TfLogowanie::TfLogowanie(std::vector<DatabaseEntry> databases, QString user)
    : databases_(std::move(databases)), proposedUser_(std::move(user))
{
}

std::unique_ptr<TAppCtxSession> TfLogowanie::Execute()
{
    ShowModal();
    // Set only by a successful LogOn, so it is still null when the user cancels.
    return std::move(session_);
}

void TfLogowanie::Build()
{
    using namespace ui;
    SetCaption("Tavrel - logowanie");
    theme::SetRole(this, theme::Role::Bar);
    layout()->setContentsMargins({});
    layout()->setSpacing(0);
    AddHeader(*BuildBanner());

    QWidget* form = BuildPart(Column{
        Fields{
            {"&Użytkownik", Custom<QLineEdit>().As(user_)},
            {"&Hasło", Custom<QLineEdit>().As(password_)},
            {"&Baza danych", Custom<QComboBox>().As(database_).Stretch()},
        },
        Label{""},
        Row{Spacer{}, Button{"Zaloguj", [this] { LogOn(); }}.Default(), Button{"Zakończ", ModalResult::Cancel}},
    });
    form->layout()->setContentsMargins(kPadding, kPadding * 3 / 4, kPadding, kPadding * 3 / 4);
    AddSidePanel(*form);
    // password_ and the other field pointers are filled in while the form is built, so this and
    // ProposeDefaults have to come after it.
    password_->setEchoMode(QLineEdit::Password);
    ProposeDefaults();
}

QWidget* TfLogowanie::BuildBanner()
{
    auto* banner = new QWidget;
    theme::SetRole(banner, theme::Role::Header);
    auto* column = new QVBoxLayout(banner);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding * 3 / 4);
    column->setSpacing(theme::kMargin);
    column->addWidget(NewLogo(kLogoHeight));
    column->addWidget(new QLabel("System obsługi przychodni  ·  wersja " + AppCtxGeneral().GetAppVersion(3)));
    return banner;
}

void TfLogowanie::ProposeDefaults()
{
    const LogonDefaults defaults = LoadLogonDefaults();
    // Items go in the order of databases_, which lets LogOn use the combo box index to find the
    // entry.
    for (const DatabaseEntry& entry : databases_)
        database_->addItem(entry.name);
    // The match ignores case. findText gives -1 when the remembered database is not offered, and
    // max turns that into 0, the first entry.
    database_->setCurrentIndex(std::max(0, database_->findText(defaults.database, Qt::MatchFixedString)));
    user_->setText(proposedUser_.isEmpty() ? defaults.user : proposedUser_);
    (user_->text().isEmpty() ? user_ : password_)->setFocus();
}

void TfLogowanie::LogOn()
{
    const QString user = user_->text().trimmed();
    if (user.isEmpty()) {
        TMessageBox::Warning("Podaj nazwę użytkownika.");
        return user_->setFocus();
    }
    const DatabaseEntry& entry = databases_.at(database_->currentIndex());
    // A copy, so the typed user and password do not get into databases_.
    db::ConnectionSettings settings = entry.settings;
    settings.user = user;
    settings.password = password_->text();
    // Emptied before the attempt, so the field does not keep the password whichever way the logon
    // ends; after a refusal it has to be typed again.
    password_->clear();
    try {
        session_ = std::make_unique<TAppCtxSession>(settings);
    } catch (const Error& error) {
        TMessageBox::Error("Zalogowanie do systemu Tavrel nie powiodło się.\rPowód:\r" + error.Message());
        return password_->setFocus();
    }
    // Reached only after a successful logon, so a refused name or database is not remembered.
    Guarded([&] { SaveLogonDefaults({entry.name, user}); });
    Close(ModalResult::Ok);
}
