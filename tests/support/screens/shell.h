// The real main window with the chosen packages, worked like a form. The test needs the demo clinic:
//
//     TEST_F(DemoTest, ...) {
//         RunningShell shell({TPF_Rezerwacje}, "rejestracja");
//         shell.Click("Terminarz").Click("Nowa rezerwacja").Fill("Pacjent:", "KOW").Press("F9");
#pragma once

#include "shell/windows/mother_form.h"
#include "support/screens/gallery.h"

/// A base, so that the window is there before its driver.
struct LoggedOnWindow : LoggedOnUser {
    LoggedOnWindow(const std::vector<Package>& packages, const QString& user);

    TfMotherForm window{program};
};

class RunningShell : private LoggedOnWindow, public FormDriver {
public:
    explicit RunningShell(const std::vector<Package>& packages, const QString& user = "admin");
    ~RunningShell();

    /// As a child of the current activity, as if its form had this selection: `Start(1203, {{"pacjent/id_pac", 1}})`.
    RunningShell& Start(int activity, const std::vector<PathValue>& selection = {});
    /// `work` runs in the next screen whose caller waits for it (CallActivity), and must leave it. An unannounced one
    /// fails the test.
    void ExpectCalledScreen(std::function<void()> work);

    /// 0 on the start page.
    int ActivityId();
    template <class Form>
    Form& MainForm()
    {
        return dynamic_cast<Form&>(CurrentMainForm());
    }
    /// For a caption that both forms have.
    FormDriver LowerForm();

    /// Exhibits the activity's screen or dialog as activity-NUMBER, and leaves it.
    void ExhibitActivity(int activity, const std::vector<PathValue>& selection = {});

    using LoggedOnWindow::program;
    using LoggedOnWindow::window;

private:
    TfBFDSets& CurrentMainForm();
    void WorkCalledScreen();

    std::deque<std::function<void()>> calledScreens_;
};

/// For an activity that is not on the start page: `GALLERY_ACTIVITY(1243, {"pacjent/id_pac", 1})`.
#define GALLERY_ACTIVITY(activity, ...)                                                                       \
    TEST_F(Gallery, Activity##activity)                                                                                \
    {                                                                                                                  \
        user.reset(); \
        RunningShell(GalleryPackages()).ExhibitActivity(activity, {__VA_ARGS__});                                              \
    }
