// The gallery: every screen opens on the demo clinic with no error and no cut-off text. Each folder of tests lists its
// own in gallery_test.cpp, one line each:
//
//     GALLERY_PACKAGES(TPF_Pacjent, TPF_Rezerwacje)
//     GALLERY_FORM(TfTerm_HarmonogramBlokada)
//     GALLERY_FORM(TfKol_DanePozycjiKolejki, .keys = {1}, .start = Op::Edit)
//     GALLERY_DIALOG(TfWyborDrukarki, ChoosePrinter())
//
// When TAVREL_GALLERY names a folder, as it does under scripts/gallery, their pictures are written there.
#pragma once

#include "support/database.h"
#include "support/screens/form_driver.h"
#include "support/screens/logged_on.h"

/// Those that GALLERY_PACKAGES has named.
std::vector<Package>& GalleryPackages();

/// Logged on as the administrator.
class Gallery : public DemoTest {
protected:
    std::optional<LoggedOnUser> user{GalleryPackages()};
};

/// Where that file of the gallery goes; empty when none are wanted.
QString GalleryFile(const QString& name);

/// Texts in sight that do not fit their room.
QStringList CutOffTexts(const QWidget& screen);

/// Pairs of controls in sight where Tab goes back up and to the left, or back along a line: "A: -> B:".
QStringList BackwardTabs(const QWidget& screen);

/// Checks the screen with each of its tabs in front, and writes NAME.png, NAME-2.png...
void Exhibit(QWidget& screen, const QString& name);

/// Exhibits the modal window that `show` opens.
void ExhibitDialog(const QString& name, const std::function<void()>& show);

/// Once in a folder: the packages whose dictionaries and activities its screens need.
#define GALLERY_PACKAGES(...) static const bool kGalleryHasPackages = (GalleryPackages() = {__VA_ARGS__}, true);

/// After the class come the members of its Opening.
#define GALLERY_FORM(Form, ...)                                                                                        \
    TEST_F(Gallery, Form)                                                                                              \
    {                                                                                                                  \
        Exhibit(*OpenForm<Form>(Opening{__VA_ARGS__}), "form-" #Form);                                                 \
    }

/// For a window that is opened by a call of its own.
#define GALLERY_DIALOG(Name, ...)                                                                                      \
    TEST_F(Gallery, Name)                                                                                              \
    {                                                                                                                  \
        ExhibitDialog("form-" #Name, [&] { __VA_ARGS__; });                                                            \
    }
