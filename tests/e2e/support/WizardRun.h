#pragma once
#include <QString>
#include <QTimer>
#include <functional>

#include "wizard/shell/Navigation.h"

class frmMain;

// The wizard in this process: started as the program starts it, driven by clicks.
// Start the real program routine with the real page table.
void StartWizard();
// A frame on its own, showing the page that Next on page `index` leads to.
void StartAt(int16_t index);
// Deletes the frame and its page, as the end of the program would.
void FinishWizard();

void ClickNext();
void ClickPrevious();

template <class Page>
Page* Shown() {
    return dynamic_cast<Page*>(CurrentPage);
}

// Waits, processing events, until the page of `index` is shown.
bool WaitForPage(int16_t index, int milliseconds = 60000);

// Runs an action once, as soon as a condition holds at a moment when window events are
// processed: within a build that is at its check points, since the worker runs block it.
class WhenReady : public QObject {
public:
    WhenReady(std::function<bool()> condition, std::function<void()> action);
    bool Done() const { return done; }

private:
    QTimer poll;
    bool done = false;
};
