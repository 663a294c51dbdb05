// The page codes of help controls and the one way they open a page. Every help button and help
// command carries its information-base page code in its "Tag" property; pressing it hands the
// code to the opener that the help viewer installs. It sits at the bottom of the screens so that
// every folder wires its help controls without knowing the viewer; it shows nothing itself.
// It also owns F1: the key opens the page of the screen, tab or field that has the focus.
#pragma once

#include <functional>

class QAbstractButton;
class QAction;
class QObject;
class QWidget;

namespace base {

// Installs the process's one opener of pages by code, replacing any other; empty removes it. The
// help viewer's registration (help::setViewer) sets and clears it in the program; tests that
// record what opens install their own and remove it when they end. While an opener is
// installed, F1 anywhere in the program opens the page of the focus (openHelpOfFocus): the key's
// filter sits on the application and goes with the opener.
void setHelpOpener(std::function<void(int code)> opener);
// Opens the page through the installed opener; without one nothing happens.
void openHelp(int code);

// The code a control carries (0 when it carries none), and setting it.
int helpTag(const QObject *control);
void setHelpTag(QObject *control, int code);

// Gives the control its code and makes pressing it open the page of the code it carries at that
// moment (a screen may change the code later, as the preferences do with their third page).
// `before` runs first, for screens that hide a search panel before the help comes up.
void wireHelp(QAbstractButton *button, int code, std::function<void()> before = {});
void wireHelp(QAction *action, int code, std::function<void()> before = {});

// Whether the control was wired by wireHelp (a help button or command).
bool isHelpControl(const QObject *control);

// Gives a field, a page or a window its own page for F1, which wins over the help control of the
// window it sits in (0 removes it). Pressing it opens nothing; only F1 reads it.
void setHelpCode(QWidget *widget, int code);

// What F1 does with the focus in `focus`: from the focus up through its parents to its window,
// the first of them that has its own page (setHelpCode) opens it, or the first that holds a
// visible, enabled help control (wireHelp) presses that control, as a click would (so the page
// is the one of the tab on show, and the screen's own step runs first). False when the window
// has neither: nothing happens.
bool openHelpOfFocus(QWidget *focus);

} // namespace base
