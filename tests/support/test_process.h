// The surroundings of a test or benchmark program.
#pragma once

#include <QApplication>
#include <QTemporaryDir>

/// An application without a display, whose home, settings and temporary files are in a folder of its own.
class TestProcess {
public:
    TestProcess(int& argc, char** argv);

private:
    QTemporaryDir home_;
    std::unique_ptr<QApplication> application_;
};
