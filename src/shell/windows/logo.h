// The program's sign.
#pragma once

class QIcon;
class QWidget;

QIcon ProgramIcon();

/// The sign and the program's name, for a dark ground.
QWidget* NewLogo(int height);
