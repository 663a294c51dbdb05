// quorvila-shots: the pictures of the screens, for looking at them; not a test. Each function
// drives its screens on a book of its own and saves their pictures with testsupport::shot().
#pragma once

namespace shots {

void mainWindow();   // the main window and a file dialog over it
void helpScreens();  // the viewer, the quick help, the about box and the Bible reader
void userScreens();  // sign-in, preferences and user management
void entryScreens(); // the period dialog and the entry editor

} // namespace shots
