// The one progress window of long operations. Captions are markup.
#pragma once

#include <QString>

/// With a maximum of 0 the bar only shows that work goes on.
void ShowProgress(const QString& caption, int maximum = 0);
/// Lets the program handle its events and advances the bar; a step beyond the maximum may close the window.
void StepProgress(bool closeAtEnd = false, const QString& caption = {});
void SetProgressCaption(const QString& caption);
void HideProgress();

/// Shows the window until the end of a scope, however it is left.
class ScopedProgress {
public:
    explicit ScopedProgress(const QString& caption, int maximum = 0) { ShowProgress(caption, maximum); }
    ScopedProgress(const ScopedProgress&) = delete;
    ScopedProgress& operator=(const ScopedProgress&) = delete;
    ~ScopedProgress() { HideProgress(); }
};
