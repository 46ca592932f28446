#pragma once
// Sections of the state dump for the front end: the open popups, the profile, the application's
// frame rate and quality, and the home screen's level buttons.
void InstallFrontEndDumpSections();
